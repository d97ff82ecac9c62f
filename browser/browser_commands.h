// The browser's command ids and private window messages. WM_APP + 1 is the
// viewer's (viewer/viewer_commands.h); the browser's start above it.
#pragma once

#include <windows.h>

constexpr int kStopProcessing = 20157;   // Esc; status-bar menu 115
constexpr int kStartProcessing = 20296;  // Pause; status-bar menu 115

// Posted by the thumbnail worker at the end of a pass that was not stopped:
// wParam the column id to refit or -1, lParam 1 when the list must be
// filled again.
constexpr UINT kWorkerFinishedMessage = WM_APP + 2;

// Posted by the shortcuts pane to its own list view: the label editor opens
// again on the focused row after a refused rename.
constexpr UINT kShortcutsReopenEditMessage = WM_APP + 70;
// Posted likewise after a rename, once the label editor has closed: the pane
// reads its folder again and selects the renamed row.
constexpr UINT kShortcutsRenamedMessage = WM_APP + 71;
// Posted by the folder watchers for each change notice: the folder shown,
// and the "Shortcuts" folder (wParam and lParam 0).
constexpr UINT kFolderChangedMessage = WM_APP + 16;
constexpr UINT kShortcutsChangedMessage = WM_APP + 17;
