// The program's command-line grammar: blank-separated tokens with double
// quotes, "/p" for printing, and "/v" anywhere meaning "wait for DDE".
#pragma once

#include "app/string_list.h"

// True when "/v" occurs anywhere in the line (case sensitive).
bool CommandLineWaitsForDde(const char* line);

// Cuts line into tokens in place (terminators become NULs); tokens points
// into line. "/p" (any case) sets *printMode and is not an argument.
void TokenizeCommandLine(char* line, StringList* tokens, bool* printMode);
