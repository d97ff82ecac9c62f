// Zoom steps, the fit rule and the reduced decode in the real viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/zoom_rules.h"

namespace {

using viewer_test::SolidBmp;
using viewer_test::SetShiftHeld;
using viewer_test::ViewerTest;

// Gives the tests an exact area to fit pictures into, so that the percentages they expect can be
// worked out by hand.
class ViewerZoomTest : public ViewerTest {
protected:
    void Configure() override {
        // No bars and no menu: the fitting area is the client area less 2.
        options.ViewerToolBar = 0;
        options.ViewerStatBar = 0;
        options.ViewerMenu = 0;
    }
    // Sizes the frame so that pictures are fitted into width × height.
    void SetFitArea(int width, int height) {
        RECT client;
        // Each pass changes the outer size by what the client area is off. With a client 640 wide
        // in a window of 656 and 800 wanted, the new width is 656 + 802 - 640 = 818. Later passes
        // correct what is left, and change nothing once the size is right.
        for (int i = 0; i < 3; ++i) {
            GetClientRect(viewer->Handle(), &client);
            RECT window;
            GetWindowRect(viewer->Handle(), &window);
            const int w = window.right - window.left + (width + 2 - client.right);
            const int h = window.bottom - window.top + (height + 2 - client.bottom);
            SetWindowPos(viewer->Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        GetClientRect(viewer->Handle(), &client);
        // ASSERT macros return from the function they stand in, so this helper has to be void, and
        // a failure here marks the test as failed without ending its body.
        ASSERT_EQ(client.right, width + 2);
        ASSERT_EQ(client.bottom, height + 2);
    }
    // The text carries a leading asterisk while the zoom is locked, so locked tests compare with
    // "*200%".
    std::string Percent() { return viewer->Status().Text(4); }
    // A 4000 × 3000 photo written as photo.jpg: fitted into 800 × 600 it
    // shows at 20 %.
    void WritePhoto() {
        JpegFixture photo;
        photo.width = 4000;
        photo.height = 3000;
        photo.quality = 50;
        WriteFileBytes(Path("photo.jpg"), MakeJpeg(photo));
    }
};

TEST_F(ViewerZoomTest, StepsFollowTheTableAndStopAtItsEnds) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    std::vector<std::string> in, out;
    // Nine steps lead from 100% to 5000%; the tenth has to leave the zoom where it is.
    for (int i = 0; i < 10; ++i) {
        viewer->OnCommand(IDM_ZOOM_IN);
        in.push_back(Percent());
    }
    EXPECT_EQ(in, (std::vector<std::string>{"150%", "200%", "300%", "500%", "700%", "1000%", "2000%", "3000%",
                                            "5000%", "5000%"}));
    EXPECT_FALSE(viewer->CommandEnabled(IDM_ZOOM_IN));
    // Going back to 100% gives the way down its own starting point. Eight steps reach 5%, and the
    // last two change nothing.
    viewer->OnCommand(IDM_ACTUAL_SIZE);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FALSE(viewer->CommandEnabled(IDM_ACTUAL_SIZE));
    for (int i = 0; i < 10; ++i) {
        viewer->OnCommand(IDM_ZOOM_OUT);
        out.push_back(Percent());
    }
    EXPECT_EQ(out, (std::vector<std::string>{"70%", "50%", "30%", "20%", "15%", "10%", "7%", "5%", "5%", "5%"}));
    EXPECT_FALSE(viewer->CommandEnabled(IDM_ZOOM_OUT));
    // The view follows: 80 pixels at 5 % are 4 pixels wide.
    RECT v;
    GetClientRect(viewer->View().Handle(), &v);
    EXPECT_EQ(v.right, 4);
}

TEST_F(ViewerZoomTest, FitExamples) {
    SetFitArea(800, 600);
    WritePhoto();
    WriteFileBytes(Path("small.bmp"), SolidBmp(100, 100, 0x336699));
    // Shrinking acts only on pictures larger than the area and zooming only on smaller ones. For
    // the photo both 800 / 4000 and 600 / 3000 give 20%. For the small picture the smaller of 800
    // / 100 and 600 / 100 counts, so it shows at 600%.
    struct Case {
        const char* file;
        bool shrink, zoom;
        const char* shown;
    } cases[] = {
        {"photo.jpg", true, false, "20%"}, {"photo.jpg", false, false, "100%"}, {"small.bmp", true, false, "100%"},
        {"small.bmp", true, true, "600%"}, {"small.bmp", false, true, "600%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.shrink ? " shrink" : "") + (c.zoom ? " zoom" : ""));
        // The fit is worked out while opening, so the options must be set first and the file
        // opened anew for each case.
        options.AutoShrink = c.shrink;
        options.AutoZoom = c.zoom;
        ASSERT_TRUE(Open({Path(c.file)}));
        EXPECT_EQ(Percent(), c.shown);
    }
    // The fit command uses both rules whatever the options say.
    options.AutoShrink = 0;
    options.AutoZoom = 0;
    ASSERT_TRUE(Open({Path("photo.jpg")}));
    viewer->OnCommand(IDM_FIT);
    Settle();
    EXPECT_EQ(Percent(), "20%");
}

TEST_F(ViewerZoomTest, AReducedDecodeIsDecodedAgainWhenZoomedBeyondIt) {
    SetFitArea(800, 600);
    options.AutoShrink = 1;
    WritePhoto();
    ASSERT_TRUE(Open({Path("photo.jpg")}));
    ImageDocument* d = viewer->CurrentDocument();
    ASSERT_EQ(Percent(), "20%");
    // The decoder chooses the reduced size. The test only asks that it is below the full width and
    // still enough for the 800 pixels shown.
    const int reduced = d->Width();
    EXPECT_LT(reduced, 4000);
    EXPECT_GE(reduced, 800);
    // The view shows the reduced picture at the matching percentage.
    EXPECT_EQ(viewer->View().Zoom(), 800 * 100 / reduced);
    viewer->OnCommand(IDM_ZOOM_IN);
    // The larger decode runs while messages are pumped, into the same document, so d stays the one
    // to ask.
    Settle();
    EXPECT_EQ(Percent(), "30%");
    // 30% of 4000 pixels is 1200, so fewer decoded pixels would have to be stretched.
    EXPECT_GE(d->Width(), 1200);
    EXPECT_EQ(viewer->View().Zoom(), static_cast<int>(1200.0 * 100 / d->Width() + 0.5));
    // Smaller again: the larger decode is kept.
    const int larger = d->Width();
    viewer->OnCommand(IDM_ZOOM_OUT);
    Settle();
    EXPECT_EQ(d->Width(), larger);
}

TEST_F(ViewerZoomTest, LockedZoomCarriesOverToTheNextFile) {
    SetFitArea(800, 600);
    ASSERT_TRUE(Open({Path("a.bmp"), Path("b.bmp")}));
    viewer->OnCommand(IDM_ZOOM_IN);
    viewer->OnCommand(IDM_ZOOM_IN);
    viewer->OnCommand(IDM_LOCK_ZOOM);
    // Two steps up from 100%, by way of 150%, with the asterisk of the lock in front.
    EXPECT_EQ(Percent(), "*200%");
    viewer->OnCommand(IDM_NEXT_IMAGE);
    Settle();
    EXPECT_EQ(Percent(), "*200%");
    viewer->OnCommand(IDM_LOCK_ZOOM);
    viewer->OnCommand(IDM_PREVIOUS_IMAGE);
    Settle();
    // With the lock off, the next picture shown starts from its own zoom again, and the 200% is
    // forgotten.
    EXPECT_EQ(Percent(), "100%");
}

}  // namespace

namespace {

using viewer_test::ViewerTest;

class ViewerSelectionTest : public ViewerTest {
protected:
    // Sends a whole drag straight to the view, without touching the real pointer. The button-up
    // message leaves out MK_LBUTTON because its flags describe the state after the release; the
    // extra keys stay down throughout.
    void Drag(POINT from, POINT to, WPARAM keys = 0) {
        HWND view = viewer->View().Handle();
        SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
        SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(to.x, to.y));
        SendMessageA(view, WM_LBUTTONUP, keys, MAKELPARAM(to.x, to.y));
        gui::PumpMessages(20);
    }
    static int BarHeight(HWND bar) {
        // A missing or hidden bar takes no room from the picture.
        if (!bar || !IsWindowVisible(bar)) return 0;
        RECT r;
        GetWindowRect(bar, &r);
        return r.bottom - r.top;
    }
};

TEST_F(ViewerSelectionTest, ABandWithShiftIsKeptInTenThousandthsAndRemovedOnRequest) {
    ASSERT_TRUE(Open({Path("big.bmp")}));  // 1600 × 1200 at 100 %: scrollable
    ASSERT_TRUE(viewer->View().Scrollable());
    // Shift makes the drag draw a band, since a plain drag pans a scrollable picture. The view is
    // not scrolled, so at 100% its coordinates are picture pixels.
    Drag({100, 60}, {260, 180}, MK_SHIFT);
    const UnitRect& s = viewer->Zoom().Selection();
    // Selections are stored as parts of 10000 of the picture, whatever the zoom: the edges become
    // 625, 500, 1625 and 1500.
    EXPECT_EQ(s.left, 100 * 10000 / 1600);
    EXPECT_EQ(s.top, 60 * 10000 / 1200);
    EXPECT_EQ(s.right, 260 * 10000 / 1600);
    EXPECT_EQ(s.bottom, 180 * 10000 / 1200);
    // A tiny band is no selection and leaves the kept one alone.
    Drag({300, 300}, {301, 301}, MK_SHIFT);
    EXPECT_FALSE(viewer->Zoom().Selection().Empty());
    viewer->OnCommand(IDM_REMOVE_SELECTION);
    EXPECT_TRUE(viewer->Zoom().Selection().Empty());
}

TEST_F(ViewerSelectionTest, ZoomToSelectionFillsTheAreaWithTheBand) {
    ASSERT_TRUE(Open({Path("big.bmp")}));
    // Selection mode lets the plain drag that follows draw a band, and releasing the button zooms
    // to it at once.
    viewer->OnCommand(IDM_ZOOM_TO_SELECTION);
    EXPECT_TRUE(viewer->View().SelectionMode());
    Drag({100, 100}, {200, 175});
    RECT client;
    GetClientRect(viewer->Handle(), &client);
    const double w = client.right - 2;
    const double h = client.bottom - 2 - BarHeight(viewer->ToolBar()) - BarHeight(viewer->StatusBar());
    // Both end pixels belong to the band, so 100 to 200 is 101 pixels wide and 100 to 175 is 76
    // high. The tighter side decides: an area of 808 × 456 would give 8 and 6, hence a factor of
    // 6.
    const double factor = std::min(w / 101, h / 76);
    EXPECT_NEAR(viewer->Zoom().Factor(), factor, 1e-9);
    // The view cuts the percentage off while the status bar rounds it: a factor of 6.257 gives 625
    // in the view and 626% in the bar.
    EXPECT_EQ(viewer->View().Zoom(), static_cast<int>(factor * 100));
    EXPECT_EQ(viewer->Status().Text(4), std::to_string(static_cast<int>(factor * 100 + 0.5)) + "%");
    EXPECT_TRUE(viewer->Zoom().Selection().Empty());
    EXPECT_FALSE(viewer->View().SelectionMode());
    // The band's centre is now in the middle of the view.
    RECT view;
    GetClientRect(viewer->View().Handle(), &view);
    const double scale = viewer->View().Zoom() / 100.0;
    // Scroll positions count zoomed pixels, so the band's centre, 150 across and 137.5 down, is
    // scaled by the view's whole percentage before comparing.
    EXPECT_NEAR(viewer->View().ScrollX() + view.right / 2, 150 * scale, 2);
    EXPECT_NEAR(viewer->View().ScrollY() + view.bottom / 2, 137.5 * scale, 2);
}

}  // namespace

namespace {

using viewer_test::SolidBmp;

// Panning, selections and fits that follow the mouse and the user's sizing,
// with no bars and no menu.
class ViewerMouseZoomTest : public ViewerZoomTest {
protected:
    HWND View() { return viewer->View().Handle(); }
    // Press, MoveTo and Release are separate so that a test can look at the view in the middle of
    // a drag.
    void Press(POINT p, WPARAM keys = 0) { SendMessageA(View(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y)); }
    void MoveTo(POINT p, WPARAM keys = MK_LBUTTON) { SendMessageA(View(), WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y)); }
    void Release(POINT p, WPARAM keys = 0) { SendMessageA(View(), WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y)); }
    void Band(POINT from, POINT to, WPARAM keys = 0) {
        Press(from, keys);
        MoveTo(to, MK_LBUTTON | keys);
        Release(to, keys);
        gui::PumpMessages(20);
    }
    void ScrollTo(int x, int y) {
        viewer->View().ScrollBy(x - viewer->View().ScrollX(), y - viewer->View().ScrollY());
        // Only positions within the scroll range will do; these checks catch a target that was cut
        // back to the range.
        ASSERT_EQ(viewer->View().ScrollX(), x);
        ASSERT_EQ(viewer->View().ScrollY(), y);
    }
    // The full-picture pixel shown in the middle of the view.
    void PointAtViewCentre(double* x, double* y) {
        ImageDocument* d = viewer->CurrentDocument();
        RECT client;
        GetClientRect(View(), &client);
        // Undoes the zoom to get a decoded pixel, then scales it up to the full picture. A
        // 4000-pixel photo decoded at 1000 and shown at 80% in a view 800 wide gives 400 / 0.8 *
        // 4000 / 1000 = 2000, its middle.
        const double zoom = viewer->View().Zoom() / 100.0;
        *x = (viewer->View().ScrollX() + client.right / 2) / zoom * d->NativeWidth() / viewer->View().FrameSize().cx;
        *y = (viewer->View().ScrollY() + client.bottom / 2) / zoom * d->NativeHeight() / viewer->View().FrameSize().cy;
    }
    // What the user's sizing of the frame does: the client becomes width × height.
    void UserResize(int width, int height) {
        HWND frame = viewer->Handle();
        RECT window, client;
        GetWindowRect(frame, &window);
        GetClientRect(frame, &client);
        RECT target = {window.left, window.top, window.right + width - client.right,
                       window.bottom + height - client.bottom};
        // This message marks the change as the user's own, which SetWindowPos alone would not. The
        // frame may adjust the rectangle while handling it, so the size is taken from target
        // afterwards.
        SendMessageA(frame, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&target));
        SetWindowPos(frame, nullptr, 0, 0, target.right - target.left, target.bottom - target.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(frame, &client);
        ASSERT_EQ(client.right, width);
        ASSERT_EQ(client.bottom, height);
    }
};

