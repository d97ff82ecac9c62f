#include "filedata/description_dialog.h"
#include "filedata/dialog_proc.h"

#include <commdlg.h>

#include <algorithm>

#include "resources/resource.h"

namespace {

constexpr int kMaxDescription = 3800;

// One dialog run; lives on the caller's stack for the modal loop.
class DescriptionDialog {
public:
    DescriptionDialog(const char* filePath, const std::string& text, bool severalFiles)
        : filePath_(filePath), text_(text), severalFiles_(severalFiles) {}

    const DescriptionDialogResult& Result() const { return result_; }

private:
    friend INT_PTR CALLBACK DialogProc<DescriptionDialog>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam);
    void OnInit(HWND dialog);
    void OnOk(HWND dialog);

    const char* filePath_;
    const std::string& text_;
    bool severalFiles_;
    DescriptionDialogResult result_;
};

INT_PTR DescriptionDialog::HandleMessage(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOk(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void DescriptionDialog::OnInit(HWND dialog) {
    char title[MAX_PATH] = {};
    if (GetFileTitleA(filePath_, title, sizeof title) != 0) lstrcpynA(title, filePath_, sizeof title);
    SetDlgItemTextA(dialog, IDC_DESCRIBE_TITLE, title);
    SendDlgItemMessageA(dialog, IDC_DESCRIBE_TEXT, EM_LIMITTEXT, kMaxDescription, 0);
    SetDlgItemTextA(dialog, IDC_DESCRIBE_TEXT, text_.c_str());
    ShowWindow(GetDlgItem(dialog, IDC_DESCRIBE_ALL), severalFiles_ ? SW_SHOW : SW_HIDE);
}

void DescriptionDialog::OnOk(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_DESCRIBE_TEXT);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(edit, &text[0], static_cast<int>(text.size()))));
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    result_.text = std::move(text);
    result_.applyToAll = severalFiles_ && IsDlgButtonChecked(dialog, IDC_DESCRIBE_ALL) == BST_CHECKED;
    EndDialog(dialog, IDOK);
}

}  // namespace

bool ShowDescriptionDialog(HINSTANCE instance, HWND owner, const char* filePath, const std::string& text,
                           bool severalFiles, DescriptionDialogResult* result) {
    DescriptionDialog dialog(filePath, text, severalFiles);
    const INT_PTR answer = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_DESCRIBE), owner, DialogProc<DescriptionDialog>,
                                           reinterpret_cast<LPARAM>(&dialog));
    if (answer != IDOK) return false;
    *result = dialog.Result();
    return true;
}
