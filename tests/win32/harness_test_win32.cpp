// The window-test helpers themselves: commands reach the window procedure,
// pumping stops on its condition or its timeout.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/win32/harness/gui_harness.h"

namespace {

// A window procedure receives no test object, so it reports to the tests through these globals.
WPARAM gLastCommand = 0;
int gPosted = 0;
constexpr UINT kPing = WM_APP + 1;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        gLastCommand = wParam;
        // An unusual answer, so that the test can tell that the procedure's own result travels
        // back through SendCommand.
        return 7;
    }
    if (msg == kPing) {
        ++gPosted;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(GuiHarness, SendCommandDeliversIdAndCode) {
    gui::TestWindow window(L"commands", 200, 100, RecordingProc);
    ASSERT_TRUE(window.valid());
    EXPECT_EQ(gui::SendCommand(window.get(), 20104, BN_CLICKED), 7);
    EXPECT_EQ(LOWORD(gLastCommand), 20104);
    EXPECT_EQ(HIWORD(gLastCommand), BN_CLICKED);
}

TEST(GuiHarness, PumpUntilDispatchesPostedMessagesAndTimesOut) {
    gui::TestWindow window(L"pump", 200, 100, RecordingProc);
    ASSERT_TRUE(window.valid());
    // The counter is shared by the whole process, so it is reset before the message is posted.
    // Posting only queues the ping; it is counted once PumpUntil dispatches it.
    gPosted = 0;
    PostMessageW(window.get(), kPing, 0, 0);
    EXPECT_TRUE(gui::PumpUntil([] { return gPosted == 1; }, 2000));

    const DWORD start = GetTickCount();
    EXPECT_FALSE(gui::PumpUntil([] { return false; }, 150));
    EXPECT_GE(GetTickCount() - start, 150u);
}

TEST(GuiHarness, WindowTextRoundTripsNonAsciiText) {
    gui::TestWindow window(gui::Wide(u8"Grüße 图片"), 200, 100);
    ASSERT_TRUE(window.valid());
    EXPECT_EQ(gui::WindowText(window.get()), u8"Grüße 图片");
    // An id without a string must give an empty text, not an error.
    EXPECT_EQ(gui::LoadResourceString(9999), L"");
}

}  // namespace