class ViewerAutoSizeZoomTest : public ViewerMouseZoomTest {
protected:
    void Configure() override {
        // Keeps the bars and the menu switched off, so the fitting area is still the client area
        // less 2.
        ViewerMouseZoomTest::Configure();
        options.AutoSizeWindow = 1;
        options.AutoShrink = 1;
        options.AutoZoom = 0;
    }
};

TEST_F(ViewerAutoSizeZoomTest, AUserResizeFitsTheWindowAsSizedAndLaterAutoSizingKeepsTheZoom) {
    WriteFileBytes(Path("wide.bmp"), SolidBmp(600, 400, 0x2040C0));
    ASSERT_TRUE(Open({Path("wide.bmp")}));
    ASSERT_EQ(Percent(), "100%");
    const LoadRequest before = viewer->View().Request();
    // The decode size allows for the window growing to a maximised one's client.
    EXPECT_GT(before.maxWidth, 600);
    // Leaves 400 × 300 for a picture of 600 × 400. The width decides, as 400 / 600 is less than
    // 300 / 400, and 0.667 shows as 67%.
    UserResize(402, 302);
    EXPECT_DOUBLE_EQ(viewer->Zoom().Factor(), 400.0 / 600);
    EXPECT_EQ(Percent(), "67%");
    // The maximum decode size is still the area the window may grow to.
    EXPECT_EQ(viewer->View().Request().maxWidth, before.maxWidth);
    EXPECT_EQ(viewer->View().Request().maxHeight, before.maxHeight);
    // Each step auto-sizes the window; at 30 % the window's smallest size is
    // wider than the picture, and a fit of it would not give 30 %.
    viewer->OnCommand(IDM_ZOOM_OUT);
    // 67% is no step of the table, so zooming out goes to the next lower one, 50%, and then to
    // 30%.
    EXPECT_EQ(Percent(), "50%");
    viewer->OnCommand(IDM_ZOOM_OUT);
    EXPECT_EQ(Percent(), "30%");
    // Lets any sizing still under way finish, as a late fit would replace the 30%.
    Settle();
    EXPECT_EQ(Percent(), "30%");
}

