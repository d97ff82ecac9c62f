// A real viewer window for tests: its own options, its own folder of
// pictures, the program's idle loop, and a watcher that answers the message
// boxes a command shows so that a test never hangs on one.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/file_system.h"
#include "common/options.h"
#include "resources/resource.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"
#include "viewer/viewer_timers.h"
#include "viewer/viewer_window.h"

namespace viewer_test {

// Sets or clears Shift in this thread's key state, as GetKeyState reads it.
inline void SetShiftHeld(bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

inline std::vector<uint8_t> SolidBmp(int width, int height, uint32_t rgb) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    layout.pixels = StoreRows(std::vector<uint32_t>(static_cast<size_t>(width) * height, rgb), width, height, 24, false);
    return BuildBmp(layout);
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::string ReadAll(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

inline const char* FileNamePart(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Closes every message box (or other dialog) this process shows while it
// lives, remembering their texts.
class DialogWatcher {
public:
    DialogWatcher() : thread_([this] { Run(); }) {}
    ~DialogWatcher() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    std::vector<std::string> Captions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return captions_;
    }

private:
    void Run() {
        while (!stop_) {
            EnumWindows(
                [](HWND w, LPARAM self) -> BOOL {
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    char cls[32] = {};
                    GetClassNameA(w, cls, sizeof(cls));
                    if (pid == GetCurrentProcessId() && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w))
                        reinterpret_cast<DialogWatcher*>(self)->Close(w);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }
    void Close(HWND dialog) {
        for (HWND seen : closed_)
            if (seen == dialog) return;
        closed_.push_back(dialog);
        char text[1024] = {};
        GetDlgItemTextA(dialog, 0xFFFF, text, sizeof(text));  // a message box's text
        char caption[256] = {};
        GetWindowTextA(dialog, caption, sizeof(caption));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            texts_.push_back(text);
            captions_.push_back(caption);
        }
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::vector<std::string> captions_;
    std::vector<HWND> closed_;  // watcher thread only
    std::thread thread_;
};

// A folder of pictures under the temporary folder: a.bmp … e.bmp (a 80,
// b 64, c 112, d 96, e 128 pixels wide, 48 high), a text file that is no
// image and big.bmp (1600 × 1200).
inline std::string MakePictureFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    std::string folder = std::string(temp) + name;
    MakeFolderPath(folder.c_str());
    // Whatever an earlier run left there goes first.
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string path = folder + "\\" + entry.cFileName;
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(path.c_str());
            else if (entry.cFileName[0] != '.')
                RemoveDirectoryA(path.c_str());
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    const char* files[] = {"b.bmp", "a.bmp", "d.bmp", "c.bmp", "e.bmp"};
    const int widths[] = {64, 80, 96, 112, 128};
    uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
    for (int i = 0; i < 5; ++i) WriteFileBytes(folder + "\\" + files[i], SolidBmp(widths[i], 48, colours[i]));
    WriteFileBytes(folder + "\\notes.txt", {'h', 'i'});
    WriteFileBytes(folder + "\\big.bmp", SolidBmp(1600, 1200, 0x808080));
    return folder;
}

// What a window draws, asked for with WM_PRINTCLIENT into a bitmap of our
// own, so other windows on the screen cannot get in the way.
inline gui::Screenshot PrintClient(HWND window) {
    gui::Screenshot shot;
    RECT client;
    GetClientRect(window, &client);
    shot.width = client.right;
    shot.height = client.bottom;
    if (shot.width <= 0 || shot.height <= 0) return shot;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = shot.height;  // bottom row first, as Screenshot keeps it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const size_t stride = (static_cast<size_t>(shot.width) * 3 + 3) & ~size_t{3};
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    shot.bits.assign(p, p + stride * static_cast<size_t>(shot.height));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return shot;
}

class ViewerTest : public ::testing::Test {
protected:
    // Options a test wants before the window exists; the defaults otherwise.
    virtual void Configure() {}

    void SetUp() override {
        options.AutoSizeWindow = 0;
        options.SSReadAhead = 1;
        Configure();
        viewer = std::make_unique<ViewerWindow>(GetModuleHandleA(nullptr), options);
        ASSERT_TRUE(viewer->Create(nullptr, nullptr));
        // Tests run in parallel: each gets a folder of its own.
        folder = MakePictureFolder(std::string("PixoraViewer_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        viewer.reset();
        screen_.reset();
        // Each test's pictures take about 6 MB: they do not outlive it.
        if (!folder.empty()) gui::RemoveTree(folder);
    }
    // For a test that keeps the viewer topmost: other tests' captures wait
    // until its window is gone.
    void HoldScreen() { screen_ = std::make_unique<gui::ScreenLock>(); }

    // Runs the program's loop until the viewer has nothing left to decode.
    void Settle(DWORD timeoutMs = 10000) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            gui::PumpMessages(0);
            if (!viewer->IdleNeeded()) break;
            viewer->IdleStep();
        }
        gui::PumpMessages(30);
    }
    bool OpenNoSettle(const std::vector<std::string>& names, int show = 0, int mode = placement::kReplace,
                      unsigned flags = 0) {
        StringList list;
        for (const std::string& n : names) list.Add(n.c_str());
        return viewer->OpenList(list, show, mode, flags);
    }
    bool Open(const std::vector<std::string>& names, int show = 0, int mode = placement::kReplace,
              unsigned flags = 0) {
        const bool ok = OpenNoSettle(names, show, mode, flags);
        Settle();
        return ok;
    }
    std::string CurrentName() {
        ImageDocument* d = viewer->CurrentDocument();
        return d ? FileNamePart(d->FileName()) : "";
    }
    std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        for (int i = 0; i < viewer->List().Count(); ++i) names.push_back(FileNamePart(viewer->List().At(i)->FileName()));
        return names;
    }
    // One idle step that decodes one load step: a message waiting in the
    // queue ends the idle step's run of steps after the first.
    void IdleStepOnce() {
        PostMessageA(viewer->Handle(), WM_NULL, 0, 0);
        viewer->IdleStep();
        gui::PumpMessages(0);
    }
    // The status bar's own parts hold the texts the viewer last built (it is
    // sent only what changed). The progress part is owner-drawn: its data
    // is the text.
    void ExpectBarShowsStatus() {
        HWND bar = viewer->StatusBar();
        ASSERT_NE(bar, nullptr);
        int p = 0;
        for (int i = 0; i < 7; ++i) {
            if (i == 2 && !options.ViewerShowSize) continue;
            SCOPED_TRACE(i);
            if (i == 5) {
                const auto* data = reinterpret_cast<const char*>(SendMessageA(bar, SB_GETTEXTA, p, 0));
                ASSERT_NE(data, nullptr);
                EXPECT_STREQ(data, viewer->Status().Text(i));
            } else {
                char text[300] = {};
                SendMessageA(bar, SB_GETTEXTA, p, reinterpret_cast<LPARAM>(text));
                EXPECT_STREQ(text, viewer->Status().Text(i));
            }
            ++p;
        }
        EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), p);
    }
    // The slide timer's tick, as the frame receives it.
    void Tick() { SendMessageA(viewer->Handle(), WM_TIMER, timer::kSlideTimer, 0); }
    std::string Path(const char* name) const { return folder + "\\" + name; }

    Options options;
    std::unique_ptr<ViewerWindow> viewer;
    std::string folder;

private:
    std::unique_ptr<gui::ScreenLock> screen_;
};

}  // namespace viewer_test
