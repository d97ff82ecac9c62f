#include <gtest/gtest.h>

#include <vector>

#include "imagelib/scaling.h"

namespace {

struct FitCase {
    int maxWidth, maxHeight, width, height, outWidth, outHeight;
};

TEST(FitSize, KeepsAspectWithoutEnlarging) {
    const FitCase cases[] = {
        {0, 0, 800, 600, 800, 600},    // no box: natural size
        {100, 100, 800, 600, 100, 75},
        {100, 100, 50, 40, 50, 40},    // never enlarged
        {100, 0, 800, 600, 100, 75},   // a zero side does not constrain
        {0, 60, 800, 600, 80, 60},
        {96, 96, 600, 800, 72, 96},
        {100, 100, 0, 600, 0, 0},      // empty image
        {100, 100, 800, 0, 0, 0},
        {1, 1, 3000, 10, 1, 0},        // rounding can reach 0; callers raise it to 1
        {333, 333, 1000, 1000, 333, 333},
    };
    for (const FitCase& c : cases) {
        const FittedSize s = FitSize(c.maxWidth, c.maxHeight, c.width, c.height);
        EXPECT_EQ(s.width, c.outWidth) << c.maxWidth << "," << c.maxHeight << " " << c.width << "x" << c.height;
        EXPECT_EQ(s.height, c.outHeight) << c.maxWidth << "," << c.maxHeight << " " << c.width << "x" << c.height;
    }
}

TEST(ResampleRow, TrueColourAveragesBands) {
    // 10 to 3: the accumulator reaches 10 after pixels 3, 6 and 9.
    std::vector<uint8_t> src(30);
    for (int i = 0; i < 10; ++i) {
        src[i * 3] = static_cast<uint8_t>(i * 10);       // blue
        src[i * 3 + 1] = static_cast<uint8_t>(100 + i);  // green
        src[i * 3 + 2] = static_cast<uint8_t>(i == 9 ? 255 : 0);
    }
    uint8_t dst[9] = {};
    ResampleRow(src.data(), dst, 10, 3, 24, false);
    const uint8_t expected[9] = {
        15, 101, 0,    // pixels 0-3: (0+10+20+30)/4
        50, 105, 0,    // pixels 4-6
        80, 108, 85,   // pixels 7-9: 255/3
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i], expected[i]) << i;
}

TEST(ResampleRow, TwoPixelBandsAndCopies) {
    const uint8_t src[12] = {10, 20, 30, 11, 21, 31, 100, 200, 50, 101, 201, 51};
    uint8_t half[6] = {};
    ResampleRow(src, half, 4, 2, 24, false);
    const uint8_t expectedHalf[6] = {10, 20, 30, 100, 200, 50};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(half[i], expectedHalf[i]) << i;

    // Asking for more pixels than the source has copies the row unchanged.
    uint8_t same[15] = {};
    ResampleRow(src, same, 4, 5, 24, false);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(same[i], src[i]) << i;
    EXPECT_EQ(same[12], 0);
}

TEST(ResampleRow, PaletteRowsArePointSampledGrayRowsAveraged) {
    const uint8_t src[10] = {1, 2, 3, 4, 50, 60, 70, 200, 201, 202};
    uint8_t indices[3] = {};
    ResampleRow(src, indices, 10, 3, 8, false);
    // Palette indices are never mixed: the last pixel of each band.
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(indices[1], 70);
    EXPECT_EQ(indices[2], 202);

    uint8_t gray[3] = {};
    ResampleRow(src, gray, 10, 3, 8, true);
    EXPECT_EQ(gray[0], 2);    // 10 / 4
    EXPECT_EQ(gray[1], 60);
    EXPECT_EQ(gray[2], 201);
}

TEST(ResampleRow, OneBitRowDropsOnePixelOfNine) {
    // Pixels 0..8 alternate 1,0,1,0,...; 9 to 8 drops exactly one of them.
    const uint8_t src[2] = {0xAA, 0x80};  // 1010 1010 1
    uint8_t dst[1] = {0xFF};
    ResampleRow(src, dst, 9, 8, 1, false);
    // Bands end after pixels 1..8; the band of pixels 0-1 takes pixel 1.
    EXPECT_EQ(dst[0], 0x55);

    const uint8_t ones[2] = {0xFF, 0x80};
    uint8_t all[1] = {0};
    ResampleRow(ones, all, 9, 8, 1, false);
    EXPECT_EQ(all[0], 0xFF);

    uint8_t three[1] = {0xFF};
    ResampleRow(ones, three, 9, 3, 1, false);
    EXPECT_EQ(three[0], 0xE0);  // the output row is cleared past its pixels
}

TEST(ResampleRow, OtherDepthsWriteNothing) {
    const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t dst[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ResampleRow(src, dst, 4, 2, 16, false);
    ResampleRow(src, dst, 8, 2, 4, false);
    ResampleRow(src, dst, 0, 0, 24, false);
    for (uint8_t v : dst) EXPECT_EQ(v, 9);
}

TEST(VerticalBand, KeepsTheLastRowOfEachBand) {
    VerticalBand band;
    band.Reset(10, 3);
    std::vector<int> kept;
    for (int row = 0; row < 10; ++row)
        if (band.Take()) kept.push_back(row);
    EXPECT_EQ(kept, (std::vector<int>{3, 6, 9}));

    band.Reset(5, 5);
    int all = 0;
    for (int row = 0; row < 5; ++row) all += band.Take() ? 1 : 0;
    EXPECT_EQ(all, 5);

    // An output taller than the source keeps every row once.
    band.Reset(4, 9);
    int taller = 0;
    for (int row = 0; row < 4; ++row) taller += band.Take() ? 1 : 0;
    EXPECT_EQ(taller, 4);
}

}  // namespace
