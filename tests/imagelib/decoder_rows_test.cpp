// Rows through the pipeline: memory order, columns of turned sources,
// reduced-size loads, progress and updated rectangles, reading past the end
// and the two passes of optimized palettes.
#include <gtest/gtest.h>

#include <set>

#include "tests/imagelib/decoder_test_support.h"

using namespace decoder_test;

namespace {

// Pixel (x, y): blue x, green y, red 200.
void Coordinates(int width, int y, uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<uint8_t>(x);
        // The cast wraps at 256, so a picture taller than that repeats its green values. The
        // 30000-row test can use this generator because it checks progress and never looks at
        // pixels.
        row[3 * x + 1] = static_cast<uint8_t>(y);
        row[3 * x + 2] = 200;
    }
}

// Fields not set here keep their Format defaults: no palette, no turn, rows stored top first, and
// a row length taken from the size. Tests then change just the field they are about.
Format Colour(int width, int height) {
    Format f;
    f.width = width;
    f.height = height;
    f.bits = 24;
    f.colorClass = 24;
    return f;
}

// Whoever passes bottomUp here has to hand the same value to Read, because Pixels flips rows by
// that flag and not by the sign of the bitmap's height.
DecodeSettings WithSource(int displayBits, bool bottomUp) {
    DecodeSettings s = Settings(displayBits);
    s.bottomUp = bottomUp;
    s.wantSource = true;
    return s;
}

TEST(PipelineRows, SamePictureTopDownOrBottomUp) {
    // The two flags are independent. fromBottom changes the order in which ReadLines delivers
    // rows, bottomUp changes how the bitmap lays them out in memory, and neither may change which
    // pixels At finds.
    for (bool fromBottom : {false, true}) {
        for (bool bottomUp : {false, true}) {
            Format f = Colour(3, 4);
            f.fromBottom = fromBottom;
            Fixture fx(f, [](int y, uint8_t* row) { Coordinates(3, y, row); });
            // One row per call, so the four rows arrive through four separate ReadRows calls and
            // the output position has to carry over between them.
            ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(WithSource(24, bottomUp)) && DecodeAll(fx.decoder, 1));
            for (gfx::BitmapHandle bitmap : {fx.decoder.MainBitmap(), fx.decoder.SourceBitmap()}) {
                const Pixels p = Read(bitmap, bottomUp);
#ifndef _WIN32
                // Checked off Windows only, because GDI reports a section's height as positive for
                // both row orders.
                EXPECT_EQ(p.info.header.height > 0, bottomUp);
#endif
                for (int y = 0; y < 4; ++y) {
                    EXPECT_EQ(p.At(2, y)[0], 2);
                    EXPECT_EQ(p.At(2, y)[1], y) << "from bottom " << fromBottom << " bottom-up " << bottomUp;
                }
                // Memory row 0 is the top row only for top-down bitmaps.
                const auto* first = static_cast<const uint8_t*>(p.info.bits);
                // Byte 1 is the green of the first pixel in memory, which holds its picture row: 3
                // for the bottom row of four, 0 for the top row.
                EXPECT_EQ(first[1], bottomUp ? 3 : 0);
            }
        }
    }
}

