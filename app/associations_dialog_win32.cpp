#include "app/associations_dialog.h"

#include <cstdio>
#include <set>
#include <vector>

#include "app/shell_extensions.h"
#include "app/shell_registration.h"
#include "common/options.h"
#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"

namespace {

constexpr char kHelpFile[] = "Pixora32.hlp";

class AssociationsDialog : public ui::Dialog {
public:
    AssociationsDialog(Options& options, std::string exePath) : options_(options), exe_(std::move(exePath)) {}

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit();
    void OnCommand(int id, int code);
    void SetAllTypes(UINT state);
    void OnOk();
    bool Checked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    ShellVerbs Verbs() const;

    Options& options_;
    std::string exe_;
    std::vector<std::string> associated_;  // found at set-up, offered types only
};

INT_PTR AssociationsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        WinHelpA(hwnd_, kHelpFile, HELP_CONTEXTPOPUP, static_cast<ULONG_PTR>(info->iCtrlId));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

ShellVerbs AssociationsDialog::Verbs() const {
    ShellVerbs verbs;
    verbs.open = options_.ShellOpenAssoc != 0;
    verbs.view = options_.ShellViewAssoc != 0;
    verbs.print = options_.ShellPrintAssoc != 0;
    verbs.browse = options_.ShellBrowseAssoc != 0;
    return verbs;
}

void AssociationsDialog::OnInit() {
    CentreWindow(hwnd_, GetParent(hwnd_));
    CheckDlgButton(hwnd_, assoc_ids::kOpenVerb, options_.ShellOpenAssoc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, assoc_ids::kViewVerb, options_.ShellViewAssoc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, assoc_ids::kPrintVerb, options_.ShellPrintAssoc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, assoc_ids::kBrowseVerb, options_.ShellBrowseAssoc ? BST_CHECKED : BST_UNCHECKED);

    for (const std::string& ext : ShellRegistration(exe_, Verbs()).FindAssociatedExtensions())
        if (shellext::IsOffered(ext)) associated_.push_back(ext);
    const std::set<std::string> associated(associated_.begin(), associated_.end());
    for (const shellext::Group& group : shellext::Groups()) {
        const shellext::GroupState state = shellext::StateOf(group, associated);
        CheckDlgButton(hwnd_, group.control,
                       state == shellext::GroupState::kChecked ? BST_CHECKED
                       : state == shellext::GroupState::kMixed ? BST_INDETERMINATE
                                                               : BST_UNCHECKED);
    }
    const std::string others = shellext::OtherWords(associated_);
    SetDlgItemTextA(hwnd_, assoc_ids::kOtherWords, others.c_str());
    CheckDlgButton(hwnd_, assoc_ids::kOthers, others.empty() ? BST_UNCHECKED : BST_CHECKED);
}

void AssociationsDialog::SetAllTypes(UINT state) {
    for (const shellext::Group& group : shellext::Groups()) CheckDlgButton(hwnd_, group.control, state);
    CheckDlgButton(hwnd_, assoc_ids::kOthers, state);
}

void AssociationsDialog::OnCommand(int id, int code) {
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndDialog(hwnd_, IDCANCEL);
        break;
    case IDHELP:
        WinHelpA(hwnd_, kHelpFile, HELP_CONTEXT, assoc_ids::kDialog);
        break;
    case assoc_ids::kCheckAll:
        SetAllTypes(BST_CHECKED);
        break;
    case assoc_ids::kClearAll:
        SetAllTypes(BST_UNCHECKED);
        break;
    case assoc_ids::kOtherWords:
        if (code == EN_SETFOCUS) CheckDlgButton(hwnd_, assoc_ids::kOthers, BST_CHECKED);
        break;
    default:
        break;
    }
}

void AssociationsDialog::OnOk() {
    // The typed words first: a refused one keeps the dialog open with
    // nothing changed.
    std::vector<std::string> words;
    const bool others = Checked(assoc_ids::kOthers);
    if (others) {
        char text[1024] = {};
        GetDlgItemTextA(hwnd_, assoc_ids::kOtherWords, text, sizeof(text));
        std::string refused;
        if (!shellext::ParseWords(text, &words, &refused)) {
            char message[400];
            std::snprintf(message, sizeof(message),
                          "\"%.200s\" is not a file name extension: an extension cannot contain "
                          "\\ / : * ? \" < > | or control characters.",
                          refused.c_str());
            MessageBoxA(hwnd_, message, kProgramCaption, MB_OK | MB_ICONWARNING);
            HWND edit = GetDlgItem(hwnd_, assoc_ids::kOtherWords);
            SetFocus(edit);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            return;
        }
    }

    options_.ShellOpenAssoc = Checked(assoc_ids::kOpenVerb) ? 1 : 0;
    options_.ShellViewAssoc = Checked(assoc_ids::kViewVerb) ? 1 : 0;
    options_.ShellPrintAssoc = Checked(assoc_ids::kPrintVerb) ? 1 : 0;
    options_.ShellBrowseAssoc = Checked(assoc_ids::kBrowseVerb) ? 1 : 0;
    const HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    std::vector<shellext::GroupState> states;
    for (const shellext::Group& group : shellext::Groups()) {
        const UINT state = IsDlgButtonChecked(hwnd_, group.control);
        states.push_back(state == BST_CHECKED         ? shellext::GroupState::kChecked
                         : state == BST_INDETERMINATE ? shellext::GroupState::kMixed
                                                      : shellext::GroupState::kClear);
    }
    const std::set<std::string> before(associated_.begin(), associated_.end());
    const ShellRegistration registration(exe_, Verbs());
    std::set<std::string> left(before);
    for (const std::string& ext : shellext::Wanted(states, before, others, words)) {
        registration.Associate(ext);
        left.erase(ext);
    }
    for (const std::string& ext : left) registration.Unassociate(ext);
    registration.ApplyBrowseVerb();

    SetCursor(previousCursor);
    EndDialog(hwnd_, IDOK);
}

}  // namespace

bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options, const std::string& exePath) {
    AssociationsDialog dialog(options, exePath);
    return dialog.RunModal(instance, assoc_ids::kDialog, owner) == IDOK;
}

bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options) {
    return ShowAssociationsDialog(instance, owner, options, ShellRegistration::ProgramPath());
}
