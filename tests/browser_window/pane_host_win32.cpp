/*
 * Hosts the preview and shortcuts panes in a real window beside a list box that plays the file
 * list, and answers the modal windows that tests bring up. Messages reach Handle through the
 * window's user data and are offered to the preview first, then to the shortcuts pane; a command
 * neither takes is recorded. ShowFolder fills the list box and Focus directs the keys. A
 * ModalWatcher has to be made before the modal call, since it answers from its own thread while
 * the test's thread is held.
 */
#include "tests/browser_window/pane_host_win32.h"

#include <objbase.h>

#include <cstdio>

#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

constexpr char kHostClass[] = "PixoraPaneHost";

}  // namespace

PaneHost::PaneHost() {
    // S_FALSE, COM already started on this thread, counts as success and also needs its
    // CoUninitialize; a failed call must not get one.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    RECT frame = {0, 0, kWidth, kHeight};
    // kWidth and kHeight are the client size. AdjustWindowRect moves the top left corner below
    // zero, so the outer size is a difference: (-8, -31, 808, 568) gives 816 × 599.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    // Topmost while the test holds the screen, so clicks land here even
    // when another test program's window overlaps.
    window_ = CreateWindowExA(WS_EX_TOPMOST, kHostClass, "Pane host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, Instance(), this);
    // LBS_NOTIFY makes the box report selection changes to its parent. LBS_SORT must stay out:
    // FocusedItem uses a line's index as an index into listed_.
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL, 0, 0,
                            kListWidth, kHeight, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                            Instance(), nullptr);
    // The preview starts on at once; tests choose the delay they need.
    options.AutoPrevDelay = 50;
}

// The panes go while their parent window and COM are still there. Clearing the user data sends the
// messages of DestroyWindow to DefWindowProcA rather than to a host half taken down.
PaneHost::~PaneHost() {
    preview.reset();
    shortcuts.reset();
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (comStarted_) CoUninitialize();
}

LRESULT CALLBACK PaneHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<PaneHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // window_ is set only when CreateWindowExA returns, so messages sent during creation take the
    // default path; Handle relies on window_ being set.
    if (!host || !host->window_) return DefWindowProcA(window, message, wParam, lParam);
    return host->Handle(message, wParam, lParam);
}

LRESULT PaneHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == BrowserPreview::kDelayTimer && preview) preview->OnTimer();
        if (wParam == ShortcutsPane::kReloadTimer && shortcuts) shortcuts->OnTimer();
        return 0;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        if (preview && preview->OnNotify(header)) return 0;
        if (shortcuts && shortcuts->OnNotify(header, &result)) return result;
        break;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // LBN_SELCHANGE comes from the user's own selection; LB_SETCURSEL sends none, so after it
        // a test has to call UpdateCommandStates itself if the preview is to follow.
        if (id == kListId) {
            if (HIWORD(wParam) == LBN_SELCHANGE) UpdateCommandStates();
            return 0;
        }
        if (preview && preview->OnCommand(id)) return 0;
        if (shortcuts && shortcuts->OnCommand(id)) return 0;
        commands.push_back(id);
        return 0;
    }
    case WM_CONTEXTMENU: {
        HWND target = reinterpret_cast<HWND>(wParam);
        // Screen coordinates may be negative, on a monitor left of the main one or as (-1, -1)
        // from the keyboard; without the cast to short, 0xFF9C would read as 65436 instead of
        // -100.
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (preview && preview->OnContextMenu(target, at)) return 0;
        if (shortcuts && shortcuts->OnContextMenu(target, at)) return 0;
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

bool PaneHost::ChangeFolder(const std::string& path, bool) {
    changedFolders.push_back(path);
    return changeFolderResult;
}

void PaneHost::UpdateCommandStates() {
    ++commandStates;
    if (preview) preview->FollowFocus();
}

// The caret alone is not enough: a box with nothing selected can still report caret 0, so
// LB_GETCURSEL has to confirm a selection. The result is null for no selection or an index outside
// listed_.
FileItem* PaneHost::FocusedItem() {
    const LRESULT caret = SendMessageA(list_, LB_GETCARETINDEX, 0, 0);
    const LRESULT selected = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || caret < 0 || static_cast<size_t>(caret) >= listed_.size()) return nullptr;
    return listed_[static_cast<size_t>(caret)];
}

