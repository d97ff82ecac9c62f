// The program's command-line grammar: blank-separated tokens with double
// quotes, "/p" for printing, and "/v" anywhere meaning "wait for DDE".
#pragma once

#include "common/string_list.h"

// The arguments of a whole process command line (GetCommandLine's text):
// what follows the program name, quoted or not, and the blanks after it.
// Bytes above 0x7F are name characters, never blanks.
const char* ArgumentsOfCommandLine(const char* line);

// True when "/v" occurs anywhere in the line (case sensitive).
bool CommandLineWaitsForDde(const char* line);

// Cuts line into tokens in place (terminators become NULs); tokens points
// into line. "/p" (any case) sets *printMode and is not an argument.
void TokenizeCommandLine(char* line, StringList* tokens, bool* printMode);

#ifdef _WIN32
#include <string>

// Classifies one argument: a trailing backslash is dropped (drive roots keep
// it), the name is made a full path whose last component is spelt as on disk
// (a pattern keeps its last component). Returns true for an existing folder;
// files, missing names and patterns are files. A name that cannot be made a
// full path stays as given.
bool ClassifyArgument(const char* argument, std::string* path);

// ClassifyArgument over every argument, in order, into two owning lists.
void ClassifyArguments(const StringList& arguments, StringList* files, StringList* folders);
#endif
