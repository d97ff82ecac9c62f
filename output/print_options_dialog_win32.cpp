#include "output/print_options_dialog.h"

#include <cstdio>

#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "resources/resource.h"

namespace {

struct FlagControl {
    int id;
    uint8_t PrintOptions::*flag;
};
constexpr FlagControl kFlags[] = {
    {IDC_PRINT_FILE_NAME, &PrintOptions::printFileName},
    {IDC_PRINT_DESCRIPTION, &PrintOptions::printDescription},
    {IDC_PRINT_INFO_LINE, &PrintOptions::printInfoLine},
    {IDC_PRINT_ONE_PER_PAGE, &PrintOptions::onePerPage},
    {IDC_PRINT_FIT_TO_PAGE, &PrintOptions::fitToPage},
    {IDC_PRINT_CENTRE, &PrintOptions::centreVertically},
    {IDC_PRINT_FOLDER, &PrintOptions::printFolder},
};

// Context-help topics of the dialog's controls.
const DWORD kHelpIds[] = {
    IDC_PRINT_FILE_NAME, 5041, IDC_PRINT_FOLDER,  5042, IDC_PRINT_INFO_LINE, 5043, IDC_PRINT_DESCRIPTION, 5044,
    IDC_PRINT_FIT_TO_PAGE, 5045, IDC_PRINT_ONE_PER_PAGE, 5046, IDC_PRINT_CENTRE, 5047, IDC_PRINT_TOP, 5047,
    0, 0,
};

// One run of the dialog; lives on the caller's stack for the modal loop.
class PrintOptionsDialog : public ui::Dialog {
public:
    PrintOptionsDialog(PrintOptions* options, bool severalFiles) : options_(options), severalFiles_(severalFiles) {}

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            OnInit();
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam));
        case WM_HELP:
            WinHelpA(static_cast<HWND>(reinterpret_cast<HELPINFO*>(lParam)->hItemHandle), "Pixora32.hlp",
                     HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        case WM_CONTEXTMENU:
            WinHelpA(reinterpret_cast<HWND>(wParam), "Pixora32.hlp", HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        }
        return FALSE;
    }

    void OnInit() {
        char caption[128];
        std::snprintf(caption, sizeof(caption), "%s 打印设置   ", kProgramCaption);
        SetWindowTextA(hwnd_, caption);
        for (const FlagControl& c : kFlags)
            CheckDlgButton(hwnd_, c.id, (options_->*c.flag) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(hwnd_, IDC_PRINT_TOP, options_->centreVertically ? BST_UNCHECKED : BST_CHECKED);
        EnableWindow(GetDlgItem(hwnd_, IDC_PRINT_ONE_PER_PAGE), severalFiles_);
        CentreWindow(hwnd_, GetParent(hwnd_));
    }

    BOOL OnCommand(int id) {
        if (id == IDOK) {
            for (const FlagControl& c : kFlags)
                options_->*c.flag = IsDlgButtonChecked(hwnd_, c.id) == BST_CHECKED ? 1 : 0;
            EndDialog(hwnd_, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(hwnd_, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }

    PrintOptions* options_;
    bool severalFiles_;
};

}  // namespace

bool RunPrintOptionsDialog(HINSTANCE instance, HWND owner, PrintOptions* options, bool /*singleFile*/,
                           bool severalFiles) {
    PrintOptionsDialog dialog(options, severalFiles);
    return dialog.RunModal(instance, IDD_PRINT_OPTIONS, owner) == IDOK;
}
