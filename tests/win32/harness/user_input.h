// Text and clicks sent as the user makes them (SendInput), to the foreground
// window's focus and to the screen point under a window's client point.
#pragma once

#include <windows.h>

#include <string>

namespace gui {

// One batch of Unicode key events (a batch, so an edit control that selects
// its text on activation does not see each key replace the last). False
// when the system took fewer events than sent.
bool TypeText(const std::wstring& text);

// Moves the mouse to the client point of window and clicks `clicks` times
// in one batch (two make a double click) with the left or right button.
void Click(HWND window, POINT client, bool right = false, int clicks = 1);

}  // namespace gui
