// The dialog procedure of a dialog object: the object comes as the
// WM_INITDIALOG parameter, is kept in DWLP_USER and gets every message
// from then on. Windows only.
#pragma once

#include <windows.h>

// T has INT_PTR HandleMessage(HWND, UINT, WPARAM), reachable from here.
template <typename T>
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return self ? self->HandleMessage(dialog, message, wParam) : FALSE;
}
