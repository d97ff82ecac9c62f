#include "ui/progress_dialog.h"

#include "resources/resource.h"
#include "ui/dialog.h"
#include "ui/window_helpers.h"

namespace {

constexpr UINT_PTR kShowTimer = 1;

bool g_cancelled = false;
HWND g_latest = nullptr;

// Lives as long as its window: once created it deletes itself at
// WM_NCDESTROY (the caller destroys the window); a failed creation leaves
// the object to its creator.
class ProgressDialog : public ui::Dialog {
public:
    HWND Create(HINSTANCE instance, HWND owner) {
        HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), owner, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
        ownsItself_ = dialog != nullptr;
        return dialog;
    }

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_TIMER:
            if (wParam == kShowTimer) OnShowTimer();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return TRUE;
            }
            break;
        case WM_DESTROY:
            if (g_latest == hwnd_) g_latest = nullptr;
            break;
        }
        return FALSE;
    }
    void OnNcDestroy() override {
        if (ownsItself_) delete this;
    }

private:
    void OnShowTimer() {
        KillTimer(hwnd_, kShowTimer);
        ShowWindow(hwnd_, SW_SHOW);
        UpdateWindow(hwnd_);
    }
    void OnCancel() {
        g_cancelled = true;
        KillTimer(hwnd_, kShowTimer);
        // The caller sees the flag and destroys the window; hide it now.
        ShowWindow(hwnd_, SW_HIDE);
    }

    bool ownsItself_ = false;
};

}  // namespace

bool ProgressCancelled() { return g_cancelled; }
void SetProgressCancelled(bool cancelled) { g_cancelled = cancelled; }
HWND CurrentProgressDialog() { return g_latest; }

HWND OpenProgressDialog(HINSTANCE instance, HWND owner, const char* title, UINT delayMs) {
    g_cancelled = false;
    auto* progress = new ProgressDialog;
    HWND dialog = progress->Create(instance, owner);
    if (!dialog) {
        delete progress;
        return nullptr;
    }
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
