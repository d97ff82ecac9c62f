// The convert dialog: output format, what to do with existing files, remove
// source, and the JPEG options while JPEG is chosen.
#include <windows.h>

#include "output/convert_dialogs.h"
#include "output/convert_formats.h"
#include "resources/resource.h"
#include "ui/dialog.h"
#include "ui/window_helpers.h"

namespace {

using namespace convertdlg;

// Context-help topics of the two dialogs' controls.
const DWORD kHelpTopics[] = {
    kFormatList, 5020, kRuleCombo, 5021, kRemoveSource, 5022, kOptionsButton, 5023,
    kQualitySlider, 5070, kQualityEdit, 5070, kQualitySpin, 5070, kProgressive, 5071, kOptimize, 5072,
    kSamplingList, 5073, kSmoothingEdit, 5074, kSmoothingSpin, 5074, kSaveAsDefault, 5075, kReset, 5076,
    0, 0,
};
constexpr char kHelpFile[] = "Pixora32.hlp";

class ConvertDialog : public ui::Dialog {
public:
    ConvertDialog(HINSTANCE instance, ConvertOptions* working) : instance_(instance), working_(working) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        const HWND dialog = hwnd_;
        switch (message) {
        case WM_INITDIALOG:
            OnInit(dialog);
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
        const int tabs[] = {40};
        SendDlgItemMessageA(dialog, kFormatList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(tabs));
        for (const ConvertFormat& format : kConvertFormats)
            SendDlgItemMessageA(dialog, kFormatList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(format.listText));
        SendDlgItemMessageA(dialog, kFormatList, LB_SETCURSEL, ConvertFormatIndex(working_->outputFormat), 0);
        for (UINT id = IDS_OVERWRITE_REPLACE; id <= IDS_OVERWRITE_ASK; ++id) {
            char text[80] = {};
            LoadStringA(instance_, id, text, sizeof(text));
            SendDlgItemMessageA(dialog, kRuleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendDlgItemMessageA(dialog, kRuleCombo, CB_SETCURSEL, static_cast<WPARAM>(working_->existingFile), 0);
        CheckDlgButton(dialog, kRemoveSource, working_->removeSource ? BST_CHECKED : BST_UNCHECKED);
        EnableOptions(dialog);
    }

    int SelectedFormat(HWND dialog) const {
        const LRESULT index = SendDlgItemMessageA(dialog, kFormatList, LB_GETCURSEL, 0, 0);
        return index >= 0 && index < kConvertFormatCount ? static_cast<int>(index) : -1;
    }

    void EnableOptions(HWND dialog) {
        const int index = SelectedFormat(dialog);
        EnableWindow(GetDlgItem(dialog, kOptionsButton), index >= 0 && kConvertFormats[index].kind == kind::kJpeg);
    }

    void OnCommand(HWND dialog, int id, int code) {
        switch (id) {
        case kFormatList:
            if (code == LBN_SELCHANGE) EnableOptions(dialog);
            if (code == LBN_DBLCLK) Accept(dialog);
            break;
        case kOptionsButton:
            working_->keepJpegOptions =
                RunJpegOptionsDialog(instance_, dialog, &working_->jpeg) == JpegDialogResult::OkSaveAsDefault;
            break;
        case IDOK:
            Accept(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        }
    }

    // Without a chosen format the dialog stays open.
    void Accept(HWND dialog) {
        const int index = SelectedFormat(dialog);
        if (index < 0) return;
        working_->outputFormat = kConvertFormats[index].kind;
        const LRESULT rule = SendDlgItemMessageA(dialog, kRuleCombo, CB_GETCURSEL, 0, 0);
        if (rule >= existing::kReplace && rule <= existing::kAsk) working_->existingFile = static_cast<int32_t>(rule);
        working_->removeSource = IsDlgButtonChecked(dialog, kRemoveSource) == BST_CHECKED ? 1 : 0;
        EndDialog(dialog, 1);
    }

    HINSTANCE instance_;
    ConvertOptions* working_;
};

}  // namespace

void ShowConvertDialogHelp(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        WinHelpA(static_cast<HWND>(info->hItemHandle), kHelpFile, HELP_WM_HELP,
                 reinterpret_cast<ULONG_PTR>(kHelpTopics));
    } else {
        WinHelpA(reinterpret_cast<HWND>(wParam), kHelpFile, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(kHelpTopics));
    }
}

bool RunConvertDialog(HINSTANCE instance, HWND owner, ConvertOptions* working) {
    ConvertDialog dialog(instance, working);
    return dialog.RunModal(instance, kConvertDialog, owner) == 1;
}
