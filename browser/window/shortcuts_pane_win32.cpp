/*
 * Fills a list view with the links of one folder and carries out the user's actions on them.
 * ReadFolder builds a sorted vector of entries, and FillRows swaps it in and inserts one row per
 * entry, so a row number is also an index into entries_. Reloads come from the frame or from a
 * timer that folder changes restart, and wait while a label is edited. A rename runs in two steps:
 * EndRename moves the file inside the notice, then a message posted to the list rebuilds the rows.
 * Row actions look their entry up through Entry(), which also absorbs the -1 of "no row".
 */
#include "browser/window/shortcuts_pane.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

#include "browser/browser_commands.h"
#include "browser/window/browser_context.h"
#include "browser/window/file_list_rules.h"
#include "common/options.h"
#include "output/external_programs.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

constexpr int kOverlayShortcut = 2;
constexpr int kNameColumnWidth = 150;
constexpr int kTargetColumnWidth = 200;
constexpr int kNarrowestText = 30;
constexpr int kColumnPadding = 12;
constexpr char kLinkExtension[] = ".lnk";

// These values are alternatives within LVS_TYPEMASK, not independent bits, so SetStyle clears the
// mask before adding one. An unknown style gives small icons.
DWORD ViewBits(int style) {
    switch (style) {
    case ShortcutsPane::kLargeIcons:
        return LVS_ICON;
    case ShortcutsPane::kList:
        return LVS_LIST;
    case ShortcutsPane::kDetails:
        return LVS_REPORT;
    default:
        return LVS_SMALLICON;
    }
}

// -1 marks a command that is no view style; OnCommand uses that to pass the id on to its other
// cases.
int StyleForCommand(int id) {
    switch (id) {
    case IDM_BROWSER_SHORTCUTS_LARGE:
        return ShortcutsPane::kLargeIcons;
    case IDM_BROWSER_SHORTCUTS_SMALL:
        return ShortcutsPane::kSmallIcons;
    case IDM_BROWSER_SHORTCUTS_LIST:
        return ShortcutsPane::kList;
    case IDM_BROWSER_SHORTCUTS_DETAILS:
        return ShortcutsPane::kDetails;
    default:
        return -1;
    }
}

void Check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    // One zero character stands in when the conversion fails, so the trimming below finds a
    // terminator and yields an empty string.
    std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// The link's target resolved without user interface. The link file is never
// rewritten: an update would change the watched folder and reload the pane.
std::string ResolveTarget(const std::string& linkPath) {
    ComPtr<IShellLinkA> link;
    // COM must be initialised on the calling thread; otherwise this fails and the target stays
    // empty.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void())))
        return std::string();
    ComPtr<IPersistFile> file;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, file.put_void()))) return std::string();
    if (FAILED(file.get()->Load(Wide(linkPath).c_str(), STGM_READ))) return std::string();
    // With SLR_NO_UI the high word of the flags is the time limit in milliseconds, here 100, so a
    // link to an unreachable place holds up the reload only briefly.
    const DWORD flags = SLR_NO_UI | SLR_NOUPDATE | (ShortcutsPane::kResolveTimeoutMs << 16);
    if (FAILED(link.get()->Resolve(nullptr, flags))) return std::string();
    char path[MAX_PATH] = {};
    // GetPath answers S_FALSE, which is a success code, when the link has no file path; hence the
    // comparison with S_OK instead of FAILED.
    if (link.get()->GetPath(path, MAX_PATH, nullptr, 0) != S_OK) return std::string();
    return path;
}

// The kind comes from the disk, not from the link: a target that resolved but does not exist
// counts as kUnresolved while its text stays in the entry. Folders are sorted out before the shell
// is asked about an executable type.
int TargetKind(const std::string& target) {
    if (target.empty()) return shortcuts::kUnresolved;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return shortcuts::kUnresolved;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return shortcuts::kFolder;
    if (SHGetFileInfoA(target.c_str(), 0, nullptr, 0, SHGFI_EXETYPE) != 0) return shortcuts::kProgram;
    return shortcuts::kOtherFile;
}

