// The browser window's speed on a folder of 100 000 files (10 000 of them
// JPEGs, named to sort last) under Wine, against references measured in the
// same run:
//   - its first screen of rows in the details view against list_view_bench,
//     a bare program that lists the folder into a report list view with
//     callback texts (target: at most 1.5 times its time), both timed from
//     the folder request to the end of the list's first WM_PAINT with rows;
//   - End, Ctrl+End and a click on another column's header, while a probe
//     thread sends WM_NULL to the window every 20 ms (target: no message
//     waits longer than 100 ms);
//   - Ctrl+End in the thumbnail view while a pass runs, until every visible
//     cell has its thumbnail, against loading those files in sequence as
//     "pixora-image decode --fit" does, in this process and as the program
//     run once per file (target: at most 1.5 times its time), the figure
//     being the time from the list's first paint that shows its last row
//     to its first paint with every shown cell's thumbnail.
// A benchmark, not a test: disabled here and run by
// bench/run-browser-window-bench.sh, which makes the folder and prints the figures.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/file_item.h"
#include "browser/window/browser_window.h"
#include "common/options.h"
#include "imagelib/image_document.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

constexpr int kRounds = 3;
constexpr DWORD kProbeEveryMs = 20;

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The folder the script made, as a Windows path.
std::string BenchFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("PIXORA_BROWSER_BENCH_FOLDER", path, sizeof(path));
    return n > 0 && n < sizeof(path) ? path : "";
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

// Runs a program of the build and returns what it wrote to its output.
bool RunProgram(const std::string& commandLine, std::string* output) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    const bool started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) output->append(buffer, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return started;
}

// Sends WM_NULL to a window every 20 ms from a thread of its own and keeps
// the longest time a message waited for its answer.
class ResponseProbe {
public:
    explicit ResponseProbe(HWND window) : window_(window) {
        thread_ = CreateThread(nullptr, 0, &ResponseProbe::Main, this, 0, nullptr);
    }
    ~ResponseProbe() { Stop(); }
    // Ends the probe; the longest wait in ms.
    double Stop() {
        if (thread_) {
            stop_.store(true);
            // The last message may wait for this thread's own loop.
            while (WaitForSingleObject(thread_, 10) == WAIT_TIMEOUT) gui::PumpMessages(10);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        return longest_;
    }
    int Sent() const { return sent_; }

private:
    static DWORD WINAPI Main(void* self) {
        static_cast<ResponseProbe*>(self)->Run();
        return 0;
    }
    void Run() {
        while (!stop_.load()) {
            DWORD_PTR answer = 0;
            const double start = NowMs();
            SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer);
            longest_ = std::max(longest_, NowMs() - start);
            ++sent_;
            Sleep(kProbeEveryMs);
        }
    }

    HWND window_;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
    double longest_ = 0;
    int sent_ = 0;
};