TEST_F(ViewerMouseZoomTest, ZoomToSelectionCentresTheBandAfterDecodingAgainAtALargerSize) {
    SetFitArea(800, 600);
    options.AutoShrink = 1;
    WritePhoto();
    ASSERT_TRUE(Open({Path("photo.jpg")}));
    ASSERT_EQ(Percent(), "20%");
    ImageDocument* d = viewer->CurrentDocument();
    const int reduced = d->Width();
    ASSERT_LT(reduced, 4000);
    ASSERT_EQ(viewer->View().ScrollX(), 0);
    // The band's centre, (400, 275) in the view, is this picture pixel.
    const double zoom = viewer->View().Zoom() / 100.0;
    // Must be worked out before the band is drawn, because the zoom and the decoded size change
    // with it.
    const double wantX = 400 / zoom * 4000 / reduced, wantY = 275 / zoom * 3000 / d->Height();
    viewer->OnCommand(IDM_ZOOM_TO_SELECTION);
    Band({300, 200}, {500, 350});
    // The band covers 201 × 151 pixels of a view already at 20%, so the new factor multiplies the
    // old one: 0.2 * 600 / 151 is about 0.795.
    EXPECT_NEAR(viewer->Zoom().Factor(), 0.2 * std::min(800.0 / 201, 600.0 / 151), 1e-9);
    EXPECT_GT(d->Width(), reduced);
    Settle();
    double x, y;
    PointAtViewCentre(&x, &y);
    EXPECT_NEAR(x, wantX, 3);
    EXPECT_NEAR(y, wantY, 3);
}

