/*
 * Checks the arithmetic and the pixel copying behind a wallpaper picture. The first test chains
 * the steps in the order they depend on each other: a decode box from screen and selection, the
 * picture fitted into that box, and the selection scaled to the decoded size. The later tests
 * convert selection units to pixels and cut rectangles out of pictures built in memory, written
 * with Put and read back with Get. The edges of a PixelRect are inclusive throughout, so {0, 0,
 * 799, 599} is 800 by 600.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/mul_div.h"
#include "imagelib/gfx.h"
#include "imagelib/scaling.h"
#include "output/wallpaper_rules.h"

namespace {

TEST(WallpaperRules, TheChosenPartBecomesAboutScreenSized) {
    // The box is the screen enlarged by picture over selection: for the first case 1024 * 1600 /
    // 800 = 2048 and 768 * 1200 / 600 = 1536. Without a selection the box is the screen itself.
    const struct {
        int pictureWidth, pictureHeight;
        PixelRect selection;
        bool hasSelection;
        int boxWidth, boxHeight;  // the decode box
        int savedWidth, savedHeight;  // the part written, after decoding into the box
    } cases[] = {
        // No enlargement when decoding: the quarter stays 800 x 600.
        {1600, 1200, {0, 0, 799, 599}, true, 2048, 1536, 800, 600},
        // A picture larger than the box is reduced and its quarter fills the screen.
        {3200, 2400, {0, 0, 1599, 1199}, true, 2048, 1536, 1024, 768},
        {1600, 1200, {}, false, 1024, 768, 1024, 768},
        {640, 480, {}, false, 1024, 768, 640, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << " x " << c.pictureHeight);
        const BoxSize box =
            WallpaperBox(1024, 768, c.pictureWidth, c.pictureHeight, c.hasSelection ? &c.selection : nullptr);
        EXPECT_EQ(box.width, c.boxWidth);
        EXPECT_EQ(box.height, c.boxHeight);
        const FittedSize decoded = FitSize(box.width, box.height, c.pictureWidth, c.pictureHeight);
        int savedWidth = decoded.width, savedHeight = decoded.height;
        // The selection is given in pixels of the full picture, so it must be scaled to the
        // decoded size before its width means anything.
        if (c.hasSelection) {
            const PixelRect part =
                ScaleSelection(c.selection, c.pictureWidth, c.pictureHeight, decoded.width, decoded.height);
            EXPECT_EQ(part.left, 0);
            EXPECT_EQ(part.top, 0);
            savedWidth = part.Width();
            savedHeight = part.Height();
        }
        EXPECT_EQ(savedWidth, c.savedWidth);
        EXPECT_EQ(savedHeight, c.savedHeight);
    }
}

TEST(WallpaperRules, SelectionUnitsBecomeFullPicturePixels) {
    // The units are ten-thousandths of each side: 2500 * 1200 / 10000 = 300 and 5000 * 1600 /
    // 10000 = 800. The bottom edge would come to 1200, one past the last row, and is held at 1199.
    const PixelRect r = SelectionUnitsToPixels(0, 2500, 5000, 10000, 1600, 1200);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 1199);  // at most the last row
    // 1599 * 2048 / 3200 is 1023.36. This is the right edge behind the 1024 pixels of the reduced
    // quarter in the first test.
    EXPECT_EQ(MulDivRounded(1599, 2048, 3200), 1023);
    EXPECT_EQ(MulDivRounded(3, 1, 2), 2);
    EXPECT_EQ(MulDivRounded(-3, 1, 2), -2);
    EXPECT_EQ(MulDivRounded(5, 5, 0), -1);  // MulDiv's answer to a zero divisor
}

// Pixel (x, y) of a picture whose value is x * 7 + y * 3 at every depth.
uint32_t ValueAt(int x, int y, int bits) {
    const uint32_t v = static_cast<uint32_t>(x * 7 + y * 3);
    // Pixel (3, 2) has the value 27: at 4 bits the mask leaves 11, at 32 bits the multiplication
    // repeats it as 0x1B1B1B1B, so a mistake in any of the four bytes shows.
    return bits >= 32 ? v * 0x01010101u : v & ((bits >= 32 ? 0 : (1u << bits)) - 1);
}

// Pixels below 8 bits are packed from the high end of the byte: at 4 bits, x = 3 starts at bit 12,
// which is the low half of byte 1. They are ORed in, so the buffer must start as zeros. Wider
// pixels are stored low byte first.
void Put(std::vector<uint8_t>& pixels, int stride, int row, int x, int bits, uint32_t value) {
    uint8_t* p = pixels.data() + static_cast<size_t>(stride) * row;
    if (bits < 8) {
        const int bit = x * bits, shift = 8 - bits - (bit & 7);
        p[bit >> 3] = static_cast<uint8_t>(p[bit >> 3] | (value << shift));
    } else {
        for (int b = 0; b < bits / 8; ++b) p[x * bits / 8 + b] = static_cast<uint8_t>(value >> (8 * b));
    }
}

// Mirrors the packing in Put; the two must be changed together.
uint32_t Get(const std::vector<uint8_t>& pixels, int stride, int row, int x, int bits) {
    const uint8_t* p = pixels.data() + static_cast<size_t>(stride) * row;
    if (bits < 8) {
        const int bit = x * bits, shift = 8 - bits - (bit & 7);
        return (p[bit >> 3] >> shift) & ((1u << bits) - 1);
    }
    uint32_t v = 0;
    for (int b = 0; b < bits / 8; ++b) v |= static_cast<uint32_t>(p[x * bits / 8 + b]) << (8 * b);
    return v;
}

TEST(WallpaperRules, APartIsCutOutAtThePicturesDepth) {
    // At 13 pixels a row needs padding at each depth but 32, and a left edge of 3 starts inside a
    // byte at 1 and 4 bits. The copy therefore has to shift bits and use separate strides for
    // source and result. The inclusive rectangle is 7 by 5.
    const int width = 13, height = 9;
    const PixelRect rect = {3, 2, 9, 6};
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        for (const bool bottomUp : {true, false}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, bottom up " << bottomUp);
            const int stride = DibStride(width, bits);
            std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height, 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    Put(pixels, stride, bottomUp ? height - 1 - y : y, x, bits, ValueAt(x, y, bits));
            std::vector<uint8_t> out;
            int w = 0, h = 0;
            ASSERT_TRUE(CopyPixelRect(pixels.data(), width, height, bottomUp, bits, rect, &out, &w, &h));
            ASSERT_EQ(w, 7);
            ASSERT_EQ(h, 5);
            const int outStride = DibStride(w, bits);
            ASSERT_EQ(out.size(), static_cast<size_t>(outStride) * h);
            // The result is read from its last row upwards for both source orders, because the
            // copy is bottom-up even when the source is not.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(Get(out, outStride, h - 1 - y, x, bits), ValueAt(rect.left + x, rect.top + y, bits))
                        << x << "," << y;
        }
    }
}

TEST(WallpaperRules, APartOutsideThePictureIsCutToItOrRefused) {
    std::vector<uint8_t> pixels(static_cast<size_t>(DibStride(4, 8)) * 4, 1);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    // Columns and rows 2 to 10 are cut to 2 and 3, which leaves 2 by 2.
    ASSERT_TRUE(CopyPixelRect(pixels.data(), 4, 4, true, 8, {2, 2, 10, 10}, &out, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Refused in turn: a left edge beyond the last column, a right edge before the left, a depth
    // of 12 bits and null pixels.
    EXPECT_FALSE(CopyPixelRect(pixels.data(), 4, 4, true, 8, {5, 0, 9, 3}, &out, &w, &h));
    EXPECT_FALSE(CopyPixelRect(pixels.data(), 4, 4, true, 8, {2, 2, 1, 3}, &out, &w, &h));
    EXPECT_FALSE(CopyPixelRect(pixels.data(), 4, 4, true, 12, {0, 0, 1, 1}, &out, &w, &h));
    EXPECT_FALSE(CopyPixelRect(nullptr, 4, 4, true, 8, {0, 0, 1, 1}, &out, &w, &h));
}

}  // namespace