// Notes the end of the file list's first WM_PAINT with rows after Arm().
class PaintWatch {
public:
    explicit PaintWatch(HWND list) : list_(list) {
        current_ = this;
        old_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    ~PaintWatch() {
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        current_ = nullptr;
    }
    void Arm() { paintedAt_ = -1; }
    bool Painted() const { return paintedAt_ >= 0; }
    double PaintedAt() const { return paintedAt_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        const LRESULT result = CallWindowProcA(current_->old_, hwnd, message, wParam, lParam);
        if (message == WM_PAINT && current_->paintedAt_ < 0 && ListView_GetItemCount(hwnd) > 0)
            current_->paintedAt_ = NowMs();
        return result;
    }
    static PaintWatch* current_;
    HWND list_;
    WNDPROC old_ = nullptr;
    double paintedAt_ = 0;
};
PaintWatch* PaintWatch::current_ = nullptr;

// Notes, on the list's own paints, the end of the first paint that shows the
// list's last row and the end of the first paint that began with a thumbnail
// for every cell then shown: the times a user sees them, not the next turn of
// the test's loop (which also runs the idle step).
class EndPaintWatch {
public:
    EndPaintWatch(HWND list, std::function<bool()> lastRowShown, std::function<std::vector<FileItem*>()> shown)
        : list_(list), lastRowShown_(std::move(lastRowShown)), shownItems_(std::move(shown)) {
        current_ = this;
        old_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    ~EndPaintWatch() {
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        current_ = nullptr;
    }
    double LastRowAt() const { return lastRowAt_; }
    double ThumbnailsAt() const { return thumbnailsAt_; }
    bool Done() const { return thumbnailsAt_ >= 0; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        EndPaintWatch& watch = *current_;
        if (message != WM_PAINT) return CallWindowProcA(watch.old_, hwnd, message, wParam, lParam);
        // The list scrolls before it paints: the cells this paint draws are known now.
        const bool atEnd = watch.lastRowShown_();
        if (atEnd && watch.cells_.empty()) watch.cells_ = watch.shownItems_();
        bool ready = atEnd && !watch.cells_.empty();
        for (const FileItem* item : watch.cells_) ready = ready && (item->thumbIndex >= 0 || item->thumbnail);
        const LRESULT result = CallWindowProcA(watch.old_, hwnd, message, wParam, lParam);
        if (atEnd && watch.lastRowAt_ < 0) watch.lastRowAt_ = NowMs();
        if (ready && watch.thumbnailsAt_ < 0) watch.thumbnailsAt_ = NowMs();
        return result;
    }
    static EndPaintWatch* current_;
    HWND list_;
    WNDPROC old_ = nullptr;
    std::function<bool()> lastRowShown_;
    std::function<std::vector<FileItem*>()> shownItems_;
    std::vector<FileItem*> cells_;
    double lastRowAt_ = -1;
    double thumbnailsAt_ = -1;
};
EndPaintWatch* EndPaintWatch::current_ = nullptr;

void Click() {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

class BrowserBench : public testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        folder_ = BenchFolder();
        options_.SaveBrowserWindow = 1;  // no placement in the registry
        options_.RememberDir = 0;
        options_.BrowserWndSize[0] = 760;
        options_.BrowserWndSize[1] = 520;
        options_.CacheThumbnails = 0;  // every thumbnail is a load, as in the reference
    }
    void TearDown() override {
        browser_.reset();
        CoUninitialize();
    }
    BrowserWindow& Open(int viewStyle) {
        options_.LVStyle = viewStyle;
        browser_ = std::make_unique<BrowserWindow>(GetModuleHandleA(nullptr), options_, nullptr);
        EXPECT_TRUE(browser_->Create(nullptr, nullptr, SW_SHOW));
        EXPECT_TRUE(browser_->EnterFolder(small_.Path(), "", true));
        Settle(300);
        return *browser_;
    }
    // The program's loop for a while: accelerators first, then idle steps.
    void Settle(DWORD ms) {
        RunUntil([] { return false; }, ms);
    }
    bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start >= timeoutMs) return false;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (browser_ && browser_->TranslateAccelerator(&msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (browser_ && browser_->HasIdleWork()) browser_->IdleStep();
            else Sleep(1);
        }
        return true;
    }
    void FocusList() {
        HWND w = browser_->Handle();
        for (int i = 0; i < 20 && GetForegroundWindow() != w; ++i) {
            SetForegroundWindow(w);
            Settle(50);
        }
        SetFocus(browser_->FileListWindow());
        Settle(50);
    }
    // Time from the folder request to the end of the list's first paint with rows.
    double FirstScreenMs(PaintWatch& watch) {
        EXPECT_TRUE(browser_->EnterFolder(small_.Path(), "", true));
        Settle(300);
        watch.Arm();
        const double start = NowMs();
        EXPECT_TRUE(browser_->EnterFolder(folder_, "", true));
        EXPECT_TRUE(RunUntil([&] { return watch.Painted(); }, 60000));
        return watch.PaintedAt() - start;
    }
    bool LastRowShown() {
        HWND list = browser_->FileListWindow();
        const int rows = ListView_GetItemCount(list);
        RECT client, cell;
        GetClientRect(list, &client);
        return rows > 0 && ListView_GetItemRect(list, rows - 1, &cell, LVIR_BOUNDS) &&
               cell.bottom <= client.bottom + 1 && cell.top >= 0;
    }
    // The rows whose cells the list shows now.
    std::vector<FileItem*> VisibleItems() {
        HWND list = browser_->FileListWindow();
        std::vector<FileItem*> items;
        RECT client, cell, overlap;
        GetClientRect(list, &client);
        const int rows = ListView_GetItemCount(list);
        for (int row = std::max(0, rows - 400); row < rows; ++row) {
            if (ListView_GetItemRect(list, row, &cell, LVIR_BOUNDS) && IntersectRect(&overlap, &cell, &client))
                if (FileItem* item = browser_->FileList().ItemAt(row)) items.push_back(item);
        }
        return items;
    }
    std::string Path(const FileItem& item) const { return folder_ + "\\" + item.name; }

    gui::ScreenLock screen_;
    gui::ScratchFolder small_{"pixora-bench-small"};
    Options options_;
    std::unique_ptr<BrowserWindow> browser_;
    std::string folder_;
};

