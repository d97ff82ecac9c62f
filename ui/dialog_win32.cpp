/*
 * Routes the messages of three kinds of Win32 dialog procedure to one Dialog object. The
 * procedures differ in where WM_INITDIALOG carries the object pointer; Forward stores it in the
 * window and finds it there for later messages. The window holds a plain pointer, so the object
 * must outlive it.
 */
#include "ui/dialog.h"

#include <commctrl.h>
#include <commdlg.h>

namespace ui {

INT_PTR Dialog::Forward(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, Dialog* created) {
    // Stored before the dispatch below, so HandleMessage already has hwnd_ during WM_INITDIALOG.
    if (created) {
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(created));
        created->hwnd_ = dialog;
    }
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get the
    // default handling.
    if (!self) return FALSE;
    if (message == WM_NCDESTROY) {
        // Both links are cut before OnNcDestroy, and self is not touched after it, so an override
        // may delete the object.
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->OnNcDestroy();
        return FALSE;
    }
    return self->HandleMessage(message, wParam, lParam);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* created = message == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lParam) : nullptr;
    return Forward(dialog, message, wParam, lParam, created);
}

INT_PTR Dialog::RunModal(HINSTANCE instance, int templateId, HWND owner) {
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND Dialog::CreateModeless(HINSTANCE instance, int templateId, HWND owner) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

UINT_PTR CALLBACK Dialog::OpenFileHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* created = nullptr;
    if (message == WM_INITDIALOG)
        created = reinterpret_cast<Dialog*>(reinterpret_cast<const OPENFILENAMEA*>(lParam)->lCustData);
    return static_cast<UINT_PTR>(Forward(dialog, message, wParam, lParam, created));
}

INT_PTR CALLBACK Dialog::PropertyPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* created = nullptr;
    if (message == WM_INITDIALOG)
        created = reinterpret_cast<Dialog*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    return Forward(dialog, message, wParam, lParam, created);
}

}  // namespace ui
