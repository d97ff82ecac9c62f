// The DDE execute strings the shell and other instances send:
// "[" command-word "(" quoted names ")" "]", e.g. [open("C:\a.jpg")].
// Every command word means open; it only carries the option words
// -add / -noadd and -viewall / -noviewall (the negative ones win).
#pragma once

#include <cstddef>

#include "app/string_list.h"

struct DdeOpenRequest {
    StringList names;
    bool addToList = false;
    bool viewAll = false;
};

constexpr size_t kDdeCommandWordMax = 31;

// Parses text (length bytes, need not be NUL-terminated). Returns false —
// the transaction is not processed — when a bracket, the parentheses or a
// quoted name is missing, or the command word is longer than 31 characters.
bool ParseDdeExecute(const char* text, size_t length, bool defaultAdd, bool defaultViewAll,
                     DdeOpenRequest* request);
