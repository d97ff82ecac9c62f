/*
 * Runs a real file list and thumbnail worker inside a plain top-level window, so tests can drive
 * them and read back what they asked for. The window procedure finds its host through the window's
 * user data, offers list messages to the view and leaves what it declines to DefWindowProcA. Open
 * has to succeed before calls that touch the view or worker; RunUntil then supplies the message
 * pump and idle steps. A temporary folder with generated bitmaps provides files to load.
 */
#include "tests/browser_window/list_host_win32.h"

#include <commctrl.h>

#include <cstdio>

#include "browser/browser_commands.h"
#include "browser/worker_settings.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/shell_files.h"

namespace {
constexpr char kHostClass[] = "PixoraFileListHost";
}

ListHost::ListHost() { stores = std::make_unique<FolderStores>(nullptr); }

// The worker goes first because it refers to the folder, the stores and the view; left to the
// members' reverse order of declaration, the view would die before it. The view outlives
// DestroyWindow since Procedure still forwards notifications to it while the window is torn down.
ListHost::~ListHost() {
    worker.reset();
    if (window_) DestroyWindow(window_);
    view.reset();
}

bool ListHost::Open(int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kHostClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);  // once per program; later calls fail harmlessly
    window_ = CreateWindowExA(0, kHostClass, "File list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, Instance(), this);
    if (!window_) return false;
    // The view comes before the worker, which takes a reference to it. If Create fails, Open
    // returns false and leaves the window, view and worker to the destructor.
    view = std::make_unique<FileListView>(*this);
    worker = std::make_unique<ThumbnailWorker>(folder, stores.get(), *view, *this);
    if (!view->Create(window_)) return false;
    worker->SetSettings(WorkerSettingsFrom(options, view->OwnerDrawnThumbnails()));
    // The WM_SIZE sent during CreateWindowExA arrived before the view existed, so the list gets
    // its first size here.
    RECT client;
    GetClientRect(window_, &client);
    MoveWindow(view->Handle(), 0, 0, client.right, client.bottom, TRUE);
    SetForegroundWindow(window_);
    SetFocus(view->Handle());
    return true;
}

bool ListHost::ChangeFolder(const std::string& path, bool) {
    // The worker was built over this same folder model, so it stops before Load changes it, and
    // the rows are cleared before the load too. A failed load still refills the view, but returns
    // without setting up the worker again.
    if (worker) worker->StopWorker();
    view->Clear();
    FolderLoadSettings load;
    load.useSysIcons = options.UseSysIcons != 0;
    if (folder.Load(path, load, stores.get()) != FolderLoadResult::Loaded) {
        view->Fill("", true, true);
        return false;
    }
    worker->SetSettings(WorkerSettingsFrom(options, view->OwnerDrawnThumbnails()));
    worker->DecideReadHeaders(options.ReadImgHdrs);
    worker->RebuildThumbnailList();
    view->OptionsChanged();  // the rebuilt thumbnail list
    view->Fill("", true, true);
    return true;
}

bool ListHost::ViewFiles(const std::vector<std::string>& paths, int startIndex, bool slide) {
    viewed = paths;
    viewStart = startIndex;
    slideShow = slide;
    return viewAccepts;
}

bool ListHost::OpenInNewInstance(const std::vector<std::string>& paths) {
    newInstance = paths;
    return true;
}

// done is tested before the clock, so a condition that already holds succeeds even with a timeout
// of 0. The unsigned tick difference stays right when GetTickCount wraps: a start of 0xFFFFFFF0
// and a reading of 0x10 give 32 ms.
bool ListHost::RunUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (worker && worker->HasIdleWork()) worker->IdleStep();
        Sleep(5);
    }
    return true;
}

bool ListHost::RunWorker(DWORD timeoutMs) {
    auto idle = [this] { return !worker->Running() && worker->ThreadEnded(); };
    if (!RunUntil(idle, timeoutMs)) return false;
    // The finished message may refill the list, which starts another pass.
    const DWORD settle = GetTickCount();
    // This wait ends by itself after about 300 ms, well inside its limit of 1000, so its result is
    // not needed; it keeps messages flowing so that another pass can start.
    RunUntil([settle] { return GetTickCount() - settle > 300; }, 1000);
    return RunUntil(idle, timeoutMs);
}

std::vector<std::string> ListHost::RowNames() const {
    std::vector<std::string> names;
    const int rows = ListView_GetItemCount(view->Handle());
    for (int row = 0; row < rows; ++row)
        if (FileItem* item = view->ItemAt(row)) names.push_back(item->name);
    return names;
}

int ListHost::RowOf(const std::string& name) const {
    const std::vector<std::string> names = RowNames();
    for (size_t row = 0; row < names.size(); ++row)
        if (names[row] == name) return static_cast<int>(row);
    return -1;
}

// The macro passes part in through rect.left and gets the rectangle back in the list's client
// coordinates. Mapping it as 2 points moves both corners: with the client origin at (8, 31), (0,
// 20, 100, 36) becomes (8, 51, 108, 67).
RECT ListHost::RowScreenRect(int row, int part) const {
    RECT rect{};
    ListView_GetItemRect(view->Handle(), row, &rect, part);
    MapWindowPoints(view->Handle(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LRESULT CALLBACK ListHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<ListHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    FileListView* view = host ? host->view.get() : nullptr;
    switch (message) {
    case WM_NOTIFY:
        if (view) {
            const auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code == LVN_ITEMCHANGED && header->hwndFrom == view->Handle())
                host->changedRows.push_back(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
            LRESULT result = 0;
            if (view->OnNotify(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        }
        break;
    case WM_CONTEXTMENU:
        if (view && view->OnContextMenu(reinterpret_cast<HWND>(wParam),
                                        POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}))
            return 0;
        break;
    case WM_TIMER:
        if (view && view->OnTimer(wParam)) return 0;
        break;
    case WM_COMMAND:
        if (view) {
            // Recorded before the view is asked, so the ids it handles itself are listed too.
            host->commands.push_back(LOWORD(wParam));
            if (view->HandleCommand(LOWORD(wParam))) return 0;
        }
        break;
    case WM_SIZE:
        if (view && view->Handle()) MoveWindow(view->Handle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        if (host && message == kWorkerFinishedMessage && host->worker) {
            host->worker->OnWorkerFinished(wParam, lParam);
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TestFolder::TestFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    static int made = 0;
    std::snprintf(name, sizeof(name), "%spixora-list-%lu-%lu-%d", temp, GetCurrentProcessId(), GetTickCount(), ++made);
    char full[MAX_PATH] = "";
    // GetLongPathNameA resolves only paths that exist, so the folder is created first; short 8.3
    // parts of the temp path are then spelled out in path_.
    CreateDirectoryA(name, nullptr);
    GetLongPathNameA(name, full, MAX_PATH);
    path_ = full;
}

TestFolder::~TestFolder() {
    // Windows does not remove a directory that is a process's current one, so step out of it
    // first.
    SetCurrentDirectoryA("C:\\");
    gui::RemoveTree(path_);
}

bool TestFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return WriteFileBytes(In(name), bytes);
}

bool TestFolder::WriteBmp(const std::string& name, int width, int height, uint32_t rgb) const {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    layout.pixels = StoreRows(std::vector<uint32_t>(static_cast<size_t>(width) * height, rgb), width, height, 24, false);
    return Write(name, BuildBmp(layout));
}

bool TestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(In(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