TEST(PipelineRows, ProgressAndUpdatedRectangles) {
    for (bool fromBottom : {false, true}) {
        Format f = Colour(5, 10);
        f.fromBottom = fromBottom;
        Fixture fx(f, [](int y, uint8_t* row) { Coordinates(5, y, row); });
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)));
        EXPECT_EQ(fx.decoder.Progress(), 0);
        EXPECT_TRUE(fx.decoder.UpdatedRect().Empty());

        int count = 0;
        ImageRect rect;
        ASSERT_TRUE(fx.decoder.ReadRows(3, &count, &rect));
        // Progress counts in ten-thousandths of the picture: 3 of 10 rows give 3000, and the 4
        // rows of the next call bring it to 7000.
        EXPECT_EQ(fx.decoder.Progress(), 3000);
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(fx.decoder.ReadRows(4, &count, &rect));
        EXPECT_EQ(fx.decoder.Progress(), 7000);
        // ReadRows reports the rows of that one call, while UpdatedRect grows over the whole
        // decode. From the bottom, the calls fill rows 9 to 7 and then 6 to 3, so the call's
        // rectangle is 3 to 7 and the union 3 to 10. From the top they fill 0 to 2 and then 3 to
        // 6, giving 3 to 7 and 0 to 7. The bottom edge is exclusive.
        const ImageRect updated = fx.decoder.UpdatedRect();
        if (fromBottom) {
            EXPECT_EQ(rect.top, 3);
            EXPECT_EQ(rect.bottom, 7);
            EXPECT_EQ(updated.top, 3);
            EXPECT_EQ(updated.bottom, 10);
        } else {
            EXPECT_EQ(rect.top, 3);
            EXPECT_EQ(rect.bottom, 7);
            EXPECT_EQ(updated.top, 0);
            EXPECT_EQ(updated.bottom, 7);
        }
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.right, 5);
        // Asking for more rows than remain is no error: the loop in ReadLines stops at the output
        // height and the call succeeds with the last three. Both output pointers may be null.
        ASSERT_TRUE(fx.decoder.ReadRows(100, nullptr, nullptr));
        EXPECT_EQ(fx.decoder.Progress(), 10000);

        // Past the last row.
        EXPECT_FALSE(fx.decoder.ReadRows(1, &count, &rect));
        EXPECT_EQ(fx.decoder.LastError(), imgerr::kInvalidOperation);
        EXPECT_STREQ(ErrorText(fx.decoder.LastError()), "Invalid operation");
        // The refused read does not spoil the decode: Finish still succeeds and reaches EndDecode
        // exactly once.
        EXPECT_TRUE(fx.decoder.Finish());
        EXPECT_EQ(fx.decoder.endCalls, 1);
    }
}

TEST(PipelineRows, ProgressIsFinishedOnlyAtTheLastRow) {
    // Rounded, 29999 of 30000 rows would already read 10000.
    Fixture fx(Colour(1, 30000), [](int y, uint8_t* row) { Coordinates(1, y, row); });
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)));
    ASSERT_TRUE(fx.decoder.ReadRows(29999, nullptr, nullptr));
    // 29999 × 10000 / 30000 is 9999.67 and must be cut down. DecodeAll stops as soon as it sees
    // 10000, so reaching that value early would leave the last row undecoded.
    EXPECT_EQ(fx.decoder.Progress(), 9999);
    ASSERT_TRUE(fx.decoder.ReadRows(5, nullptr, nullptr));
    EXPECT_EQ(fx.decoder.Progress(), 10000);
}

TEST(PipelineRows, RowsOutsideThePictureAreRefused) {
    // The generator may be empty because rows are pushed in through Row. A ReadRows call here
    // would invoke an empty std::function and throw.
    Fixture fx(Colour(2, 2), nullptr);
    ASSERT_TRUE(fx.decoder.Open());
    const uint8_t row[8] = {};
    EXPECT_FALSE(fx.decoder.Row(row, 0));  // before Begin
    EXPECT_EQ(fx.decoder.LastError(), imgerr::kInvalidOperation);
    ASSERT_TRUE(fx.decoder.Begin(Settings(24)));
    // Row 1 is accepted before row 0 was ever written: PutRow checks the range of the index, 0 to
    // 1 here, and not the order of the rows.
    EXPECT_TRUE(fx.decoder.Row(row, 1));
    EXPECT_FALSE(fx.decoder.Row(row, 2));
    EXPECT_FALSE(fx.decoder.Row(row, -1));
    EXPECT_FALSE(fx.decoder.Row(nullptr, 0));
    EXPECT_FALSE(fx.decoder.Column(row, 0));  // not a turned source
    EXPECT_EQ(fx.decoder.LastError(), imgerr::kInvalidOperation);
}

