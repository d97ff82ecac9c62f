// The preview pane in a small host window, driven with real keys and mouse.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <memory>
#include <vector>

#include "browser/file_item.h"
#include "resources/resource.h"
#include "tests/browser_window/pane_host_win32.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/user_input.h"

namespace {

// Drives the preview pane inside a small host window and checks what it loads, where it places the
// picture and what it records about the files. Tests write pictures into a temporary folder, show
// it with one row selected and pump messages until the pane's document is done. Commands, keys and
// clicks then change the zoom mode, the focus or the options, and the outcome is read from the
// host's options, its recorded commands and info changes, the folder's items, and window
// rectangles or captured pixels. Loads and delayed previews advance while messages are pumped, so
// the order of pumping and checking is part of each test.
std::vector<uint8_t> Jpeg(int width, int height) {
    JpegFixture f;
    f.width = width;
    f.height = height;
    return MakeJpeg(f);
}

// A null source window means screen coordinates, which is what GetWindowRect returns. The count of
// 2 converts both corners of the RECT in one call, so the result can be compared directly with the
// host's pane area.
RECT RectInHost(HWND child, HWND host) {
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

struct PreviewTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Window());
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown, before the members and the temporary folder go. Windows does not remove a
        // directory that is some process's current one.
        GetCurrentDirectoryA(MAX_PATH, savedDirectory);
    }
    void TearDown() override { SetCurrentDirectoryA(savedDirectory); }

    // Shows the folder, focuses row in the list box as a click would.
    void Open(int row) {
        ASSERT_TRUE(host.ShowFolder(folder.Path()));
        host.AddPreview();
        host.Focus(host.List());
        // LB_SETCURSEL sends the parent no selection notification, unlike a real click, so
        // UpdateCommandStates is called afterwards to let the host act on the new row.
        SendMessageA(host.List(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        host.UpdateCommandStates();
    }
    // No document counts as not done, so a test that expects an empty pane must not wait here: it
    // would pump for the full 20 seconds and get false. The document is fetched again on each
    // check, since the pane may replace it while messages run.
    bool LoadedOver(DWORD timeoutMs = 20000) {
        return gui::PumpUntil(
            [&] {
                ImageDocument* d = host.preview->View().Document();
                return d && ImageView::DocumentDone(d);
            },
            timeoutMs);
    }
    // Compares the end of the full path, ignoring case: "photo_4.jpg" matches a path ending in
    // "\photo_4.jpg". The length check comes first because an empty or shorter path would put the
    // pointer before the start of the string. A match does not mean that the load is over.
    bool Shows(const std::string& name) {
        const std::string& shown = host.preview->ShownPath();
        return shown.size() >= name.size() && _stricmp(shown.c_str() + shown.size() - name.size(), name.c_str()) == 0;
    }
    // Matches the case exactly, unlike Shows, and gives null for no match. The pointer is to the
    // folder's own item, so a test that keeps it sees what the pane writes there later.
    FileItem* Item(const std::string& name) {
        for (FileItem* item : host.folder.Items())
            if (item->name == name) return item;
        return nullptr;
    }

    // Members are destroyed in reverse order: the host goes before the folder whose files it
    // shows, and the screen lock goes last.
    gui::ScreenLock screen;
    TempFolder folder{"preview"};
    PaneHost host;
    char savedDirectory[MAX_PATH] = {};
};

TEST_F(PreviewTest, EachZoomModeLoadsAtItsSizeCentredInItsFrame) {
    ASSERT_TRUE(folder.Write("big.jpg", Jpeg(1600, 1200)));
    Open(0);
    ASSERT_TRUE(LoadedOver());
    const RECT area = host.PaneArea();
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    // The expected sizes are the picture's own divided by 2, 4, 8 and 1, for example 1600 / 8 =
    // 200 by 1200 / 8 = 150. Fit comes last because the screenshot and the zoom toggles after the
    // loop start from it.
    struct Case {
        int command;
        int decodedW, decodedH;  // 0: fitted into the area
    } cases[] = {
        {IDM_BROWSER_PREVIEW_HALF, 800, 600},   {IDM_BROWSER_PREVIEW_QUARTER, 400, 300},
        {IDM_BROWSER_PREVIEW_EIGHTH, 200, 150}, {IDM_BROWSER_PREVIEW_FULL, 1600, 1200},
        {IDM_BROWSER_PREVIEW_FIT, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gui::SendCommand(host.Window(), static_cast<WORD>(c.command));
        ASSERT_TRUE(LoadedOver());
        const ImagePage* page = host.preview->View().Document()->Page(0);
        ASSERT_NE(page, nullptr);
        if (c.decodedW) {
            EXPECT_EQ(page->width, c.decodedW);
            EXPECT_EQ(page->height, c.decodedH);
        } else {
            EXPECT_LE(page->width, areaW);
            EXPECT_LE(page->height, areaH);
            // Fitting keeps the proportions, so one side has to reach the area, less a pixel for
            // rounding. In an area of 400 by 200 the picture becomes about 267 by 200: the height
            // fills it and the width does not.
            EXPECT_TRUE(page->width >= areaW - 1 || page->height >= areaH - 1) << page->width << "x" << page->height;
        }
        // Centred, never larger than the picture or the area; the frame one
        // pixel around it.
        const RECT view = RectInHost(host.preview->View().Handle(), host.Window());
        // A picture larger than the area gives a view of the area's size, and the offsets below
        // become 0. With an area 500 wide, the 400 wide quarter picture starts (500 - 400) / 2 =
        // 50 pixels in.
        const int w = std::min(page->width, areaW), h = std::min(page->height, areaH);
        EXPECT_EQ(view.right - view.left, w);
        EXPECT_EQ(view.bottom - view.top, h);
        EXPECT_EQ(view.left, area.left + (areaW - w) / 2);
        EXPECT_EQ(view.top, area.top + (areaH - h) / 2);
        const RECT frame = RectInHost(host.preview->FrameWindow(), host.Window());
        EXPECT_EQ(frame.left, view.left - 1);
        EXPECT_EQ(frame.top, view.top - 1);
        EXPECT_EQ(frame.right, view.right + 1);
        EXPECT_EQ(frame.bottom, view.bottom + 1);
        EXPECT_TRUE(IsWindowVisible(host.preview->View().Handle()));
        EXPECT_TRUE(IsWindowVisible(host.preview->FrameWindow()));
    }
    EXPECT_TRUE(gui::SaveScreenshot(host.Window(), gui::ScreenshotPath("browser_preview_fit.bmp")));
    // Numpad* turns fit into full size and back.
    gui::SendCommand(host.Window(), IDM_BROWSER_PREVIEW_ZOOM);
    // The loop ended in fit, which is mode 4, so the first toggle gives full size, mode 0, and the
    // second returns to 4.
    EXPECT_EQ(host.options.PreviewMode, 0);
    gui::SendCommand(host.Window(), IDM_BROWSER_PREVIEW_ZOOM);
    EXPECT_EQ(host.options.PreviewMode, 4);
}

// The four key presses follow each other well within the 400 ms delay, so rows 1 to 3 lose the
// focus before their preview is due and row 4 alone is loaded.
TEST_F(PreviewTest, QuickFocusMovesLoadOnlyTheItemTheFocusRestsOn) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(folder.Write("photo_" + std::to_string(i) + ".jpg", Jpeg(64, 48)));
    host.options.AutoPrevDelay = 400;
    Open(0);
    ASSERT_TRUE(gui::PumpUntil([&] { return Shows("photo_0.jpg"); }, 5000));
    // Showing photo_0 has left its own entry; clearing it lets the later comparison expect exactly
    // one name.
    host.infoChanged.clear();
    host.Focus(host.List());
    for (int i = 0; i < 4; ++i) gui::PressKey(VK_DOWN);
    ASSERT_TRUE(gui::PumpUntil([&] { return Shows("photo_4.jpg"); }, 5000));
    ASSERT_TRUE(LoadedOver());
    // Longer than the 400 ms delay, so a late load of a row that was passed over would still add
    // its name before the check.
    gui::PumpMessages(600);
    EXPECT_EQ(host.infoChanged, std::vector<std::string>{"photo_4.jpg"});
    // A kind still taken from the extension shows that the file has not been examined; a load
    // replaces it with the detected kind, as for photo_4 below.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Item("photo_" + std::to_string(i) + ".jpg")->kind, itemkind::kByExtension);
    const FileItem* last = Item("photo_4.jpg");
    EXPECT_EQ(last->kind, kind::kJpeg);
    EXPECT_EQ(last->width, 64);
    EXPECT_EQ(last->height, 48);

    // Auto preview off: the focus moves and nothing loads; on again: the
    // focused image shows at once.
    gui::SendCommand(host.Window(), IDM_BROWSER_AUTO_PREVIEW);
    EXPECT_EQ(host.options.AutoPreview, 0);
    EXPECT_EQ(host.preview->View().Document(), nullptr);
    host.Focus(host.List());
    gui::PressKey(VK_UP);
    // Twice the preview delay: a preview still scheduled would have appeared by now.
    gui::PumpMessages(800);
    EXPECT_EQ(host.preview->View().Document(), nullptr);
    EXPECT_FALSE(IsWindowVisible(host.preview->View().Handle()));
    gui::SendCommand(host.Window(), IDM_BROWSER_AUTO_PREVIEW);
    // Checked without pumping, so the path has to be set within the command itself, not after the
    // delay. The focus went up one row from photo_4, hence photo_3.
    EXPECT_TRUE(Shows("photo_3.jpg"));
}

// The good picture is shown first so that there is something to clear when the focus moves to the
// text file. The pane must then drop the document, hide view and frame, and mark the item by its
// content instead of its name.
TEST_F(PreviewTest, NonImageNamedLikeAnImageIsClearedAndMarked) {
    ASSERT_TRUE(folder.Write("a_good.bmp", HalfAndHalfBmp(40, 30)));
    const std::string text = "This is a letter, not a picture.\r\n";
    ASSERT_TRUE(folder.Write("b_fake.jpg", std::vector<uint8_t>(text.begin(), text.end())));
    Open(0);
    ASSERT_TRUE(LoadedOver());
    ASSERT_TRUE(IsWindowVisible(host.preview->View().Handle()));
    FileItem* fake = Item("b_fake.jpg");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->kind, itemkind::kByExtension);
    host.infoChanged.clear();
    host.Focus(host.List());
    gui::PressKey(VK_DOWN);
    ASSERT_TRUE(gui::PumpUntil([&] { return !host.infoChanged.empty(); }, 5000));
    EXPECT_EQ(host.infoChanged.back(), "b_fake.jpg");
    EXPECT_EQ(fake->kind, itemkind::kNotImage);
    EXPECT_EQ(fake->width, 0);
    EXPECT_EQ(fake->height, 0);
    EXPECT_EQ(fake->colourClass, 0);
    EXPECT_EQ(host.preview->View().Document(), nullptr);
    EXPECT_TRUE(host.preview->ShownPath().empty());
    EXPECT_FALSE(IsWindowVisible(host.preview->View().Handle()));
    EXPECT_FALSE(IsWindowVisible(host.preview->FrameWindow()));
    // Marked once: later focus checks leave it alone.
    gui::PumpMessages(300);
    host.UpdateCommandStates();
    gui::PumpMessages(300);
    EXPECT_EQ(fake->kind, itemkind::kNotImage);
}

