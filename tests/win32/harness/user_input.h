// Keys, text and clicks sent as the user makes them (SendInput): they go to
// the foreground window's focus and to whatever window lies under the
// screen point, so a test brings its window to the front first.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace gui {

// Sends the events as one batch; false when the system took fewer.
bool SendInputs(const std::vector<INPUT>& inputs);

// A key going down or up, with its scan code.
INPUT KeyEvent(WORD key, bool up);

// A key pressed and released: the `held` keys (VK_MENU, VK_SHIFT,
// VK_CONTROL) go down before it and up after it, in reverse order, all in
// one batch.
bool PressKey(WORD key, std::initializer_list<WORD> held = {});

// One batch of Unicode key events (a batch, so an edit control that selects
// its text on activation does not see each key replace the last). False
// when the system took fewer events than sent.
bool TypeText(const std::wstring& text);

// Makes the window the foreground window; true when it is.
bool ToFront(HWND window);

// The screen point (dx, dy) from a window's top-left corner; a negative
// offset means the middle in that direction.
POINT PointOn(HWND window, int dx = -1, int dy = -1);

// Moves the mouse to the screen point, no button changed.
bool MoveMouse(POINT screen);

// Puts the mouse on the screen point and clicks `clicks` times in one batch
// (two make a double click) with the left or right button, the `held` keys
// down around the clicks.
bool ClickAt(POINT screen, int clicks = 1, bool right = false, std::initializer_list<WORD> held = {});

// A left click (clicks > 1: a double click) on a control at PointOn's point.
bool ClickControl(HWND control, int dx = -1, int dy = -1, int clicks = 1);

// Clicks at the client point of a window, the cursor put there first.
void Click(HWND window, POINT client, bool right = false, int clicks = 1);

// The left button pressed at `from`, moved in `moves` even steps (each its
// own event, with a pause for the window to follow) to `to`, and released.
void DragMouse(POINT from, POINT to, int moves = 1, DWORD pauseMs = 0);

}  // namespace gui
