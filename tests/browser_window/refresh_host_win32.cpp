/*
 * Runs a RefreshController inside a real window, so that tests see what a user would see. The list
 * view is virtual and stores no texts: it asks through WM_NOTIFY, and the answers come from the
 * items that Fill has sorted, filtered and given rows. Loading a folder stops the watcher, loads
 * the model, fills the list and starts the watcher again, in that order. The window procedure
 * finds its host through a pointer kept in the window and passes watcher messages, timers,
 * activation and commands to the controller. Linux paths and programs are reached through
 * functions that Wine exports.
 */
#include "tests/browser_window/refresh_host_win32.h"

#include <commctrl.h>

#include "browser/browser_commands.h"
#include "resources/resource.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

const wchar_t kHostClass[] = L"PixoraRefreshHost";
constexpr int kListId = 109;

}  // namespace

RefreshHost::RefreshHost() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kHostClass;
    // The class outlives the window, so a second host in the same process finds it registered and
    // this call fails. That does not matter, as the window can be created either way.
    RegisterClassW(&windowClass);
    options.AutoRefresh = 1;
    options.ShowDrives = 0;
    // Made before the window, because CreateWindowExW already sends messages and the procedure
    // hands them on only when there is a controller.
    controller = std::make_unique<RefreshController>(*this);
    window_ = CreateWindowExW(0, kHostClass, L"Refresh host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 360,
                              nullptr, nullptr, Instance(), this);
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 0, 0,
                            400, 320,
                            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), Instance(), nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 300;
    column.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    rows_ = std::make_unique<ListViewRows>(list_);
    // For these states the list view keeps no record and asks the parent, which is answered in
    // OnNotify. The rows stay the one place where they are held.
    ListView_SetCallbackMask(list_, ListViewRows::kOwnStates);
    SetForegroundWindow(window_);
    SetFocus(list_);
}

RefreshHost::~RefreshHost() {
    // The controller goes first, while the window still exists. The messages DestroyWindow sends
    // then find no controller and get default handling.
    controller.reset();
    if (window_) DestroyWindow(window_);
}

// If the load fails it returns with the watcher stopped, and neither the load count nor the last
// name has changed.
bool RefreshHost::ChangeFolderSelecting(const std::string& path, const std::string& selectName) {
    controller->StopFolderWatcher();
    if (model.Load(path, FolderLoadSettings{}, &stores) != FolderLoadResult::Loaded) return false;
    ++folderLoads;
    lastSelectName = selectName;
    Fill(selectName);
    controller->StartFolderWatcher();
    return true;
}

void RefreshHost::FillList() { Fill(FocusedName()); }

// Sorting has to come before Listed, as the rows are handed over in that order. The selection
// comes last because listIndex is valid only for the new rows.
void RefreshHost::Fill(const std::string& selectName) {
    FileList& items = model.Items();
    items.Sort(SortOrder{options.SortMethod, options.SortReverse != 0});
    const ListRules rules = ListRules::From(options.ShowImgOnly != 0, options.ShowHidden != 0,
                                            options.ShowDrives != 0, options.LVStyle, options.ShowFileThumbs != 0,
                                            options.ShowFolderThumbs != 0);
    rows_->Reset(items.Listed(rules));
    const FileItem* selected = selectName.empty() ? nullptr : items.Find(selectName);
    // Row 0 is the fallback for an empty name, a name not in the folder, and an item the rules
    // leave out, whose listIndex is below 0.
    const int row = selected && selected->listIndex >= 0 ? selected->listIndex : 0;
    if (rows_->RowCount() > 0) rows_->SelectFocusShow(row);
}

std::vector<std::string> RefreshHost::RowNames() const {
    std::vector<std::string> names;
    const int count = ListView_GetItemCount(list_);
    for (int row = 0; row < count; ++row) {
        wchar_t text[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        // Asks the list view and not the rows object, so the text passes through OnNotify and the
        // result is what the screen would show.
        SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        names.push_back(gui::Utf8(text));
    }
    return names;
}

std::vector<std::string> RefreshHost::SelectedNames() const {
    std::vector<std::string> names;
    const std::vector<std::string> all = RowNames();
    // Starts before the first row and goes from one selected row to the next until -1 is returned.
    for (int row = -1; (row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) >= 0;)
        names.push_back(all[static_cast<size_t>(row)]);
    return names;
}

std::string RefreshHost::FocusedName() const {
    const int row = rows_->FocusedRow();
    const FileItem* item = row >= 0 ? rows_->RowItem(row) : nullptr;
    return item ? item->name : "";
}

LRESULT RefreshHost::OnNotify(NMHDR* header) {
    if (header->hwndFrom != list_) return 0;
    if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        const FileItem* item = rows_->RowItem(info->item.iItem);
        if ((info->item.mask & LVIF_TEXT) && item) {
            text_ = gui::Wide(item->name);
            // Copies into the list view's own buffer, cutting at its size and always ending with a
            // null. When there is no item for the row, the buffer is left alone.
            lstrcpynW(info->item.pszText, text_.c_str(), info->item.cchTextMax);
        }
        if (info->item.mask & LVIF_IMAGE) info->item.iImage = -1;
        if ((info->item.mask & LVIF_STATE) && item)
            info->item.state = rows_->StatesOf(info->item.iItem) & info->item.stateMask;
    } else if (header->code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_F5) {
        // The frame's accelerators: F5 is the refresh command, which looks at Shift itself.
        SendMessageW(window_, WM_COMMAND, IDM_BROWSER_REFRESH, 0);
    }
    return 0;
}

LRESULT CALLBACK RefreshHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* host = reinterpret_cast<RefreshHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages come before WM_NCCREATE has stored the pointer, others after the destructor
    // has released the controller. Both get default handling.
    if (!host || !host->controller) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case kFolderChangedMessage: host->controller->OnFolderNotice(); return 0;
    case kShortcutsChangedMessage: host->controller->OnShortcutsNotice(); return 0;
    case WM_TIMER:
        if (host->controller->OnTimer(wParam)) return 0;
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) host->controller->OnActivate();
        // Goes on to the default handling, which on activation gives the window the keyboard
        // focus.
        break;
    case WM_COMMAND:
        if (host->controller->OnCommand(LOWORD(wParam))) return 0;
        break;
    case WM_NOTIFY: return host->OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_SIZE:
        // The first WM_SIZE comes while the window is being created, before there is a list.
        if (host->list_) MoveWindow(host->list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    // Later messages to this window must not reach the host.
    case WM_NCDESTROY: SetWindowLongPtrW(window, GWLP_USERDATA, 0); break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::string UnixPath(const std::string& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix =
        reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // The export exists only under Wine; on plain Windows the result is an empty path.
    if (!toUnix) return {};
    char* unix = toUnix(gui::Wide(path).c_str());
    if (!unix) return {};
    std::string result = unix;
    // The returned string was allocated on the process heap and belongs to the caller, so it is
    // copied first and then freed.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool RunUnix(const std::vector<std::string>& argv) {
    using Spawn = LONG(CDECL*)(char* const argv[], int wait);
    const auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    if (!spawn) return false;
    // The function takes writable strings, so the arguments are copied. The pointers stay good
    // because the vector is not changed after they are taken.
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    for (std::string& a : copies) pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    // With 1 as the second argument the call waits for the program and returns its exit status, so
    // a failed start and a failing program both give false.
    return spawn(pointers.data(), 1) == 0;
}