TEST(PipelineRows, FittingKeepsTheLastRowOfEachBandAndAveragesAcross) {
    Fixture fx(Colour(10, 10), [](int y, uint8_t* row) {
        for (int x = 0; x < 10; ++x) {
            // Multiples of ten make the band averages exact: columns 0-3 give (0 + 10 + 20 + 30) /
            // 4 = 15, columns 4-6 give 50 and columns 7-9 give 80.
            row[3 * x] = static_cast<uint8_t>(10 * x);
            row[3 * x + 1] = static_cast<uint8_t>(y);
            row[3 * x + 2] = 7;
        }
    });
    DecodeSettings s = Settings(24);
    s.maxWidth = 3;
    // One row per call means one output row: ReadLines runs through source rows until the band
    // takes one, so the first call passes over rows 0 to 2 and generates row 3 only.
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder, 1));
    EXPECT_EQ(fx.decoder.Info().outputWidth, 3);
    EXPECT_EQ(fx.decoder.Info().outputHeight, 3);
    const Pixels p = Read(fx.decoder.MainBitmap());
    // Bands of columns 0-3, 4-6, 7-9; rows 3, 6 and 9 end their bands.
    EXPECT_EQ(p.At(0, 0)[0], 15);
    EXPECT_EQ(p.At(1, 0)[0], 50);
    EXPECT_EQ(p.At(2, 0)[0], 80);
    EXPECT_EQ(p.At(0, 0)[1], 3);
    EXPECT_EQ(p.At(0, 1)[1], 6);
    EXPECT_EQ(p.At(0, 2)[1], 9);
    EXPECT_EQ(p.At(2, 2)[2], 7);
}

TEST(PipelineRows, FittingPalettePicturesNeverMixesIndices) {
    Format f;
    f.width = 10;
    f.height = 1;
    f.bits = 8;
    f.colorClass = 8;
    f.paletteSize = 256;
    Fixture fx(f, [](int, uint8_t* row) {
        for (int x = 0; x < 10; ++x) row[x] = static_cast<uint8_t>(x * 20);
    });
    DecodeSettings s = Settings(24);
    s.maxWidth = 3;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    const Pixels p = Read(fx.decoder.MainBitmap());
    // Each band keeps the index of its last column: 3, 6 and 9 times 20. Averaging would give 30,
    // 100 and 160, and a mean of two indices names an unrelated palette entry. The single source
    // row, scaled by 3/10, must still leave one output row to read.
    EXPECT_EQ(p.At(0, 0)[0], 60);
    EXPECT_EQ(p.At(1, 0)[0], 120);
    EXPECT_EQ(p.At(2, 0)[0], 180);
}

// A turned source 3 wide and 4 high: column x holds pixels (x, 0..3).
void TurnedColumn(int x, uint8_t* column, int length = 4) {
    for (int i = 0; i < length; ++i) {
        column[3 * i] = static_cast<uint8_t>(x);
        column[3 * i + 1] = static_cast<uint8_t>(i);
        column[3 * i + 2] = 9;
    }
}

TEST(PipelineColumns, FillBothBitmapsForEitherTurnAndRowOrder) {
    // Both turns expect the same picture. The x given to PutColumn and the order inside the column
    // are already picture coordinates, so the pipeline must not turn or mirror them again.
    for (int rotation : {1, 2}) {
        for (bool bottomUp : {false, true}) {
            Format f = Colour(3, 4);
            f.rotation = rotation;
            Fixture fx(f, nullptr);
            ASSERT_TRUE(fx.decoder.Open());
            DecodeSettings s = WithSource(24, bottomUp);
            s.deviceDependent = true;  // never used for turned sources
            ASSERT_TRUE(fx.decoder.Begin(s));
            uint8_t column[12];
            for (int x = 0; x < 3; ++x) {
                TurnedColumn(x, column);
                ASSERT_TRUE(fx.decoder.Column(column, x));
            }
            // Column 3 is the first one past the width. A turned source also refuses Row, just as
            // an unturned one refuses Column.
            EXPECT_FALSE(fx.decoder.Column(column, 3));
            EXPECT_FALSE(fx.decoder.Row(column, 0));
            EXPECT_EQ(fx.decoder.LastError(), imgerr::kInvalidOperation);
            for (gfx::BitmapHandle bitmap : {fx.decoder.MainBitmap(), fx.decoder.SourceBitmap()}) {
                const Pixels p = Read(bitmap, bottomUp);
                ASSERT_TRUE(p.ok);  // a section, not a device bitmap
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        EXPECT_EQ(p.At(x, y)[0], x);
                        EXPECT_EQ(p.At(x, y)[1], y) << rotation << " " << bottomUp;
                    }
                }
            }
        }
    }
}