bool PaneHost::ShowFolder(const std::string& path) {
    if (folder.Load(path, FolderLoadSettings{}, nullptr) != FolderLoadResult::Loaded) return false;
    listed_.clear();
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (FileItem* item : folder.Items()) {
        if (!item->IsPlainFile()) continue;
        listed_.push_back(item);
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->name.c_str()));
    }
    return true;
}

// Works out to (204, 4, 796, 556), an area of 592 × 552.
RECT PaneHost::PaneArea() const {
    // Inset as the frame's layout insets the preview area.
    return {kListWidth + 4, 4, kWidth - 4, kHeight - 4};
}

BrowserPreview& PaneHost::AddPreview() {
    preview = std::make_unique<BrowserPreview>(*this);
    preview->Create();
    preview->SetArea(PaneArea());
    return *preview;
}

ShortcutsPane& PaneHost::AddShortcuts(const std::string& shortcutFolder) {
    shortcuts = std::make_unique<ShortcutsPane>(*this);
    shortcuts->SetFolder(shortcutFolder);
    shortcuts->Create();
    const RECT area = PaneArea();
    MoveWindow(shortcuts->Handle(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    ShowWindow(shortcuts->Handle(), SW_SHOW);
    return *shortcuts;
}

void PaneHost::Focus(HWND control) {
    // Other test programs share the screen: wait until the keys will come here.
    SetForegroundWindow(window_);
    gui::PumpUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    SetFocus(control);
}

// The name holds no time, so a later process given the same id could meet a folder left behind;
// RemoveTree clears it before CreateDirectoryA makes an empty one.
TempFolder::TempFolder(const char* tag) {
    static int serial = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    std::snprintf(name, sizeof(name), "%spixora_%s_%lu_%d", temp, tag, GetCurrentProcessId(), ++serial);
    path_ = name;
    gui::RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { gui::RemoveTree(path_); }

bool TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    HANDLE file = CreateFileA(In(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// thread_ is declared last, so the members Watch writes exist before it starts. className is kept
// as a pointer and must outlive the thread, as a string literal does.
ModalWatcher::ModalWatcher(const char* className, WORD key) : thread_([this, className, key] { Watch(className, key); }) {}

// stop_ is read only between polls, so once a window is found Join waits until the key presses
// end, up to about 5 seconds. A second call finds nothing to join.
void ModalWatcher::Join() {
    // The test goes on: any modal loop it waited for has ended or never came.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

namespace {

// The first visible window of className that belongs to this process (a
// class may have hidden windows too, which FindWindow alone would return).
HWND VisibleOwnWindow(const char* className) {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w;
         w = FindWindowExA(nullptr, w, className, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

}  // namespace

void ModalWatcher::Watch(const char* className, WORD key) {
    // While the loop runs the test's thread cannot call Join: wait for the
    // window as long as a slow, shared screen may need.
    for (int i = 0; i < 600 && !stop_; ++i) {
        // 600 rounds of 50 ms make about 30 seconds.
        Sleep(50);
        HWND window = VisibleOwnWindow(className);
        if (!window) continue;
        caption_ = gui::WindowTextW(window);
        // MN_GETHMENU: the menu window's menu (the modal loop answers sent messages).
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, 0x01E1, 0, 0));
        if (menu) {
            const int count = GetMenuItemCount(menu);
            for (int n = 0; n < count; ++n) {
                const UINT state = GetMenuState(menu, static_cast<UINT>(n), MF_BYPOSITION);
                const UINT id = (state & MF_SEPARATOR) ? 0 : GetMenuItemID(menu, n);
                entries_.push_back({id, state});
            }
            // FALSE asks for the id rather than the position; (UINT)-1 means the menu has no
            // default.
            defaultId_ = GetMenuDefaultItem(menu, FALSE, 0);
        }
        // Set after the caption, entries and default id are stored, and they are not written
        // again, so a caller that sees Found() true may read them.
        found_ = true;
        // A key can go astray while another test program holds the screen
        // for a moment: press again while the window is still up.
        for (int attempt = 0; attempt < 10 && IsWindow(window) && IsWindowVisible(window); ++attempt) {
            SetForegroundWindow(window);
            Sleep(100);
            gui::PressKey(key);
            Sleep(400);
        }
        return;
    }
}

// Separators stay in as 0, so an index here matches the entry's position in the menu.
std::vector<UINT> ModalWatcher::Ids() const {
    std::vector<UINT> ids;
    for (const MenuEntry& e : entries_) ids.push_back(e.id);
    return ids;
}