TEST_F(ViewerMouseZoomTest, AClickInAKeptSelectionOfAScrolledViewCentresIt) {
    ASSERT_TRUE(Open({Path("big.bmp")}));  // 1600 × 1200 at 100 %
    ScrollTo(300, 200);
    Band({100, 60}, {260, 180}, MK_SHIFT);  // picture pixels 400..560 × 260..380
    ASSERT_FALSE(viewer->Zoom().Selection().Empty());
    // The click hits picture pixel (450, 300), inside the selection but off its middle. The view
    // must centre on the selection's middle, (480, 320), and not on the point clicked.
    Press({150, 100});
    Release({150, 100});
    EXPECT_TRUE(viewer->Zoom().Selection().Empty());
    EXPECT_GT(viewer->Zoom().Factor(), 1.0);
    double x, y;
    PointAtViewCentre(&x, &y);
    EXPECT_NEAR(x, 480, 2);
    EXPECT_NEAR(y, 320, 2);
}

TEST_F(ViewerMouseZoomTest, RepeatedZoomsToASelectionStopAtTheLargestZoomAndStillPaint) {
    ASSERT_TRUE(Open({Path("big.bmp")}));  // grey
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RECT client;
        // Read anew in each round, since the view's size may change with the zoom.
        GetClientRect(View(), &client);
        const POINT centre = {client.right / 2, client.bottom / 2};
        viewer->OnCommand(IDM_ZOOM_TO_SELECTION);
        // A band of 4 × 4 pixels asks for a far larger factor each time, so without a limit the
        // zoom would keep multiplying.
        Band(centre, {centre.x + 3, centre.y + 3});
        EXPECT_EQ(viewer->Zoom().Factor(), i == 0 ? 100.0 : kMaxZoomFactor);
    }
    EXPECT_EQ(viewer->View().Zoom(), 10000);
    EXPECT_EQ(Percent(), "10000%");
    const gui::Screenshot shot = viewer_test::PrintClient(View());
    ASSERT_GT(shot.width, 0);
    // The picture is one plain grey, so any other colour in the middle means that painting failed
    // at this size.
    EXPECT_EQ(shot.At(shot.width / 2, shot.height / 2), RGB(0x80, 0x80, 0x80));
}

