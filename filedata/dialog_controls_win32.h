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

// The procedure of a modal dialog run by an object of T given as the
// dialog's parameter: T::Attach(dialog) at WM_INITDIALOG, then every message
// to T::HandleMessage.
template <typename T>
INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        reinterpret_cast<T*>(lParam)->Attach(dialog);
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

// WM_HELP and WM_CONTEXTMENU: the help of the control concerned. False for
// other messages.
bool HandleControlHelp(UINT message, WPARAM wParam, LPARAM lParam);