TEST_F(PreviewTest, ScreenshotShowsThePictureCentredInAThinFrame) {
    ASSERT_TRUE(folder.Write("halves.bmp", HalfAndHalfBmp(160, 120)));
    Open(0);
    ASSERT_TRUE(LoadedOver());
    const RECT view = RectInHost(host.preview->View().Handle(), host.Window());
    EXPECT_EQ(view.right - view.left, 160);
    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(host.Window(), &shot));
    gui::WriteBmp(shot, gui::ScreenshotPath("browser_preview_centred.bmp"));
    // The window's client area starts at its top-left corner here (no
    // frame drawn by a window manager is assumed: measure it).
    POINT origin = {0, 0};
    ClientToScreen(host.Window(), &origin);
    RECT outer = {};
    GetWindowRect(host.Window(), &outer);
    // The view's rectangle is in client coordinates but the capture starts at the window's outer
    // corner. With the client area at (104, 130) and the outer corner at (100, 100), the offsets
    // are 4 and 30, so client point (50, 60) is pixel (54, 90).
    const int ox = origin.x - outer.left, oy = origin.y - outer.top;
    const int midY = (view.top + view.bottom) / 2 + oy;
    // Twenty pixels inside either edge is well clear of the colour change at the middle, 80 pixels
    // in.
    EXPECT_EQ(shot.At(view.left + 20 + ox, midY), RGB(255, 0, 0));
    EXPECT_EQ(shot.At(view.right - 20 + ox, midY), RGB(0, 0, 255));
    // The frame's one-pixel line (the system's dark frame colour) on each
    // side, the window's background just outside it.
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    // The right edge of a RECT is exclusive: view.right is already the frame's line, and right + 1
    // the background. On the left the same two pixels are left - 1 and left - 2.
    for (COLORREF line : {shot.At(view.left - 1 + ox, midY), shot.At(view.right + ox, midY)}) {
        EXPECT_NE(line, background);
        EXPECT_LT(GetRValue(line), GetRValue(background));
        EXPECT_EQ(GetRValue(line), GetBValue(line));
    }
    EXPECT_EQ(shot.At(view.left - 2 + ox, midY), background);
    EXPECT_EQ(shot.At(view.right + 1 + ox, midY), background);
}

