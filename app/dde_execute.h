// The DDE execute strings the shell and other instances send:
// "[" command-word "(" quoted names ")" "]", e.g. [open("C:\a.jpg")].
// Every command word means open; it only carries the option words
// -add / -noadd and -viewall / -noviewall (the negative ones win).
#pragma once

#include <cstddef>
#include <string>

#include "common/string_list.h"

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

// The execute string another instance is sent: "[open-add(" with
// "-noviewall" added for several names (one name leaves view-all to the
// receiver), each name as "\"%s\" ", then ")]". Empty for no names.
std::string BuildOpenExecute(const StringList& names);
// The camera's form: one quoted path without the trailing blank.
std::string BuildSingleOpenExecute(const char* path);

// A new conversation is accepted only while the browser is hidden (or does
// not exist) and the viewer may take more files: images open in the running
// window (StartupMode other than 0) or the viewer is still empty.
inline bool DdeAcceptsConversation(bool browserVisible, int startupMode, bool viewListEmpty) {
    return !browserVisible && (startupMode != 0 || viewListEmpty);
}