// The high bit of the state means "down" and makes the SHORT negative. GetKeyState gives the state
// as of the message being handled, not of this instant.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

ShortcutsPane::ShortcutsPane(BrowserContext& context) : context_(context) {}

ShortcutsPane::~ShortcutsPane() { Destroy(); }

std::string ShortcutsPane::DefaultFolder() {
    char program[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A return of MAX_PATH means the name was cut off. It is then dropped, and the result is the
    // relative path "Shortcuts".
    std::string folder(program, n < MAX_PATH ? n : 0);
    const size_t slash = folder.find_last_of('\\');
    // The backslash is kept, so "C:\App\x.exe" becomes "C:\App\" and then "C:\App\Shortcuts".
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "Shortcuts";
}

bool ShortcutsPane::Create() {
    if (list_) return true;
    // A folder given by SetFolder beforehand wins over the default.
    if (folder_.empty()) folder_ = DefaultFolder();
    const Options& o = context_.Settings();
    // LVS_SHAREIMAGELISTS is essential: the image lists set below belong to the system, and
    // without it the control would destroy them along with itself.
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_SINGLESEL | LVS_NOSORTHEADER |
                        LVS_AUTOARRANGE | LVS_SHAREIMAGELISTS | (o.ClickRename ? LVS_EDITLABELS : 0) |
                        ViewBits(o.SCStyle);
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, 0, 0, 0, 0, context_.Frame(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), context_.Instance(), nullptr);
    if (!list_) return false;
    // Notices in the program's code page, whatever the parent's class.
    SendMessageA(list_, CCM_SETUNICODEFORMAT, FALSE, 0);
    // This style makes the control send LVN_GETINFOTIP, which OnNotify answers with the target.
    ListView_SetExtendedListViewStyle(list_, LVS_EX_INFOTIP);
    if (HWND tips = ListView_GetToolTips(list_))
        SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SHFILEINFOA info = {};
    // With SHGFI_SYSICONINDEX the return value is the handle of the system image list itself; the
    // path only serves to make the call. The entries' iconIndex values are positions in that list.
    auto large = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
    auto small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ListView_SetImageList(list_, large, LVSIL_NORMAL);
    ListView_SetImageList(list_, small, LVSIL_SMALL);
    const char* titles[2] = {"Name", "Target"};
    const int widths[2] = {kNameColumnWidth, kTargetColumnWidth};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(titles[i]);
        column.cx = widths[i];
        column.iSubItem = i;
        ListView_InsertColumn(list_, i, &column);
    }
    // The list keeps a raw pointer to this object, so Destroy must remove the subclass, with the
    // same procedure and id 1, before the object goes.
    SetWindowSubclass(list_, ListProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

void ShortcutsPane::Destroy() {
    if (list_) {
        RemoveWindowSubclass(list_, ListProcedure, 1);
        // The rows carry pointers into entries_, so they go before the entries are freed.
        ListView_DeleteAllItems(list_);
        DestroyWindow(list_);
    }
    list_ = nullptr;
    entries_.clear();
}

// Receives the two messages EndRename posts to the list. Since they are posted, they arrive after
// the control has finished the label edit that caused them. For the reopening message wParam is
// the row.
LRESULT CALLBACK ShortcutsPane::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
    if (message == kShortcutsReopenEditMessage) {
        auto* pane = reinterpret_cast<ShortcutsPane*>(self);
        pane->StartRename(static_cast<int>(wParam));
        return 0;
    }
    if (message == kShortcutsRenamedMessage) {
        reinterpret_cast<ShortcutsPane*>(self)->ShowRenamed();
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Reads without touching the list or entries_, so a caller can drop the result on failure and keep
// the present rows. *ok turns true once the enumeration has started; after that, an item that
// fails is skipped and the rest are still read.
std::vector<std::unique_ptr<ShortcutEntry>> ShortcutsPane::ReadFolder(bool* ok) const {
    std::vector<std::unique_ptr<ShortcutEntry>> entries;
    *ok = false;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.put()))) return entries;
    std::wstring path = Wide(folder_);
    ShellIdList folderId;
    LPITEMIDLIST parsed = nullptr;
    if (FAILED(desktop.get()->ParseDisplayName(nullptr, nullptr, &path[0], nullptr, &parsed, nullptr)))
        return entries;
    // The parsed list was allocated by the shell; folderId takes it over and frees it on every way
    // out.
    folderId.reset(parsed);
    ComPtr<IShellFolder> folder;
    if (FAILED(desktop.get()->BindToObject(folderId.get(), nullptr, IID_IShellFolder, folder.put_void())))
        return entries;
    ComPtr<IEnumIDList> items;
    if (folder.get()->EnumObjects(nullptr, SHCONTF_NONFOLDERS, items.put()) != S_OK || !items.get()) return entries;
    *ok = true;
    LPITEMIDLIST raw = nullptr;
    ULONG fetched = 0;
    while (items.get()->Next(1, &raw, &fetched) == S_OK && fetched == 1) {
        // Each fetched id belongs to the caller; child frees it at the end of the turn, also when
        // the item is skipped.
        ShellIdList child(raw);
        LPCITEMIDLIST childId = child.get();
        // An in-out value: going in it names the attribute wanted, coming out it holds those the
        // item has.
        ULONG attributes = SFGAO_LINK;
        if (FAILED(folder.get()->GetAttributesOf(1, &childId, &attributes)) || !(attributes & SFGAO_LINK)) continue;
        auto entry = std::make_unique<ShortcutEntry>();
        // The enumerated id is relative to the folder. Joining it to the folder's own id gives the
        // absolute one that the path and icon calls below need.
        entry->linkId.reset(ILCombine(folderId.get(), child.get()));
        if (!entry->linkId) continue;
        STRRET name = {};
        char text[MAX_PATH] = {};
        if (SUCCEEDED(folder.get()->GetDisplayNameOf(child.get(), SHGDN_INFOLDER, &name)))
            StrRetToBufA(&name, child.get(), text, MAX_PATH);
        entry->label = text;
        char linkPath[MAX_PATH] = {};
        if (!SHGetPathFromIDListA(entry->linkId.get(), linkPath)) continue;
        entry->linkPath = linkPath;
        // Without a display name the file name serves, so the row still has a label to show and to
        // be found by after a reload.
        if (entry->label.empty()) entry->label = PathFindFileNameA(linkPath);
        SHFILEINFOA info = {};
        // SHGFI_PIDL makes the first argument an id list instead of a path, hence the cast. If the
        // call fails, the icon index stays 0.
        if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(entry->linkId.get()), 0, &info, sizeof(info),
                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
            entry->iconIndex = info.iIcon;
        entry->target = ResolveTarget(entry->linkPath);
        entry->targetKind = TargetKind(entry->target);
        entries.push_back(std::move(entry));
    }
    // Entries that compare equal keep the order in which the shell listed them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return shortcuts::Before({a->targetKind, a->target, a->label}, {b->targetKind, b->target, b->label});
    });
    return entries;
}