TEST_F(PreviewTest, DoubleClickViewsAndTheRightButtonOffersTheZoomMenu) {
    ASSERT_TRUE(folder.Write("halves.bmp", HalfAndHalfBmp(160, 120)));
    Open(0);
    ASSERT_TRUE(LoadedOver());
    HWND view = host.preview->View().Handle();
    gui::Click(view, {80, 60}, false, 2);
    ASSERT_TRUE(gui::PumpUntil([&] { return !host.commands.empty(); }, 3000));
    EXPECT_EQ(host.commands.back(), IDM_BROWSER_VIEW);

    // The menu is modal: its key comes from another thread once it is up.
    ModalWatcher chooser("#32768", 'H');
    gui::Click(view, {80, 60}, true);
    // The outcome is kept and checked after Join, so the watcher's thread has ended and its
    // recorded entries are complete, whether or not the choice was made in time.
    const bool chosen = gui::PumpUntil([&] { return host.options.PreviewMode == 1; }, 5000);
    chooser.Join();
    EXPECT_TRUE(chosen);
    // Fit was checked, and auto preview.
    ASSERT_EQ(chooser.Ids(), (std::vector<UINT>{20138, 20139, 20140, 20141, 20142, 0, 20137}));
    EXPECT_TRUE(chooser.Entries()[0].state & MF_CHECKED);
    EXPECT_FALSE(chooser.Entries()[2].state & MF_CHECKED);
    EXPECT_TRUE(chooser.Entries()[6].state & MF_CHECKED);
    ASSERT_TRUE(LoadedOver());
    EXPECT_EQ(host.preview->View().Document()->Page(0)->width, 80);
}

