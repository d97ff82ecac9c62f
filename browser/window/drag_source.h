// Drags out of the browser: the selected rows of the file list and a folder
// of the tree, offered through the shell's own data objects so that any
// drop target (the desktop, other programs, the browser itself) takes them.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "browser/window/browser_context.h"

// The OLE drag of the list's selected files (either mouse button): the
// names parsed by the folder shown, the watcher stopped, the drag run with
// move, copy and link allowed; after a move the vanished rows go 100 ms
// later. A name the shell cannot parse: a beep and no drag. Returns the
// effect (DROPEFFECT_NONE when nothing happened).
DWORD DragSelectedFiles(BrowserContext& context, HWND list);

// The OLE drag of a tree folder at path through its parent's data object;
// after a move the context rebuilds the tree.
DWORD DragTreeFolder(BrowserContext& context, const std::string& path);

// Runs DoDragDrop for data with allowed effects and the standard drop
// source (Esc cancels, the release of every button drops, default cursors).
DWORD RunDrag(IDataObject* data, DWORD allowed);

// The shell's data object for full paths of one folder; null when a name
// cannot be parsed. Used for drags and by tests.
IDataObject* ShellDataObject(HWND owner, const std::string& folder, const std::vector<std::string>& names);
