// The real program showing a photo whose colours were converted into Adobe
// RGB and tagged with that profile: with colour profiles on (the default)
// the screen shows the sRGB original's colours, with the setting off the
// picture's raw values. Both screens are kept as screenshots.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/app/program_driver.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/profile_fixtures.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// The viewer's largest child: the picture's view.
HWND PictureView(HWND viewer) {
    struct Search {
        HWND best = nullptr;
        long area = 0;
    } search;
    EnumChildWindows(
        viewer,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            RECT r;
            GetClientRect(child, &r);
            const long area = static_cast<long>(r.right) * r.bottom;
            if (IsWindowVisible(child) && area > s->area) s->best = child, s->area = area;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best;
}

// Sum of the channel differences between the screen and the sRGB original
// at picture point (x, y).
int Difference(const gui::Screenshot& shot, POINT viewOrigin, int x, int y) {
    uint8_t bgr[3];
    JpegPatternPixel(x, y, kWidth, kHeight, bgr);
    const COLORREF c = shot.At(viewOrigin.x + x, viewOrigin.y + y);
    return std::abs(GetRValue(c) - bgr[2]) + std::abs(GetGValue(c) - bgr[1]) + std::abs(GetBValue(c) - bgr[0]);
}

TEST(ColorProfileProgram, ShowsATaggedPhotoInItsSrgbColours) {
    driver::ProgramLock lock;
    const std::string file = driver::ScratchFolder("ColorProfileProgram") + "\\adobe-rgb.jpg";
    JpegFixture f;
    f.width = kWidth;
    f.height = kHeight;
    f.profile = AdobeRgbProfile();
    ASSERT_TRUE(WriteFileBytes(file, MakeJpeg(f)));
    HDC screen = GetDC(nullptr);
    const bool trueColour = GetDeviceCaps(screen, BITSPIXEL) >= 24;
    ReleaseDC(nullptr, screen);

    // Saturated colours, whose Adobe RGB values are far from their sRGB ones
    // (and not so near the gamut's edge that the JPEG coding shifts them).
    const POINT points[] = {{432, 32}, {48, 160}, {144, 288}, {240, 288}};
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "profiles on" : "profiles off");
        if (!on) driver::SetSetting("ColorProfiles", 0);
        driver::Program program;
        ASSERT_TRUE(program.Start("\"" + file + "\""));
        HWND viewer = program.WaitForViewer();
        ASSERT_TRUE(viewer);
        const DWORD start = GetTickCount();
        while (driver::ViewerProgressText(viewer).rfind("Loaded in ", 0) != 0) {
            ASSERT_LT(GetTickCount() - start, 15000u) << driver::ViewerProgressText(viewer);
            Sleep(20);
        }
        HWND view = PictureView(viewer);
        ASSERT_TRUE(view);
        RECT client;
        GetClientRect(view, &client);
        ASSERT_GE(client.right, kWidth);
        ASSERT_GE(client.bottom, kHeight);
        gui::Screenshot shot;
        ASSERT_TRUE(gui::CaptureWindow(viewer, &shot));
        gui::WriteBmp(shot, gui::ScreenshotPath(on ? "color_profile_on.bmp" : "color_profile_off.bmp"));
        RECT window;
        GetWindowRect(viewer, &window);
        POINT origin = {0, 0};
        ClientToScreen(view, &origin);
        // A picture smaller than the view is centred in it.
        origin.x += (client.right - kWidth) / 2 - window.left;
        origin.y += (client.bottom - kHeight) / 2 - window.top;
        if (trueColour) {
            for (const POINT& p : points) {
                if (on) EXPECT_LT(Difference(shot, origin, p.x, p.y), 15) << p.x << "," << p.y;
                else EXPECT_GT(Difference(shot, origin, p.x, p.y), 25) << p.x << "," << p.y;
            }
        }
        EXPECT_EQ(program.Close(), 0u);
    }
}

}  // namespace
