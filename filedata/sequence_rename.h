// Sequence rename: dialog 120 chooses a template and a start number while
// previewing every new name, then the files are renamed through temporary
// names, all or none. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filedata/sequence_names.h"

struct RenamedFile {
    std::string oldName;
    std::string newName;
};

// True when a file or folder of that name (relative to the current
// directory) exists.
bool NameInFolder(const std::string& name);

// What the dialog's OK accepted.
struct SequenceChoice {
    std::string templateText;
    uint32_t start = 0;
};

// Runs dialog 120 over oldNames (at least one); the template history is read
// from and written to the value "HistRenameTemplates" of the registry key
// settingsPath under HKEY_CURRENT_USER. False on Cancel.
bool ShowSequenceRenameDialog(HINSTANCE instance, HWND owner, const std::vector<std::string>& oldNames,
                              const char* settingsPath, SequenceChoice* choice);

// Gives oldNames (relative to the current directory) their new names from
// the choice, numbers skipping names taken by other files, with the progress
// dialog. On any failure or Cancel every file is moved back and false is
// returned; files that could not be moved back are named in a message.
bool RenameInSequence(HINSTANCE instance, HWND owner, const std::vector<std::string>& oldNames,
                      const SequenceChoice& choice, std::vector<RenamedFile>* renamed);

// The command: the names (the selection, relative to the current directory,
// in selection order) that are plain files are offered to the dialog and
// renamed. True when they all got their new names (renamed lists each pair;
// the caller renames its items and their descriptions).
bool RunSequenceRename(HINSTANCE instance, HWND owner, const std::vector<std::string>& names,
                       const char* settingsPath, std::vector<RenamedFile>* renamed);