void ShortcutsPane::Reload() {
    if (!list_) return;
    // The watcher is started again below whether or not the read succeeds, so each stop has its
    // start.
    context_.StopShortcutsWatcher();
    bool ok = false;
    auto entries = ReadFolder(&ok);
    if (ok) {
        // Without a selection the list view answers -1, Entry gives nullptr, and the empty label
        // selects row 0.
        const ShortcutEntry* selected = Entry(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
        // The label is copied into a string of its own here, because FillRows frees the entry that
        // selected points to.
        FillRows(std::move(entries), selected ? selected->label : std::string());
    }
    context_.StartShortcutsWatcher();
}

// Replaces all rows. An empty selectLabel, or one that no row has, selects the first row.
// Redrawing is off from here to the end so that the list does not flicker.
void ShortcutsPane::FillRows(std::vector<std::unique_ptr<ShortcutEntry>> entries, const std::string& selectLabel) {
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    // The old rows go before the entries their parameters point to.
    ListView_DeleteAllItems(list_);
    entries_ = std::move(entries);
    int select = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        ShortcutEntry& e = *entries_[i];
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>(e.label.c_str());
        item.iImage = e.iconIndex;
        // The address stays good when the vector moves or shrinks, since each entry has its own
        // heap block.
        item.lParam = reinterpret_cast<LPARAM>(&e);
        item.state = INDEXTOOVERLAYMASK(kOverlayShortcut);
        item.stateMask = LVIS_OVERLAYMASK;
        const int row = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        ListView_SetItemText(list_, row, 1, const_cast<char*>(e.target.c_str()));
        // Compared ignoring case, as file names are. Should several labels match, the last one
        // wins.
        if (!selectLabel.empty() && _stricmp(e.label.c_str(), selectLabel.c_str()) == 0) select = row;
    }
    // Does nothing for an empty folder, where row 0 does not exist.
    SelectRow(select);
    if (context_.Settings().SCStyle == kDetails) FitColumns();
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// Moves selection and focus together: commands act on the focused row, while Reload remembers the
// selected one. The list is single-selection, so the previous row loses its mark without further
// work.
void ShortcutsPane::SelectRow(int row) {
    if (row < 0 || row >= Count()) return;
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    ListView_SetItemState(list_, row, both, both);
    ListView_EnsureVisible(list_, row, FALSE);
}

// Each column gets its widest text, but at least 30 pixels, plus padding; the first also gets room
// for the icon. With a widest label of 80 and a 16 pixel icon it becomes 12 + 16 + 80 = 108. If no
// target has text, the second becomes 12 + 30 = 42.
void ShortcutsPane::FitColumns() {
    int label = kNarrowestText, target = kNarrowestText;
    for (const auto& e : entries_) {
        label = std::max(label, ListView_GetStringWidth(list_, e->label.c_str()));
        target = std::max(target, ListView_GetStringWidth(list_, e->target.c_str()));
    }
    ListView_SetColumnWidth(list_, 0, kColumnPadding + GetSystemMetrics(SM_CXSMICON) + label);
    ListView_SetColumnWidth(list_, 1, kColumnPadding + target);
}

void ShortcutsPane::SetStyle(int style) {
    // Relies on the four style values being consecutive, from kLargeIcons to kDetails.
    if (style < kLargeIcons || style > kDetails) return;
    // Stored before the test for the list, so a style chosen while there is no window is used by
    // the next Create().
    context_.Settings().SCStyle = style;
    UpdateCheckMarks(GetMenu(context_.Frame()));
    if (!list_) return;
    const LONG_PTR bits = GetWindowLongPtrA(list_, GWL_STYLE);
    SetWindowLongPtrA(list_, GWL_STYLE, (bits & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ViewBits(style));
    if (style == kDetails) FitColumns();
    // Positions from the previous view do not fit the new one, so the icons are arranged anew.
    ListView_Arrange(list_, LVA_DEFAULT);
    InvalidateRect(list_, nullptr, TRUE);
}

void ShortcutsPane::FolderChanged() {
    // Setting a timer that already exists restarts it, so a burst of notices ends in one reload,
    // 100 ms after the last. If no timer can be had, the work is done at once.
    if (!SetTimer(context_.Frame(), kReloadTimer, kReloadDelayMs, nullptr)) OnTimer();
}

void ShortcutsPane::OnTimer() {
    // Window timers repeat until killed; this one is meant to fire once per burst.
    KillTimer(context_.Frame(), kReloadTimer);
    // Refilling the rows would close an open label editor: wait for it.
    if (editing_) {
        // Sets the timer again, so the held-back reload comes by itself soon after the editor
        // closes.
        FolderChanged();
        return;
    }
    if (context_.Settings().BrowserShortcuts) Reload();
}

// The one range check for row numbers: list view answers of -1 may be passed in as they are. The
// pointer is good until the rows are next refilled or this row is deleted.
const ShortcutEntry* ShortcutsPane::Entry(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    return entries_[static_cast<size_t>(row)].get();
}

int ShortcutsPane::FocusedRow() const {
    return list_ ? ListView_GetNextItem(list_, -1, LVNI_FOCUSED) : -1;
}

std::string ShortcutsPane::StatusTarget() const {
    // During a drag the highlighted row is the one of interest, so it goes before the focused one.
    int row = list_ ? ListView_GetNextItem(list_, -1, LVNI_DROPHILITED) : -1;
    if (row < 0) row = FocusedRow();
    const ShortcutEntry* e = Entry(row);
    return e ? e->target : std::string();
}

std::string ShortcutsPane::FolderTarget() const {
    const ShortcutEntry* e = Entry(FocusedRow());
    return e && e->targetKind == shortcuts::kFolder ? e->target : std::string();
}

bool ShortcutsPane::Go(int row) {
    const ShortcutEntry* e = Entry(row);
    // A shortcut to a file, or to nothing that exists, has no folder to go to.
    if (!e || e->targetKind != shortcuts::kFolder) {
        MessageBeep(MB_OK);
        return false;
    }
    // A copy, so that the text outlives the entry should the change of folder refill the rows.
    const std::string target = e->target;
    if (!context_.ChangeFolder(target, true)) return false;
    context_.FocusFileList();
    return true;
}

// Asks only for a target text, not for a kind: folders open through the shell too, and a target
// that has since vanished ends in the error message below.
bool ShortcutsPane::Open(int row) {
    const ShortcutEntry* e = Entry(row);
    if (!e || e->target.empty()) {
        MessageBeep(MB_OK);
        return false;
    }
    SHELLEXECUTEINFOA run = {};
    run.cbSize = sizeof(run);
    // Keeps the shell from showing its own error box, since a failure is reported here.
    run.fMask = SEE_MASK_FLAG_NO_UI;
    run.hwnd = context_.Frame();
    run.lpFile = e->target.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&run)) return true;
    ShowLastError(context_.Frame(), kProgramCaption);
    return false;
}

