/*
 * Runs a modal dialog that shows a file's title and lets its description be edited.
 * ShowDescriptionDialog creates the dialog object and blocks in RunModal while HandleMessage fills
 * the controls at start and gathers them into result_ on OK. The caller's result is assigned only
 * after OK, so cancelling leaves it as it was.
 */
#include "filedata/description_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "resources/resource.h"
#include "ui/dialog.h"

namespace {

constexpr int kMaxDescription = 3800;

// One dialog run; lives on the caller's stack for the modal loop.
class DescriptionDialog : public ui::Dialog {
public:
    DescriptionDialog(const char* filePath, const std::string& text, bool severalFiles)
        : filePath_(filePath), text_(text), severalFiles_(severalFiles) {}

    const DescriptionDialogResult& Result() const { return result_; }

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND dialog);
    void OnOk(HWND dialog);

    const char* filePath_;
    // Held by reference, like the path pointer above, so both arguments must outlive the modal
    // run.
    const std::string& text_;
    bool severalFiles_;
    DescriptionDialogResult result_;
};

INT_PTR DescriptionDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    const HWND dialog = hwnd_;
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
    // GetFileTitleA gives nonzero on failure or when the title does not fit; the path, cut to the
    // buffer, then stands in.
    if (GetFileTitleA(filePath_, title, sizeof title) != 0) lstrcpynA(title, filePath_, sizeof title);
    SetDlgItemTextA(dialog, IDC_DESCRIBE_TITLE, title);
    // The limit applies to what the user enters; text set from code, as on the next line, may be
    // longer.
    SendDlgItemMessageA(dialog, IDC_DESCRIBE_TEXT, EM_LIMITTEXT, kMaxDescription, 0);
    SetDlgItemTextA(dialog, IDC_DESCRIBE_TEXT, text_.c_str());
    ShowWindow(GetDlgItem(dialog, IDC_DESCRIBE_ALL), severalFiles_ ? SW_SHOW : SW_HIDE);
}

void DescriptionDialog::OnOk(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_DESCRIBE_TEXT);
    // One extra character makes room for the terminating null, which the resize below cuts off
    // again.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(edit, &text[0], static_cast<int>(text.size()))));
    // A line feed in the text would end its line in the stored file and turn the remainder into
    // another entry.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    result_.text = std::move(text);
    result_.applyToAll = severalFiles_ && IsDlgButtonChecked(dialog, IDC_DESCRIBE_ALL) == BST_CHECKED;
    EndDialog(dialog, IDOK);
}

}  // namespace

bool ShowDescriptionDialog(HINSTANCE instance, HWND owner, const char* filePath, const std::string& text,
                           bool severalFiles, DescriptionDialogResult* result) {
    DescriptionDialog dialog(filePath, text, severalFiles);
    const INT_PTR answer = dialog.RunModal(instance, IDD_DESCRIBE, owner);
    if (answer != IDOK) return false;
    *result = dialog.Result();
    return true;
}
