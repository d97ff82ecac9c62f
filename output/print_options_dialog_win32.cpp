#include "output/print_options_dialog.h"

#include <cstdio>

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

struct DialogState {
    PrintOptions* options;
    bool singleFile;
    bool severalFiles;
};

void Init(HWND dialog, const DialogState& state) {
    char caption[128];
    std::snprintf(caption, sizeof(caption), "%s 打印设置   ", kProgramCaption);
    SetWindowTextA(dialog, caption);
    for (const FlagControl& c : kFlags)
        CheckDlgButton(dialog, c.id, (state.options->*c.flag) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PRINT_TOP, state.options->centreVertically ? BST_UNCHECKED : BST_CHECKED);
    EnableWindow(GetDlgItem(dialog, IDC_PRINT_ONE_PER_PAGE), state.severalFiles);
    CentreWindow(dialog, GetParent(dialog));
}

void Store(HWND dialog, PrintOptions* options) {
    for (const FlagControl& c : kFlags) options->*c.flag = IsDlgButtonChecked(dialog, c.id) == BST_CHECKED ? 1 : 0;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Init(dialog, *reinterpret_cast<DialogState*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Store(dialog, state->options);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_HELP: {
        auto* info = reinterpret_cast<HELPINFO*>(lParam);
        WinHelpA(static_cast<HWND>(info->hItemHandle), "Pixora32.hlp", HELP_WM_HELP,
                 reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        WinHelpA(reinterpret_cast<HWND>(wParam), "Pixora32.hlp", HELP_CONTEXTMENU,
                 reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

bool RunPrintOptionsDialog(HINSTANCE instance, HWND owner, PrintOptions* options, bool singleFile,
                           bool severalFiles) {
    DialogState state = {options, singleFile, severalFiles};
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PRINT_OPTIONS), owner, DialogProc,
                           reinterpret_cast<LPARAM>(&state)) == IDOK;
}
