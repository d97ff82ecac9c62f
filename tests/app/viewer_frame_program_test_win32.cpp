// The viewer's frame in the real program, driven as a user drives it: its
// first size, Always on Top, dialogs during a slide show and the menu help
// lines in the status bar.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using driver::DdeConversation;
using driver::Program;

constexpr int kViewId = 102;
constexpr int kToolBarId = 101;
constexpr int kStatusBarId = 100;

std::vector<uint8_t> RgbTiff(int width, int height) {
    TiffFixture f;
    f.width = width;
    f.height = height;
    f.samples = 3;
    f.photometric = 2;
    f.rowsPerStrip = 16;
    return MakeTiff(f);
}

std::vector<uint8_t> RgbPng(int width, int height) {
    PngFixture f;
    f.width = width;
    f.height = height;
    return MakePng(f);
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND parent, int id) {
    RECT r = {};
    HWND child = GetDlgItem(parent, id);
    if (!child || !IsWindowVisible(child)) return r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    for (const DWORD start = GetTickCount(); !done();) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

// The viewer in front with the keyboard focus, as after a click on it.
bool BringForward(HWND viewer) {
    SetForegroundWindow(viewer);
    return WaitFor([&] { return GetForegroundWindow() == viewer; }, 5000);
}

bool Topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// True while a menu of the process that owns `window` is open.
bool MenuShown(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(menu, &owner);
        if (owner == pid && IsWindowVisible(menu)) return true;
    }
    return false;
}

// True when `upper` comes before `lower` in the desktop's z-order.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

class ViewerFrame : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a slash.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir_ = driver::ScratchFolder("Frame_" + name);
    }
    std::string Path(const char* name) const { return dir_ + "\\" + name; }
    // The program started on one file, shown: its viewer, or null.
    static HWND ShowOne(Program* program, const std::string& file) {
        if (!program->Start("\"" + file + "\"")) return nullptr;
        HWND viewer = program->WaitForViewer();
        return viewer && driver::WaitForStatus(viewer, 0, "1/1") == "1/1" ? viewer : nullptr;
    }
    static bool WaitForLoaded(HWND viewer) {
        return WaitFor([&] { return driver::ViewerProgressText(viewer).rfind("Loaded", 0) == 0; }, 10000);
    }

    driver::ProgramLock lock_;
    std::string dir_;
};

struct FirstSizeCase {
    const char* name;
    bool png;
    int width, height;
    bool byDde;  // started with /v, the file sent by a DDE open
};

void PrintTo(const FirstSizeCase& c, std::ostream* out) { *out << c.name << (c.byDde ? " by DDE" : ""); }

class FirstAutoSize : public ViewerFrame, public testing::WithParamInterface<FirstSizeCase> {};