TEST_F(BrowserBench, DISABLED_FirstScreenScrollingAndSorting) {
    ASSERT_FALSE(folder_.empty()) << "run by bench/run-browser-window-bench.sh, which makes the folder";
    ASSERT_TRUE(small_.Write("a.txt", "a"));

    std::vector<double> reference;
    std::string output;
    ASSERT_TRUE(RunProgram("\"" + ProgramFolder() + "\\list_view_bench.exe\" \"" + folder_ + "\" " +
                               std::to_string(kRounds),
                           &output));
    for (size_t at = output.find("first screen: "); at != std::string::npos;
         at = output.find("first screen: ", at + 1))
        reference.push_back(std::atof(output.c_str() + at + 14));
    ASSERT_EQ(reference.size(), static_cast<size_t>(kRounds)) << output;
    const size_t deleted = output.find("delete all rows: ");
    const double deleteMs = deleted == std::string::npos ? -1 : std::atof(output.c_str() + deleted + 17);

    BrowserWindow& browser = Open(3);
    std::vector<double> browserMs;
    {
        PaintWatch watch(browser.FileListWindow());
        for (int round = 0; round < kRounds; ++round) browserMs.push_back(FirstScreenMs(watch));
    }
    HWND list = browser.FileListWindow();
    const int rows = ListView_GetItemCount(list);
    Settle(500);

    // End, then Home and Ctrl+End, as typed.
    FocusList();
    double scrollWait;
    double endMs;
    double endPaintedMs;
    {
        ResponseProbe probe(browser.Handle());
        Settle(100);
        const double start = NowMs();
        {
            EndPaintWatch painted(list, [&] { return LastRowShown(); }, [] { return std::vector<FileItem*>(); });
            gui::PressKey(VK_END);
            EXPECT_TRUE(RunUntil([&] { return LastRowShown(); }, 30000));
            endMs = NowMs() - start;
            EXPECT_TRUE(RunUntil([&] { return painted.LastRowAt() >= 0; }, 30000));
            endPaintedMs = painted.LastRowAt() - start;
        }
        Settle(300);
        gui::PressKey(VK_HOME);
        EXPECT_TRUE(RunUntil([&] { return ListView_GetTopIndex(list) == 0; }, 30000));
        Settle(300);
        gui::PressKey(VK_END, {VK_CONTROL});
        EXPECT_TRUE(RunUntil([&] { return LastRowShown(); }, 30000));
        Settle(300);
        scrollWait = probe.Stop();
    }

    // A click on the size column's header sorts by size.
    double sortWait;
    double sortMs;
    const int methodBefore = options_.SortMethod;
    {
        HWND header = ListView_GetHeader(list);
        RECT column{};
        ASSERT_TRUE(Header_GetItemRect(header, 1, &column));
        POINT at{(column.left + column.right) / 2, (column.top + column.bottom) / 2};
        ClientToScreen(header, &at);
        gui::MoveMouse(at);
        Settle(100);
        ResponseProbe probe(browser.Handle());
        Settle(100);
        PaintWatch watch(list);
        watch.Arm();
        const double start = NowMs();
        Click();
        EXPECT_TRUE(RunUntil([&] { return options_.SortMethod != methodBefore && watch.Painted(); }, 60000));
        sortMs = watch.PaintedAt() - start;
        Settle(500);
        sortWait = probe.Stop();
    }
    EXPECT_NE(options_.SortMethod, methodBefore);

    // Leaving the folder empties the list of its rows (the bare list view's
    // deletion above is the same work for a list that holds its rows).
    const double leaveStart = NowMs();
    EXPECT_TRUE(browser.EnterFolder(small_.Path(), "", true));
    const double leaveMs = NowMs() - leaveStart;

    const double bestReference = *std::min_element(reference.begin(), reference.end());
    const double bestBrowser = *std::min_element(browserMs.begin(), browserMs.end());
    std::printf("folder of %d rows, details view, 760 x 520 window:\n", rows);
    std::printf("  first screen, bare list view (rounds):");
    for (double ms : reference) std::printf(" %.1f", ms);
    std::printf(" ms\n  first screen, browser (rounds):        ");
    for (double ms : browserMs) std::printf(" %.1f", ms);
    std::printf(" ms\n  the bare list view deleting its rows:   %8.1f ms\n", deleteMs);
    std::printf("  End to the last row shown:              %8.1f ms\n", endMs);
    std::printf("  End to the first paint showing it:      %8.1f ms\n", endPaintedMs);
    std::printf("  header click to the sorted list painted: %8.1f ms\n", sortMs);
    std::printf("  the browser leaving it for a small folder: %6.1f ms\n", leaveMs);
    std::printf("ratios and waits:\n");
    std::printf("  first screen browser / bare, best rounds (target at most 1.50): %6.2f\n",
                bestBrowser / bestReference);
    std::printf("  first screen browser / bare, first rounds:                      %6.2f\n",
                browserMs[0] / reference[0]);
    std::printf("  longest wait while scrolling to the end (target at most 100 ms): %6.1f ms\n", scrollWait);
    std::printf("  longest wait while sorting by size (target at most 100 ms):      %6.1f ms\n", sortWait);
}

