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

// Global because the window procedure has no other link to the test; RunToCompletion sets it back
// to zero before each run.
int g_handled = 0;

// Counts the WM_APP messages that really reach a window, which shows that the queue was served.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++g_handled;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The screen under a window as it is displayed on a palette device: its
// pixel indices read back through the system palette.
gui::Screenshot CaptureThroughSystemPalette(HWND window) {
    // A window without client area returns this shot untouched, before any screen resource has
    // been taken.
    gui::Screenshot shot;
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return shot;
    HDC screen = GetDC(nullptr);
    // BITMAPINFO declares room for a single colour, so the header is followed here by a full table
    // of 256.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    PALETTEENTRY system[256] = {};
    GetSystemPaletteEntries(screen, 0, 256, system);
    // The bitmap gets the system palette as its own colour table, in the same order, so the bytes
    // copied into it can be looked up in `system` again. The fields are named one by one because
    // RGBQUAD starts with blue and PALETTEENTRY with red.
    for (int i = 0; i < 256; ++i) info.colors[i] = {system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = w;
    // A positive height stores the rows bottom-up. The loop below copies row y to row y, so the
    // shot keeps that order.
    info.header.biHeight = h;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 256;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    // GDI may still hold the copy in its batch; the pixels can be read through `bits` only once it
    // has been flushed.
    GdiFlush();
    shot.width = w;
    shot.height = h;
    // Rows are padded to multiples of four bytes. A width of 5 takes 8 bytes at one byte per
    // pixel, and 16 instead of 15 at three.
    const size_t inStride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    const size_t outStride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    shot.bits.assign(outStride * static_cast<size_t>(h), 0);
    const uint8_t* in = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const PALETTEENTRY& e = system[in[static_cast<size_t>(y) * inStride + static_cast<size_t>(x)]];
            uint8_t* out = &shot.bits[static_cast<size_t>(y) * outStride + static_cast<size_t>(x) * 3];
            out[0] = e.peBlue;
            out[1] = e.peGreen;
            out[2] = e.peRed;
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first. `bits` belongs to the bitmap and is invalid from here on.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

// The tests of decoding open their file with OpenNoSettle, so that the work is still to be done
// when RunToCompletion takes over and records its Trace. The screenshot tests use Open and look at
// the finished picture.
class ViewerStepsTest : public ViewerTest {
protected:
    void Configure() override { options.AutoShrink = 1; }

    // What one run saw. messagesBetweenSteps starts true and a single miss clears it for good; the
    // two flags that start false stay set once something was seen.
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
        // The limit on steps ends the loop if a document never completes, so a failure does not
        // hang the test run.
        while (d->IsLoading() && trace.steps < 100000) {
            // One message is posted before each step and the queue drained after it, so the
            // messages handled must equal the steps taken every time round. A step that kept the
            // queue from being served would break the count.
            PostMessageW(counter.get(), WM_APP, 0, 0);
            viewer->IdleStep();
            ++trace.steps;
            gui::PumpMessages(0);
            if (g_handled != trace.steps) trace.messagesBetweenSteps = false;
            // Looked at only while decoding goes on: a finished picture reaches the bottom in any
            // case and would say nothing about the order of its rows.
            if (d->IsLoading()) {
                const ImagePage* page = d->CurrentPage();
                // For a height of 1500 the updated area must reach row 1350 while progress is
                // still below 5000, the halfway mark.
                if (page && page->height > 0 && d->UpdatedRect().bottom >= page->height * 9 / 10 &&
                    d->Progress() < 5000)
                    trace.wholeHeightEarly = true;
                if (std::string(viewer->Status().Text(5)) == "Loading...") trace.loadingText = true;
            }
        }
        return trace;
    }
};

// Each scan of a progressive file covers the full height, so the lower edge is reached long before
// the later scans have refined the picture.
TEST_F(ViewerStepsTest, AProgressiveJpegShowsWholeBeforeItsLastPass) {
    JpegFixture f;
    f.width = 2000;
    f.height = 1500;
    f.progressive = true;
    WriteFileBytes(Path("progressive.jpg"), MakeJpeg(f));
    ASSERT_TRUE(OpenNoSettle({Path("progressive.jpg")}));
    ASSERT_TRUE(viewer->CurrentDocument()->IsLoading());
    const Trace trace = RunToCompletion();
    // More than ten steps shows that the work was really divided; a decoder doing it all in one
    // call would pass the message check too.
    EXPECT_GT(trace.steps, 10);
    EXPECT_TRUE(trace.messagesBetweenSteps);
    EXPECT_TRUE(trace.wholeHeightEarly);
    EXPECT_TRUE(trace.loadingText);
    EXPECT_EQ(viewer->CurrentDocument()->LastError(), imgerr::kNone);
    // rfind with position 0 tests for a prefix; the time after it varies from run to run.
    EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u) << viewer->Status().Text(5);
    EXPECT_FALSE(viewer->IdleNeeded());
}

