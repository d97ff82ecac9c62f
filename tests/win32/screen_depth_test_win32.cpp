// The display the tests run on: 24-bit Xvfb by default, 8 or 16 bits when a
// test asks the runner for it (so palette code paths run on a real palette
// device).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ScreenDepth, MatchesWhatTheRunnerWasAskedFor) {
    const char* requested = std::getenv("PIXORA_XVFB_DEPTH");
    const std::string depth = requested ? requested : "24";
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    const int paletteSize = GetDeviceCaps(screen, SIZEPALETTE);
    ReleaseDC(nullptr, screen);

    if (depth == "8") {
        EXPECT_EQ(bits, 8);
        EXPECT_TRUE(palette);
        EXPECT_EQ(paletteSize, 256);
    } else if (depth == "16") {
        EXPECT_EQ(bits, 16);
        EXPECT_FALSE(palette);
    } else {
        EXPECT_EQ(bits, 32);
        EXPECT_FALSE(palette);
    }
}

}  // namespace
