/*
 * Carries out a conversion's user interface on top of the shared progress dialog. Bar moves and
 * cancel polls go through the one pacer, which leaves out repeated positions and spaces out
 * message handling, while the cancel flag itself is kept by the progress dialog's module. Without
 * a dialog the bar and text calls have no effect, but the questions and error boxes still appear.
 */
#include "output/progress_convert_host.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

void ProgressConvertHost::ShowConverting(const std::string& sourceTitle, const std::string& targetTitle,
                                         int position) {
    if (!progress_) return;
    char prefix[256] = {};
    LoadStringA(instance_, IDS_CONVERTING, prefix, sizeof(prefix));
    const std::string text = prefix + sourceTitle + " -> " + targetTitle;
    SetDlgItemTextA(progress_, IDC_PROGRESS_TEXT, text.c_str());
    SetBar(position);
    UpdateWindow(progress_);
    // A new file's text should not wait for the pacer's interval, so the next Cancelled call
    // handles messages at once.
    pacer_.PumpNext();
}

void ProgressConvertHost::SetBar(int position) { pacer_.SetBar(position); }

bool ProgressConvertHost::Cancelled() { return pacer_.Cancelled(); }

void ProgressConvertHost::ClearCancelled() { SetProgressCancelled(false); }

bool ProgressConvertHost::ConfirmReplace(const std::string&) {
    // No is the default: a stray Enter keeps the existing file.
    return MessageBoxFromStrings(instance_, progress_ ? progress_ : owner_, IDS_OUTPUT_EXISTS, IDS_REPLACE,
                                 MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void ProgressConvertHost::SourceUnreadable(const std::string&) {
    MessageBoxFromStrings(instance_, owner_, IDS_CANNOT_READ_SOURCE, IDS_CONVERT_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void ProgressConvertHost::OutputUnwritable(const std::string&) {
    MessageBoxFromStrings(instance_, nullptr, IDS_CANNOT_WRITE_OUTPUT, IDS_CONVERT_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void ProgressConvertHost::SourceNotRemoved(const std::string&) {
    ShowLastErrorTitled(instance_, owner_, IDS_CONVERT_REMOVE_FAILED);
}

void ProgressConvertHost::Busy(bool on) { SetCursor(LoadCursorA(nullptr, on ? IDC_WAIT : IDC_ARROW)); }
