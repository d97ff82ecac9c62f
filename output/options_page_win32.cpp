/*
 * Carries settings between the shared record and the controls of one property sheet page, and
 * answers the sheet's notifications. WM_INITDIALOG fills the bound controls and then calls OnInit;
 * PSN_APPLY runs Validate, WriteRecord and OnApply in that order, so a refused page writes none of
 * its own values. The pages talk to the sheet's caller through the shared state: the result, the
 * active index and the refused flag, which lets the save-as-default button notice that the sheet
 * stayed open.
 */
#include "output/options_page.h"

#include "output/options_sheet.h"
#include "ui/message_boxes.h"

// The sheet hands lParam back when it creates the page window, which is how the window finds its
// object. The object must therefore stay at this address while the sheet is open.
PROPSHEETPAGEW OptionsPage::Describe(bool hasHelp) {
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.dwFlags = hasHelp ? PSP_HASHELP : 0;
    page.hInstance = state_.instance;
    page.pszTemplate = MAKEINTRESOURCEW(templateId_);
    page.pfnDlgProc = PropertyPageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

// Text beyond 1023 bytes is cut; an empty or missing control gives an empty string, because the
// buffer starts zeroed.
std::string OptionsPage::ItemText(int id) const {
    char text[1024] = {};
    GetDlgItemTextA(hwnd_, id, text, sizeof(text));
    return text;
}

void OptionsPage::ReadRecord() {
    Options& o = Record();
    for (const Check& c : checks_) {
        const bool on = c.field ? o.*c.field != 0 : o.*c.byteField != 0;
        // Comparing with inverse flips the mark only for inverse settings: a stored 1 is checked
        // when inverse is false and unchecked when it is true.
        CheckDlgButton(hwnd_, c.id, on != c.inverse ? BST_CHECKED : BST_UNCHECKED);
    }
    for (const Radio& r : radios_) CheckDlgButton(hwnd_, r.id, o.*r.field == r.value ? BST_CHECKED : BST_UNCHECKED);
    for (const List& l : lists_) {
        HWND list = Item(l.id);
        for (const std::wstring& item : l.items)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        const int32_t value = o.*l.field;
        // A value without an item clears the selection. WriteRecord then gets CB_ERR and leaves
        // the field alone, so an unknown value survives an OK.
        SendMessageW(list, CB_SETCURSEL, value >= 0 && value < static_cast<int32_t>(l.items.size()) ? value : -1, 0);
    }
    // Each control's help topic is its id; the help file maps them.
    helpIds_.clear();
    auto help = [this](int id) { helpIds_.insert(helpIds_.end(), {static_cast<DWORD>(id), static_cast<DWORD>(id)}); };
    for (const Check& c : checks_) help(c.id);
    for (const Radio& r : radios_) help(r.id);
    for (const List& l : lists_) help(l.id);
    helpIds_.insert(helpIds_.end(), {0, 0});
}

void OptionsPage::WriteRecord() {
    Options& o = Record();
    for (const Check& c : checks_) {
        // Undoes the flip of ReadRecord and stores plain 0 or 1, so a setting that held 5 comes
        // back as 1 if its box stays checked.
        const int value = Checked(c.id) != c.inverse ? 1 : 0;
        if (c.field)
            o.*c.field = value;
        else
            o.*c.byteField = static_cast<uint8_t>(value);
    }
    for (const Radio& r : radios_)
        if (Checked(r.id)) o.*r.field = r.value;
    for (const List& l : lists_) {
        const LRESULT selected = SendMessageW(Item(l.id), CB_GETCURSEL, 0, 0);
        if (selected != CB_ERR) o.*l.field = static_cast<int32_t>(selected);
    }
}

void OptionsPage::Refuse(UINT textId, int editId) {
    state_.refused = true;
    HWND sheet = GetParent(hwnd_);
    // The value may sit on a page the user left: show that page first.
    if (reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) != hwnd_)
        SendMessageW(sheet, PSM_SETCURSEL, SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(hwnd_), 0), 0);
    MessageBoxFromString(state_.instance, sheet, textId, kProgramCaption, MB_OK | MB_ICONWARNING);
    HWND edit = Item(editId);
    SetFocus(edit);
    // The whole text is selected so that typing replaces the refused value at once.
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

void OptionsPage::OpenHelp(HWND control) {
    WinHelpA(control, "Pixora32.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(helpIds_.data()));
}

LRESULT OptionsPage::OnNotify(const NMHDR& header) {
    switch (header.code) {
    case PSN_SETACTIVE:
        state_.activeIndex = index_;
        return 0;
    case PSN_KILLACTIVE:
        return FALSE;
    case PSN_APPLY:
        // The page is already chosen by Refuse, so the sheet is told to stay open without changing
        // pages itself.
        if (!Validate()) return PSNRET_INVALID_NOCHANGEPAGE;
        WriteRecord();
        OnApply();
        return PSNRET_NOERROR;
    case PSN_RESET:
        state_.result = options_result::kCancelled;
        return 0;
    case PSN_HELP: {
        // The renamed Help button: every shown page applies and the sheet closes.
        state_.result = options_result::kSaveAsDefault;
        // Cleared first so that only a refusal from this attempt counts. The test below needs the
        // apply to have run inside the SendMessage.
        state_.refused = false;
        SendMessageW(GetParent(hwnd_), PSM_PRESSBUTTON, PSBTN_OK, 0);
        // A refused value keeps the sheet open; a later OK must not save.
        if (state_.refused) state_.result = options_result::kOk;
        return 0;
    }
    default:
        return 0;
    }
}

INT_PTR OptionsPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Must precede OnInit, whose overrides read the check boxes to enable other controls.
        ReadRecord();
        OnInit();
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from the page's own controls are not the sheet's, and their codes must not
        // reach OnNotify.
        if (header.hwndFrom != GetParent(hwnd_)) return OnOtherMessage(message, wParam, lParam);
        // A dialog procedure can't return a notification's result directly: it goes into
        // DWLP_MSGRESULT, and TRUE tells the sheet to look there.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, OnNotify(header));
        return TRUE;
    }
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HELP:
        OpenHelp(static_cast<HWND>(reinterpret_cast<const HELPINFO*>(lParam)->hItemHandle));
        return TRUE;
    case WM_CONTEXTMENU:
        OpenHelp(reinterpret_cast<HWND>(wParam));
        return TRUE;
    default:
        return OnOtherMessage(message, wParam, lParam);
    }
}
