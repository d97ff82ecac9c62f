// Decoding in steps from the idle loop: progressive and interlaced pictures
// show whole early, messages are handled between steps, and the pictures
// the viewer shows are kept as screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixtures/gif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/viewer/viewer_fixture.h"

namespace {

using viewer_test::ViewerTest;

int g_handled = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++g_handled;
    return DefWindowProcW(window, message, wParam, lParam);
}

class ViewerStepsTest : public ViewerTest {
protected:
    void Configure() override { options.AutoShrink = 1; }

    struct Trace {
        int steps = 0;
        bool messagesBetweenSteps = true;
        bool wholeHeightEarly = false;  // drawable (almost) to the bottom before half the work
        bool loadingText = false;
    };
    // Runs the program's loop by hand: one posted message, one idle step,
    // the queue drained, until the shown document is complete.
    Trace RunToCompletion() {
        Trace trace;
        gui::TestWindow counter(L"counter", 50, 50, CountingProc);
        g_handled = 0;
        ImageDocument* d = viewer->CurrentDocument();
        while (d->IsLoading() && trace.steps < 100000) {
            PostMessageW(counter.get(), WM_APP, 0, 0);
            viewer->IdleStep();
            ++trace.steps;
            gui::PumpMessages(0);
            if (g_handled != trace.steps) trace.messagesBetweenSteps = false;
            if (d->IsLoading()) {
                const ImagePage* page = d->CurrentPage();
                if (page && page->height > 0 && d->UpdatedRect().bottom >= page->height * 9 / 10 &&
                    d->Progress() < 5000)
                    trace.wholeHeightEarly = true;
                if (std::string(viewer->StatusText(5)) == "Loading...") trace.loadingText = true;
            }
        }
        return trace;
    }
};

TEST_F(ViewerStepsTest, AProgressiveJpegShowsWholeBeforeItsLastPass) {
    JpegFixture f;
    f.width = 2000;
    f.height = 1500;
    f.progressive = true;
    WriteFileBytes(Path("progressive.jpg"), MakeJpeg(f));
    ASSERT_TRUE(OpenNoSettle({Path("progressive.jpg")}));
    ASSERT_TRUE(viewer->CurrentDocument()->IsLoading());
    const Trace trace = RunToCompletion();
    EXPECT_GT(trace.steps, 10);
    EXPECT_TRUE(trace.messagesBetweenSteps);
    EXPECT_TRUE(trace.wholeHeightEarly);
    EXPECT_TRUE(trace.loadingText);
    EXPECT_EQ(viewer->CurrentDocument()->LastError(), imgerr::kNone);
    EXPECT_EQ(std::string(viewer->StatusText(5)).rfind("Loaded in ", 0), 0u) << viewer->StatusText(5);
    EXPECT_FALSE(viewer->IdleNeeded());
}

TEST_F(ViewerStepsTest, ABaselineJpegGrowsRowByRow) {
    JpegFixture f;
    f.width = 2000;
    f.height = 1500;
    WriteFileBytes(Path("baseline.jpg"), MakeJpeg(f));
    ASSERT_TRUE(OpenNoSettle({Path("baseline.jpg")}));
    const Trace trace = RunToCompletion();
    EXPECT_GT(trace.steps, 10);
    EXPECT_TRUE(trace.messagesBetweenSteps);
    EXPECT_FALSE(trace.wholeHeightEarly);
}

TEST_F(ViewerStepsTest, AnInterlacedGifShowsWholeAfterItsFirstPass) {
    GifSpec spec;
    spec.width = 300;
    spec.height = 400;
    spec.globalTable = GifTestTable(64);
    GifFrameSpec frame;
    frame.width = 300;
    frame.height = 400;
    frame.pixels = GifPattern(300, 400, 64);
    frame.interlaced = true;
    spec.frames.push_back(frame);
    WriteFileBytes(Path("interlaced.gif"), MakeGif(spec));
    ASSERT_TRUE(OpenNoSettle({Path("interlaced.gif")}));
    const Trace trace = RunToCompletion();
    EXPECT_GT(trace.steps, 5);
    EXPECT_TRUE(trace.messagesBetweenSteps);
    EXPECT_TRUE(trace.wholeHeightEarly);
    EXPECT_EQ(viewer->CurrentDocument()->LastError(), imgerr::kNone);
}

TEST_F(ViewerStepsTest, ScreenshotOfAPhoto) {
    JpegFixture f;
    f.width = 600;
    f.height = 400;
    WriteFileBytes(Path("photo.jpg"), MakeJpeg(f));
    ASSERT_TRUE(Open({Path("photo.jpg")}));
    const gui::Screenshot shot = viewer_test::PrintClient(viewer->View().Window());
    ASSERT_EQ(shot.width, 600);
    // The picture's gradient arrives on the screen.
    for (POINT p : {POINT{10, 10}, POINT{300, 200}, POINT{590, 390}}) {
        uint8_t bgr[3];
        JpegPatternPixel(p.x, p.y, 600, 400, bgr);
        const COLORREF c = shot.At(p.x, p.y);
        EXPECT_LT(std::abs(GetRValue(c) - bgr[2]) + std::abs(GetGValue(c) - bgr[1]) + std::abs(GetBValue(c) - bgr[0]),
                  40)
            << p.x << "," << p.y;
    }
    // The kept picture comes from the screen, as a user would see it.
    SetWindowPos(viewer->Window(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    Settle();
    EXPECT_TRUE(gui::SaveScreenshot(viewer->Window(), gui::ScreenshotPath("viewer_photo.bmp")));
}

// Runs on a display of 256 colours only (the 8-bit Xvfb session).
TEST_F(ViewerStepsTest, PaletteImageOnAnEightBitDisplay) {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(nullptr, screen);
    if (bits != 8 || !palette) GTEST_SKIP() << "display has " << bits << " bits per pixel";
    GifSpec spec;
    spec.width = 256;
    spec.height = 128;
    spec.globalTable = GifTestTable(64);
    GifFrameSpec frame;
    frame.width = 256;
    frame.height = 128;
    frame.pixels = GifPattern(256, 128, 64);
    spec.frames.push_back(frame);
    WriteFileBytes(Path("palette.gif"), MakeGif(spec));
    ASSERT_TRUE(Open({Path("palette.gif")}));
    SetWindowPos(viewer->Window(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    Settle();
    ImageDocument* d = viewer->CurrentDocument();
    ASSERT_NE(d->Palette(), nullptr);
    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(viewer->View().Window(), &shot));
    const std::vector<RgbTriple> table = GifTestTable(64);
    int exact = 0, samples = 0;
    for (int y = 5; y < 128; y += 17) {
        for (int x = 3; x < 256; x += 29) {
            const RgbTriple& want = table[frame.pixels[static_cast<size_t>(y) * 256 + x]];
            const COLORREF c = shot.At(x, y);
            ++samples;
            if (std::abs(GetRValue(c) - want.red) + std::abs(GetGValue(c) - want.green) +
                    std::abs(GetBValue(c) - want.blue) <= 12)
                ++exact;
        }
    }
    // The picture's own palette is realised: its colours come out as they are.
    EXPECT_EQ(exact, samples);
    EXPECT_TRUE(gui::SaveScreenshot(viewer->Window(), gui::ScreenshotPath("viewer_palette_8bit.bmp")));
}

}  // namespace