bool ShortcutsPane::StartRename(int row) {
    if (!list_ || !Entry(row)) return false;
    // The control refuses to edit labels without this style. OnNotify sets it back to the
    // ClickRename option when the edit ends.
    SetWindowLongPtrA(list_, GWL_STYLE, GetWindowLongPtrA(list_, GWL_STYLE) | LVS_EDITLABELS);
    // Editing a label requires the list to have the focus, so this comes first.
    SetFocus(list_);
    return ListView_EditLabel(list_, row) != nullptr;
}

// True means the file has been moved, not that the row shows it. The caller passes only an edit
// that was not cancelled, so pszText is not null here.
bool ShortcutsPane::EndRename(const NMLVDISPINFOA& info) {
    const int row = info.item.iItem;
    const ShortcutEntry* e = Entry(row);
    if (!e) return false;
    const std::string typed = info.item.pszText;
    HWND owner = context_.Frame();
    // Posted, because the control is still closing its editor during this notice and cannot open
    // another yet.
    const auto reopen = [&] { PostMessageA(list_, kShortcutsReopenEditMessage, static_cast<WPARAM>(row), 0); };
    switch (CheckTypedName(typed)) {
    case TypedNameProblem::NoName:
        MessageBoxA(owner, "You must enter a file name", "Rename", MB_OK | MB_ICONEXCLAMATION);
        reopen();
        return false;
    case TypedNameProblem::BadCharacter:
        MessageBoxFromStrings(context_.Instance(), owner, IDS_NAME_CHARACTERS, IDS_RENAME, MB_OK | MB_ICONEXCLAMATION);
        reopen();
        return false;
    case TypedNameProblem::None:
        break;
    }
    const std::string oldPath = e->linkPath;
    const size_t slash = oldPath.find_last_of('\\');
    // The typed name comes without the extension: "New" typed for "C:\S\Old.lnk" gives
    // "C:\S\New.lnk".
    const std::string newPath = oldPath.substr(0, slash + 1) + typed + kLinkExtension;
    context_.StopShortcutsWatcher();
    const BOOL moved = MoveFileA(oldPath.c_str(), newPath.c_str());
    // Saved at once, since starting the watcher may change the thread's last error; it is put back
    // below for the message box.
    const DWORD error = GetLastError();
    context_.StartShortcutsWatcher();
    if (!moved) {
        SetLastError(error);
        ShowLastErrorTitled(context_.Instance(), owner, IDS_RENAME);
        reopen();
        return false;
    }
    // Kept for ShowRenamed, which runs from the posted message and has to know which row to
    // select.
    renamedTo_ = typed;
    PostMessageA(list_, kShortcutsRenamedMessage, 0, 0);
    return true;
}

