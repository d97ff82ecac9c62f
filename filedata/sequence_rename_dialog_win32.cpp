/*
 * Runs the modal dialog that picks a template and start number while a two-column list previews
 * the result. The list stores only the old names; the new ones are computed on request from
 * format_ and start_, so an edit just updates these two and repaints. OnInit and a double click on
 * a row both derive a template from a file name through SetTemplate. OnOk reads the controls
 * again, checks the template, asks about clashes, saves the history and fills choice_, which the
 * caller receives only after OK.
 */
#include "filedata/sequence_rename.h"

#include <commctrl.h>

#include <cstdlib>

#include "common/settings_key.h"
#include "filedata/dialog_controls_win32.h"
#include "filedata/history_list.h"
#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kHelpContext = 1031;
// Nine digits reach exactly 999999999, which is kMaxSequenceStart.
constexpr int kStartDigits = 9;
constexpr int kColumnWidth = 140;

// One dialog run; lives on the caller's stack for the modal loop.
class SequenceRenameDialog : public ui::Dialog {
public:
    SequenceRenameDialog(HINSTANCE instance, HWND owner, const std::vector<std::string>& oldNames,
                         const char* settingsPath)
        : instance_(instance), owner_(owner), oldNames_(oldNames), settingsPath_(settingsPath) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    const SequenceChoice& Choice() const { return choice_; }

private:
    void OnInit();
    void OnCommand(WORD id, WORD code);
    bool OnNotify(NMHDR* header);
    void OnOk();

    void SetTemplate(const DerivedTemplate& derived);
    void Rebuild(const std::string& templateText);
    uint32_t StartNumber() const;
    HWND Control(int id) const { return GetDlgItem(hwnd_, id); }

    HINSTANCE instance_;
    HWND owner_;
    // A reference to the caller's list, which has to outlive the dialog run.
    const std::vector<std::string>& oldNames_;
    const char* settingsPath_;
    std::vector<std::string> history_;
    RenameFormat format_;
    uint32_t start_ = 0;
    // Set while SetTemplate writes the controls, so that their change notifications are ignored.
    bool filling_ = false;  // changes made by the dialog itself
    // A member rather than a local, though each request overwrites it; the list receives its own
    // copy of the text.
    std::string shown_;     // the new name of the row asked for last
    SequenceChoice choice_;
};

INT_PTR SequenceRenameDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_HELP:
    case WM_CONTEXTMENU:
        return HandleControlHelp(message, wParam, lParam);
    }
    return FALSE;
}

