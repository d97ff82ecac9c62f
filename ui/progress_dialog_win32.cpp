#include "ui/progress_dialog.h"

#include "resources/resource.h"
#include "ui/window_helpers.h"

namespace {

constexpr UINT_PTR kShowTimer = 1;

bool g_cancelled = false;
HWND g_latest = nullptr;

INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(dialog, kShowTimer);
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            g_cancelled = true;
            KillTimer(dialog, kShowTimer);
            // The caller sees the flag and destroys the window; hide it now.
            ShowWindow(dialog, SW_HIDE);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (g_latest == dialog) g_latest = nullptr;
        break;
    }
    return FALSE;
}

}  // namespace

bool ProgressCancelled() { return g_cancelled; }
void SetProgressCancelled(bool cancelled) { g_cancelled = cancelled; }
HWND CurrentProgressDialog() { return g_latest; }

HWND OpenProgressDialog(HINSTANCE instance, HWND owner, const char* title, UINT delayMs) {
    g_cancelled = false;
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), owner, ProgressProc, 0);
    if (!dialog) return nullptr;
    CentreWindow(dialog, owner);
    if (title) SetWindowTextA(dialog, title);
    if (delayMs) {
        if (owner) UpdateWindow(owner);
        SetTimer(dialog, kShowTimer, delayMs, nullptr);
    } else {
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    g_latest = dialog;
    return dialog;
}

void PumpProgressMessages(HWND dialog) {
    if (!dialog || !IsWindow(dialog)) return;
    // Only the dialog's messages (its controls' included): input meant for
    // other windows stays queued for the main loop.
    MSG msg;
    while (IsWindow(dialog) && PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (IsWindow(dialog)) UpdateWindow(dialog);
}
