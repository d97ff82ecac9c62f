// ProgressConvertHost: a conversion as the user sees it — the shared progress
// dialog with its cancel flag, the replace question and the error boxes.
#pragma once

#include <windows.h>

#include "output/convert_file.h"
#include "output/progress_pacer.h"

class ProgressConvertHost : public ConvertHost {
public:
    // progress: an open progress dialog, or null to convert in one go with
    // the wait cursor. Messages are owned by owner.
    ProgressConvertHost(HINSTANCE instance, HWND owner, HWND progress)
        : instance_(instance), owner_(owner), progress_(progress), pacer_(progress) {}

    bool ShowsProgress() const override { return progress_ != nullptr; }
    void ShowConverting(const std::string& sourceTitle, const std::string& targetTitle, int position) override;
    void SetBar(int position) override;
    bool Cancelled() override;
    void ClearCancelled() override;
    bool ConfirmReplace(const std::string& target) override;
    void SourceUnreadable(const std::string& source) override;
    void OutputUnwritable(const std::string& target) override;
    void SourceNotRemoved(const std::string& source) override;
    void Busy(bool on) override;

private:
    HINSTANCE instance_;
    HWND owner_;
    HWND progress_;
    ProgressPacer pacer_;
};
