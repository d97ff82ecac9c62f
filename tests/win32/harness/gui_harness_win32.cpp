/*
 * Gives GUI tests their windows, message pumping, screen captures, off-screen text rendering and
 * control of a child program. Waiting rests on one pump loop, which keeps this thread's windows
 * answering while a condition is polled. A capture takes the machine-wide screen lock, raises the
 * window, lets it paint and copies its rectangle into a buffer laid out as a BMP stores it, so the
 * writer only adds headers. GDI objects and handles are held by scope objects, and their order of
 * destruction matters in the drawing code.
 */
#include "tests/win32/harness/gui_harness.h"

#include <atomic>

#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#ifndef PIXORA_BUILD_DIR
// Without a build setting, screenshots land under the working directory.
#define PIXORA_BUILD_DIR "."
#endif

namespace gui {

namespace {

constexpr wchar_t kTestClass[] = L"PixoraTestWindow";

// The static runs the registration once for the program; later calls get the first result, and a
// failure is not retried.
bool RegisterTestClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A class brush may be a system colour index plus one; it fills the client area that
        // nothing else paints.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kTestClass;
        return RegisterClassExW(&wc) != 0;
    }();
    return registered;
}

// Holds the window given to GetDC, since ReleaseDC needs the same one; null stands for the whole
// screen.
struct DcReleaser {
    HWND window;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

struct ObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = _wfopen(Wide(path).c_str(), L"wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and a failed final
    // flush counts as failure.
    return std::fclose(f) == 0 && ok;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Little-endian, low half first: 0x00012345 goes out as 45 23 01 00. Put16 drops the upper bits by
// its casts.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

}  // namespace

std::string Utf8(const std::wstring& text) {
    // The conversion call rejects a zero length, so empty text returns early. The explicit length
    // also keeps a terminator out of the count.
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                        nullptr);
    return out;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

std::wstring LoadResourceString(UINT id) {
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadStringW hands out a pointer into the resource.
    int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    // The resource text has no terminator, so the returned length decides where the copy ends.
    return n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring();
}

std::wstring WindowTextW(HWND window) {
    int n = GetWindowTextLengthW(window);
    // One character more than the reported length leaves room for the terminator; the resize then
    // cuts the text to what was really copied.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(window, &text[0], n + 1);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

std::string WindowText(HWND window) { return Utf8(WindowTextW(window)); }

void PumpMessages(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// Drains the queue before each check, so even a zero timeout dispatches what is pending and asks
// done() once more at the end. done() may therefore be called again after returning false and must
// tolerate that.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps around to zero.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return done();
        // Wakes at least every 10 ms, because done() may depend on something that posts no message
        // here. Near the end the wait shrinks: with a 100 ms timeout and 96 ms gone it is 4 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed < 10 ? timeoutMs - elapsed : 10,
                                  QS_ALLINPUT);
    }
}

// Sent, so the handler has finished on return; a command that runs a modal dialog keeps the caller
// here until the dialog closes.
LRESULT SendCommand(HWND window, WORD id, WORD code, HWND control) {
    return SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

COLORREF Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    // Rounds a row up to a multiple of 4 bytes: width 5 gives 15 bytes of pixels, and (15 + 3) &
    // ~3 is 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // Rows are stored bottom first, so with height 10 the top line y = 0 is stored row 9. Each
    // pixel holds blue, green, red, hence the reversed order below.
    const uint8_t* p = bits.data() + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
}

