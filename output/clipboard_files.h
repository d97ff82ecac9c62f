// Files on the clipboard and in OLE data objects: the shell's file list
// (CF_HDROP) with "Preferred DropEffect", built and read back safely. Shared
// by the viewer and the browser. Windows only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The registered format "Preferred DropEffect".
UINT PreferredDropEffectFormat();

// A movable global block holding the file list of paths; null on failure.
// The caller owns it until the clipboard or a data object takes it.
HGLOBAL MakeFileListBlock(const std::vector<std::string>& paths);

// The paths of a file list block in the program's code page. False for a
// malformed block and for a wide name that has no exact form in that code
// page (it would name another file).
bool ReadFileListBlock(HGLOBAL block, std::vector<std::string>* paths);

// Opens the clipboard, empties it and puts paths there as the file list with
// "Preferred DropEffect" 2 (cut) or 1 (copy). False, with the system's last
// error set, when the clipboard cannot be opened or a format is refused.
bool PutFilesOnClipboard(HWND owner, const std::vector<std::string>& paths, bool cut);

// Whether the clipboard offers the file list.
bool ClipboardHasFiles();

struct ClipboardFiles {
    std::vector<std::string> paths;
    bool move = false;  // "Preferred DropEffect" asked for a move
};
// Reads the file list and its preferred effect from the clipboard. False
// when the clipboard cannot be opened, holds no file list or a malformed one.
bool ReadFilesFromClipboard(HWND owner, ClipboardFiles* files);