// Does the reading itself instead of calling Reload, which would look for the selected row's old
// label and miss the renamed file.
void ShortcutsPane::ShowRenamed() {
    bool ok = false;
    auto entries = ReadFolder(&ok);
    if (ok) {
        // The shell may show the label with or without the extension.
        std::string label = renamedTo_;
        // FillRows finds a row by its exact label, so the form the shell uses is looked up first:
        // for "New" that may be "New" or "New.lnk".
        for (const auto& entry : entries) {
            if (_stricmp(entry->label.c_str(), renamedTo_.c_str()) == 0 ||
                _stricmp(entry->label.c_str(), (renamedTo_ + kLinkExtension).c_str()) == 0)
                label = entry->label;
        }
        FillRows(std::move(entries), label);
    }
    // Cleared also when the folder could not be read, so no old name is left over for a later
    // rename.
    renamedTo_.clear();
    SetFocus(list_);
}

bool ShortcutsPane::Delete(int row, bool confirm, bool recycle) {
    const ShortcutEntry* e = Entry(row);
    if (!e) return false;
    // Needed after the shell operation to see whether the file is gone, without relying on the
    // entry still being there.
    const std::string path = e->linkPath;
    std::string from = path;
    from.push_back('\0');  // the list ends with two zero bytes
    SHFILEOPSTRUCTA operation = {};
    operation.hwnd = context_.Frame();
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = static_cast<FILEOP_FLAGS>((recycle ? FOF_ALLOWUNDO : 0) | (confirm ? 0 : FOF_NOCONFIRMATION));
    context_.StopShortcutsWatcher();
    SHFileOperationA(&operation);
    context_.StartShortcutsWatcher();
    // The file's absence decides, not the return value: if the user answers no, the file is still
    // there and the row stays.
    const bool gone = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (gone) {
        // The row and its entry go together; otherwise every later row number would point to the
        // wrong entry.
        ListView_DeleteItem(list_, row);
        entries_.erase(entries_.begin() + row);
        // The next row moves up and is selected. After deleting row 4 of five, min(4, 3) selects
        // row 3; after the only row, -1 is ignored.
        SelectRow(std::min(row, Count() - 1));
    }
    SetFocus(list_);
    return gone;
}

