/*
 * Checks the colour reduction code against values worked out by hand: gamma lookup, the fixed
 * 240-colour cube, the quantizer that maps rows to palette indices or five-bit channels, and the
 * optimizer that derives a palette from the picture itself. Pixel rows hold blue, green, red,
 * while RgbTriple starts with red. The quantizer carries its matrix row, scan direction and
 * diffusion error from one MapRow call to the next, so tests that depend on this state begin with
 * a new object. The optimizer needs a fixed order of calls: Init, AddRow for the picture,
 * SelectColors, then Palette and MapRow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "imagelib/color_quantizer.h"
#include "imagelib/gamma_table.h"
#include "imagelib/halftone_palette.h"
#include "imagelib/palette_optimizer.h"

namespace {

// Bytes are stored as blue, green, red with no padding after the last pixel, so width 9 gives 27
// bytes. The arguments follow that order too: SolidRow(9, 0, 0, 26) is a dark red row.
std::vector<uint8_t> SolidRow(int width, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = b;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = r;
    }
    return row;
}

TEST(GammaTable, IdentityAndGammaTwo) {
    GammaTable table(1.0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(table.Map8(static_cast<uint8_t>(i)), i);
    for (unsigned i = 0; i < 32; ++i) EXPECT_EQ(table.Map5(i), i);

    table.Set(2.0);
    // Gamma 2 takes a square root and the fraction is dropped: 255 × √(64/255) is 127.75 and gives
    // 127. The five-bit table works on 0 to 31 in the same way: 31 × √(8/31) is 15.7 and gives 15.
    EXPECT_EQ(table.Map8(64), 127);
    EXPECT_EQ(table.Map5(8), 15);
    EXPECT_EQ(table.Map8(0), 0);
    EXPECT_EQ(table.Map8(255), 255);

    table.Set(0.0);  // counts as 1.0
    EXPECT_EQ(table.Gamma(), 1.0);
    EXPECT_EQ(table.Map8(64), 64);
}

TEST(GammaTable, UnusableValuesCountAsOne) {
    for (double bad : {-2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Starting from 2.0 matters: a Set that merely ignored the bad value would leave gamma 2
        // and Map8(64) at 127, and the checks below would catch it.
        GammaTable table(2.0);
        table.Set(bad);
        EXPECT_EQ(table.Gamma(), 1.0) << bad;
        EXPECT_EQ(table.Map8(64), 64) << bad;
        EXPECT_EQ(table.Map5(8), 8u) << bad;
    }
}

TEST(GammaTable, AppliesToTriplesAndFiveFiveFivePixels) {
    const GammaTable table(2.0);
    uint8_t row[6] = {64, 0, 255, 64, 64, 64};
    // The last argument counts pixels, not bytes, so 2 covers the six bytes of the row.
    table.Apply24(row, row, 2);  // in place
    const uint8_t expected[6] = {127, 0, 255, 127, 127, 127};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i], expected[i]) << i;

    // Red 8, green 0, blue 31, with bit 15 set: the top bit is dropped.
    const uint16_t src[1] = {static_cast<uint16_t>(0x8000 | 8 << 10 | 0 << 5 | 31)};
    uint16_t dst[1] = {};
    // The three fields are looked up separately in the five-bit table: red 8 becomes 15, green 0
    // and blue 31 stay as they are.
    table.Apply16(src, dst, 1);
    EXPECT_EQ(dst[0], 15 << 10 | 0 << 5 | 31);
}

TEST(HalftonePalette, CubeLevelsAndIndexOrder) {
    RgbTriple colors[halftone::kColors];
    HalftoneColors(1.0, colors);
    const int red[6] = {0, 51, 102, 153, 204, 255};
    const int green[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    const int blue[5] = {0, 64, 128, 191, 255};
    // Levels are i × 255 / (n − 1) rounded to the nearest whole number: green 2 is 510 / 7 = 72.9,
    // so 73. Red runs fastest in the index, then green, then blue, hence the steps of 1, 6 and 48.
    for (int b = 0; b < 5; ++b)
        for (int g = 0; g < 8; ++g)
            for (int r = 0; r < 6; ++r) {
                const RgbTriple& e = colors[b * 48 + g * 6 + r];
                ASSERT_EQ(e.red, red[r]);
                ASSERT_EQ(e.green, green[g]);
                ASSERT_EQ(e.blue, blue[b]);
            }

    HalftoneColors(2.0, colors);
    EXPECT_EQ(colors[1].red, 114);  // 51 through gamma 2: 255 × √(51/255)
    EXPECT_EQ(colors[239].green, 255);

    gfx::PaletteHandle palette = CreateHalftonePalette(1.0);
    ASSERT_NE(palette, nullptr);
    // Without a buffer the call reports the entry count, 6 × 8 × 5. Entry 47 below is 7 × 6 + 5,
    // the last one before blue rises: full red and green, no blue.
    EXPECT_EQ(gfx::GetPaletteEntries(palette, 0, 0, nullptr), 240);
    RgbTriple entry{};
    gfx::GetPaletteEntries(palette, 47, 1, &entry);
    EXPECT_EQ(entry.red, 255);
    EXPECT_EQ(entry.green, 255);
    EXPECT_EQ(entry.blue, 0);
    gfx::DeletePalette(palette);
}

TEST(ColorQuantizer, CubeLevelsForAColourCount) {
    struct Case {
        int colors, blue, green, red;
    };
    // Equal levels first, then green, red, blue get one more while it fits.
    const Case cases[] = {
        {240, 5, 8, 6}, {256, 6, 7, 6}, {216, 6, 6, 6}, {100, 4, 5, 5},
        {27, 3, 3, 3},  {8, 2, 2, 2},   {12, 2, 3, 2},  {4, 2, 2, 2},
    };
    // For 100 colours the cube starts at 4 × 4 × 4 = 64; green makes it 80, red 100, and blue
    // would make 125, so it stays at 4. No channel has fewer than two levels, so a request for 4
    // still yields 8 colours. 240 does not follow this growth, which would stop at 6 × 6 × 6; it
    // gives the halftone cube.
    for (const Case& c : cases) {
        ColorQuantizer q;
        ASSERT_TRUE(q.Init(c.colors, quantize::kNone, 4));
        EXPECT_EQ(q.Levels(0), c.blue) << c.colors;
        EXPECT_EQ(q.Levels(1), c.green) << c.colors;
        EXPECT_EQ(q.Levels(2), c.red) << c.colors;
        EXPECT_EQ(q.Colors(), c.blue * c.green * c.red) << c.colors;
    }
}

TEST(ColorQuantizer, NearestCubeColourWithoutDither) {
    ColorQuantizer q;
    ASSERT_TRUE(q.Init(240, quantize::kNone, 4));
    // Red 26 is still level 0 (threshold 26), 27 is level 1; green 18 → 0, 19 → 1.
    const uint8_t row[12] = {0, 0, 26, 0, 0, 27, 0, 19, 0, 255, 255, 255};
    uint8_t out[4] = {};
    // The third pixel has green 19, one green step, and a green step is worth 6 in the index.
    // White takes the last index, 4 × 48 + 7 × 6 + 5 = 239.
    q.MapRow(row, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 6);
    EXPECT_EQ(out[3], 239);

    RgbTriple palette[256];
    EXPECT_EQ(q.Palette(palette), 240);
    EXPECT_EQ(palette[6].green, 36);
}

TEST(ColorQuantizer, OrderedDitherFollowsTheMatrixCells) {
    ColorQuantizer q;
    ASSERT_TRUE(q.Init(240, quantize::kOrdered, 9));
    // Nine pixels are one more than the matrix is wide, so column 8 must repeat the result of
    // column 0. At column 0, 26 + 25 = 51 passes the threshold and gives index 1; at column 1, 26
    // + 0 does not and gives 0.
    const std::vector<uint8_t> row = SolidRow(9, 0, 0, 26);
    // Red has 6 levels: cell values 0, 32, 8, 40, 2, 34, 10, 42 push 26 by
    // 25, 0, 19, -5, 23, -1, 17, -7 across the 26/27 threshold or not.
    const uint8_t row0[9] = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    const uint8_t row1[9] = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    uint8_t out[9] = {};
    q.MapRow(row.data(), out);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(out[x], row0[x]) << "row 0, column " << x;
    q.MapRow(row.data(), out);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(out[x], row1[x]) << "row 1, column " << x;
    // Each MapRow call moves on by one matrix row. Rows 0 and 1 are done, so these six calls
    // finish the eight rows of the matrix.
    for (int y = 2; y < 8; ++y) q.MapRow(row.data(), out);
    q.MapRow(row.data(), out);  // the ninth row uses the first matrix row again
    for (int x = 0; x < 9; ++x) EXPECT_EQ(out[x], row0[x]) << "row 8, column " << x;
}

TEST(ColorQuantizer, OrderedDitherLooksUpTheSourcePalette) {
    RgbTriple source[256] = {};
    source[7] = {26, 0, 0};  // red first
    ColorQuantizer q;
    // With a source palette the input row holds one index per pixel instead of three colour bytes.
    // Index 7 stands for red 26, so the two pixels must come out as the first two columns of the
    // previous test, 1 and 0.
    ASSERT_TRUE(q.Init(240, quantize::kOrdered, 2, source));
    const uint8_t row[2] = {7, 7};
    uint8_t out[2] = {9, 9};
    q.MapRow(row, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
}

TEST(ColorQuantizer, ErrorDiffusionAlternatesDirection) {
    // Red 25 is level 0 with error 25; 7/16 of it lifts the next pixel in
    // the scan direction over the threshold.
    const uint8_t pattern[9] = {0, 0, 25, 0, 0, 25, 0, 0, 0};
    uint8_t out[3] = {};

    ColorQuantizer first;
    ASSERT_TRUE(first.Init(240, quantize::kDiffusion, 3));
    // Left to right, pixel 0 passes on 25 × 7 / 16, about 10, so pixel 1 is seen as 35 and becomes
    // level 1. That overshoots 51 by 16, and the negative error keeps pixel 2 at 0.
    first.MapRow(pattern, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);

    // After an error-free row the next one runs right to left.
    ColorQuantizer second;
    ASSERT_TRUE(second.Init(240, quantize::kDiffusion, 3));
    const std::vector<uint8_t> black = SolidRow(3, 0, 0, 0);
    // Black is itself a cube colour, so this row leaves no error behind and changes nothing but
    // the direction. In the next row pixel 1 is then met before pixel 0 and lifts it to level 1.
    second.MapRow(black.data(), out);
    second.MapRow(pattern, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
}

TEST(ColorQuantizer, ErrorDiffusionKeepsTheAverage) {
    // A flat red 128 between levels 102 and 153 comes out as a mix whose
    // mean stays close to 128.
    const int width = 64;
    ColorQuantizer q;
    ASSERT_TRUE(q.Init(240, quantize::kDiffusion, width));
    RgbTriple palette[256];
    q.Palette(palette);
    const std::vector<uint8_t> row = SolidRow(width, 0, 0, 128);
    std::vector<uint8_t> out(width);
    long sum = 0;
    for (int y = 0; y < 16; ++y) {
        q.MapRow(row.data(), out.data());
        for (uint8_t i : out) {
            // Diffusion may choose just the two levels around 128. A carried error large enough to
            // reach 51 or 204 would show up here even if the mean came out right.
            EXPECT_TRUE(palette[i].red == 102 || palette[i].red == 153);
            sum += palette[i].red;
        }
    }
    EXPECT_NEAR(static_cast<double>(sum) / (width * 16), 128.0, 1.0);
}

TEST(ColorQuantizer, SixteenBitModes) {
    // Value 100: 12 with remainder 4, raised where (m − 1) × 7 < 4 × 63.
    const std::vector<uint8_t> row = SolidRow(4, 100, 100, 100);
    ColorQuantizer packed;
    // In this mode and in kTo24Of5 the colour count is passed as 0, as the output has no palette.
    // kPlain555 further down is passed the other way round, in place of the colour count and with
    // kNone as the dither.
    ASSERT_TRUE(packed.Init(0, quantize::kTo555, 4));
    EXPECT_EQ(packed.OutputBytes(), 2);
    uint8_t out[12] = {};
    packed.MapRow(row.data(), out);
    // The condition for 100 reduces to a cell value below 37, so cells 0 and 32 give 13 in each
    // channel and cell 40 gives 12.
    const unsigned up = 13u << 10 | 13u << 5 | 13u;
    const unsigned down = 12u << 10 | 12u << 5 | 12u;
    EXPECT_EQ(out[0] | out[1] << 8, up);    // cell 0
    EXPECT_EQ(out[2] | out[3] << 8, up);    // cell 32
    EXPECT_EQ(out[6] | out[7] << 8, down);  // cell 40

    ColorQuantizer bytes;
    ASSERT_TRUE(bytes.Init(0, quantize::kTo24Of5, 4));
    const std::vector<uint8_t> white = SolidRow(4, 255, 255, 255);
    bytes.MapRow(row.data(), out);
    // The same two results written as bytes: 13 × 8 = 104 in the first pixel and 12 × 8 = 96 in
    // the fourth, whose blue byte is out[9].
    EXPECT_EQ(out[0], 104);
    EXPECT_EQ(out[9], 96);
    // 255 is 31 with remainder 7, which is raised for cells up to 63. The result, 32 × 8 = 256,
    // does not fit a byte and has to stop at 255.
    bytes.MapRow(white.data(), out);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], 255) << i;  // clamped, never wrapped

    ColorQuantizer plain;
    ASSERT_TRUE(plain.Init(quantize::kPlain555, quantize::kNone, 2));
    // Without dither the low three bits are dropped: blue 8 becomes 1 and blue 7 becomes 0. Each
    // result is stored low byte first.
    const uint8_t mixed[6] = {8, 0, 255, 7, 255, 0};
    plain.MapRow(mixed, out);
    EXPECT_EQ(out[0] | out[1] << 8, 31u << 10 | 1u);
    EXPECT_EQ(out[2] | out[3] << 8, 31u << 5);
}

TEST(ColorQuantizer, MapsOnlyTheRequestedColumns) {
    ColorQuantizer q;
    ASSERT_TRUE(q.Init(240, quantize::kNone, 4));
    const std::vector<uint8_t> row = SolidRow(4, 255, 255, 255);
    uint8_t out[4] = {7, 7, 7, 7};
    // Columns 1 and 2 are written at their own places in out, not packed to its start, and the 7s
    // on both sides must survive.
    q.MapRow(row.data(), out, 1, 2);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 239);
    EXPECT_EQ(out[2], 239);
    EXPECT_EQ(out[3], 7);
    EXPECT_FALSE(q.Init(240, quantize::kNone, 0));
}

TEST(PaletteOptimizer, SingleColourGivesItsCellCentre) {
    const int width = 16;
    PaletteOptimizer opt;
    // 236 is an upper limit: a picture with one colour gives a palette of one entry.
    ASSERT_TRUE(opt.Init(236, false, width));
    const std::vector<uint8_t> row = SolidRow(width, 50, 100, 200);
    for (int y = 0; y < 4; ++y) opt.AddRow(row.data());
    opt.SelectColors();
    RgbTriple palette[256];
    ASSERT_EQ(opt.Palette(palette), 1);
    // Colours are counted in cells of 5 bits red, 6 bits green and 5 bits blue, and a cell stands
    // for its centre. That is why 200 comes back as 204, and blue 50 as 6 × 8 + 4 = 52.
    EXPECT_EQ(palette[0].red, 204);   // (200 >> 3) × 8 + 4
    EXPECT_EQ(palette[0].green, 102);  // (100 >> 2) × 4 + 2
    EXPECT_EQ(palette[0].blue, 52);
    std::vector<uint8_t> out(width, 9);
    opt.MapRow(row.data(), out.data());
    for (uint8_t i : out) EXPECT_EQ(i, 0);
}

TEST(PaletteOptimizer, SeparatesDistinctColoursWithAndWithoutDither) {
    const int width = 8;
    // Half the row pure red, half pure blue, plus a few greens.
    std::vector<uint8_t> row(width * 3, 0);
    for (int x = 0; x < width; ++x) {
        if (x < 4) row[x * 3 + 2] = 255;
        else if (x < 7) row[x * 3] = 255;
        else row[x * 3 + 1] = 255;
    }
    for (bool dither : {false, true}) {
        PaletteOptimizer opt;
        ASSERT_TRUE(opt.Init(3, dither, width));
        opt.AddRow(row.data());
        opt.SelectColors();
        RgbTriple palette[256];
        ASSERT_EQ(opt.Palette(palette), 3);
        for (int y = 0; y < 3; ++y) {
            std::vector<uint8_t> out(width);
            opt.MapRow(row.data(), out.data());
            for (int x = 0; x < width; ++x) {
                // The comparison uses 128 as a dividing line because palette entries are cell
                // centres: 255 comes back as 252 and 0 as 4 or 2. Three rows give the dithered run
                // a chance to carry error from row to row.
                const RgbTriple& e = palette[out[x]];
                EXPECT_EQ(e.red > 128, x < 4) << "dither " << dither << " x " << x;
                EXPECT_EQ(e.blue > 128, x >= 4 && x < 7) << "dither " << dither << " x " << x;
                EXPECT_EQ(e.green > 128, x == 7) << "dither " << dither << " x " << x;
            }
        }
    }
}

TEST(PaletteOptimizer, MedianCutFillsTheWantedCount) {
    const int width = 256;
    PaletteOptimizer opt;
    // The gradient below touches 32 blue cells, each with one matching red cell, times 64 green
    // cells: 2048 in total, far more than 236, so cells have to be merged.
    ASSERT_TRUE(opt.Init(236, true, width));
    std::vector<uint8_t> row(width * 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(x);
            row[x * 3 + 1] = static_cast<uint8_t>(y * 4);
            row[x * 3 + 2] = static_cast<uint8_t>(255 - x);
        }
        opt.AddRow(row.data());
    }
    opt.SelectColors();
    RgbTriple palette[256];
    EXPECT_EQ(opt.Palette(palette), 236);

    // A dithered mid-grey stays close to grey on average.
    const std::vector<uint8_t> grey = SolidRow(width, 128, 128, 128);
    std::vector<uint8_t> out(width);
    long sum[3] = {};
    for (int y = 0; y < 8; ++y) {
        opt.MapRow(grey.data(), out.data());
        for (uint8_t i : out) {
            // Entries from 236 up were not filled by Palette, so a larger index must stop the test
            // before it is used for the sums.
            ASSERT_LT(i, 236);
            sum[0] += palette[i].blue, sum[1] += palette[i].green, sum[2] += palette[i].red;
        }
    }
    for (long s : sum) EXPECT_NEAR(static_cast<double>(s) / (width * 8), 128.0, 4.0);
}

TEST(PaletteOptimizer, CountsSaturateInsteadOfWrapping) {
    // 100000 dark and 70000 light pixels: both cells hold 65535, so the one
    // colour is their midpoint (a wrapped or unbounded count would pull it
    // toward one side).
    const int width = 5000;
    PaletteOptimizer opt;
    ASSERT_TRUE(opt.Init(1, false, width));
    const std::vector<uint8_t> dark = SolidRow(width, 0, 0, 0);
    const std::vector<uint8_t> light = SolidRow(width, 248, 0, 0);
    // 20 × 5000 pixels here and 14 × 5000 below both pass the 16-bit limit. Unbounded counts would
    // give a mean of about 106 and wrapped ones, 34464 and 4464, about 32; equal saturated counts
    // give 128.
    for (int y = 0; y < 20; ++y) opt.AddRow(dark.data());
    for (int y = 0; y < 14; ++y) opt.AddRow(light.data());
    opt.SelectColors();
    RgbTriple palette[256];
    ASSERT_EQ(opt.Palette(palette), 1);
    EXPECT_EQ(palette[0].blue, 128);  // (4 + 252) / 2
}

TEST(PaletteOptimizer, ImageWithoutRowsStillHasAColour) {
    PaletteOptimizer opt;
    ASSERT_TRUE(opt.Init(236, true, 4));
    // SelectColors runs without a single counted pixel. It must still leave one entry, so that
    // MapRow has a valid index for whatever row follows.
    opt.SelectColors();
    RgbTriple palette[256];
    EXPECT_EQ(opt.Palette(palette), 1);
    const std::vector<uint8_t> row = SolidRow(4, 1, 2, 3);
    uint8_t out[4] = {9, 9, 9, 9};
    opt.MapRow(row.data(), out);
    for (uint8_t i : out) EXPECT_EQ(i, 0);
    // Init may be called again on a used object, and a width of 0 is refused.
    EXPECT_FALSE(opt.Init(236, false, 0));
}

}  // namespace
