#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "imagelib/gfx.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/image_view.h"

namespace {

struct ViewFixture : ::testing::Test {
    void SetUp() override {
        window = gui::TestWindow(L"view", 320, 240);
        ASSERT_TRUE(window.valid());
        ASSERT_TRUE(view.Create(GetModuleHandleA(nullptr), window.get(), 7));
        view.Place(0, 0, 200, 150);
    }
    void LoadFully(ImageDocument* d) {
        view.SetDocument(d, false, true, false);
        for (int i = 0; i < 10000 && !ImageView::DocumentDone(d); ++i) ASSERT_TRUE(view.LoadStep(20, true));
    }
    COLORREF PixelAt(int x, int y) {
        gui::PumpMessages(50);
        HDC dc = GetDC(view.Handle());
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(view.Handle(), dc);
        return c;
    }
    gui::TestWindow window;
    ImageView view;
};

TEST(ImageViewRules, RowsPerStep) {
    EXPECT_EQ(ImageView::RowsPerStep(100, 100), 20);
    EXPECT_EQ(ImageView::RowsPerStep(1000, 1000), 15);
    EXPECT_EQ(ImageView::RowsPerStep(4000, 4000), 1);
    EXPECT_EQ(ImageView::RowsPerStep(8000, 8000), 1);
    EXPECT_EQ(ImageView::RowsPerStep(1000, 500), 7);
}

TEST_F(ViewFixture, LoadsInStepsAndPaintsAtFullAndDoubleZoom) {
    std::vector<uint8_t> file = HalfAndHalfBmp(100, 80);
    ImageDocument d(file.data(), file.size());
    LoadFully(&d);
    EXPECT_EQ(view.LimitX(), 0);  // smaller than the control: nothing to pan
    EXPECT_EQ(GetRValue(PixelAt(10, 10)), 255);
    EXPECT_EQ(GetBValue(PixelAt(90, 10)), 255);
    EXPECT_EQ(PixelAt(150, 10), RGB(0, 0, 0));  // background beyond the picture
    view.SetZoom(200);
    EXPECT_GT(view.LimitY(), 0);
    EXPECT_EQ(GetBValue(PixelAt(120, 10)), 255);
    view.SetZoom(0);
    EXPECT_EQ(view.Zoom(), 1);
    view.SetDocument(nullptr, false, true, false);
}

TEST_F(ViewFixture, ZoomKeepsTheCentreAndScrollClamps) {
    std::vector<uint8_t> file = HalfAndHalfBmp(400, 300);
    ImageDocument d(file.data(), file.size());
    LoadFully(&d);
    RECT client;
    GetClientRect(view.Handle(), &client);
    view.ScrollBy(50, 40);
    const int cx = view.ScrollX() + client.right / 2;
    view.SetZoom(200);
    EXPECT_EQ(view.ScrollX() + client.right / 2, cx * 2);
    view.ScrollBy(100000, 100000);
    EXPECT_EQ(view.ScrollX(), view.LimitX());
    EXPECT_EQ(view.ScrollY(), view.LimitY());
    view.ScrollBy(-100000, 0);
    EXPECT_EQ(view.ScrollX(), 0);
    view.SetDocument(nullptr, false, true, false);
}

TEST_F(ViewFixture, PacingThreadDrivesTheLoadAndStopsCleanly) {
    std::vector<uint8_t> file = HalfAndHalfBmp(300, 400);
    ImageDocument d(file.data(), file.size());
    view.SetDocument(&d, false, true, false);
    view.LoadStep(1, false);  // begins the load
    view.StartPacing(THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(gui::PumpUntil([&] { return ImageView::DocumentDone(&d); }, 10000));
    // Told by the last step that the document is done, the thread ends by itself.
    EXPECT_TRUE(gui::PumpUntil([&] { return !view.PacingRunning(); }, 5000));
    view.StopPacing();
    EXPECT_FALSE(view.PacingRunning());
    // Replacing the document while pacing: no step for the old one runs.
    ImageDocument next(file.data(), file.size());
    view.SetDocument(&next, false, true, false);
    view.LoadStep(1, false);
    view.StartPacing(THREAD_PRIORITY_NORMAL);
    view.SetDocument(nullptr, false, true, false);
    gui::PumpMessages(100);
    EXPECT_TRUE(next.IsLoading());
    next.EndLoad(false);
}

TEST_F(ViewFixture, AnimationWaitsForItsNextFrame) {
    GifSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.globalTable = GifTestTable(4);
    for (int i = 0; i < 3; ++i) {
        GifFrameSpec frame;
        frame.width = 16;
        frame.height = 16;
        frame.pixels = std::vector<uint8_t>(256, static_cast<uint8_t>(i));
        frame.control = true;
        frame.delay = 2;
        spec.frames.push_back(frame);
    }
    std::vector<uint8_t> file = MakeGif(spec);
    ImageDocument d(file.data(), file.size());
    view.SetDocument(&d, false, true, false);
    EXPECT_TRUE(view.AnimationWaiting());
    ASSERT_TRUE(view.LoadStep(1, true));
    // Frame 1 is not decoded yet: the animation stops on frame 0.
    SendMessageA(view.Handle(), WM_TIMER, ImageView::kAnimationTimer, 0);
    EXPECT_EQ(view.CurrentFrame(), 0);
    EXPECT_TRUE(view.AnimationWaiting());
    for (int i = 0; i < 200 && !ImageView::DocumentDone(&d); ++i) ASSERT_TRUE(view.LoadStep(20, true));
    EXPECT_TRUE(gui::PumpUntil([&] { return view.CurrentFrame() == 2; }, 3000));
    view.SetDocument(nullptr, false, true, false);
}

TEST_F(ViewFixture, SingleFrameGifNeverArmsTheTimer) {
    GifSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.globalTable = GifTestTable(2);
    GifFrameSpec frame;
    frame.width = 8;
    frame.height = 8;
    frame.pixels = std::vector<uint8_t>(64, 1);
    spec.frames.push_back(frame);
    std::vector<uint8_t> file = MakeGif(spec);
    ImageDocument d(file.data(), file.size());
    LoadFully(&d);
    EXPECT_FALSE(view.AnimationRunning());
    view.SetDocument(nullptr, false, true, false);
}

// The frames of an animation show in their own tables' colours: a red
// picture with a blue patch of its own table keeps its red around the patch.
TEST_F(ViewFixture, AnimationFramesKeepTheirOwnColours) {
    GifSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.globalTable = {{255, 0, 0}, {255, 255, 0}};
    GifFrameSpec first;
    first.width = 40;
    first.height = 30;
    first.pixels = std::vector<uint8_t>(40 * 30, 0);
    first.control = true;
    first.delay = 100;
    GifFrameSpec patch = first;
    patch.left = 20;
    patch.width = 20;
    patch.pixels = std::vector<uint8_t>(20 * 30, 0);
    patch.localTable = {{0, 0, 255}, {0, 255, 255}};
    spec.frames = {first, patch};
    std::vector<uint8_t> file = MakeGif(spec);
    ImageDocument d(file.data(), file.size());
    LoadFully(&d);
    view.StopAnimation();
    view.SetFrame(1);
    EXPECT_EQ(PixelAt(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(30, 5), RGB(0, 0, 255));
    view.SetDocument(nullptr, false, true, false);
}

// Each GIF shows through the gamma the view asks for, the first one after a
// change included.
TEST_F(ViewFixture, AGifShowsWithTheGammaOfItsOwnLoad) {
    GifSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.globalTable = {{64, 64, 64}, {255, 255, 255}};
    GifFrameSpec frame;
    frame.width = 8;
    frame.height = 8;
    frame.pixels = std::vector<uint8_t>(64, 0);
    spec.frames = {frame};
    std::vector<uint8_t> file = MakeGif(spec);
    for (const double gamma : {1.0, 2.0, 1.0}) {
        SCOPED_TRACE(gamma);
        view.SetGamma(gamma);
        ImageDocument d(file.data(), file.size());
        LoadFully(&d);
        EXPECT_EQ(GetRValue(PixelAt(3, 3)), gamma == 2.0 ? 127 : 64);
        view.SetDocument(nullptr, false, true, false);
    }
}

TEST_F(ViewFixture, DoubleClickAndRightClickNotifyTheParent) {
    static int lastCode = 0;
    static bool contextMenu = false;
    SetWindowLongPtrA(window.get(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                          if (m == WM_NOTIFY) lastCode = reinterpret_cast<NMHDR*>(lp)->code;
                          if (m == WM_CONTEXTMENU) contextMenu = true;
                          return DefWindowProcW(w, m, wp, lp);
                      }));
    SendMessageA(view.Handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(lastCode, -3);
    SendMessageA(view.Handle(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(lastCode, -5);
    SendMessageA(view.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(contextMenu);
}

}  // namespace