TEST_F(ViewerMouseZoomTest, APanFollowsTheMouseOutsideTheViewOverTheSelectionAndWithShift) {
    ASSERT_TRUE(Open({Path("big.bmp")}));
    ASSERT_TRUE(viewer->View().Scrollable());
    SetFocus(View());
    ScrollTo(100, 100);
    Band({0, 0}, {160, 120}, MK_SHIFT);  // on screen 0..160 × 0..120 at the start of each pan
    ASSERT_FALSE(viewer->Zoom().Selection().Empty());
    // The picture moves with the mouse, so the scroll position changes by the start point less the
    // end point: the first case gives 150 across and 150 down. The move to -40 must give 440,
    // which needs the coordinate read as a signed value.
    struct Case {
        const char* name;
        POINT to;
        WPARAM keys;
    } cases[] = {
        {"inside", {250, 150}, 0},
        {"with Shift", {250, 150}, MK_SHIFT},
        {"outside the view", {-40, 150}, 0},
        {"over the selection", {100, 50}, 0},
    };
    const POINT from = {300, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollTo(100, 100);
        // Shift is left out here even in the Shift case: held at the press it would start a band,
        // while pressed later it must not disturb the pan.
        Press(from);
        MoveTo(c.to, MK_LBUTTON | c.keys);
        EXPECT_EQ(viewer->View().ScrollX(), 100 + from.x - c.to.x);
        EXPECT_EQ(viewer->View().ScrollY(), 100 + from.y - c.to.y);
        Release(c.to, c.keys);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Panning over it leaves the selection in place.
    EXPECT_FALSE(viewer->Zoom().Selection().Empty());
}

// Records the context menus the frame is asked for instead of opening them.
int g_contextMenus = 0;
// The frame's own window procedure, set while the counting one is installed; everything but
// context menus is passed on to it.
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK CountContextMenus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) {
        ++g_contextMenus;
        // Not passed on, because an open menu would run its own message loop and hold up the test.
        return 0;
    }
    return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