void ShortcutsPane::DeleteFromKeys() {
    const Options& o = context_.Settings();
    // The keys can only take protection away: Ctrl skips the question and Shift the recycle bin,
    // but neither brings back what the options have turned off.
    const bool confirm = o.ConfirmDelete && !KeyDown(VK_CONTROL);
    const bool recycle = !o.NoRecycle && !KeyDown(VK_SHIFT);
    Delete(FocusedRow(), confirm, recycle);
}

// A double click on empty space arrives as row -1 and is ignored here, whereas Go and Open would
// beep.
void ShortcutsPane::Activate(int row) {
    const ShortcutEntry* e = Entry(row);
    if (!e) return;
    if (e->targetKind == shortcuts::kFolder)
        Go(row);
    else
        Open(row);
}

bool ShortcutsPane::OnCommand(int id) {
    const int style = StyleForCommand(id);
    if (style >= 0) {
        SetStyle(style);
        return true;
    }
    switch (id) {
    case IDM_BROWSER_SHORTCUTS_LEFT:
    case IDM_BROWSER_SHORTCUTS_RIGHT: {
        Options& o = context_.Settings();
        // 0 is left and 2 is right; UpdateCheckMarks tests for the same two values.
        o.ShortcutsLoc = id == IDM_BROWSER_SHORTCUTS_LEFT ? 0 : 2;
        o.BrowserShortcuts = 1;
        UpdateCheckMarks(GetMenu(context_.Frame()));
        // Reads the folder before the layout, so the pane already has its rows when the frame
        // places it.
        Reload();
        context_.RelayoutPanes();
        return true;
    }
    case IDM_BROWSER_OPEN:
        // The command counts as taken even if nothing could be opened; Open has already told the
        // user.
        Open(FocusedRow());
        return true;
    case IDM_BROWSER_GO_SHORTCUT:
        Go(FocusedRow());
        return true;
    case IDM_BROWSER_RENAME:
        StartRename(FocusedRow());
        return true;
    case IDM_BROWSER_DELETE:
        DeleteFromKeys();
        return true;
    default:
        return false;
    }
}

