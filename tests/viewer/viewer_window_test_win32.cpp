/*
 * Drives the real viewer window through its menu commands and checks what a user would see: the
 * file list, status bar parts, title, menus, tool bar pixels and full-screen geometry. A test
 * opens files from the fixture's folder, sends a command and reads the result back from the viewer
 * or with Win32 calls. Loading goes on while messages are pumped, so Settle stands between a
 * command and checks that depend on a newly shown picture. Options changed in a test's body come
 * before the Open that should use them; a derived fixture sets them in Configure instead.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/options.h"
#include "resources/resource.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/viewer/viewer_fixture.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/command_tips.h"
#include "viewer/viewer_window.h"

namespace {

using viewer_test::FileNamePart;
using viewer_test::ViewerTest;

TEST_F(ViewerTest, PatternOpensMatchesInNameOrderAndNavigates) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    ASSERT_EQ(viewer->List().Count(), 6);
    EXPECT_EQ(CurrentName(), "a.bmp");
    // Part 0 holds the position in the list, counted from one, while CurrentIndex counts from
    // zero. The names sort as a, b, big, c, d, e, which is why c.bmp is 4/6 in the next test.
    EXPECT_STREQ(viewer->Status().Text(0), "1/6");
    EXPECT_NE(std::string(viewer->Status().Text(3)).find("x16M bmp"), std::string::npos) << viewer->Status().Text(3);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix; the time after it varies.
    EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u) << viewer->Status().Text(5);
    EXPECT_TRUE(IsWindowVisible(viewer->Handle()));
    EXPECT_FALSE(viewer->CommandEnabled(IDM_PREVIOUS_IMAGE));
    viewer->OnCommand(IDM_NEXT_IMAGE);
    Settle();
    EXPECT_EQ(CurrentName(), "b.bmp");
    EXPECT_STREQ(viewer->Status().Text(0), "2/6");
    ExpectBarShowsStatus();
    viewer->OnCommand(IDM_LAST_IMAGE);
    Settle();
    EXPECT_EQ(CurrentName(), "e.bmp");
    ExpectBarShowsStatus();
    EXPECT_FALSE(viewer->CommandEnabled(IDM_NEXT_IMAGE));
    viewer->OnCommand(IDM_FIRST_IMAGE);
    Settle();
    EXPECT_EQ(CurrentName(), "a.bmp");
    char title[256];
    GetWindowTextA(viewer->Handle(), title, sizeof(title));
    EXPECT_EQ(std::string(title), "a.bmp - Pixora 32 v2.3");
    ExpectBarShowsStatus();
}

TEST_F(ViewerTest, ExpandFolderShowsTheNamedFileAmongItsImages) {
    ASSERT_TRUE(Open({folder + "\\c.bmp"}, 0, placement::kReplace, openflag::kExpandFolder));
    EXPECT_EQ(viewer->List().Count(), 6);  // the text file stays out
    EXPECT_EQ(CurrentName(), "c.bmp");
    EXPECT_STREQ(viewer->Status().Text(0), "4/6");
}

TEST_F(ViewerTest, PlacementModesAndDuplicates) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    // The new file goes behind the current one, a.bmp at index 0, and becomes current itself: a,
    // c, b.
    ASSERT_TRUE(Open({folder + "\\c.bmp"}, 0, placement::kInsertAfter));
    EXPECT_EQ(CurrentName(), "c.bmp");
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    ASSERT_TRUE(Open({folder + "\\d.bmp"}, 0, placement::kAppend));
    EXPECT_EQ(viewer->List().Count(), 4);
    EXPECT_EQ(viewer->CurrentIndex(), 3);
    // Opening a listed file again with replace-duplicates moves it.
    ASSERT_TRUE(Open({folder + "\\a.bmp"}, 0, placement::kAppend, openflag::kReplaceDuplicates));
    // The list was a, c, b, d. The old entry for a.bmp goes and the new one is appended, giving c,
    // b, d, a: still four entries, with the current one at index 3.
    EXPECT_EQ(viewer->List().Count(), 4);
    EXPECT_EQ(CurrentName(), "a.bmp");
    EXPECT_EQ(viewer->CurrentIndex(), 3);
}

TEST_F(ViewerTest, BrokenFileStaysInTheListWithItsError) {
    // Five bytes carry the BMP signature but end inside the file header, so decoding must fail.
    // Open still succeeds, because it reports on the list and not on the picture.
    WriteFileBytes(folder + "\\broken.bmp", {'B', 'M', 1, 2, 3});
    ASSERT_TRUE(Open({folder + "\\broken.bmp", folder + "\\a.bmp"}));
    EXPECT_EQ(viewer->List().Count(), 2);
    EXPECT_FALSE(std::string(viewer->Status().Text(3)).empty());
    viewer->OnCommand(IDM_NEXT_IMAGE);
    Settle();
    EXPECT_EQ(CurrentName(), "a.bmp");
}

TEST_F(ViewerTest, ZoomStepsAndFit) {
    ASSERT_TRUE(Open({folder + "\\a.bmp"}));
    EXPECT_STREQ(viewer->Status().Text(4), "100%");
    viewer->OnCommand(IDM_ZOOM_IN);
    EXPECT_STREQ(viewer->Status().Text(4), "150%");
    viewer->OnCommand(IDM_ZOOM_OUT);
    viewer->OnCommand(IDM_ZOOM_OUT);
    // Two steps down from 150% pass through 100% and land on 70%.
    EXPECT_STREQ(viewer->Status().Text(4), "70%");
    viewer->OnCommand(IDM_ACTUAL_SIZE);
    viewer->OnCommand(IDM_LOCK_ZOOM);
    EXPECT_STREQ(viewer->Status().Text(4), "*100%");
    // The command toggles. The lock has to be off again before big.bmp is opened, or the locked
    // 100% would carry over and AutoShrink would have no effect.
    viewer->OnCommand(IDM_LOCK_ZOOM);
    // A big picture shrinks to the window with AutoShrink.
    options.AutoShrink = 1;
    ASSERT_TRUE(Open({folder + "\\big.bmp"}));
    EXPECT_LT(viewer->Zoom().Factor(), 1.0);
    RECT client;
    GetClientRect(viewer->View().Handle(), &client);
    // The view may be no wider than the scaled picture, which is 1600 pixels wide at full size;
    // the 2 allows for rounding.
    EXPECT_LE(client.right, 1600 * viewer->Zoom().Factor() + 2);
}

TEST_F(ViewerTest, CloseCurrentAndCloseAll) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    viewer->OnCommand(IDM_CLOSE);
    Settle();
    // Closing the current picture shows the one that followed it, so b.bmp takes over from a.bmp.
    EXPECT_EQ(viewer->List().Count(), 5);
    EXPECT_EQ(CurrentName(), "b.bmp");
    viewer->OnCommand(IDM_CLOSE_ALL);
    EXPECT_EQ(viewer->List().Count(), 0);
    char none[64] = {};
    // The expected text is read from the string table itself, so the test holds whatever the
    // wording is.
    LoadStringA(GetModuleHandleA(nullptr), 163, none, sizeof(none));
    EXPECT_STREQ(viewer->Status().Text(0), none);
    char title[256];
    GetWindowTextA(viewer->Handle(), title, sizeof(title));
    EXPECT_STREQ(title, "Pixora 32 v2.3");
}

TEST_F(ViewerTest, SequenceFilesOpenTheirEntries) {
    std::string seq = folder + "\\list.qis";
    // One line for each form: a quoted path, an unquoted path that ends at the first blank so that
    // the trailing word is dropped, and a line starting with white space, which adds no entry. The
    // entries keep the order of the file, e.bmp before a.bmp, and are not sorted.
    std::string text = "\"" + folder + "\\e.bmp\"\r\n" + folder + "\\a.bmp trailing\r\n \tignored\r\n";
    WriteFileBytes(seq, std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(Open({seq}));
    ASSERT_EQ(viewer->List().Count(), 2);
    EXPECT_EQ(CurrentName(), "e.bmp");
}

TEST_F(ViewerTest, SlideShowForwardWithoutWrapStopsAtTheEnd) {
    options.SSDelayMS = 50;
    options.SSWrap = 0;
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp", folder + "\\c.bmp"}));
    viewer->OnCommand(IDM_SLIDE_SHOW);
    EXPECT_TRUE(viewer->SlideShow().Running());
    // The deadline keeps a show that never stops from hanging the run. The unsigned subtraction
    // stays correct when the tick count wraps round to zero.
    const DWORD start = GetTickCount();
    while (viewer->SlideShow().Running() && GetTickCount() - start < 5000) Settle(100);
    EXPECT_FALSE(viewer->SlideShow().Running());
    EXPECT_EQ(CurrentName(), "c.bmp");
}

TEST_F(ViewerTest, ReadAheadIsDecodedBeforeItIsShown) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    ImageDocument* ahead = viewer->Loads().ReadAhead();
    ASSERT_NE(ahead, nullptr);
    EXPECT_STREQ(FileNamePart(ahead->FileName()), "b.bmp");
    EXPECT_TRUE(ahead->MainBitmap() != nullptr);
    viewer->OnCommand(IDM_NEXT_IMAGE);
    // There is deliberately no Settle after the command: the very document decoded ahead must
    // become current at once. Waiting here would also let a fresh decode finish and pass the
    // loading check.
    EXPECT_EQ(viewer->CurrentDocument(), ahead);
    EXPECT_FALSE(ahead->IsLoading());
}

TEST_F(ViewerTest, FullScreenInAndOutWithScreenshots) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    // Other tests' windows may share the screen: stay in front for the pictures.
    HoldScreen();
    SetWindowPos(viewer->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    viewer->OnCommand(IDM_NEXT_IMAGE);
    Settle();
    EXPECT_TRUE(gui::SaveScreenshot(viewer->Handle(), gui::ScreenshotPath("viewer_window.bmp")));
    viewer->OnCommand(IDM_FULL_SCREEN);
    Settle();
    EXPECT_TRUE(viewer->IsFullScreen());
    RECT r;
    GetWindowRect(viewer->Handle(), &r);
    // The frame's borders hang over the screen's edges, so its left side may be negative and its
    // right side beyond the screen width.
    EXPECT_LE(r.left, 0);
    EXPECT_GE(r.right, GetSystemMetrics(SM_CXSCREEN));
    RECT v;
    GetWindowRect(viewer->View().Handle(), &v);
    // The view takes the size of the picture, 64 × 48 for b.bmp at 100%, and does not fill the
    // screen.
    EXPECT_EQ(v.right - v.left, 64);
    EXPECT_EQ(v.bottom - v.top, 48);
    EXPECT_TRUE(IsWindowVisible(viewer->View().Handle()));
    // The frame's border lies outside the screen: capture the screen itself.
    EXPECT_TRUE(gui::SaveScreenshot(GetDesktopWindow(), gui::ScreenshotPath("viewer_full_screen.bmp")));
    viewer->OnCommand(IDM_FULL_SCREEN);
    Settle();
    EXPECT_FALSE(viewer->IsFullScreen());
    EXPECT_TRUE(GetWindowLongA(viewer->Handle(), GWL_STYLE) & WS_CAPTION);
}

}  // namespace

// The tool bar's buttons are drawn from the strip: enabled images in colour,
// disabled ones etched in the button greys, a checked one on the half-tone.
TEST_F(ViewerTest, ToolBarDrawsEnabledDisabledAndCheckedButtons) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    // The three states needed in one picture: Previous is disabled on the first image, Next is
    // enabled, and the running slide show keeps its button checked.
    ASSERT_FALSE(viewer->CommandEnabled(IDM_PREVIOUS_IMAGE));
    viewer->OnCommand(IDM_SLIDE_SHOW);
    ASSERT_TRUE(viewer->CommandChecked(IDM_SLIDE_SHOW));
    HWND bar = viewer->ToolBar();
    const gui::Screenshot shot = viewer_test::PrintClient(bar);
    ASSERT_GT(shot.width, 0);
    EXPECT_TRUE(gui::WriteBmp(shot, gui::ScreenshotPath("viewer_tool_bar.bmp")));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Found {
        int face = 0, shadow = 0, highlight = 0, other = 0;
    };
    // Counts the pixels of a button by colour, leaving out 2 pixels on each side so that its edges
    // don't count. Where two system colours are equal, the first one compared takes the pixel.
    auto inside = [&](int command) {
        Found found;
        RECT r = {};
        // TB_GETRECT finds a button by its command, whereas TB_GETITEMRECT further down takes its
        // index in the bar.
        SendMessageA(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) {
                const COLORREF c = shot.At(x, y);
                if (c == face) ++found.face;
                else if (c == shadow) ++found.shadow;
                else if (c == highlight) ++found.highlight;
                else ++found.other;
            }
        return found;
    };
    const Found previous = inside(IDM_PREVIOUS_IMAGE);
    // An etched image uses nothing but the button greys; a single pixel of another colour would
    // mean that the coloured image was drawn.
    EXPECT_EQ(previous.other, 0);
    EXPECT_GT(previous.shadow, 0);
    const Found next = inside(IDM_NEXT_IMAGE);
    EXPECT_GT(next.other, 0);
    const Found slide = inside(IDM_SLIDE_SHOW);
    EXPECT_GT(slide.highlight, 10);
    EXPECT_GT(slide.other, 0);
    // The bar's own background is the button face, not the frame's black.
    RECT last = {};
    const int buttons = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    SendMessageA(bar, TB_GETITEMRECT, buttons - 1, reinterpret_cast<LPARAM>(&last));
    // The sample is taken 3 pixels to the right of the last button, so the bar has to reach beyond
    // that point.
    ASSERT_LT(last.right + 4, shot.width);
    EXPECT_EQ(shot.At(last.right + 3, (last.top + last.bottom) / 2), face);
    viewer->OnCommand(IDM_SLIDE_SHOW);
}

// The file-name part gets the file's small shell icon, asked for once the
// picture is in.
TEST_F(ViewerTest, TheFileNamePartGetsTheFilesIconAfterLoading) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    ASSERT_FALSE(viewer->CurrentDocument()->IsLoading());
    HWND bar = viewer->StatusBar();
    HICON icon = nullptr;
    // The icon arrives some time after the picture, so messages are pumped in turns of 20 ms until
    // the status bar has it or ten seconds have passed.
    for (DWORD start = GetTickCount(); !icon && GetTickCount() - start < 10000;) {
        gui::PumpMessages(20);
        icon = reinterpret_cast<HICON>(SendMessageA(bar, SB_GETICON, 1, 0));
    }
    EXPECT_NE(icon, nullptr);
}

namespace {

// Turns the menu on, since the test reads it with GetMenu, and switches off options and wallpaper
// together.
class LockedDownViewerTest : public ViewerTest {
protected:
    void Configure() override {
        options.ViewerMenu = 1;
        options.DisableOptions = 1;
        options.DisableWallpaper = 1;
    }
};

}  // namespace

// Switched off together, Options goes and so do the wallpaper and the
// external-programs submenus that the wallpaper switch takes.
TEST_F(LockedDownViewerTest, ToolsMenuLosesOptionsAndBothSubmenus) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    HMENU tools = GetSubMenu(GetMenu(viewer->Handle()), 4);
    ASSERT_TRUE(tools);
    EXPECT_EQ(GetMenuItemCount(tools), 0);
    // GetMenuState returns -1 for a command found nowhere in the menu or its submenus, so this
    // proves the items are removed and not merely greyed.
    EXPECT_EQ(GetMenuState(GetMenu(viewer->Handle()), IDM_WALLPAPER_CENTRED, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(GetMenu(viewer->Handle()), IDM_OPEN_DEFAULT, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// The tool bar asks the frame for its tips: each button's text comes from the
// string table, the same text for the viewer's and the browser's Delete.
TEST_F(ViewerTest, ToolBarTipsComeFromTheStringTable) {
    ASSERT_TRUE(Open({folder + "\\*.bmp"}));
    // Sends the frame the request a tool tip would send and resolves the answer. The frame must
    // reply with a module and a string number in place of a text pointer; any other reply counts
    // as no tip and gives an empty string.
    auto tip = [&](int command) {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = viewer->ToolBar();
        info.hdr.idFrom = static_cast<UINT_PTR>(command);
        info.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(viewer->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        if (!info.hinst || IS_INTRESOURCE(info.lpszText) == FALSE) return std::string();
        return gui::Utf8(gui::LoadResourceString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText))));
    };
    EXPECT_EQ(tip(IDM_NEXT_IMAGE), "下一张图片");
    EXPECT_EQ(tip(IDM_OPTIONS), "选项");
    EXPECT_EQ(tip(IDM_DELETE), "删除");
    EXPECT_EQ(ToolTipStringId(IDM_DELETE), ToolTipStringId(20105));
    // A command without a button must leave the request unanswered.
    EXPECT_EQ(tip(IDM_NEXT_IMAGE + 100000), "");
}
