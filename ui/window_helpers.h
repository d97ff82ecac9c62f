// Window placement, centring, the folder chooser and the splitter loop.
#pragma once

#include <windows.h>

// Centres window over reference (its parent when null; the desktop when the
// reference is not a window or is minimised), kept on the screen.
void CentreWindow(HWND window, HWND reference);
bool SaveWindowPlacement(const char* keyPath, const char* valueName, HWND window);
// Reads a stored 44-byte placement; false when there is none of that size.
bool LoadWindowPlacement(const char* keyPath, const char* valueName, WINDOWPLACEMENT* placement);
// Applies a stored placement (minimised comes back normal; a show command
// other than SW_SHOWDEFAULT wins) and returns the stored show command, or
// shows the window with showCommand when nothing is stored.
int RestoreWindowPlacement(const char* keyPath, const char* valueName, HWND window, int showCommand);
// The message older systems' wheel driver posts instead of WM_MOUSEWHEEL
// (registered "MSWHEEL_ROLLMSG"; the delta alone in wParam).
UINT WheelRollMessage();
// A load request's busy hook: the wait cursor while a decode step takes long,
// the cursor before it back afterwards (per thread, as cursors are).
void ShowWaitCursorWhileBusy(bool busy);
// The folder chooser; path (260 bytes) is the start and receives the choice.
bool ChooseFolder(HWND owner, char* path, const char* title);
// Modal loop dragging a splitter bar; returns its final position in client
// coordinates (y for an up-down bar, x for a sideways one).
int TrackSplitter(HWND window, HWND splitter, int minimum, int maximum, HCURSOR sidewaysCursor,
                  HCURSOR upDownCursor);
