// Modal dialogs whose object handles their messages: the object's pointer
// rides in DWLP_USER from WM_INITDIALOG on; before that nothing is handled.
#pragma once

#include <windows.h>

// T has INT_PTR Handle(HWND dialog, UINT message, WPARAM, LPARAM).
template <class T>
INT_PTR RunModalDialog(HINSTANCE instance, int templateId, HWND owner, T* object) {
    struct Dispatch {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            auto* self = reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
            return self ? self->Handle(dialog, message, wParam, lParam) : FALSE;
        }
    };
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, Dispatch::Proc,
                           reinterpret_cast<LPARAM>(object));
}
