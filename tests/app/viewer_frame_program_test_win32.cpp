// The viewer's frame in the real program, driven as a user drives it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"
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

}  // namespace
