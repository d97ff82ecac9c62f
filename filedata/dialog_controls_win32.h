// Small helpers of the file tools' dialogs: control texts and the wait cursor.
#pragma once

#include <windows.h>

#include <string>

// A control's whole text.
std::string ControlText(HWND control);
// The text of a combo box's list entry; empty for a bad index.
std::string ComboItemText(HWND combo, LRESULT index);
// The entry chosen in the list when its index is above 0, else the typed text.
std::string ChosenOrTypedText(HWND combo);

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

constexpr char kHelpFile[] = "Pixora32.hlp";

// WM_HELP and WM_CONTEXTMENU: the help of the control concerned. False for
// other messages.
bool HandleControlHelp(UINT message, WPARAM wParam, LPARAM lParam);