NamedLock::NamedLock(const wchar_t* name) : mutex_(CreateMutexW(nullptr, FALSE, name)) {
    if (!mutex_) return;
    // Keep answering messages while waiting: a program test's DDE connect
    // asks every top-level window, ours included.
    const DWORD start = GetTickCount();
    // Gives up after four minutes and leaves owned_ false; the caller goes on without being told.
    while (GetTickCount() - start < 240000) {
        const DWORD r = MsgWaitForMultipleObjects(1, &mutex_, FALSE, 200, QS_ALLINPUT);
        // An abandoned mutex, whose owner ended without releasing it, still passes to this thread,
        // so it counts as acquired.
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) {
            owned_ = true;
            return;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

NamedLock::~NamedLock() {
    // A mutex belongs to the thread that acquired it, so the lock must be destroyed on the thread
    // that made it.
    if (owned_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
}

namespace {
std::atomic<int> g_screenHolders{0};  // ScreenLocks alive in this program
}  // namespace

ScreenLock::ScreenLock() {
    // Only a lock that finds no other holder takes the mutex; a nested one leaves lock_ null and
    // releases nothing. The mutex goes with the first holder, which therefore has to outlive the
    // nested ones.
    if (g_screenHolders.load() == 0) lock_ = std::make_unique<NamedLock>(L"PixoraProgramTests");
    ++g_screenHolders;
}

ScreenLock::~ScreenLock() {
    --g_screenHolders;
    lock_.reset();
}

bool CaptureWindow(HWND window, Screenshot* shot) {
    // A mutex is recursive: a test holding the screen may capture too.
    ScreenLock lock;
    // Topmost while copying: tests running in parallel share the screen.
    struct TopmostScope {
        HWND window;
        // Runs on every return path, and before the screen lock is released because it is declared
        // after it, so no topmost window is left for the next test.
        ~TopmostScope() {
            SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    } topmost{window};
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                               RDW_UPDATENOW);
    // Gives the window and its children time to handle what raising and activating them has
    // queued.
    PumpMessages(200);
    GdiFlush();

    RECT rect;
    if (!GetWindowRect(window, &rect)) return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    std::unique_ptr<HDC__, DcReleaser> screen(GetDC(nullptr), DcReleaser{nullptr});
    if (!screen) return false;
    std::unique_ptr<HDC__, DcDeleter> memory(CreateCompatibleDC(screen.get()));
    if (!memory) return false;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as a BMP file stores it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    std::unique_ptr<void, ObjectDeleter> dib(CreateDIBSection(
        screen.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return false;

    HGDIOBJ old = SelectObject(memory.get(), dib.get());
    // The source is the window's rectangle on the screen, so (0, 0) in the shot is the corner of
    // the frame, not of the client area.
    bool copied = BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top,
                         SRCCOPY) != FALSE;
    // GDI may batch drawing calls; the flush completes the copy before the bitmap's memory is read
    // directly.
    GdiFlush();
    // A bitmap still selected into a DC cannot be deleted, and dib is destroyed before memory, so
    // the old one goes back first.
    SelectObject(memory.get(), old);
    if (!copied) return false;

    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const uint8_t* pixels = static_cast<const uint8_t*>(bits);
    shot->width = width;
    shot->height = height;
    // Copies the pixels out while dib is alive, as they are freed with it. The shot is touched
    // only on success.
    shot->bits.assign(pixels, pixels + stride * static_cast<size_t>(height));
    return true;
}

// Writes a 14-byte file header and a 40-byte info header, 54 bytes together, then the pixels
// unchanged. A 360 x 140 shot has rows of 1080 bytes, so 151200 bytes of pixels and a file of
// 151254.
bool WriteBmp(const Screenshot& shot, const std::string& path) {
    const uint32_t imageSize = static_cast<uint32_t>(shot.bits.size());
    std::vector<uint8_t> file;
    file.reserve(54 + imageSize);
    file.push_back('B');
    file.push_back('M');
    Put32(file, 54 + imageSize);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(shot.width));
    // A positive height declares the bottom row first, matching the order in shot.bits.
    Put32(file, static_cast<uint32_t>(shot.height));
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, BI_RGB);
    Put32(file, imageSize);
    Put32(file, 2835);  // 72 dpi
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    file.insert(file.end(), shot.bits.begin(), shot.bits.end());
    return WriteFileBytes(path, file);
}

bool SaveScreenshot(HWND window, const std::string& path) {
    Screenshot shot;
    return CaptureWindow(window, &shot) && WriteBmp(shot, path);
}

std::string ScreenshotPath(const std::string& name) {
    std::string dir = std::string(PIXORA_BUILD_DIR) + "/screenshots";
    // The result is ignored because the folder usually exists already. Only the last level is
    // created, so the build directory itself must exist.
    CreateDirectoryW(Wide(dir).c_str(), nullptr);
    return dir + "/" + name;
}

TestWindow::TestWindow(const std::wstring& caption, int width, int height, WNDPROC proc) {
    if (!RegisterTestClass()) return;
    hwnd_ = CreateWindowExW(0, kTestClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                            width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The procedure is installed after creation, so it does not see WM_CREATE or the other
    // messages sent while the window is made.
    if (hwnd_ && proc) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

TestWindow::~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

TestWindow::TestWindow(TestWindow&& other) noexcept : hwnd_(other.hwnd_) { other.hwnd_ = nullptr; }

TestWindow& TestWindow::operator=(TestWindow&& other) noexcept {
    if (this != &other) {
        // The window held so far would otherwise be left open with no owner; the self-assignment
        // test keeps it from being destroyed and then kept.
        if (hwnd_) DestroyWindow(hwnd_);
        hwnd_ = other.hwnd_;
        other.hwnd_ = nullptr;
    }
    return *this;
}

HWND TestWindow::AddChild(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y,
                          int width, int height, int id) {
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it.
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    // The font is a stock object, so neither the control nor the test has to delete it.
    if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
    return child;
}

ChildProcess::~ChildProcess() {
    if (info_.hProcess) {
        // A zero wait only asks whether the process still runs. Termination is asynchronous, hence
        // the second wait, of at most five seconds, for it to be really gone.
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hProcess);
    }
    if (info_.hThread) CloseHandle(info_.hThread);
}

bool ChildProcess::Start(const std::string& program, const std::string& arguments) {
    // One start per object: a second would overwrite the handles that the destructor has to close.
    if (info_.hProcess) return false;
    // The program is taken from the command line, so the quotes keep a path with spaces in one
    // piece. CreateProcessW may write to this buffer, which must therefore be modifiable.
    std::wstring commandLine = L"\"" + Wide(program) + L"\"";
    if (!arguments.empty()) commandLine += L" " + Wide(arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info_) != FALSE;
}

HWND ChildProcess::WaitForWindow(const wchar_t* className, DWORD timeoutMs) const {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        HWND found;
    } search = {info_.dwProcessId, className, nullptr};
    auto visit = [](HWND hwnd, LPARAM param) -> BOOL {
        Search* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (owner == s->processId && IsWindowVisible(hwnd) && lstrcmpW(name, s->className) == 0) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    };
    if (!info_.hProcess) return nullptr;
    // Polling through the pump keeps this thread's windows answering, so a child that sends them
    // messages while starting is not held up.
    PumpUntil([&] {
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, timeoutMs);
    return search.found;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    // Blocks without pumping messages, unlike WaitForWindow. The exit code is written only when
    // the process has ended.
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
    return true;
}

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::vector<uint32_t> RenderText(HFONT font, const std::wstring& text, SIZE* size) {
    std::unique_ptr<HDC__, DcDeleter> dc(CreateCompatibleDC(nullptr));
    if (!dc) return {};
    HGDIOBJ oldFont = SelectObject(dc.get(), font);
    SIZE extent = {};
    // Measured first, because the bitmap is made exactly as large as the text; empty text has no
    // extent and ends here.
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc.get(), oldFont);
    if (extent.cx <= 0 || extent.cy <= 0) return {};

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = extent.cx;
    // A negative height makes the rows run from the top down.
    header.biHeight = -extent.cy;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    std::unique_ptr<void, ObjectDeleter> dib(CreateDIBSection(
        dc.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return {};

    HGDIOBJ oldBitmap = SelectObject(dc.get(), dib.get());
    oldFont = SelectObject(dc.get(), font);
    RECT all = {0, 0, extent.cx, extent.cy};
    // A new DIB section starts out as zeros, which is black, so black text would not show without
    // this fill.
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    TextOutW(dc.get(), 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    SelectObject(dc.get(), oldFont);
    SelectObject(dc.get(), oldBitmap);

    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    if (size) *size = extent;
    // Pixels of 32 bits need no row padding, so a 60 x 13 extent is 780 consecutive values.
    return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(extent.cx) * extent.cy);
}

bool OwnerDrawnPartText(HANDLE process, HWND bar, int part, std::string* text) {
    // Text parts answer with a length, too small to be an address.
    const LRESULT data = SendMessageA(bar, SB_GETTEXTA, part, 0);
    // Windows keeps the lowest 64 KB of a process unmapped, so no valid pointer is below 0x10000.
    if (data < 0x10000) return false;
    char buffer[64] = {};
    SIZE_T read = 0;
    // Reads one byte less than the buffer, whose last zero then ends the text: at most 63 bytes
    // come back. The call fails if part of that range is unreadable, and text stays untouched.
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(data), buffer, sizeof(buffer) - 1, &read))
        return false;
    *text = buffer;
    return true;
}

}  // namespace gui