// The counterpart of the progressive case: rows come from top to bottom, so row 1350 of 1500 is
// reached only after about nine tenths of the work, and wholeHeightEarly has to stay false.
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

// The first pass of an interlaced GIF holds every eighth row: 50 of the 400, the last being row
// 392. That is past the 360 asked for, with only an eighth of the rows read.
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
    // The view is as wide as the picture, which the next check confirms, so points in the shot can
    // be compared with the same points of the pattern.
    const gui::Screenshot shot = viewer_test::PrintClient(viewer->View().Handle());
    ASSERT_EQ(shot.width, 600);
    HDC screen = GetDC(nullptr);
    const bool trueColour = GetDeviceCaps(screen, BITSPIXEL) > 8;
    ReleaseDC(nullptr, screen);
    // The picture's gradient is drawn (dithered on a palette display).
    for (POINT p : {POINT{10, 10}, POINT{300, 200}, POINT{590, 390}}) {
        uint8_t bgr[3];
        JpegPatternPixel(p.x, p.y, 600, 400, bgr);
        const COLORREF c = shot.At(p.x, p.y);
        // Dithering on a palette display changes single pixels, so the colours are compared on
        // deeper displays only.
        if (!trueColour) break;
        // The limit applies to the sum of the three channel differences and leaves room for the
        // loss of JPEG compression.
        EXPECT_LT(std::abs(GetRValue(c) - bgr[2]) + std::abs(GetGValue(c) - bgr[1]) + std::abs(GetBValue(c) - bgr[0]),
                  40)
            << p.x << "," << p.y;
    }
    // The kept picture comes from the screen, as a user would see it.
    HoldScreen();
    // Kept above other windows, which would otherwise be in the screen copy. The zero sizes are
    // ignored because of SWP_NOSIZE.
    SetWindowPos(viewer->Handle(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    Settle();
    EXPECT_TRUE(gui::SaveScreenshot(viewer->Handle(), gui::ScreenshotPath("viewer_photo.bmp")));
}

// Runs on a display of 256 colours only (the 8-bit Xvfb session).
TEST_F(ViewerStepsTest, PaletteImageOnAnEightBitDisplay) {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    // Released before the skip, which leaves the test at once.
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
    HoldScreen();
    SetWindowPos(viewer->Handle(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE);
    Settle();
    ImageDocument* d = viewer->CurrentDocument();
    ASSERT_NE(d->Palette(), nullptr);
    // Windows lets the foreground window claim system palette entries first. The redraw then
    // paints before it returns, so the palette has been realised when it is read below.
    SetForegroundWindow(viewer->Handle());
    RedrawWindow(viewer->View().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    gui::PumpMessages(50);
    const std::vector<RgbTriple> table = GifTestTable(64);
    // Painting realised the picture's palette: every colour of it is in the
    // system palette now.
    PALETTEENTRY system[256] = {};
    HDC screenDc = GetDC(nullptr);
    const UINT entries = GetSystemPaletteEntries(screenDc, 0, 256, system);
    ReleaseDC(nullptr, screenDc);
    int inSystem = 0;
    for (const RgbTriple& c : table) {
        for (UINT k = 0; k < entries; ++k) {
            if (system[k].peRed == c.red && system[k].peGreen == c.green && system[k].peBlue == c.blue) {
                ++inSystem;
                // Stops at the first match, so a colour held in several system entries counts once
                // and the total cannot exceed the 64 of the table.
                break;
            }
        }
    }
    EXPECT_EQ(inSystem, 64);
    // And the drawing goes through it: every sampled pixel has its colour.
    const gui::Screenshot drawn = viewer_test::PrintClient(viewer->View().Handle());
    ASSERT_EQ(drawn.width, 256);
    int exact = 0, samples = 0;
    // Steps of 17 and 29 spread 8 rows by 9 columns over the picture, 72 samples in all.
    for (int y = 5; y < 128; y += 17) {
        for (int x = 3; x < 256; x += 29) {
            // The index of the source pixel leads to its colour: at x 3, y 5 it is entry 5 * 256 +
            // 3 = 1283 of the pattern.
            const RgbTriple& want = table[frame.pixels[static_cast<size_t>(y) * 256 + x]];
            const COLORREF c = drawn.At(x, y);
            ++samples;
            if (GetRValue(c) == want.red && GetGValue(c) == want.green && GetBValue(c) == want.blue) ++exact;
        }
    }
    // No tolerance here, unlike the photo: the palette holds each colour of the picture, so
    // nothing needs to be approximated.
    EXPECT_EQ(exact, samples);
    // The kept picture is the screen as displayed. (Wine 8 on an 8-bit Xvfb
    // shows few of the realised colours: its shared X colour map.)
    EXPECT_TRUE(gui::WriteBmp(CaptureThroughSystemPalette(viewer->Handle()), gui::ScreenshotPath("viewer_palette_8bit.bmp")));
}

}  // namespace
