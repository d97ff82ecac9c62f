#include "tests/win32/harness/dialog_steps.h"

#include <algorithm>

namespace gui {

namespace {

// The drivers alive on this thread, found again by their timer: a test may
// keep two (one per dialog it opens) and each runs its own steps.
std::vector<DialogSteps*>& Drivers() {
    thread_local std::vector<DialogSteps*> drivers;
    return drivers;
}

BOOL CALLBACK CancelWindow(HWND window, LPARAM) {
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    // A dialog without a Cancel button still closes.
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (IsWindowVisible(window) && lstrcmpW(cls, L"#32770") == 0) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

DialogSteps::DialogSteps(std::vector<Step> steps, DWORD timeoutMs)
    : steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMs) {
    Drivers().push_back(this);
    timer_ = SetTimer(nullptr, 0, kTickMs, Tick);
}

DialogSteps::DialogSteps(const std::string& caption, std::vector<DialogStep> steps, DWORD timeoutMs)
    : DialogSteps(
          [&] {
              std::vector<Step> bound;
              for (DialogStep& step : steps) bound.push_back(InDialog(caption, std::move(step)));
              return bound;
          }(),
          timeoutMs) {
    caption_ = caption;
}

DialogSteps::~DialogSteps() {
    KillTimer(nullptr, timer_);
    auto& drivers = Drivers();
    drivers.erase(std::remove(drivers.begin(), drivers.end(), this), drivers.end());
}

void CALLBACK DialogSteps::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    for (DialogSteps* driver : Drivers()) {
        if (driver->timer_ == timer) {
            driver->OnTick();
            return;
        }
    }
}

void DialogSteps::OnTick() {
    if (busy_) return;
    if (!caption_.empty()) {
        HWND dialog = FindDialog(caption_);
        if (dialog && dialog != shown_) ++dialogsSeen_;
        shown_ = dialog;
        if (!dialog) return;  // its deadline counts while it is up
    }
    if (static_cast<LONG>(GetTickCount() - deadline_) > 0) {
        // Again at every tick: each cancel may end one modal loop and
        // uncover the next.
        timedOut_ = true;
        EnumThreadWindows(GetCurrentThreadId(), CancelWindow, 0);
        return;
    }
    if (next_ >= steps_.size()) return;
    busy_ = true;
    if (steps_[next_]()) ++next_;
    busy_ = false;
}

DialogSteps::Step InDialog(const std::string& caption, DialogStep step) {
    return [caption, step] {
        HWND dialog = FindDialog(caption);
        return dialog && step(dialog);
    };
}

DialogSteps::Step OnDialog(const std::string& caption, int controlId, DialogStep act) {
    return [caption, controlId, act] {
        HWND dialog = FindDialog(caption, controlId);
        if (!dialog || !ToFront(dialog)) return false;
        return act(dialog);
    };
}

DialogSteps::Step PressIn(const std::string& caption, WORD key) {
    return OnDialog(caption, 0, [key](HWND) {
        PressKey(key);
        return true;
    });
}

DialogSteps::Step ClickButton(const std::string& caption, int buttonId) {
    return OnDialog(caption, buttonId, [buttonId](HWND dialog) {
        ClickControl(GetDlgItem(dialog, buttonId), 8);
        return true;
    });
}

}  // namespace gui
