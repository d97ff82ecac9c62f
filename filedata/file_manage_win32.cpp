// Deleting, renaming, new folders and shortcuts.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "common/options.h"
#include "common/string_list.h"
#include "filedata/description_file.h"
#include "filedata/file_operations.h"
#include "common/handles.h"
#include "filedata/thumbnail_database.h"
#include "filedata/transfer_rules.h"
#include "filedata/typed_name.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"
#include "resources/resource.h"
#include "ui/dialog.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Without options, description files are treated as hidden and their text is not converted.
bool HiddenDescriptions(const FileOpsHost& host) { return !host.options || host.options->HiddenDesc; }
bool OemDescriptions(const FileOpsHost& host) { return host.options && host.options->OemConvertDesc; }

std::wstring WideOf(const std::string& text) {
    // The length includes the terminator: "ab" gives 3, and the last resize leaves 2 characters. A
    // failed conversion gives 0, which ends as an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(wide.size() - 1);
    return wide;
}

// COM for the calling thread while it lives (the program has it already).
class ComScope {
public:
    // CoInitializeEx also succeeds when the thread already has COM in this mode, and that call
    // must be balanced too. It fails when the thread uses another mode, and then CoUninitialize
    // must not be called.
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (ok_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool ok_;
};

bool WriteShortcut(const std::string& source, const std::string& linkPath) {
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(link.put()))))
        return false;
    // The link object is filled through IShellLink but saved through its IPersistFile interface,
    // which takes a wide path.
    if (FAILED(link->SetPath(source.c_str()))) return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put())))) return false;
    return SUCCEEDED(file->Save(WideOf(linkPath).c_str(), TRUE));
}

// One rename dialog run; lives on the caller's stack for the modal loop.
class RenameFileDialog : public ui::Dialog {
public:
    explicit RenameFileDialog(const std::string& fileName) : fileName_(fileName) {
        char title[MAX_PATH] = {};
        // GetFileTitle leaves out the extension when the system is set to hide it. If it fails,
        // the whole name is shown. shown_ is therefore what the user sees, while fileName_ keeps
        // the full name for completing the typed one.
        if (GetFileTitleA(fileName.c_str(), title, sizeof title) != 0) lstrcpynA(title, fileName.c_str(), sizeof title);
        shown_ = title;
    }
    const std::string& NewName() const { return newName_; }

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) override {
        const HWND dialog = hwnd_;
        switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageA(dialog, IDC_RENAME_NAME, EM_LIMITTEXT, MAX_PATH - 1, 0);
            SetDlgItemTextA(dialog, IDC_RENAME_NAME, shown_.c_str());
            // The name is still unchanged at this point, so there is nothing to accept; the
            // EN_CHANGE handler enables OK as soon as the text differs.
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case IDC_RENAME_NAME:
                if (HIWORD(wParam) == EN_CHANGE) EnableWindow(GetDlgItem(dialog, IDOK), Typed(dialog) != shown_);
                return TRUE;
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
    std::string Typed(HWND dialog) const {
        char text[MAX_PATH] = {};
        GetDlgItemTextA(dialog, IDC_RENAME_NAME, text, sizeof text);
        return text;
    }
    void OnOk(HWND dialog) {
        const std::string typed = Typed(dialog);
        if (typed == shown_) return;  // Enter with OK disabled
        // A name that is not accepted leaves the dialog open with the text as typed.
        if (!AcceptTypedName(dialog, typed)) return;
        // Set only on the way out through OK, so NewName stays empty after Cancel.
        newName_ = CompleteRenamedName(typed, shown_, fileName_);
        EndDialog(dialog, IDOK);
    }

    std::string fileName_;
    std::string shown_;
    std::string newName_;
};

}  // namespace

bool DeleteItems(HWND owner, const std::vector<std::string>& paths, bool confirm, bool noRecycle) {
    if (paths.empty()) return true;
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        list += '\0';
    }
    // The shell expects each path to end in a null and the list in one more: "a" and "b" become a,
    // null, b, null, null. Without the last one it would read on past the list.
    list += '\0';
    SHFILEOPSTRUCTA op = {};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    // Allowing undo is what sends the files to the recycle bin.
    if (!noRecycle) op.fFlags |= FOF_ALLOWUNDO;
    if (!confirm) op.fFlags |= FOF_NOCONFIRMATION;
    const int result = SHFileOperationA(&op);
    // The shell can return 0 although the user stopped part of the work, so both are tested.
    return result == 0 && !op.fAnyOperationsAborted;
}