TEST_F(PreviewTest, TheBackgroundOffersThePaneMenu) {
    ASSERT_TRUE(folder.Write("halves.bmp", HalfAndHalfBmp(40, 30)));
    host.options.PreviewLoc = 1;
    Open(0);
    ASSERT_TRUE(LoadedOver());
    ModalWatcher menu("#32768", VK_ESCAPE);
    gui::Click(host.Window(), {PaneHost::kWidth - 10, PaneHost::kHeight - 10}, true);
    ASSERT_TRUE(gui::PumpUntil([&] { return menu.Found(); }, 15000));
    menu.Join();
    // With PreviewLoc at 1 the check mark belongs to index 4, the second of the three entries
    // after the separator. Escape closed the menu, so no command has changed the options.
    ASSERT_EQ(menu.Ids(), (std::vector<UINT>{20241, 20137, 0, 20244, 20245, 20246}));
    EXPECT_TRUE(menu.Entries()[0].state & MF_CHECKED);
    EXPECT_TRUE(menu.Entries()[1].state & MF_CHECKED);
    EXPECT_FALSE(menu.Entries()[3].state & MF_CHECKED);
    EXPECT_TRUE(menu.Entries()[4].state & MF_CHECKED);
}

TEST_F(PreviewTest, CameraPicturesShowTheirThumbnailWithoutReadingTheFile) {
    // The file itself is no picture: reading it would mark the item.
    ASSERT_TRUE(folder.Write("cam_0001.jpg", {'n', 'o'}));
    host.cameraMode = true;
    ASSERT_TRUE(host.ShowFolder(folder.Path()));
    FileItem* item = Item("cam_0001.jpg");
    ASSERT_NE(item, nullptr);
    // Three bytes a pixel make 144 bytes a row, a multiple of four, so the buffer has the right
    // size with or without row padding.
    std::vector<uint8_t> pixels(static_cast<size_t>(48) * 36 * 3, 0x80);
    item->thumbnail = std::make_unique<Image>();
    ASSERT_TRUE(item->thumbnail->FromPixels(48, 36, 24, pixels.data(), 1.0, nullptr, 0));
    host.AddPreview();
    SendMessageA(host.List(), LB_SETCURSEL, 0, 0);
    // Called directly and checked without pumping: a thumbnail already in memory has to give a
    // finished document at once, not a load in progress.
    host.preview->ShowPreview(false);
    ImageDocument* d = host.preview->View().Document();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->IsLoading());
    EXPECT_EQ(d->Width(0), 48);
    EXPECT_EQ(item->kind, itemkind::kByExtension);
    EXPECT_TRUE(host.infoChanged.empty());
    EXPECT_TRUE(IsWindowVisible(host.preview->View().Handle()));
}