void SequenceRenameDialog::OnInit() {
    CentreWindow(hwnd_, owner_);
    HWND combo = Control(IDC_RENAME_TEMPLATE);
    SendMessageA(combo, CB_LIMITTEXT, kMaxRenameTemplate, 0);
    RegistrySettingsKey key(settingsPath_, RegistrySettingsKey::kRead);
    // Without a readable key the history stays empty and the dialog works as usual.
    if (key.IsOpen()) history_ = LoadHistory(key, kRenameTemplateHistory);
    for (const std::string& text : history_)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));

    SendDlgItemMessageA(hwnd_, IDC_RENAME_START, EM_LIMITTEXT, kStartDigits, 0);
    SendDlgItemMessageA(hwnd_, IDC_RENAME_START_SPIN, UDM_SETRANGE32, 0, kMaxSequenceStart);

    HWND list = Control(IDC_RENAME_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    const char* headers[] = {"Old name", "New name"};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = kColumnWidth;
        column.pszText = const_cast<char*>(headers[i]);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    for (size_t i = 0; i < oldNames_.size(); ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>(oldNames_[i].c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // The callback marker makes the list ask for this cell with LVN_GETDISPINFO whenever it
        // draws it, so no new name is stored in the list.
        ListView_SetItemText(list, static_cast<int>(i), 1, LPSTR_TEXTCALLBACKA);
    }
    // Done last, because the preview needs the columns, the rows and the text limits in place.
    // front() relies on the list not being empty, which ShowSequenceRenameDialog checks.
    SetTemplate(DeriveTemplate(oldNames_.front()));
}

void SequenceRenameDialog::SetTemplate(const DerivedTemplate& derived) {
    // Setting the two texts sends change notifications at once, while the template and the number
    // do not yet belong together. They are held off here, and one Rebuild follows when both are
    // set.
    filling_ = true;
    SetWindowTextA(Control(IDC_RENAME_TEMPLATE), derived.text.c_str());
    SetDlgItemInt(hwnd_, IDC_RENAME_START, derived.start, FALSE);
    filling_ = false;
    start_ = derived.start;
    Rebuild(derived.text);
}

uint32_t SequenceRenameDialog::StartNumber() const {
    char digits[16] = {};
    GetDlgItemTextA(hwnd_, IDC_RENAME_START, digits, sizeof digits);
    // An empty field reads as 0, and a larger number is cut to the maximum.
    const unsigned long value = std::strtoul(digits, nullptr, 10);
    return value > kMaxSequenceStart ? kMaxSequenceStart : static_cast<uint32_t>(value);
}

void SequenceRenameDialog::Rebuild(const std::string& templateText) {
    format_ = RenameFormat::FromTemplate(templateText);
    // Repainting is enough: the visible rows ask for their new names again and get them from the
    // new format_.
    InvalidateRect(Control(IDC_RENAME_LIST), nullptr, TRUE);
}

void SequenceRenameDialog::OnCommand(WORD id, WORD code) {
    switch (id) {
    case IDC_RENAME_TEMPLATE:
        if (filling_) break;
        if (code == CBN_EDITCHANGE) Rebuild(ControlText(Control(id)));
        if (code == CBN_SELCHANGE) {
            HWND combo = Control(id);
            // At CBN_SELCHANGE the edit field still holds the previous text, so the template is
            // taken from the selected list item.
            Rebuild(ComboItemText(combo, SendMessageA(combo, CB_GETCURSEL, 0, 0)));
        }
        break;
    case IDC_RENAME_START:
        if (code == EN_CHANGE && !filling_) {
            start_ = StartNumber();
            InvalidateRect(Control(IDC_RENAME_LIST), nullptr, TRUE);
        }
        break;
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndDialog(hwnd_, IDCANCEL);
        break;
    case IDHELP:
        WinHelpA(hwnd_, kHelpFile, HELP_CONTEXT, kHelpContext);
        break;
    }
}

bool SequenceRenameDialog::OnNotify(NMHDR* header) {
    if (header->idFrom != IDC_RENAME_LIST) return false;
    if (header->code == LVN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        const size_t row = static_cast<size_t>(info->item.iItem);
        if (info->item.iSubItem == 1 && (info->item.mask & LVIF_TEXT) && row < oldNames_.size()) {
            // The preview counts straight on by row: start 10 shows 12 in the third row. It does
            // not skip taken numbers, so after a clash the final names can differ from those
            // shown.
            shown_ = MakeSequenceName(oldNames_[row], format_, uint64_t{start_} + row);
            // The list supplies the buffer; a longer name is cut to cchTextMax, including the
            // terminating null.
            lstrcpynA(info->item.pszText, shown_.c_str(), info->item.cchTextMax);
        }
        return true;
    }
    if (header->code == NM_DBLCLK) {
        const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        // A double click beside the rows reports item -1, hence the lower bound. On a row, its
        // name supplies both template and start number, replacing what was typed.
        if (row >= 0 && static_cast<size_t>(row) < oldNames_.size()) SetTemplate(DeriveTemplate(oldNames_[row]));
        return true;
    }
    return false;
}

void SequenceRenameDialog::OnOk() {
    HWND combo = Control(IDC_RENAME_TEMPLATE);
    const std::string typed = ControlText(combo);
    const TemplateProblem problem = CheckRenameTemplate(typed);
    if (problem.kind == TemplateProblem::NoNumberField) {
        MessageBoxFromString(instance_, hwnd_, IDS_SEQUENCE_NEEDS_HASH, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(combo);
        // An end of -1 selects the whole text, ready to be typed over.
        SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        return;
    }
    if (problem.kind == TemplateProblem::ForbiddenCharacter) {
        MessageBoxFromStrings(instance_, hwnd_, IDS_NAME_CHARACTERS, IDS_RENAME, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(combo);
        const WORD at = static_cast<WORD>(problem.position);
        // Selects just the offending character: in "a:b#" the position is 1, so the selection runs
        // from 1 to 2.
        SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(at, at + 1));
        return;
    }
    const RenameFormat format = RenameFormat::FromTemplate(typed);
    const uint32_t start = StartNumber();
    bool clash;
    {
        WaitCursor wait;
        // Tests the same unskipped numbering that the preview shows. Looking up each name on disk
        // can take a while, hence the wait cursor.
        clash = !FirstClash(oldNames_, format, start, NameInFolder).empty();
    }
    // A clash is only a question: OK goes on, and RenameInSequence then skips the taken numbers.
    // Cancel returns to the open dialog with nothing saved.
    if (clash && MessageBoxFromString(instance_, hwnd_, IDS_SEQUENCE_NAME_CLASH, kProgramCaption,
                                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;

    const std::string chosen = ChosenOrTypedText(combo);
    // The combo box's exact search ignores letter case.
    PushHistory(&history_, chosen, true);
    RegistrySettingsKey key(settingsPath_, RegistrySettingsKey::kWrite);
    if (key.IsOpen()) SaveHistory(key, kRenameTemplateHistory, history_);

    // The choice carries the text that was checked above, not the history entry.
    choice_.templateText = typed;
    choice_.start = start;
    EndDialog(hwnd_, IDOK);
}

}  // namespace

bool ShowSequenceRenameDialog(HINSTANCE instance, HWND owner, const std::vector<std::string>& oldNames,
                              const char* settingsPath, SequenceChoice* choice) {
    if (oldNames.empty()) return false;
    // The list and spin control classes must be registered before the dialog template that uses
    // them is created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    SequenceRenameDialog run(instance, owner, oldNames, settingsPath);
    if (run.RunModal(instance, IDD_SEQUENCE_RENAME, owner) != IDOK)
        return false;
    *choice = run.Choice();
    return true;
}
