// ProgressPacer: the progress dialog's bar and Cancel button kept live
// between the steps of a long operation without paying for a message round
// trip per step: the bar is sent only what changes, and pending messages
// are handled at most every few milliseconds (Cancel stays immediate to the
// eye while a photo's thousands of row steps run at full speed).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "resources/resource.h"
#include "ui/progress_dialog.h"

class ProgressPacer {
public:
    explicit ProgressPacer(HWND dialog) : dialog_(dialog) {}

    void SetBar(int position) {
        if (!dialog_ || position == bar_) return;
        bar_ = position;
        SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    // Handles the dialog's pending messages when due; true once cancelled.
    bool Cancelled() {
        const DWORD now = GetTickCount();
        if (dialog_ && (!pumped_ || now - lastPump_ >= kPumpIntervalMs)) {
            PumpProgressMessages(dialog_);
            lastPump_ = now;
            pumped_ = true;
        }
        return ProgressCancelled();
    }
    // The next Cancelled handles messages whatever the time (a new text).
    void PumpNext() { pumped_ = false; }

private:
    static constexpr DWORD kPumpIntervalMs = 15;
    HWND dialog_;
    int bar_ = -1;
    DWORD lastPump_ = 0;
    bool pumped_ = false;
};
