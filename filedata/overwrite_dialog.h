// The overwrite confirmation of a copy or move (dialogs 1014 with the two
// pictures, 1018 text only). Windows only.
#pragma once

#include <windows.h>

#include <string>

#include "filedata/file_operations.h"

enum class OverwriteAnswer { Replace, Skip, ReplaceAll, Cancel, Rename };

// Asks what to do with source whose target exists. newName comes in as the
// suggested free name and, for Rename, goes out as the typed one (a name
// not taken in the target's folder). The picture choices are written back
// to the host's options.
OverwriteAnswer AskOverwrite(const FileOpsHost& host, HWND owner, const std::string& source,
                             const std::string& target, std::string* newName);
