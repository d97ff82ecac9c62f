// A WebP animation in the real program's viewer: its frames play in turn
// with their own delays, as a GIF's do, the status bar counts frames and
// describes the file, and each frame is kept as a screenshot.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/app/program_driver.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/webp_fixtures.h"

namespace {

using driver::Program;

constexpr int kViewId = 102;
constexpr int kWidth = 160, kHeight = 120;

// Frame i: a flat colour with a white square that moves right frame by
// frame; the last frame's lower half is clear and shows as black.
struct FrameLook {
    uint32_t rgba;
    COLORREF centre;
    int durationMs;
};
constexpr FrameLook kFrames[] = {
    {0xD02020FF, RGB(0xD0, 0x20, 0x20), 1500},
    {0x20C040FF, RGB(0x20, 0xC0, 0x40), 300},
    {0x3050E0FF, RGB(0x30, 0x50, 0xE0), 300},
};

std::vector<uint8_t> Animation() {
    std::vector<WebpFrame> frames;
    for (int i = 0; i < 3; ++i) {
        const int left = 10 + 45 * i;
        WebpFrame frame{WebpBlocks(kWidth, kHeight, kFrames[i].rgba, 0xFFFFFFFF, left, 10, left + 30, 40),
                        kFrames[i].durationMs};
        if (i == 2) {
            for (size_t at = static_cast<size_t>(kWidth) * 90 * 4; at < frame.picture.rgba.size(); ++at)
                frame.picture.rgba[at] = 0;
        }
        frames.push_back(frame);
    }
    return MakeAnimatedWebp(frames, true);
}

bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// The frame whose colour shows at p on the screen, or -1.
int FrameAt(POINT p) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < 3; ++i)
        if (Near(c, kFrames[i].centre)) return i;
    return -1;
}

TEST(WebpProgram, AnAnimationPlaysItsFramesWithTheirDelays) {
    driver::ProgramLock lock;
    const std::string file = driver::ScratchFolder("WebpAnimation") + "\\moving.webp";
    ASSERT_TRUE(WriteFileBytes(file, Animation()));
    Program program;
    ASSERT_TRUE(program.Start("\"" + file + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1 [3 frames]"), "1/1 [3 frames]");
    EXPECT_EQ(driver::ViewerStatusText(viewer, 3), "160x120x16M webp");
    SetWindowPos(viewer, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);

    HWND view = GetDlgItem(viewer, kViewId);
    ASSERT_TRUE(view);
    RECT r;
    GetWindowRect(view, &r);
    // A point of the flat colour in every frame, below the squares and
    // above the clear half.
    const POINT probe = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) * 60 / kHeight};

    // Watch two rounds: the time each frame stays until the next shows.
    std::vector<int> seen;
    std::vector<DWORD> since;
    const DWORD start = GetTickCount();
    while (seen.size() < 8 && GetTickCount() - start < 20000) {
        const int frame = FrameAt(probe);
        if (frame >= 0 && (seen.empty() || seen.back() != frame)) {
            seen.push_back(frame);
            since.push_back(GetTickCount());
        }
        Sleep(5);
    }
    ASSERT_GE(seen.size(), 7u) << "frames seen: " << seen.size();
    // In order, round and round.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3) << i;
    // A stay measured between two changes, from the second change on (the
    // first frame may have shown before the watch began). The long delay
    // holds its frame at least that long and well past the short ones.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        const DWORD stay = since[i + 1] - since[i];
        SCOPED_TRACE("frame " + std::to_string(seen[i]) + " stayed " + std::to_string(stay) + " ms");
        EXPECT_GE(stay + 60, static_cast<DWORD>(kFrames[seen[i]].durationMs));
        if (seen[i] == 0) {
            EXPECT_GT(stay, 1000u);
        }
    }

    // A screenshot of each frame (taking one takes a while: a capture that
    // caught the next frame is taken again).
    RECT outer;
    GetWindowRect(viewer, &outer);
    for (int frame = 0; frame < 3; ++frame) {
        bool saved = false;
        for (const DWORD begun = GetTickCount(); !saved && GetTickCount() - begun < 15000;) {
            if (FrameAt(probe) != frame) {
                Sleep(5);
                continue;
            }
            gui::Screenshot shot;
            if (!gui::CaptureWindow(viewer, &shot)) continue;
            if (!Near(shot.At(probe.x - outer.left, probe.y - outer.top), kFrames[frame].centre)) continue;
            saved = gui::WriteBmp(shot, gui::ScreenshotPath("viewer_webp_frame" + std::to_string(frame) + ".bmp"));
        }
        EXPECT_TRUE(saved) << "frame " << frame;
    }
    EXPECT_EQ(program.Close(), 0u);
}

// A lossy still with alpha shows composited on black: its opaque left half
// in its colour, its clear right half black.
TEST(WebpProgram, AStillWithAlphaShowsOnBlack) {
    driver::ProgramLock lock;
    RgbaPicture picture = WebpBlocks(kWidth, kHeight, 0xE0B040FF, 0xE0B04000, kWidth / 2, 0, kWidth, kHeight);
    const std::string file = driver::ScratchFolder("WebpStill") + "\\half clear.webp";
    ASSERT_TRUE(WriteFileBytes(file, MakeWebp(picture, false, 90)));
    Program program;
    ASSERT_TRUE(program.Start("\"" + file + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    for (const DWORD start = GetTickCount();
         driver::ViewerProgressText(viewer).rfind("Loaded", 0) != 0 && GetTickCount() - start < 10000;)
        Sleep(20);
    EXPECT_EQ(driver::ViewerStatusText(viewer, 3), "160x120x16M webp");
    HWND view = GetDlgItem(viewer, kViewId);
    ASSERT_TRUE(view);
    RECT r, outer;
    GetWindowRect(view, &r);
    GetWindowRect(viewer, &outer);
    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(viewer, &shot));
    EXPECT_TRUE(gui::WriteBmp(shot, gui::ScreenshotPath("viewer_webp_alpha.bmp")));
    // The picture sits in the middle of the view.
    const int x = (r.left + r.right) / 2 - outer.left;
    const int y = (r.top + r.bottom) / 2 - outer.top;
    EXPECT_TRUE(Near(shot.At(x - kWidth / 4, y), RGB(0xE0, 0xB0, 0x40)));
    EXPECT_TRUE(Near(shot.At(x + kWidth / 4, y), RGB(0, 0, 0)));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