TEST_F(BrowserBench, DISABLED_ThumbnailsAfterScrollingToTheEnd) {
    ASSERT_FALSE(folder_.empty()) << "run by bench/run-browser-window-bench.sh, which makes the folder";
    ASSERT_TRUE(small_.Write("a.txt", "a"));
    BrowserWindow& browser = Open(4);
    HWND list = browser.FileListWindow();
    ASSERT_TRUE(browser.EnterFolder(folder_, "", true));
    FocusList();
    EndPaintWatch painted(list, [&] { return LastRowShown(); }, [&] { return VisibleItems(); });
    const double start = NowMs();
    gui::PressKey(VK_END, {VK_CONTROL});
    ASSERT_TRUE(RunUntil([&] { return LastRowShown(); }, 30000));
    const double scrollMs = NowMs() - start;
    std::vector<FileItem*> visible;
    const bool made = RunUntil(
        [&] {
            visible = VisibleItems();
            for (FileItem* item : visible)
                if (item->thumbIndex < 0 && !item->thumbnail) return false;
            return !visible.empty();
        },
        120000);
    const double passMs = NowMs() - start;
    ASSERT_TRUE(made);
    ASSERT_TRUE(RunUntil([&] { return painted.Done(); }, 30000));
    const double lastRowPaintedMs = painted.LastRowAt() - start;
    const double thumbnailsPaintedMs = painted.ThumbnailsAt() - start;
    const int progress = browser.Worker()->Progress();
    std::vector<std::string> paths;
    for (FileItem* item : visible) paths.push_back(Path(*item));
    browser_.reset();
    (void)list;

    // The decode command's load, file after file, in this process.
    char fit[32];
    std::snprintf(fit, sizeof(fit), "%dx%d", options_.ThumbSize[0], options_.ThumbSize[1]);
    double loadMs = NowMs();
    for (const std::string& path : paths) {
        ImageDocument document(path.c_str());
        LoadRequest request;
        request.maxWidth = options_.ThumbSize[0];
        request.maxHeight = options_.ThumbSize[1];
        request.displayBits = 24;
        ASSERT_TRUE(document.LoadAll(request)) << path;
    }
    loadMs = NowMs() - loadMs;
    // The command itself, once per file.
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string out = std::string(temp) + "pixora-bench-decode.bmp";
    double commandMs = NowMs();
    for (const std::string& path : paths) {
        std::string output;
        ASSERT_TRUE(RunProgram("\"" + ProgramFolder() + "\\pixora-image.exe\" decode \"" + path + "\" -o \"" + out +
                                   "\" --fit " + fit,
                               &output));
    }
    commandMs = NowMs() - commandMs;
    DeleteFileA(out.c_str());

    std::printf("thumbnail view, %zu cells shown at the end (%s first, %s last), thumbnails of %s:\n", paths.size(),
                visible.empty() ? "" : paths.front().substr(paths.front().find_last_of('\\') + 1).c_str(),
                visible.empty() ? "" : paths.back().substr(paths.back().find_last_of('\\') + 1).c_str(), fit);
    std::printf("  Ctrl+End to the last row shown:                %8.1f ms\n", scrollMs);
    std::printf("  Ctrl+End to every shown cell's thumbnail:     %8.1f ms (pass at %d%%)\n", passMs, progress);
    std::printf("  the same files loaded as decode --fit loads:   %8.1f ms\n", loadMs);
    std::printf("  pixora-image decode --fit run once per file:   %8.1f ms\n", commandMs);
    std::printf("ratios:\n");
    std::printf("  browser / decode --fit loads (target at most 1.50):        %6.2f\n", passMs / loadMs);
    std::printf("  browser / pixora-image decode --fit runs (at most 1.50):   %6.2f\n", passMs / commandMs);
    std::printf("  browser from the last row shown / decode --fit loads:       %6.2f\n", (passMs - scrollMs) / loadMs);
    std::printf("after scrolling to the end, as painted (the list's own paints, not the test loop's turns):\n");
    std::printf("  Ctrl+End to the first paint showing the last row:    %8.1f ms\n", lastRowPaintedMs);
    std::printf("  Ctrl+End to the first paint with every thumbnail:    %8.1f ms\n", thumbnailsPaintedMs);
    std::printf("  after scrolling to the end (last row painted to every thumbnail painted): %8.1f ms\n",
                thumbnailsPaintedMs - lastRowPaintedMs);
    std::printf("  after scrolling to the end / decode --fit loads (target at most 1.50): %6.2f\n",
                (thumbnailsPaintedMs - lastRowPaintedMs) / loadMs);
    std::printf("  from the key press / decode --fit loads:                           %6.2f\n",
                thumbnailsPaintedMs / loadMs);
}

}  // namespace