TEST_F(ViewerMouseZoomTest, ARightClickWithTheLeftButtonHeldTogglesFullScreenWithoutAMenu) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    HoldScreen();
    // Globals outlive a test, so the count starts afresh.
    g_contextMenus = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(viewer->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountContextMenus)));
    const POINT p = {10, 10};
    const LPARAM at = MAKELPARAM(p.x, p.y);
    Press(p);
    // The flags show both buttons down, which is what makes this a full-screen toggle. The release
    // that follows would normally lead to a context menu and must not do so here.
    SendMessageA(View(), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at);
    EXPECT_TRUE(viewer->IsFullScreen());
    SendMessageA(View(), WM_RBUTTONUP, MK_LBUTTON, at);
    Release(p);
    EXPECT_EQ(g_contextMenus, 0);
    // A right click of its own opens the menu.
    SendMessageA(View(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageA(View(), WM_RBUTTONUP, 0, at);
    EXPECT_EQ(g_contextMenus, 1);
    EXPECT_TRUE(viewer->IsFullScreen());
    // The frame gets its own procedure back before the test ends, so its later messages no longer
    // pass through the counter.
    SetWindowLongPtrA(viewer->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    viewer->OnCommand(IDM_FULL_SCREEN);
    EXPECT_FALSE(viewer->IsFullScreen());
}

TEST_F(ViewerMouseZoomTest, TheCursorAsksForShiftLikeAMouseMove) {
    ASSERT_TRUE(Open({Path("big.bmp")}));
    ASSERT_TRUE(viewer->View().Scrollable());
    // The pointer is moved over the view: hold the screen against other tests.
    HoldScreen();
    RECT client;
    GetClientRect(View(), &client);
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(View(), &centre);
    ASSERT_TRUE(SetCursorPos(centre.x, centre.y));
    HCURSOR select = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_SELECT_CURSOR));
    if (!select) select = LoadCursorA(nullptr, IDC_CROSS);
    // Goes through both changes, from held to released and back, so a cursor left over from the
    // round before is noticed.
    for (const bool shift : {true, false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no Shift");
        SetShiftHeld(shift);
        SetFocus(View());
        // Without a move the system asks for the cursor (a key went down or up).
        SendMessageA(View(), WM_SETCURSOR, reinterpret_cast<WPARAM>(View()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // LoadCursor returns the same shared handle for the same cursor, so comparing handles is
        // enough. WM_SETCURSOR carries no key flags, so the view has to ask for the state of Shift
        // itself.
        EXPECT_EQ(GetCursor() == select, shift);
    }
    // Releases Shift so that the simulated key does not reach later tests.
    SetShiftHeld(false);
}

}  // namespace