void ForgetDeletedItems(const FileOpsHost& host, const std::string& folder, const std::vector<std::string>& names,
                        ThumbnailFolder* thumbnails) {
    std::vector<std::string> gone;
    for (const std::string& name : names) {
        // The disk is asked rather than the shell's result, so after a partly finished deletion
        // the files still there keep their descriptions and thumbnails.
        if (Exists(JoinFolder(folder, name))) continue;
        gone.push_back(name);
        if (thumbnails) thumbnails->RemoveThumbnail(name.c_str());
    }
    // The description file is rewritten once for all names, and left alone when nothing is gone.
    if (!gone.empty())
        DescriptionFile::RemoveFromFolder(JoinFolder(folder, kDescriptionFileName).c_str(), gone,
                                          HiddenDescriptions(host), OemDescriptions(host));
}

bool RenameDialog(const FileOpsHost& host, HWND owner, const std::string& fileName, std::string* newName) {
    RenameFileDialog dialog(fileName);
    if (dialog.RunModal(host.instance, IDD_RENAME_FILE, owner) != IDOK)
        return false;
    *newName = dialog.NewName();
    return true;
}

bool RenameItem(const FileOpsHost& host, HWND owner, const std::string& folder, const std::string& oldName,
                const std::string& newName, ThumbnailFolder* thumbnails) {
    const std::string to = JoinFolder(folder, newName);
    // No system call has failed in this case, so the code is set by hand to give the message below
    // its text.
    if (to.size() >= MAX_PATH) SetLastError(ERROR_FILENAME_EXCED_RANGE);
    // MAX_PATH counts the terminator, so the longest path let through has 259 characters. The
    // length is tested first, which keeps MoveFile from running and changing the error.
    if (to.size() >= MAX_PATH || !MoveFileA(JoinFolder(folder, oldName).c_str(), to.c_str())) {
        ShowLastErrorTitled(host.instance, owner, IDS_RENAME);
        return false;
    }
    // Reached only after the file has its new name, so a failed rename leaves the thumbnail and
    // the description under the old one.
    if (thumbnails) thumbnails->RenameThumbnail(oldName.c_str(), newName.c_str());
    DescriptionFile::RenameInFolder(JoinFolder(folder, kDescriptionFileName).c_str(), oldName, newName,
                                    HiddenDescriptions(host), OemDescriptions(host));
    return true;
}

std::string NewFolder(const FileOpsHost& host, HWND owner, const std::string& folder) {
    char name[1100] = {};
    LoadStringA(host.instance, IDS_NEW_FOLDER, name, sizeof name);
    std::string path = JoinFolder(folder, name);
    // The plain name is tried first, then numbered ones from 2 upward. Should all of them exist,
    // the last path goes to CreateDirectory, which fails and has the error shown.
    for (int n = 2; Exists(path) && n < 100000; ++n) {
        LoadFormattedString(name, host.instance, IDS_NEW_FOLDER_N, n);
        path = JoinFolder(folder, name);
    }
    if (path.size() >= MAX_PATH) SetLastError(ERROR_FILENAME_EXCED_RANGE);
    if (path.size() >= MAX_PATH || !CreateDirectoryA(path.c_str(), nullptr)) {
        ShowLastErrorTitled(host.instance, owner, IDS_CREATE_FOLDER);
        return std::string();
    }
    return path;
}

int CreateShortcuts(const FileOpsHost& host, HWND owner, const StringList& sources, const std::string& folder) {
    // Must outlive the loop, since each WriteShortcut creates a COM object.
    ComScope com;
    char title[256] = {};
    LoadStringA(host.instance, IDS_CREATE_SHORTCUTS, title, sizeof title);
    HWND progress = OpenProgressDialog(host.instance, owner, kProgramCaption, 500);
    // The links are also written when the progress window could not be opened.
    if (progress) {
        SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, title);
        SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(sources.Count()));
    }
    const char separator = host.options ? host.options->RenameSepChar : '_';
    int written = 0;
    for (size_t i = 0; i < sources.Count(); ++i) {
        // Lets a click on Cancel be processed before the flag is read; links already written stay.
        PumpProgressMessages(progress);
        if (ProgressCancelled()) break;
        std::string link = JoinFolder(folder, ShortcutFileName(sources.At(i)));
        if (Exists(link)) link = AutoRenameTarget(link, separator, Exists, MAX_PATH - 1);
        // An empty link means no free name was found. That source and one whose link cannot be
        // saved are left out of the count, and the loop goes on.
        if (!link.empty() && WriteShortcut(sources.At(i), link)) ++written;
        // The bar moves on every tenth file: 25 sources set it at 10 and 20.
        if (progress && (i + 1) % 10 == 0) SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETPOS, i + 1, 0);
    }
    if (progress) DestroyWindow(progress);
    return written;
}