TEST(PipelineColumns, ShorterOutputResamplesTheColumn) {
    Format f = Colour(4, 8);
    f.rotation = 1;
    Fixture fx(f, nullptr);
    DecodeSettings s = Settings(24);
    // Halving the height to 4 halves the width as well, so x in the Column call below counts
    // output columns, 0 or 1, while the column itself still has all 8 source pixels.
    s.maxHeight = 4;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s));
    ASSERT_EQ(fx.decoder.Info().outputWidth, 2);
    uint8_t column[24];
    TurnedColumn(1, column, 8);
    ASSERT_TRUE(fx.decoder.Column(column, 1));
    const Pixels p = Read(fx.decoder.MainBitmap());
    // The averages are cut down to whole numbers: 0.5 becomes 0 here and 6.5 becomes 6 below.
    // PutColumn combines the pixels of a band itself, whereas for rows the decoder picks one row
    // per band.
    EXPECT_EQ(p.At(1, 0)[1], 0);  // (0 + 1) / 2
    EXPECT_EQ(p.At(1, 3)[1], 6);  // (6 + 7) / 2
}

TEST(PipelineColumns, PackedColumnsAreRefused) {
    Format f = Colour(8, 8);
    f.rotation = 1;
    f.bits = 1;
    f.colorClass = 1;
    Fixture fx(f, nullptr);
    // Begin accepts the packed turned format; the refusal comes with the first column. At 1 bit,
    // eight pixels share a byte, so a column has no whole bytes per pixel to place.
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)));
    const uint8_t column[4] = {};
    EXPECT_FALSE(fx.decoder.Column(column, 0));
    EXPECT_EQ(fx.decoder.LastError(), imgerr::kInvalidOperation);
}

// A 16 × 16 picture of a few distinct colours, on an 8-bit screen.
void FourColours(int y, uint8_t* row) {
    // Each entry is blue, green, red, in the byte order of the rows.
    static const uint8_t kColours[4][3] = {{20, 200, 30}, {240, 10, 90}, {128, 128, 0}, {5, 60, 250}};
    // The picture is four 8 × 8 blocks. Pixel (12, 12) gives 1 + 2 × 1 = 3, so it shows the last
    // colour.
    for (int x = 0; x < 16; ++x) std::memcpy(row + 3 * x, kColours[(x / 8) + 2 * (y / 8)], 3);
}

TEST(PipelineTwoPass, ProgressRisesToHalfThenTheOptimizedPaletteFinishes) {
    for (int ditherMode : {3, 4}) {
        Fixture fx(Colour(16, 16), FourColours);
        DecodeSettings s = Settings(8);
        s.ditherMode = ditherMode;
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s));
        ASSERT_TRUE(fx.decoder.Optimizing());
        const std::vector<RgbQuad> before = ColorTable(fx.decoder.MainBitmap(), 256);
        // Taken before any row is read, since Palette returns another handle once the optimized
        // palette exists.
        const gfx::PaletteHandle preview = fx.decoder.Palette();

        int last = 0;
        // The first pass counts for half of the progress, so each call of 4 rows out of 16 adds
        // 1250: 1250, 2500, 3750, 5000.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(fx.decoder.ReadRows(4, nullptr, nullptr));
            EXPECT_GT(fx.decoder.Progress(), last);
            EXPECT_LE(fx.decoder.Progress(), 5000);
            last = fx.decoder.Progress();
        }
        EXPECT_EQ(last, 5000);

        int count = 0;
        ImageRect rect;
        // The same ReadRows call now drives the second pass. ReadLines has emitted all its rows
        // and would refuse, so these rows come from what the first pass stored. Eight of 16 rows
        // add 2500.
        ASSERT_TRUE(fx.decoder.ReadRows(8, &count, &rect));
        EXPECT_EQ(fx.decoder.Progress(), 7500);
        ASSERT_TRUE(fx.decoder.ReadRows(8, &count, &rect));
        EXPECT_EQ(fx.decoder.Progress(), 10000);
        EXPECT_EQ(count, 1);
        // The last call asked for eight rows but reports the whole picture, so a caller that
        // repaints by the rectangle redraws everything with the final palette.
        EXPECT_EQ(rect.bottom, 16);
        EXPECT_EQ(rect.top, 0);
        EXPECT_FALSE(fx.decoder.ReadRows(1, nullptr, nullptr));

        // The colour table changed between the passes, and every pixel now
        // shows its own colour closely.
        const std::vector<RgbQuad> after = ColorTable(fx.decoder.MainBitmap(), 256);
        ASSERT_FALSE(after.empty());
        EXPECT_NE(std::memcmp(before.data(), after.data(), 4 * sizeof(RgbQuad)), 0);
        EXPECT_LE(PaletteEntries(fx.decoder.Palette()).size(), 236u);
        // The preview palette stays valid while the decode lasts: the caller
        // may still be showing the first pass with it.
        EXPECT_NE(fx.decoder.Palette(), preview);
        EXPECT_EQ(PaletteEntries(preview).size(), 240u);
        const Pixels main = Read(fx.decoder.MainBitmap());
        // The settings did not ask for a source bitmap. It exists because the optimizer needs the
        // original colours for its second pass.
        const Pixels second = Read(fx.decoder.SourceBitmap());
        // Steps of 5 visit 0, 5, 10 and 15, two on each side of the edge at 8, so all four blocks
        // are sampled.
        for (int y = 0; y < 16; y += 5) {
            for (int x = 0; x < 16; x += 5) {
                // The main bitmap holds indices, so its byte has to go through the new colour
                // table before it can be compared with a colour.
                const RgbQuad shown = after.at(main.At(x, y)[0]);
                const uint8_t* source = second.At(x, y);
                EXPECT_NEAR(shown.blue, source[0], 8) << x << "," << y;
                EXPECT_NEAR(shown.green, source[1], 8) << x << "," << y;
                EXPECT_NEAR(shown.red, source[2], 8) << x << "," << y;
            }
        }
    }
}

