// The program's private window messages, in one place so that no two of a
// window's messages share a number. Worker threads never touch a window:
// they post one of these.
#pragma once

#include <windows.h>

// ImageView: one decoding step of wParam rows, posted by its pacing thread
// (a class's own message: WM_USER and up belong to the window class).
constexpr UINT kImageViewStepMessage = WM_USER;

// The viewer frame: a file's shell icon has arrived (lParam: a FileIconAnswer*).
constexpr UINT kFileIconMessage = WM_APP + 1;
