// ui::Dialog: the base of the program's dialogs and dialog-like panels, the
// dialog counterpart of ui::Window. The object pointer goes into the
// dialog's DWLP_USER slot at WM_INITDIALOG, from the creation parameter
// (CreateDialogParam, DialogBoxParam), for a panel inside a system
// open-file dialog from the request's lCustData, for a property sheet page
// from its page structure's lParam; the procedure only
// forwards to HandleMessage. WM_NCDESTROY clears the slot and is the last
// message the object sees (OnNcDestroy).
#pragma once

#include <windows.h>

namespace ui {

class Dialog {
public:
    Dialog() = default;
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    HWND Handle() const { return hwnd_; }
    // Runs the dialog of templateId modally with this object; EndDialog's result.
    INT_PTR RunModal(HINSTANCE instance, int templateId, HWND owner);
    // Creates the dialog of templateId modeless with this object; its window or null.
    HWND CreateModeless(HINSTANCE instance, int templateId, HWND owner);

protected:
    // For CreateDialogParam and DialogBoxParam with this object as the parameter.
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // For OPENFILENAMEA::lpfnHook with this object in lCustData.
    static UINT_PTR CALLBACK OpenFileHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // For PROPSHEETPAGE::pfnDlgProc with this object in the page's lParam.
    static INT_PTR CALLBACK PropertyPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // What a dialog procedure returns: TRUE when the message was handled.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnNcDestroy() {}

    HWND hwnd_ = nullptr;

private:
    static INT_PTR Forward(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, Dialog* created);
};

}  // namespace ui