TEST_F(PreviewTest, ReleasingTheFileStopsARunningLoad) {
    ASSERT_TRUE(folder.Write("big.jpg", Jpeg(1600, 1200)));
    host.options.PreviewMode = 0;
    ASSERT_TRUE(host.ShowFolder(folder.Path()));
    host.AddPreview();
    SendMessageA(host.List(), LB_SETCURSEL, 0, 0);
    // Shown without pumping: the load has begun and waits for its steps.
    gui::SendCommand(host.Window(), IDM_BROWSER_PREVIEW);
    ImageDocument* d = host.preview->View().Document();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->IsLoading());
    // The document is still read after this call, so ReleaseFile has to stop the load and its
    // pacing while leaving the document alive.
    host.preview->ReleaseFile(folder.In("big.jpg"));
    EXPECT_FALSE(d->IsLoading());
    EXPECT_FALSE(host.preview->View().PacingRunning());
    // The rename shows that the file is closed: Windows refuses it while a handle without delete
    // sharing is open. Pumping afterwards lets messages left over from the stopped load arrive.
    EXPECT_TRUE(MoveFileA(folder.In("big.jpg").c_str(), folder.In("moved.jpg").c_str())) << GetLastError();
    gui::PumpMessages(200);
}

TEST_F(PreviewTest, HiddenInTheThumbnailViewWhileAutoHideIsOn) {
    ASSERT_TRUE(folder.Write("halves.bmp", HalfAndHalfBmp(40, 30)));
    host.options.LVStyle = 4;
    host.options.AutoHidePreview = 1;
    Open(0);
    // A fixed wait instead of LoadedOver, because no document is expected while the pane is
    // hidden.
    gui::PumpMessages(300);
    host.preview->ShowPreview(true);
    EXPECT_EQ(host.preview->View().Document(), nullptr);
    EXPECT_FALSE(IsWindowVisible(host.preview->View().Handle()));
    // Auto-hide stays on and just the list style changes, so the picture appearing after the next
    // ShowPreview is due to the style.
    host.options.LVStyle = 3;
    host.preview->ShowPreview(true);
    ASSERT_TRUE(LoadedOver());
    EXPECT_TRUE(IsWindowVisible(host.preview->View().Handle()));
}

}  // namespace
