// The viewer's Options command as the user gives it (Ctrl+O to the frame):
// its sheet starts on the page last shown there, and what the pages change
// shows in the frame once the sheet has closed.
#include <gtest/gtest.h>

#include "output/options_sheet.h"
#include "tests/output/options_sheet_driver.h"
#include "tests/viewer/viewer_fixture.h"

namespace {

using viewer_test::ViewerTest;

class ViewerOptionsTest : public ViewerTest {
protected:
    // Ctrl+O to the frame, then the program's loop (with the viewer's
    // accelerators) while the sheet runs the steps; true when they all ran.
    bool RunOptions(std::vector<sheet::Step> steps) {
        gui::DialogSteps driver(sheet::kTitle, std::move(steps), 30000);
        bool sent = false;
        const DWORD start = GetTickCount();
        while (!driver.Finished() && GetTickCount() - start < 30000) {
            if (!sent && gui::ToFront(viewer->Handle())) {
                gui::PressKey('O', {VK_CONTROL});
                sent = true;
            }
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (viewer->TranslateAccelerator(&msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
        Settle();
        return driver.Finished();
    }
};

TEST_F(ViewerOptionsTest, PageChangesShowInTheFrameAndTheSheetReturnsToItsLastPage) {
    gui::ScreenLock screen;
    ASSERT_TRUE(Open({Path("a.bmp"), Path("b.bmp")}));
    ASSERT_TRUE(IsWindowVisible(viewer->ToolBar()));
    ASSERT_TRUE(IsWindowVisible(viewer->StatusBar()));
    int startPage = -1;
    ASSERT_TRUE(RunOptions({sheet::Look([&](HWND s) { startPage = sheet::PageIndex(s); }),
                            sheet::Toggle(IDC_OPT_VIEWER_TOOL_BAR), sheet::Toggle(IDC_OPT_VIEWER_STATUS_BAR),
                            sheet::ShowPage(1), sheet::TypeInto(IDC_OPT_SS_DELAY, L"2500"), sheet::Press(VK_RETURN)}));
    EXPECT_EQ(startPage, 0);
    EXPECT_EQ(options.ViewerToolBar, 0);
    EXPECT_EQ(options.ViewerStatBar, 0);
    EXPECT_EQ(options.SSDelayMS, 2500);
    EXPECT_FALSE(IsWindowVisible(viewer->ToolBar()));
    EXPECT_FALSE(IsWindowVisible(viewer->StatusBar()));
    gui::SaveScreenshot(viewer->Handle(), gui::ScreenshotPath("viewer_after_options.bmp"));

    // Again: the sheet opens on the slide-show page; Cancel changes nothing.
    ASSERT_TRUE(RunOptions({sheet::Look([&](HWND s) { startPage = sheet::PageIndex(s); }),
                            sheet::Toggle(IDC_OPT_SS_WRAP), sheet::Press(VK_ESCAPE)}));
    EXPECT_EQ(startPage, 1);
    EXPECT_EQ(options.ViewerOptionsPage, 4);
    EXPECT_EQ(options.SSWrap, 1);
    EXPECT_FALSE(IsWindowVisible(viewer->ToolBar()));
}

}  // namespace
