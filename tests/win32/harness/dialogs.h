// Finding the dialogs and message boxes of the test's own thread, and
// reading them.
#pragma once

#include <windows.h>

#include <string>

namespace gui {

// The visible dialog (class #32770, message boxes too) of this thread with
// that caption (UTF-8) and holding a control of id controlId (0: any);
// null when there is none.
HWND FindDialog(const std::string& caption, int controlId = 0);
HWND FindDialog(const std::wstring& caption, int controlId = 0);

// The visible dialog of this thread that holds a control of that id,
// whatever its caption; null when there is none.
HWND DialogWith(int controlId);

// The message of a message box (its static control 0xFFFF), UTF-8.
std::string MessageText(HWND box);

// Posts a click of the dialog's button, as its keyboard interface sends it;
// true, for use as a step's last word.
bool PostButtonClick(HWND dialog, int buttonId);

}  // namespace gui