// Each notice structure begins with the NMHDR, so the header may be cast to the larger type, but
// only to the one that belongs to its code.
bool ShortcutsPane::OnNotify(const NMHDR& header, LRESULT* result) {
    if (!list_ || header.hwndFrom != list_) return false;
    *result = 0;
    switch (header.code) {
    case LVN_GETINFOTIPA: {
        // The target as the shell gave it, already in the program's code
        // page: an OEM-to-ANSI conversion would garble non-ASCII names.
        auto& tip = reinterpret_cast<NMLVGETINFOTIPA&>(const_cast<NMHDR&>(header));
        const ShortcutEntry* e = Entry(tip.iItem);
        // Cuts a long target to the control's buffer, terminator included.
        if (e && tip.pszText && tip.cchTextMax > 0) lstrcpynA(tip.pszText, e->target.c_str(), tip.cchTextMax);
        return true;
    }
    case LVN_BEGINLABELEDITA:
        // From here until the edit ends, OnTimer puts reloads off.
        editing_ = true;
        context_.SetLabelEditing(true);
        return true;
    case LVN_ENDLABELEDITA: {
        editing_ = false;
        context_.SetLabelEditing(false);
        // The editing style follows ClickRename again; a command rename
        // turned it on for that edit only.
        const LONG_PTR bits = GetWindowLongPtrA(list_, GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_EDITLABELS);
        SetWindowLongPtrA(list_, GWL_STYLE, bits | (context_.Settings().ClickRename ? LVS_EDITLABELS : 0));
        const auto& info = reinterpret_cast<const NMLVDISPINFOA&>(header);
        // The text is null when the user cancelled. The answer is FALSE even after a successful
        // move: the control keeps the old label until ShowRenamed refills the rows.
        if (info.item.pszText) EndRename(info);
        *result = FALSE;
        return true;
    }
    case LVN_KEYDOWN: {
        // The same keys as the frame's shortcuts table, for a host without it.
        const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
        if (key.wVKey == VK_DELETE) DeleteFromKeys();
        if (key.wVKey == VK_F2) StartRename(FocusedRow());
        return true;
    }
    case NM_RETURN:
        // Return goes to folders only and beeps on other shortcuts; a double click starts those.
        Go(FocusedRow());
        return true;
    case NM_DBLCLK:
        Activate(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        return true;
    case NM_SETFOCUS:
        context_.PaneFocused(list_);
        context_.CommandStatesStale();
        context_.UpdateStatusBar();
        return true;
    case LVN_ITEMCHANGED:
        context_.UpdateStatusBar();
        return true;
    default:
        return false;
    }
}

bool ShortcutsPane::OnContextMenu(HWND window, POINT screen) {
    if (!list_ || window != list_) return false;
    int row = -1;
    // Both coordinates are -1 when the menu was asked for by keyboard. It then opens under the
    // focused row's label, or at the list's corner if there is none.
    if (screen.x == -1 && screen.y == -1) {
        row = FocusedRow();
        RECT r = {};
        if (row >= 0 && ListView_GetItemRect(list_, row, &r, LVIR_LABEL)) {
            screen = {r.left, r.bottom};
        } else {
            screen = {0, 0};
        }
        ClientToScreen(list_, &screen);
    } else {
        LVHITTESTINFO hit = {};
        // The message gives screen coordinates, while the hit test expects those of the list.
        hit.pt = screen;
        ScreenToClient(list_, &hit.pt);
        row = ListView_HitTest(list_, &hit);
        // The hit test can name a row for a point beside its icon and text; that counts as empty
        // space here.
        if (!(hit.flags & LVHT_ONITEM)) row = -1;
    }
    const ShortcutEntry* e = Entry(row);
    // With Shift or Ctrl held, the shell's own menu for the link file replaces the program's.
    if (e && (KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL))) {
        ShowShellContextMenu(context_.Frame(), {e->linkPath}, screen);
        return true;
    }
    // The popup belongs to the loaded bar and is freed with it. Since the menu is loaded afresh
    // each time, the deletions below last for this one showing.
    ui::Menu bar(LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(e ? IDR_SHORTCUT_ITEM_MENU : IDR_SHORTCUTS_MENU)));
    if (!bar) return true;
    HMENU popup = GetSubMenu(bar.get(), 0);
    if (e) {
        // The chosen command carries no row and acts on the focused one, so the clicked row must
        // become that first.
        SelectRow(row);
        if (e->targetKind == shortcuts::kFolder) {
            DeleteMenu(popup, IDM_BROWSER_OPEN, MF_BYCOMMAND);
            SetMenuDefaultItem(popup, IDM_BROWSER_GO_SHORTCUT, FALSE);
        } else {
            for (int id : {IDM_BROWSER_GO_SHORTCUT, IDM_BROWSER_SLIDE_SHOW, IDM_BROWSER_SLIDE_SHOW_ALL,
                           IDM_BROWSER_FIND_IMAGES})
                DeleteMenu(popup, static_cast<UINT>(id), MF_BYCOMMAND);
            // The separator before the folder entries is now the last item.
            const int last = GetMenuItemCount(popup) - 1;
            // Looked up by position, since a separator has no command id of its own to delete it
            // by.
            if (last >= 0 && (GetMenuState(popup, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
                DeleteMenu(popup, static_cast<UINT>(last), MF_BYPOSITION);
            SetMenuDefaultItem(popup, IDM_BROWSER_OPEN, FALSE);
        }
    } else {
        // The freshly loaded menu knows nothing of the current options, so its marks are set
        // before it is shown.
        UpdateCheckMarks(popup);
    }
    // Without TPM_RETURNCMD the choice is sent to the frame as WM_COMMAND, and the return value
    // says nothing about it.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, context_.Frame(), nullptr);
    return true;
}

void ShortcutsPane::UpdateCheckMarks(HMENU menu) const {
    // The frame may have no menu bar, in which case GetMenu gives null.
    if (!menu) return;
    const Options& o = context_.Settings();
    // Relies on the four style commands having consecutive ids, with "large" the lowest and
    // "details" the highest.
    for (int id = IDM_BROWSER_SHORTCUTS_LARGE; id <= IDM_BROWSER_SHORTCUTS_DETAILS; ++id)
        Check(menu, id, StyleForCommand(id) == o.SCStyle);
    Check(menu, IDM_BROWSER_SHORTCUTS_LEFT, o.ShortcutsLoc == 0);
    Check(menu, IDM_BROWSER_SHORTCUTS_RIGHT, o.ShortcutsLoc == 2);
    Check(menu, IDM_BROWSER_SHORTCUTS_PANE, o.BrowserShortcuts != 0);
}
