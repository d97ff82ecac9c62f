// The destination dialog of copy and move (dialog 1002) and the stored
// history of destinations.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "common/options.h"
#include "common/string_list.h"
#include "filedata/file_operations.h"
#include "filedata/transfer_rules.h"
#include "filedata/typed_name.h"
#include "common/file_system.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "resources/resource.h"
#include "ui/dialog.h"

namespace {

// Limits both what can be typed into the destination box and what is shown in its list. With the
// terminating zero it fits the MAX_PATH buffers that read the box back.
constexpr int kHistoryTextLimit = 256;

// A registry key under HKEY_CURRENT_USER, closed with the owner.
class RegistryKey {
public:
    // With create the key is made if missing and opened for writing; otherwise it must exist and
    // is opened for reading only. A failure leaves a null key, which callers test through get().
    RegistryKey(const char* path, bool create) {
        if (create) {
            if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                                nullptr) != ERROR_SUCCESS)
                key_ = nullptr;
        } else if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    // A copy would close the same handle a second time.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Loading and saving both take their value names from here, counting from Item0, so the two agree
// on where an entry is stored.
std::string ItemName(size_t n) { return "Item" + std::to_string(n); }

}  // namespace

// Reads the numbered values in order. A missing key gives an empty history, and a value that is
// missing, too long or not a string is skipped, so the entries after a gap move up.
DestinationHistory LoadDestinationHistory(const char* keyPath) {
    DestinationHistory history;
    RegistryKey key(keyPath, false);
    if (!key.get()) return history;
    for (size_t n = 0; n < DestinationHistory::kMaxEntries; ++n) {
        // The buffer is one byte longer than the size passed on, because a registry string may
        // come back without a terminating zero; the last byte stays zero.
        char text[MAX_PATH + 1] = {};
        // Set afresh in each pass, since the query overwrites it with the length of the value it
        // found.
        DWORD size = MAX_PATH;
        DWORD type = 0;
        if (RegQueryValueExA(key.get(), ItemName(n).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        history.Append(text);
    }
    return history;
}

// Writes the entries as Item0 onwards and then clears the unused numbers. One failed write does
// not stop the rest, but makes the result false.
bool SaveDestinationHistory(const DestinationHistory& history, const char* keyPath) {
    RegistryKey key(keyPath, true);
    if (!key.get()) return false;
    bool ok = true;
    const auto& entries = history.Entries();
    for (size_t n = 0; n < entries.size(); ++n) {
        ok &= RegSetValueExA(key.get(), ItemName(n).c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(entries[n].c_str()),
                             static_cast<DWORD>(entries[n].size() + 1)) == ERROR_SUCCESS;
    }
    // Without this, entries removed from the history would return at the next load. With 3
    // entries, Item3 and up are deleted. The result is ignored because most of these values may
    // not exist.
    for (size_t n = entries.size(); n < DestinationHistory::kMaxEntries; ++n)
        RegDeleteValueA(key.get(), ItemName(n).c_str());
    return ok;
}

namespace {

// One dialog run; lives on the caller's stack for the modal loop.
class TransferDialog : public ui::Dialog {
public:
    // Host, source folder and names are kept by reference, so the caller's objects must outlive
    // the dialog.
    TransferDialog(const FileOpsHost& host, TransferOperation operation, const std::string& sourceFolder,
                   const StringList& names, DestinationHistory* history)
        : host_(host), operation_(operation), sourceFolder_(sourceFolder), names_(names), history_(history) {}

    // Filled in by OnOk just before the dialog ends, and meaningful only when RunModal returned
    // IDOK.
    std::string destination;
    // Empty when there are several names, when the box was left blank, or when the name was not
    // changed.
    std::string newName;

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND dialog);
    void FillHistory(HWND dialog, const std::string& text);
    void OnBrowse(HWND dialog);
    void OnRemove(HWND dialog);
    void OnRemoveAll(HWND dialog);
    void OnOk(HWND dialog);
    // Tests the folder, offering to create it or to retry; true when writable.
    bool CheckWritable(HWND dialog, const std::string& folder);

    const FileOpsHost& host_;
    TransferOperation operation_;
    const std::string& sourceFolder_;
    const StringList& names_;
    // The caller's own history, edited directly: entries removed in the dialog stay removed even
    // if it is then cancelled.
    DestinationHistory* history_;
};

// Passes the buttons on to their handlers. TRUE tells the dialog manager that the message is dealt
// with; other messages get FALSE and its default handling.
INT_PTR TransferDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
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
        case IDC_TRANSFER_DESTINATION:
            // A double click on a list entry counts as pressing OK. The combo box's other
            // notifications need no action.
            if (HIWORD(wParam) == CBN_DBLCLK) OnOk(dialog);
            return TRUE;
        case IDC_TRANSFER_BROWSE:
            OnBrowse(dialog);
            return TRUE;
        case IDC_TRANSFER_REMOVE:
            OnRemove(dialog);
            return TRUE;
        case IDC_TRANSFER_REMOVE_ALL:
            OnRemoveAll(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Fills the controls from the options, the history and the names. The name field is shown only
// when a single item is transferred, as one new name cannot serve several.
void TransferDialog::OnInit(HWND dialog) {
    char caption[256] = {};
    LoadStringA(host_.instance, operation_ == TransferOperation::Move ? IDS_MOVE_FILES : IDS_COPY_FILES, caption,
                sizeof caption);
    SetWindowTextA(dialog, caption);
    SetDlgItemTextA(dialog, IDC_TRANSFER_SOURCE, sourceFolder_.c_str());

    HWND overwrite = GetDlgItem(dialog, IDC_TRANSFER_OVERWRITE);
    // The list position is itself the stored overwrite action, so the string numbers must be
    // consecutive and in the order of the action values.
    for (UINT id = IDS_OVERWRITE_REPLACE; id <= IDS_OVERWRITE_ASK; ++id) {
        char text[64] = {};
        LoadStringA(host_.instance, id, text, sizeof text);
        SendMessageA(overwrite, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const Options* options = host_.options;
    // Without options the entry at index 3 is selected, and the check box below stays clear.
    SendMessageA(overwrite, CB_SETCURSEL, options ? options->MCOverwriteAction : 3, 0);
    CheckDlgButton(dialog, IDC_TRANSFER_SKIP_IDENTICAL, options && options->MCOverwriteSkip ? BST_CHECKED : BST_UNCHECKED);

    SendDlgItemMessageA(dialog, IDC_TRANSFER_DESTINATION, CB_LIMITTEXT, kHistoryTextLimit, 0);
    std::string start;
    // Starts with the first entry of the history or, when there is none, with the current
    // directory.
    if (!history_->Empty()) {
        start = history_->Shown(0);
    } else {
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        start = current;
    }
    FillHistory(dialog, start);

    const bool single = names_.Count() == 1;
    ShowWindow(GetDlgItem(dialog, IDC_TRANSFER_NAME_GROUP), single ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_TRANSFER_NEW_NAME), single ? SW_SHOW : SW_HIDE);
    if (single) {
        // One less than MAX_PATH leaves room for the terminating zero in the buffer OnOk reads the
        // name into.
        SendDlgItemMessageA(dialog, IDC_TRANSFER_NEW_NAME, EM_LIMITTEXT, MAX_PATH - 1, 0);
        SetDlgItemTextA(dialog, IDC_TRANSFER_NEW_NAME, NameOfPath(names_.At(0)).c_str());
    }
    CentreWindow(dialog, GetParent(dialog));
}

// Rebuilds the list from the history and then sets the edit text. List position i matches
// Shown(i), which OnRemove relies on to delete the right entry.
void TransferDialog::FillHistory(HWND dialog, const std::string& text) {
    HWND combo = GetDlgItem(dialog, IDC_TRANSFER_DESTINATION);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < history_->Count(); ++i) {
        // Only the text in the list is shortened; the history keeps the full entry.
        const std::string entry = history_->Shown(i).substr(0, kHistoryTextLimit);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    // Must follow CB_RESETCONTENT, which empties the edit field along with the list.
    SetWindowTextA(combo, text.c_str());
    EnableWindow(GetDlgItem(dialog, IDC_TRANSFER_REMOVE), !history_->Empty());
    EnableWindow(GetDlgItem(dialog, IDC_TRANSFER_REMOVE_ALL), !history_->Empty());
}

// The path buffer carries the typed text into ChooseFolder and the chosen folder back. The
// dialog's own title, which already says copy or move, serves as the caption. When nothing is
// chosen the field stays as it was.
void TransferDialog::OnBrowse(HWND dialog) {
    char path[MAX_PATH] = {};
    GetDlgItemTextA(dialog, IDC_TRANSFER_DESTINATION, path, sizeof path);
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    if (ChooseFolder(dialog, path, caption)) SetDlgItemTextA(dialog, IDC_TRANSFER_DESTINATION, path);
}

void TransferDialog::OnRemove(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_TRANSFER_DESTINATION);
    const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // Nothing is selected in the list, for instance after typing a path by hand, so there is no
    // entry to remove.
    if (selected == CB_ERR) return;
    history_->RemoveShown(static_cast<size_t>(selected));
    // The removed path leaves the edit field too, replaced by the first remaining entry or by
    // nothing.
    FillHistory(dialog, history_->Empty() ? std::string() : history_->Shown(0));
}

void TransferDialog::OnRemoveAll(HWND dialog) {
    if (MessageBoxFromStrings(host_.instance, dialog, IDS_CLEAR_HISTORY, IDS_CLEAR_HISTORY_CAPTION,
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    history_->Clear();
    char typed[MAX_PATH] = {};
    // Read before FillHistory clears the field, so that what the user typed outlasts the emptied
    // list.
    GetDlgItemTextA(dialog, IDC_TRANSFER_DESTINATION, typed, sizeof typed);
    FillHistory(dialog, typed);
}

// Probes again after each retry or created folder, and ends when the folder is writable, the user
// gives up or the folder cannot be made. The message is put together from a line naming the folder
// and a reason chosen by the probe's result.
bool TransferDialog::CheckWritable(HWND dialog, const std::string& folder) {
    for (;;) {
        const ProbeResult result = ProbeWritable(folder);
        if (result == ProbeResult::Writable) return true;
        char head[1100] = {};
        LoadFormattedString(head, host_.instance, IDS_CANNOT_WRITE_TO, folder.c_str());
        UINT reason = IDS_WRITE_FAILED_OTHER;
        // Results without a case of their own keep the general reason set above.
        switch (result) {
        case ProbeResult::PathNotFound:
            reason = IDS_CREATE_MISSING_FOLDER;
            break;
        case ProbeResult::AccessDenied:
            reason = IDS_WRITE_ACCESS_DENIED;
            break;
        case ProbeResult::WriteProtected:
            reason = IDS_WRITE_PROTECTED;
            break;
        case ProbeResult::NotReady:
            reason = IDS_DRIVE_NOT_READY;
            break;
        default:
            break;
        }
        char tail[512] = {};
        LoadStringA(host_.instance, reason, tail, sizeof tail);
        const std::string text = std::string(head) + tail;
        if (result == ProbeResult::PathNotFound) {
            if (MessageBoxA(dialog, text.c_str(), kProgramCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
            if (!MakeFolderPath(folder.c_str())) return false;
            // A folder that was just made may still refuse writing, so it goes through the probe
            // like any other.
            continue;
        }
        if (MessageBoxA(dialog, text.c_str(), kProgramCaption, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return false;
    }
}

// Checks the destination, its writability and the new name in turn. A failed check returns without
// ending the dialog, so the user can correct the input. The history and the two result strings
// change only after all the checks have passed.
void TransferDialog::OnOk(HWND dialog) {
    char typed[MAX_PATH] = {};
    GetDlgItemTextA(dialog, IDC_TRANSFER_DESTINATION, typed, sizeof typed);
    char full[MAX_PATH] = {};
    char* filePart = nullptr;
    // Makes a relative path absolute, based on the current directory. The result is 0 on failure,
    // or the size needed when the buffer is too small, hence both tests below.
    const DWORD length = GetFullPathNameA(typed, sizeof full, full, &filePart);
    if (typed[0] == 0 || length == 0 || length >= sizeof full) {
        MessageBoxFromString(host_.instance, dialog, IDS_NO_FULL_PATH, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string folder = full;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    if (SamePath(folder, sourceFolder_)) {
        MessageBoxFromString(host_.instance, dialog, IDS_SAME_FOLDER, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckWritable(dialog, folder)) return;

    if (Options* options = host_.options) {
        const LRESULT action = SendDlgItemMessageA(dialog, IDC_TRANSFER_OVERWRITE, CB_GETCURSEL, 0, 0);
        // CB_ERR means no entry is selected; the earlier setting is kept then.
        if (action != CB_ERR) options->MCOverwriteAction = static_cast<int32_t>(action);
        options->MCOverwriteSkip = IsDlgButtonChecked(dialog, IDC_TRANSFER_SKIP_IDENTICAL) == BST_CHECKED;
    }
    if (names_.Count() == 1) {
        char name[MAX_PATH] = {};
        GetDlgItemTextA(dialog, IDC_TRANSFER_NEW_NAME, name, sizeof name);
        // A blank name is not checked and leaves newName empty, the same result as an unchanged
        // name.
        if (name[0] && !AcceptTypedName(dialog, name)) return;
        // The unchanged name means no new name.
        newName = std::string(name) == NameOfPath(names_.At(0)) ? std::string() : std::string(name);
    }
    history_->Use(folder);
    destination = folder;
    EndDialog(dialog, IDOK);
}

}  // namespace

// Runs the dialog and copies its results out only after OK; on cancel both output strings keep
// their old values. The history is not written to the registry here; that takes a call to
// SaveDestinationHistory.
bool ShowTransferDialog(const FileOpsHost& host, HWND owner, TransferOperation operation,
                        const std::string& sourceFolder, const StringList& names, DestinationHistory* history,
                        std::string* destination, std::string* newName) {
    TransferDialog dialog(host, operation, sourceFolder, names, history);
    if (dialog.RunModal(host.instance, IDD_TRANSFER_DESTINATION, owner) != IDOK)
        return false;
    *destination = dialog.destination;
    *newName = dialog.newName;
    return true;
}
