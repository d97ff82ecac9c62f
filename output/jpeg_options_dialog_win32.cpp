// JPEG options dialog: quality on a slider and a spin box that follow each
// other, progressive and optimised coding, sampling and smoothing.
#include <windows.h>
#include <commctrl.h>

#include "output/convert_dialogs.h"
#include "ui/dialog.h"
#include "ui/window_helpers.h"

namespace {

using namespace convertdlg;

// The order matters: entry 0 stands for sampling 1 and entry 1 for sampling 2 in the two functions
// below.
const char* const kSamplingTexts[] = {"YUV 111 (None)", "YUV 122 (Default)"};

// The list entry of a sampling value; -1 (nothing selected) for any other.
int SamplingEntry(int32_t sampling) { return sampling == 1 ? 0 : sampling == 2 ? 1 : -1; }
// With nothing selected the list box reports -1, which becomes 4. SamplingEntry turns 4 into
// "nothing selected" again, so a value outside the list never becomes one of the two listed ones,
// though a 3, for example, comes back as 4.
int32_t SamplingOfEntry(LRESULT entry) { return entry == 0 ? 1 : entry == 1 ? 2 : 4; }

// Edits the caller's options through the controls alone: OnInit copies the options into them, the
// slider and the quality spin box then keep each other in step, and only IDOK copies the controls
// back. Cancelling therefore needs no undo.
class JpegOptionsDialog : public ui::Dialog {
public:
    explicit JpegOptionsDialog(JpegOptions* options) : options_(options) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        const HWND dialog = hwnd_;
        switch (message) {
        case WM_INITDIALOG:
            OnInit(dialog);
            return TRUE;
        case WM_HSCROLL:
            // Scroll messages from another control are ignored; lParam carries the handle of the
            // one that sent it.
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kQualitySlider)) OnSlider(dialog);
            return TRUE;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_HELP:
        case WM_CONTEXTMENU:
            ShowConvertDialogHelp(message, wParam, lParam);
            return TRUE;
        }
        return FALSE;
    }

private:
    void OnInit(HWND dialog) {
        CentreWindow(dialog, GetParent(dialog));
        // Ranges and list entries must be in place before Show, because a position outside the
        // current range is clamped and a list entry cannot be selected before it exists.
        SendDlgItemMessageA(dialog, kQualitySlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
        SendDlgItemMessageA(dialog, kQualitySlider, TBM_SETTICFREQ, 10, 0);
        SendDlgItemMessageA(dialog, kQualitySlider, TBM_SETPAGESIZE, 0, 10);
        SendDlgItemMessageA(dialog, kQualitySpin, UDM_SETRANGE32, 0, 100);
        SendDlgItemMessageA(dialog, kSmoothingSpin, UDM_SETRANGE32, 0, 100);
        for (const char* text : kSamplingTexts)
            SendDlgItemMessageA(dialog, kSamplingList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        Show(dialog, *options_);
    }

    // Serves both the opening of the dialog and the Reset button, so it takes the values as a
    // parameter and touches only controls, never options_.
    static void Show(HWND dialog, const JpegOptions& o) {
        SendDlgItemMessageA(dialog, kQualitySlider, TBM_SETPOS, TRUE, o.quality);
        SendDlgItemMessageA(dialog, kQualitySpin, UDM_SETPOS32, 0, o.quality);
        CheckDlgButton(dialog, kProgressive, o.progressive ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kOptimize, o.optimizeCoding ? BST_CHECKED : BST_UNCHECKED);
        SendDlgItemMessageA(dialog, kSamplingList, LB_SETCURSEL, static_cast<WPARAM>(SamplingEntry(o.sampling)), 0);
        SendDlgItemMessageA(dialog, kSmoothingSpin, UDM_SETPOS32, 0, o.smoothing);
    }

    // Both spin boxes share the range 0 to 100, so one clamp does for quality and smoothing: 150
    // becomes 100 and -5 becomes 0.
    static int SpinValue(HWND dialog, int spin) {
        BOOL failed = FALSE;
        const LRESULT value = SendDlgItemMessageA(dialog, spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
        // Typed text beyond the range reads as the nearest end.
        return static_cast<int>(value < 0 ? 0 : value > 100 ? 100 : value);
    }

    // Writes the spin box only when its value differs, so a slider message that changes nothing
    // does not disturb the edit text. In the other direction TBM_SETPOS sends no WM_HSCROLL, so
    // the two controls do not chase each other.
    void OnSlider(HWND dialog) {
        const LRESULT position = SendDlgItemMessageA(dialog, kQualitySlider, TBM_GETPOS, 0, 0);
        if (SpinValue(dialog, kQualitySpin) != position)
            SendDlgItemMessageA(dialog, kQualitySpin, UDM_SETPOS32, 0, position);
    }

    void OnCommand(HWND dialog, int id, int code) {
        switch (id) {
        case kQualityEdit:
            // Typing or spinning moves the slider too.
            if (code == EN_CHANGE && GetDlgItem(dialog, kQualitySlider))
                SendDlgItemMessageA(dialog, kQualitySlider, TBM_SETPOS, TRUE, SpinValue(dialog, kQualitySpin));
            break;
        case kReset:
            // Only the controls go back to the defaults; cancelling afterwards still leaves the
            // caller's options as they were.
            Show(dialog, JpegOptions{});
            break;
        case IDOK:
            options_->quality = SpinValue(dialog, kQualitySpin);
            options_->smoothing = SpinValue(dialog, kSmoothingSpin);
            options_->sampling = SamplingOfEntry(SendDlgItemMessageA(dialog, kSamplingList, LB_GETCURSEL, 0, 0));
            options_->progressive = IsDlgButtonChecked(dialog, kProgressive) == BST_CHECKED ? 1 : 0;
            options_->optimizeCoding = IsDlgButtonChecked(dialog, kOptimize) == BST_CHECKED ? 1 : 0;
            // The dialog does not store defaults itself; the check box only selects which of the
            // two OK results the caller gets.
            EndDialog(dialog, static_cast<INT_PTR>(IsDlgButtonChecked(dialog, kSaveAsDefault) == BST_CHECKED
                                                        ? JpegDialogResult::OkSaveAsDefault
                                                        : JpegDialogResult::Ok));
            break;
        case IDCANCEL:
            EndDialog(dialog, static_cast<INT_PTR>(JpegDialogResult::Cancelled));
            break;
        }
    }

    // Borrowed from the caller, and written only on IDOK; it must stay valid until the modal call
    // returns.
    JpegOptions* options_;
};

}  // namespace

// Only the two OK values are passed on. Whatever else the modal call returns counts as cancelled,
// and then the options are unchanged.
JpegDialogResult RunJpegOptionsDialog(HINSTANCE instance, HWND owner, JpegOptions* options) {
    JpegOptionsDialog dialog(options);
    const INT_PTR result = dialog.RunModal(instance, kJpegDialog, owner);
    if (result == static_cast<INT_PTR>(JpegDialogResult::Ok)) return JpegDialogResult::Ok;
    if (result == static_cast<INT_PTR>(JpegDialogResult::OkSaveAsDefault)) return JpegDialogResult::OkSaveAsDefault;
    return JpegDialogResult::Cancelled;
}