TEST(PipelineTwoPass, TurnedSourcesGatherColoursFromTheSecondBitmap) {
    Format f = Colour(16, 16);
    f.rotation = 2;
    Fixture fx(f, nullptr);
    DecodeSettings s = Settings(8);
    s.ditherMode = 3;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s));
    uint8_t picture[16][48];
    for (int y = 0; y < 16; ++y) FourColours(y, picture[y]);
    uint8_t column[48];
    for (int x = 0; x < 16; ++x) {
        // Gathers pixel x of every row into one column, top pixel first, as PutColumn expects it.
        for (int y = 0; y < 16; ++y) std::memcpy(column + 3 * y, picture[y] + 3 * x, 3);
        ASSERT_TRUE(fx.decoder.Column(column, x));
    }
    // Columns bypass ReadLines, so nothing has told the pipeline that the first pass is over. This
    // call does, and the ReadRows after it then runs the second pass without ever needing the
    // empty generator.
    fx.decoder.RowsComplete();
    EXPECT_EQ(fx.decoder.Progress(), 5000);
    ASSERT_TRUE(fx.decoder.ReadRows(16, nullptr, nullptr));
    EXPECT_EQ(fx.decoder.Progress(), 10000);
    const std::vector<RgbQuad> table = ColorTable(fx.decoder.MainBitmap(), 256);
    const Pixels main = Read(fx.decoder.MainBitmap());
    const RgbQuad shown = table.at(main.At(12, 12)[0]);
    EXPECT_NEAR(shown.red, 250, 8);
    EXPECT_NEAR(shown.blue, 5, 8);
}

#ifndef _WIN32
// On a palette screen a device-dependent bitmap holds palette indices; the
// second pass writes the optimized indices through the device path too.
TEST(PipelineTwoPass, DeviceBitmapsOnAPaletteScreen) {
    gfx::SetScreenBitsForTesting(8);
    Fixture fx(Colour(16, 16), FourColours);
    DecodeSettings s = Settings(8);
    s.ditherMode = 3;
    s.deviceDependent = true;
    const bool decoded = fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder, 5);
    // The screen depth is global to the program. It is restored before the result is asserted,
    // because a failing ASSERT_TRUE returns at once and would leave 8 bits set for the tests that
    // follow.
    gfx::SetScreenBitsForTesting(24);
    ASSERT_TRUE(decoded) << fx.decoder.LastError();
    const auto* bits = static_cast<const uint8_t*>(gfx::DeviceBitmapBitsForTesting(fx.decoder.MainBitmap()));
    ASSERT_TRUE(bits);
    const std::vector<RgbTriple> palette = PaletteEntries(fx.decoder.Palette());
    uint8_t expected[48];
    FourColours(12, expected);
    // Scan line 3 is picture row 12.
    const RgbTriple shown = palette.at(bits[DibStride(16, 8) * 3 + 12]);
    // Pixel 12 starts at byte 3 × 12 = 36 of the expected row.
    EXPECT_NEAR(shown.blue, expected[36], 8);
    EXPECT_NEAR(shown.green, expected[37], 8);
    EXPECT_NEAR(shown.red, expected[38], 8);
}
#endif

}  // namespace
