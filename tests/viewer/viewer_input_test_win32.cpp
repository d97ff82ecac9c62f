// Keys, the mouse wheel and display changes as the viewer's frame receives them.
#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/viewer_fixture.h"

namespace {

using viewer_test::SetShiftHeld;
using viewer_test::ViewerTest;

TEST_F(ViewerTest, HeldArrowKeysScrollFromTheIdleStep) {
    ASSERT_TRUE(Open({Path("big.bmp")}));
    ASSERT_TRUE(viewer->View().Scrollable());
    ASSERT_FALSE(viewer->IdleNeeded());
    SendMessageA(viewer->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(viewer->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(viewer->IdleNeeded());
    for (int i = 0; i < 5; ++i) {
        viewer->IdleStep();
        Sleep(5);
    }
    const int x = viewer->View().ScrollX(), y = viewer->View().ScrollY();
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    // Left and right together cancel out; releasing ends the scrolling.
    SendMessageA(viewer->Handle(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(viewer->Handle(), WM_KEYUP, VK_DOWN, 0);
    viewer->IdleStep();
    EXPECT_EQ(viewer->View().ScrollX(), x);
    EXPECT_EQ(viewer->View().ScrollY(), y);
    SendMessageA(viewer->Handle(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(viewer->IdleNeeded());
}

TEST_F(ViewerTest, HeldBarKeysShowTheBarUntilReleasedWithoutShift) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    HWND frame = viewer->Handle();
    for (const WPARAM key : {WPARAM{'T'}, WPARAM{'B'}}) {
        SCOPED_TRACE(static_cast<char>(key));
        HWND bar = key == 'T' ? viewer->ToolBar() : viewer->StatusBar();
        const int command = key == 'T' ? IDM_SHOW_TOOL_BAR : IDM_SHOW_STATUS_BAR;
        viewer->OnCommand(command);  // the option off
        ASSERT_FALSE(IsWindowVisible(bar));
        // Held alone: shown while down, back to the option when released.
        SendMessageA(frame, WM_KEYDOWN, key, 0);
        EXPECT_TRUE(IsWindowVisible(bar));
        SendMessageA(frame, WM_KEYUP, key, 0);
        EXPECT_FALSE(IsWindowVisible(bar));
        // Ctrl+Shift+key turns the option on; its key comes up with Shift
        // still held, and the bar stays.
        SetShiftHeld(true);
        viewer->OnCommand(command);
        SendMessageA(frame, WM_KEYUP, key, 0);
        SetShiftHeld(false);
        EXPECT_TRUE(IsWindowVisible(bar));
        SendMessageA(frame, WM_KEYUP, key, 0);
        EXPECT_TRUE(IsWindowVisible(bar));
    }
}

TEST_F(ViewerTest, TheWheelMovesBetweenFilesAndZoomsWithControl) {
    ASSERT_TRUE(Open({Path("a.bmp"), Path("b.bmp")}));
    const WPARAM towardsUser = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
    const WPARAM away = MAKEWPARAM(0, WHEEL_DELTA);
    SendMessageA(viewer->Handle(), WM_MOUSEWHEEL, towardsUser, 0);
    Settle();
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    SendMessageA(viewer->Handle(), WM_MOUSEWHEEL, away, 0);
    Settle();
    EXPECT_EQ(viewer->CurrentIndex(), 0);
    SendMessageA(viewer->Handle(), WM_MOUSEWHEEL, away | MK_CONTROL, 0);
    EXPECT_STREQ(viewer->Status().Text(4), "150%");
    ExpectBarShowsStatus();
    SendMessageA(viewer->Handle(), WM_MOUSEWHEEL, towardsUser | MK_CONTROL, 0);
    EXPECT_STREQ(viewer->Status().Text(4), "100%");
    ExpectBarShowsStatus();
}

TEST_F(ViewerTest, ADisplayChangeReloadsAndKeepsFullScreen) {
    ASSERT_TRUE(Open({Path("a.bmp"), Path("b.bmp")}));
    // The full-screen window covers other tests' captures.
    HoldScreen();
    viewer->OnCommand(IDM_FULL_SCREEN);
    ASSERT_TRUE(viewer->IsFullScreen());
    ImageDocument* d = viewer->CurrentDocument();
    ImageDocument* ahead = viewer->Loads().ReadAhead();
    ASSERT_NE(ahead, nullptr);
    ASSERT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
    SendMessageA(viewer->Handle(), WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(viewer->IsFullScreen());
    EXPECT_EQ(viewer->CurrentDocument(), d);
    // Pictures made for the old display go; both are decoded again.
    EXPECT_FALSE(ahead->MainBitmap() || ahead->SourceBitmap());
    Settle();
    EXPECT_TRUE(d->MainBitmap() || d->SourceBitmap());
    EXPECT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
    EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u);
    viewer->OnCommand(IDM_FULL_SCREEN);
    EXPECT_FALSE(viewer->IsFullScreen());
}

TEST_F(ViewerTest, ClosingTheLastFileLeavesFullScreenAndEmptiesTheWindow) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    // The full-screen window covers other tests' captures.
    HoldScreen();
    viewer->OnCommand(IDM_FULL_SCREEN);
    ASSERT_TRUE(viewer->IsFullScreen());
    viewer->OnCommand(IDM_CLOSE);
    EXPECT_EQ(viewer->List().Count(), 0);
    EXPECT_FALSE(viewer->IsFullScreen());
    EXPECT_EQ(viewer->View().Document(), nullptr);
    RECT v;
    GetClientRect(viewer->View().Handle(), &v);
    EXPECT_EQ(v.right, 0);
    EXPECT_FALSE(viewer->CommandEnabled(IDM_CLOSE));
    // The mode stays: the next file opened is shown full screen again.
    EXPECT_EQ(options.FullScreenMode, 1);
    ASSERT_TRUE(Open({Path("b.bmp")}));
    EXPECT_TRUE(viewer->IsFullScreen());
}

}  // namespace

namespace {

// The margin around a small picture is the frame's own client area.
TEST_F(ViewerTest, TheMiddleButtonBesideThePictureTogglesFullScreen) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    HoldScreen();
    SendMessageA(viewer->Handle(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 1));
    EXPECT_TRUE(viewer->IsFullScreen());
    SendMessageA(viewer->Handle(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 1));
    EXPECT_FALSE(viewer->IsFullScreen());
}

}  // namespace