// With the default options the window is sized to the picture: the bars
// take their room and the whole picture shows between them.
TEST_P(FirstAutoSize, ShowsTheWholePictureBetweenTheBars) {
    const FirstSizeCase& c = GetParam();
    const std::string file = Path(c.name);
    ASSERT_TRUE(WriteFileBytes(file, c.png ? RgbPng(c.width, c.height) : RgbTiff(c.width, c.height)));
    Program program;
    if (c.byDde) {
        ASSERT_TRUE(program.Start("/v"));
        DdeConversation dde;
        ASSERT_TRUE(WaitFor([&] { return dde.Connect(); }, 60000));
        ASSERT_TRUE(dde.Execute("[open(\"" + file + "\")]"));
    } else {
        ASSERT_TRUE(program.Start("\"" + file + "\""));
    }
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(WaitForLoaded(viewer)) << driver::ViewerProgressText(viewer);
    gui::PumpMessages(300);

    const RECT view = ChildRect(viewer, kViewId);
    EXPECT_EQ(view.right - view.left, c.width);
    EXPECT_EQ(view.bottom - view.top, c.height);
    const RECT toolBar = ChildRect(viewer, kToolBarId);
    const RECT statusBar = ChildRect(viewer, kStatusBarId);
    ASSERT_GT(toolBar.bottom, 0);
    ASSERT_GT(statusBar.bottom, 0);
    EXPECT_GE(view.top, toolBar.bottom);
    EXPECT_LE(view.bottom, statusBar.top);
    RECT client;
    GetClientRect(viewer, &client);
    EXPECT_EQ(client.bottom, (toolBar.bottom + 2) + c.height + 2 + (statusBar.bottom - statusBar.top));
    EXPECT_EQ(program.Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, FirstAutoSize,
                         testing::Values(FirstSizeCase{"wide.tif", false, 300, 200, false},
                                         FirstSizeCase{"wide.png", true, 400, 300, false},
                                         FirstSizeCase{"sent.tif", false, 300, 200, true}),
                         [](const testing::TestParamInfo<FirstSizeCase>& info) {
                             return std::string(info.param.png ? "Png" : "Tiff") +
                                    (info.param.byDde ? "ByDde" : "OnCommandLine");
                         });

// Always on Top chosen from the system menu while the program runs keeps
// the viewer above a window brought forward later; chosen again, it lets
// that window cover the viewer.
TEST_F(ViewerFrame, AlwaysOnTopFromTheSystemMenu) {
    ASSERT_TRUE(driver::WriteImage(Path("a.bmp")));
    Program program;
    HWND viewer = ShowOne(&program, Path("a.bmp"));
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(Topmost(viewer));

    // The system menu opens only for the foreground window, and a topmost
    // viewer would cover other tests' windows: the screen is held.
    gui::ScreenLock screen;
    bool menuOpen = false;
    for (int attempt = 0; attempt < 3 && !menuOpen; ++attempt) {
        ASSERT_TRUE(BringForward(viewer));
        gui::PressKey(VK_SPACE, {VK_MENU});
        menuOpen = WaitFor([&] { return MenuShown(viewer); }, 3000);
    }
    ASSERT_TRUE(menuOpen) << "Alt+Space opens the system menu";
    gui::PressKey('T');
    EXPECT_TRUE(WaitFor([&] { return Topmost(viewer); }, 5000));

    // The bars' tool tips still belong to the viewer.
    struct Tips {
        HWND owner;
        int count, owned;
    } tips = {viewer, 0, 0};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* t = reinterpret_cast<Tips*>(data);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            DWORD pid = 0, viewerPid = 0;
            GetWindowThreadProcessId(w, &pid);
            GetWindowThreadProcessId(t->owner, &viewerPid);
            if (pid != viewerPid || std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
            ++t->count;
            if (GetWindow(w, GW_OWNER) == t->owner) ++t->owned;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    EXPECT_GT(tips.count, 0);
    EXPECT_EQ(tips.owned, tips.count);

    gui::TestWindow other(L"Other", 300, 200);
    ASSERT_TRUE(other.valid());
    SetWindowPos(other.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(other.get());
    gui::PumpMessages(300);
    EXPECT_TRUE(Above(viewer, other.get()));

    // The system menu's command itself switches it off again.
    PostMessageW(viewer, WM_SYSCOMMAND, 200, 0);
    EXPECT_TRUE(WaitFor([&] { return !Topmost(viewer); }, 5000));
    SetWindowPos(other.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gui::PumpMessages(300);
    EXPECT_TRUE(Above(other.get(), viewer));
    EXPECT_EQ(program.Close(), 0u);
}

struct DialogKey {
    const char* name;
    WORD key;
    WORD modifier;  // 0: none
};

void PrintTo(const DialogKey& k, std::ostream* out) { *out << k.name; }

class DialogDuringSlideShow : public ViewerFrame, public testing::WithParamInterface<DialogKey> {};

// Position "n/6" of the status bar as a number.
int Position(HWND viewer) { return std::atoi(driver::ViewerStatusText(viewer, 0).c_str()); }

// No picture changes behind the dialog; once it is closed the show goes on.
TEST_P(DialogDuringSlideShow, PausesWhileTheDialogIsUp) {
    std::string names;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"}) {
        ASSERT_TRUE(driver::WriteImage(Path(name)));
        names += " \"" + Path(name) + "\"";
    }
    driver::SetSetting("SSDelayMS", 2000);
    driver::SetSetting("ViewAll", 0);
    Program program;
    ASSERT_TRUE(program.Start(names));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/6"), "1/6");
    // The next change is a whole delay away: the dialog comes up before it,
    // once the next picture is decoded ahead (it could show at once).
    bool running = false;
    for (int attempt = 0; attempt < 3 && !running; ++attempt) {
        ASSERT_TRUE(BringForward(viewer));
        gui::PressKey(VK_PAUSE);
        running = driver::WaitForStatus(viewer, 0, "2/6", 4000) == "2/6";
    }
    ASSERT_TRUE(running) << "the slide show runs";
    Sleep(500);
    const DialogKey& k = GetParam();
    HWND box = nullptr;
    for (int attempt = 0; attempt < 3 && !box; ++attempt) {
        ASSERT_TRUE(BringForward(viewer));
        if (k.modifier)
            gui::PressKey(k.key, {k.modifier});
        else
            gui::PressKey(k.key);
        box = program.WaitForMessageBox(2000);
    }
    ASSERT_TRUE(box);
    const int shown = Position(viewer);
    Sleep(3000);
    EXPECT_EQ(Position(viewer), shown) << "a picture changed behind the dialog";

    for (int attempt = 0; attempt < 3 && IsWindow(box); ++attempt) {
        SetForegroundWindow(box);
        WaitFor([&] { return GetForegroundWindow() == box; }, 2000);
        gui::PressKey(VK_ESCAPE);
        WaitFor([&] { return !IsWindow(box); }, 2000);
    }
    ASSERT_FALSE(IsWindow(box));
    EXPECT_TRUE(WaitFor([&] { return Position(viewer) != shown; }, 6000)) << "the slide show goes on";
    EXPECT_EQ(program.Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Commands, DialogDuringSlideShow,
                         testing::Values(DialogKey{"About", VK_F1, VK_SHIFT},
                                         DialogKey{"Options", 'O', VK_CONTROL},
                                         DialogKey{"CopyTo", 'C', VK_MENU},
                                         DialogKey{"MoveTo", 'M', VK_CONTROL},
                                         DialogKey{"Delete", VK_DELETE, 0}),
                         [](const testing::TestParamInfo<DialogKey>& info) { return info.param.name; });


// Highlighting a menu command shows its help line in the status bar; the
// menu's title shows none, and closing the menu brings the parts back.
TEST_F(ViewerFrame, MenuCommandsShowTheirHelpLine) {
    // Tall enough that the File menu leaves the status bar uncovered.
    ASSERT_TRUE(WriteLargeBmp24(Path("a.bmp"), 500, 420));
    driver::SetSetting("ViewerMenu", 1);
    Program program;
    HWND viewer = ShowOne(&program, Path("a.bmp"));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(BringForward(viewer));
    HWND bar = GetDlgItem(viewer, kStatusBarId);
    ASSERT_TRUE(bar);
    const LRESULT parts = SendMessageW(bar, SB_GETPARTS, 0, 0);

    bool simple = false;
    for (int attempt = 0; attempt < 3 && !simple; ++attempt) {
        ASSERT_TRUE(BringForward(viewer));
        gui::PressKey(VK_F10);
        simple = WaitFor([&] { return SendMessageW(bar, SB_ISSIMPLE, 0, 0) != 0; }, 3000);
    }
    ASSERT_TRUE(simple) << "the menu bar is active";
    EXPECT_EQ(driver::ViewerStatusText(viewer, 0), "") << "a menu title has no help";
    // Down opens the File menu on its first command; each Down the next one.
    for (int id : {20257, 20339, 20340, 20250}) {
        gui::PressKey(VK_DOWN);
        const std::string help = gui::Utf8(gui::LoadResourceString(id));
        ASSERT_FALSE(help.empty()) << id;
        EXPECT_TRUE(WaitFor([&] { return driver::ViewerStatusText(viewer, 0) == help; }, 5000))
            << id << ": " << driver::ViewerStatusText(viewer, 0);
    }
    // The help line as it shows, for a look at its glyphs.
    gui::Screenshot shot;
    RECT r;
    GetWindowRect(bar, &r);
    shot.width = r.right - r.left;
    shot.height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = shot.width;
    header.biHeight = shot.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    shot.bits.resize(((static_cast<size_t>(shot.width) * 3 + 3) & ~size_t{3}) * shot.height);
    GetDIBits(memory, bitmap, 0, shot.height, shot.bits.data(), reinterpret_cast<BITMAPINFO*>(&header),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(gui::WriteBmp(shot, gui::ScreenshotPath("viewer_menu_help.bmp")));

    gui::PressKey(VK_ESCAPE);
    gui::PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(bar, SB_ISSIMPLE, 0, 0) == 0; }, 5000));
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), parts);
    EXPECT_EQ(driver::ViewerStatusText(viewer, 0), "1/1");
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
