// A photo recorded as turned a quarter clockwise shows upright in the real
// viewer: its status bar gives the upright size, and its picture has the
// marks of the upright drawing where they belong.
#include "tests/viewer/viewer_fixture.h"

#include <cstdio>
#include <cstring>

#include "tests/fixtures/jpeg_fixtures.h"

namespace {

using viewer_test::PrintClient;
using viewer_test::ViewerTest;

constexpr int kWidth = 120;   // upright
constexpr int kHeight = 160;

// The upright drawing, blue, green, red: a black "F" on white, its stem on
// the left, its arms pointing right, and a red square in the bottom right.
void Upright(int x, int y, uint8_t* bgr) {
    const bool stem = x >= 10 && x < 30 && y >= 10 && y < 150;
    const bool top = x >= 10 && x < 100 && y >= 10 && y < 30;
    const bool middle = x >= 10 && x < 75 && y >= 70 && y < 90;
    const bool red = x >= 85 && x < 110 && y >= 120 && y < 150;
    const uint8_t v = stem || top || middle ? 0 : 255;
    bgr[0] = red ? 0 : v;
    bgr[1] = red ? 0 : v;
    bgr[2] = red ? 255 : v;
}

TEST_F(ViewerTest, PhotoRecordedAsTurnedShowsUpright) {
    // Stored turned back a quarter: orientation 6 turns it clockwise again.
    JpegFixture f;
    f.width = kHeight;
    f.height = kWidth;
    f.quality = 98;
    f.exifOrientation = 6;
    f.pixel = [](int x, int y, uint8_t* bgr) { Upright(kWidth - 1 - y, x, bgr); };
    const std::string path = folder + "\\turned.jpg";
    ASSERT_TRUE(WriteFileBytes(path, MakeJpeg(f)));
    ASSERT_TRUE(Open({path}));
    ImageDocument* d = viewer->CurrentDocument();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Width(), kWidth);
    EXPECT_EQ(d->Height(), kHeight);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    bool described = false;
    for (int i = 0; i < 7; ++i) described = described || std::strstr(viewer->Status().Text(i), size.c_str());
    EXPECT_TRUE(described) << "no part of the status bar says " << size;

    HoldScreen();
    SetWindowPos(viewer->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    const gui::Screenshot shot = PrintClient(viewer->View().Handle());
    ASSERT_GE(shot.width, kWidth);
    ASSERT_GE(shot.height, kHeight);
    // The view is the picture's size, or centres it when larger.
    const int left = (shot.width - kWidth) / 2, top = (shot.height - kHeight) / 2;
    struct Mark {
        const char* name;
        int x, y;
    };
    for (const Mark& m : {Mark{"stem", 20, 120}, Mark{"top arm", 90, 20}, Mark{"middle arm", 60, 80},
                          Mark{"red square", 97, 135}, Mark{"white right of the stem", 60, 120},
                          Mark{"white below the top arm", 90, 50}}) {
        SCOPED_TRACE(m.name);
        uint8_t expected[3];
        Upright(m.x, m.y, expected);
        const COLORREF got = shot.At(left + m.x, top + m.y);
        EXPECT_NEAR(GetBValue(got), expected[0], 40);
        EXPECT_NEAR(GetGValue(got), expected[1], 40);
        EXPECT_NEAR(GetRValue(got), expected[2], 40);
    }
    EXPECT_TRUE(gui::SaveScreenshot(viewer->Handle(), gui::ScreenshotPath("viewer_turned_photo.bmp")));
}

}  // namespace
