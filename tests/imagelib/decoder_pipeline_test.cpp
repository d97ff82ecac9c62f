// The output pipeline's choices at Begin and their effect on the pixels:
// depths, gray palettes, gamma, dithering, the second bitmap, device-
// dependent bitmaps and the failures of bitmap creation.
#include <gtest/gtest.h>

#include <set>

#include "imagelib/gamma_table.h"
#include "imagelib/halftone_palette.h"
#include "tests/imagelib/decoder_test_support.h"

using namespace decoder_test;

namespace {

// The lambda captures the colour and width by value because the decoder calls it long after this
// function has returned. It writes 3 × width bytes, blue first, and ignores the row number.
// SyntheticDecoder allots 4 bytes per pixel of rowLength plus 4, so width must match the row the
// format announces; a much larger one would write past that buffer.
RowMaker Flat24(uint8_t blue, uint8_t green, uint8_t red, int width) {
    return [=](int, uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = blue;
            row[3 * x + 1] = green;
            row[3 * x + 2] = red;
        }
    };
}

// Pixel (x, y) of an 8-bit source is (x + y * width) modulo 256.
RowMaker Ramp8(int width) {
    // With a width of 256 and a single row, each gray level appears exactly once and pixel x holds
    // level x, which lets a test look a level up by its column.
    return [=](int y, uint8_t* row) {
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(x + y * width);
    };
}

// The delivered bits and the colour class are set separately because ReadHeader passes them on as
// two values; a test that changes one for another depth has to change the other as well.
Format Colour24(int width = 8, int height = 8) {
    Format f;
    f.width = width;
    f.height = height;
    f.bits = 24;
    f.colorClass = 24;
    return f;
}

// No palette is filled in, so the gray palette the tests read is the one the pipeline makes
// itself.
Format Gray8(int width, int height, ColorClass colorClass) {
    Format f;
    f.width = width;
    f.height = height;
    // Only class 1 is delivered packed. Class 4 still arrives as one byte per pixel, so its rows
    // are filled like 8-bit ones.
    f.bits = colorClass == 1 ? 1 : 8;
    f.colorClass = colorClass;
    f.grayscale = true;
    return f;
}

// No two entries are alike, so a lookup through a wrong index shows up as a wrong colour. Entry
// 200, for example, is red 200, green 55, blue 100.
Format Palette8(int width, int height) {
    Format f;
    f.width = width;
    f.height = height;
    f.bits = 8;
    f.colorClass = 8;
    f.paletteSize = 256;
    for (int i = 0; i < 256; ++i)
        f.palette.push_back(RgbTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)});
    return f;
}

// One combination and its expected result. The delivered depth doubles as the colour class. {24,
// 8, 8, 24} reads: 24-bit rows on an 8-bit screen give an 8-bit main bitmap and a 24-bit second
// one.
struct DepthCase {
    int delivered;
    int display;
    int outputBits;
    int sourceBits;
};

// Delivered depths against screen depths: the main bitmap never exceeds
// either, the second keeps the source's depth (5-5-5 rows widen to 24).
const DepthCase kDepths[] = {
    {1, 8, 1, 1},    {1, 24, 1, 1},   {4, 24, 8, 8},   {8, 8, 8, 8},     {8, 16, 8, 8},
    {8, 24, 8, 8},   {15, 24, 16, 24}, {16, 8, 8, 24},  {16, 16, 16, 24}, {16, 24, 16, 24},
    {24, 8, 8, 24},  {24, 15, 16, 24}, {24, 16, 16, 24}, {24, 24, 24, 24}, {24, 32, 24, 24},
};

// Both bitmaps are inspected right after Begin, since their depths are settled there; the decode
// that follows only has to show that the row conversion for that pair of depths runs to the end.
TEST(PipelineDepths, FollowTheDeliveredAndScreenDepths) {
    for (const DepthCase& c : kDepths) {
        Format f = Colour24();
        f.bits = c.delivered;
        f.colorClass = static_cast<ColorClass>(c.delivered);
        if (c.delivered <= 8) {
            // Gives 2, 16 or 256 colours for 1, 4 or 8 bits. The palette itself is filled to 256
            // entries in each case, so no index can meet an unset colour.
            f.paletteSize = 1 << std::min(c.delivered, 8);
            f.palette.assign(256, RgbTriple{1, 2, 3});
        }
        // 24 bytes cover the widest row in the table, 8 pixels of 3 bytes; shallower formats use
        // only the start of them. Zeros are a valid index or colour at each depth.
        Fixture fx(f, [](int, uint8_t* row) { std::memset(row, 0, 8 * 3); });
        ASSERT_TRUE(fx.decoder.Open());
        DecodeSettings s = Settings(c.display);
        s.wantSource = true;
        ASSERT_TRUE(fx.decoder.Begin(s)) << c.delivered << " on " << c.display << ": " << fx.decoder.LastError();
        EXPECT_EQ(fx.decoder.Info().outputBits, c.outputBits) << c.delivered << " on " << c.display;
        const Pixels main = Read(fx.decoder.MainBitmap());
        const Pixels second = Read(fx.decoder.SourceBitmap());
        ASSERT_TRUE(main.ok && second.ok);
        EXPECT_EQ(main.Bits(), c.outputBits) << c.delivered << " on " << c.display;
        EXPECT_EQ(second.Bits(), c.sourceBits) << c.delivered << " on " << c.display;
        EXPECT_TRUE(DecodeAll(fx.decoder)) << c.delivered << " on " << c.display;
    }
}

// Each block reads the last pixel or byte of row 1 rather than the first of row 0, so an error in
// the row stride or the row order of the data cannot go unnoticed.
TEST(PipelineDepths, RowsArriveUnchangedWhereTheDepthsAgree) {
    // 24-bit rows on a 24-bit screen.
    {
        // Five 24-bit pixels take 15 bytes and a DIB row is padded to 16, so row 1 is found only
        // if the stride is respected. The && chain also fixes the order: Open, then Begin, then
        // the rows.
        Fixture fx(Colour24(5, 2), Flat24(10, 20, 30, 5));
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)) && DecodeAll(fx.decoder));
        const Pixels p = Read(fx.decoder.MainBitmap());
        EXPECT_EQ(p.At(4, 1)[0], 10);
        EXPECT_EQ(p.At(4, 1)[2], 30);
    }
    // 5-5-5 rows on a 16-bit screen; the second bitmap widens them.
    {
        Format f = Colour24(3, 2);
        f.bits = 16;
        f.colorClass = 16;
        Fixture fx(f, [](int, uint8_t* row) {
            // Red 31, green 8 and blue 1 differ, so swapped channels would be seen.
            const uint16_t v = (31 << 10) | (8 << 5) | 1;
            for (int x = 0; x < 3; ++x) std::memcpy(row + 2 * x, &v, 2);
        });
        DecodeSettings s = Settings(16);
        s.wantSource = true;
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
        EXPECT_EQ(Read(fx.decoder.MainBitmap()).At16(2, 1), (31 << 10) | (8 << 5) | 1);
        // The pointer stays good after the temporary Pixels is gone, because it points into the
        // bitmap's own bits, which live as long as the decoder keeps the bitmap.
        const uint8_t* wide = Read(fx.decoder.SourceBitmap()).At(2, 1);
        // Five bits widen to eight by repeating their top bits below: v << 3 | v >> 2. For 8 that
        // is 64 + 2 = 66, and 31 reaches the full 255.
        EXPECT_EQ(wide[0], 8);    // 1 → 00001000 | 0
        EXPECT_EQ(wide[1], 66);   // 8 → 01000010
        EXPECT_EQ(wide[2], 255);  // 31 → 11111111
    }
    // Packed 1-bit rows stay packed.
    {
        // Ten pixels need two bytes. Only the top two bits of the second byte are pixels; the
        // maker writes zeros in the other six.
        Format f = Gray8(10, 2, 1);
        Fixture fx(f, [](int, uint8_t* row) {
            row[0] = 0xA5;
            row[1] = 0xC0;
        });
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)) && DecodeAll(fx.decoder));
        const Pixels p = Read(fx.decoder.MainBitmap());
        EXPECT_EQ(p.Row(1)[0], 0xA5);
        EXPECT_EQ(p.Row(1)[1], 0xC0);
    }
}

TEST(PipelineDepths, FullColourToSixteenBitsPacksOrDithers) {
    // Collects the different 16-bit values in a picture of one flat colour, so more than one value
    // can only come from dithering.
    auto distinct = [](bool dither16) {
        Fixture fx(Colour24(8, 8), Flat24(30, 30, 30, 8));
        DecodeSettings s = Settings(16);
        s.dither16 = dither16;
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a lambda that returns a set.
        EXPECT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
        const Pixels p = Read(fx.decoder.MainBitmap());
        std::set<uint16_t> values;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) values.insert(p.At16(x, y));
        return values;
    };
    const std::set<uint16_t> plain = distinct(false);
    // This must stop the test on failure, since the next line dereferences the first element.
    ASSERT_EQ(plain.size(), 1u);
    // Packing without dithering drops the low three bits: 30 >> 3 = 3 in each channel.
    EXPECT_EQ(*plain.begin(), (3 << 10) | (3 << 5) | 3);
    EXPECT_GE(distinct(true).size(), 2u);  // 30 lies between two 5-bit levels
}

TEST(PipelineGray, EightBitGrayOnAnEightBitScreenUses236Grays) {
    Fixture fx(Gray8(256, 1, 8), Ramp8(256));
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(8)) && DecodeAll(fx.decoder));
    const std::vector<RgbTriple> palette = PaletteEntries(fx.decoder.Palette());
    ASSERT_EQ(palette.size(), 236u);
    EXPECT_EQ(palette[0].red, 0);
    EXPECT_EQ(palette[1].red, 1);
    EXPECT_EQ(palette[118].green, 128);  // 118 × 255 / 235 = 128.04
    EXPECT_EQ(palette[235].blue, 254);   // the factor truncates just below 255

    // The pixels stay gray levels; the colour table maps level g to entry g × 235 / 255.
    const Pixels p = Read(fx.decoder.MainBitmap());
    // The table keeps 256 entries although the palette has 236, because the pixels remain gray
    // levels up to 255 and index the table directly.
    EXPECT_EQ(p.info.header.clrUsed, 256u);
    EXPECT_EQ(p.At(200, 0)[0], 200);
    const std::vector<RgbQuad> table = ColorTable(fx.decoder.MainBitmap(), 256);
    ASSERT_EQ(table.size(), 256u);
    for (int g : {0, 1, 100, 128, 254, 255}) {
        // The factor is 235 / 255 and the product is truncated: level 128 gives 117.96, so entry
        // 117. Level 255 gives at most 235, the last palette entry, so the lookup stays in range.
        const int entry = static_cast<int>(g * 0.9215686274509804);
        EXPECT_EQ(table[g].red, palette[entry].red) << g;
    }
}

// The first step of the ramp tells the depths apart: 255 / 255 = 1 for class 8, 255 / 15 = 17 for
// class 4 and 255 / 1 = 255 for class 1. Only class 1 gets a two-entry palette.
TEST(PipelineGray, OtherGraysGetARampOfTheirDepth) {
    struct Case {
        int display;
        ColorClass colorClass;
        size_t entries;
        int entry1;
    };
    // The 8-bit gray case uses a 24-bit screen, because on an 8-bit screen it would get the 236
    // grays of the test above. Class 0 expects 256 entries whose second is already white.
    for (const Case& c : {Case{24, 8, 256, 1}, Case{8, 4, 256, 17}, Case{24, 1, 2, 255}, Case{24, 0, 256, 255}}) {
        Format f = Gray8(16, 2, c.colorClass);
        if (c.colorClass == 0) f.bits = 8;
        Fixture fx(f, [](int, uint8_t* row) { std::memset(row, 1, 16); });
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(c.display)) && DecodeAll(fx.decoder));
        const std::vector<RgbTriple> palette = PaletteEntries(fx.decoder.Palette());
        ASSERT_EQ(palette.size(), c.entries) << int(c.colorClass);
        EXPECT_EQ(palette[0].red, 0);
        EXPECT_EQ(palette[1].red, c.entry1) << int(c.colorClass);
    }
}

// Each decode corrects with its own table: nothing is left behind for the next.
class PipelineGamma : public ::testing::Test {};

// The three channels cover both ends and the middle of the curve. With gamma 2.0, 64 becomes 255 ×
// √(64 / 255) = 127.75, truncated to 127, while 255 stays 255.
TEST_F(PipelineGamma, CorrectsFullColourRowsAndKeepsTheSecondBitmapRaw) {
    Fixture fx(Colour24(4, 2), Flat24(64, 0, 255, 4));
    DecodeSettings s = Settings(24);
    s.gamma = 2.0;
    s.wantSource = true;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    EXPECT_EQ(Read(fx.decoder.MainBitmap()).At(3, 1)[0], 127);
    EXPECT_EQ(Read(fx.decoder.MainBitmap()).At(3, 1)[2], 255);
    EXPECT_EQ(Read(fx.decoder.SourceBitmap()).At(3, 1)[0], 64);
}

// The correction works on the 0 to 31 scale: 31 × √(8 / 31) = 15.75, truncated to 15. Going
// through 8-bit values is not what is expected here.
TEST_F(PipelineGamma, CorrectsSixteenBitRowsThroughTheFiveBitTable) {
    Format f = Colour24(2, 1);
    f.bits = 16;
    f.colorClass = 16;
    Fixture fx(f, [](int, uint8_t* row) {
        const uint16_t v = (8 << 10) | (8 << 5) | 8;
        std::memcpy(row, &v, 2);
        std::memcpy(row + 2, &v, 2);
    });
    DecodeSettings s = Settings(16);
    s.gamma = 2.0;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    EXPECT_EQ(Read(fx.decoder.MainBitmap()).At16(1, 0), (15 << 10) | (15 << 5) | 15);
}

// The index must still be 7 afterwards and only the colour behind it may change, from 64 to 127.
// Correcting the index as if it were a level would turn 7 into about 42.
TEST_F(PipelineGamma, CorrectsPalettesNotIndices) {
    Format f = Palette8(4, 1);
    f.palette[7] = RgbTriple{64, 64, 64};
    Fixture fx(f, [](int, uint8_t* row) { std::memset(row, 7, 4); });
    DecodeSettings s = Settings(24);
    s.gamma = 2.0;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    EXPECT_EQ(Read(fx.decoder.MainBitmap()).At(2, 0)[0], 7);
    EXPECT_EQ(PaletteEntries(fx.decoder.Palette())[7].red, 127);
}

// Distinct indices of an 8 × 8 full-colour picture on an 8-bit screen.
std::set<int> Indices(uint8_t b, uint8_t g, uint8_t r, int ditherMode) {
    Fixture fx(Colour24(8, 8), Flat24(b, g, r, 8));
    DecodeSettings s = Settings(8);
    s.ditherMode = ditherMode;
    // The source is one flat colour, so the size of the returned set measures the dithering alone.
    EXPECT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    const Pixels p = Read(fx.decoder.MainBitmap());
    std::set<int> values;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) values.insert(p.At(x, y)[0]);
    return values;
}

TEST(PipelineDither, FullColourOnEightBitsMapsToTheHalftoneCube) {
    Fixture fx(Colour24(2, 2), Flat24(0, 0, 255, 2));
    // Begin alone is enough here: the palette is chosen before the first row is decoded.
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(8)));
    const std::vector<RgbTriple> palette = PaletteEntries(fx.decoder.Palette());
    // Guards the lookups of entries 100 and 239 below.
    ASSERT_EQ(palette.size(), 240u);
    RgbTriple cube[halftone::kColors];
    HalftoneColors(1.0, cube);
    EXPECT_EQ(palette[239].red, cube[239].red);
    EXPECT_EQ(palette[100].green, cube[100].green);

    // A colour of the cube maps to its own index whatever the dithering.
    for (int mode : {0, 1, 2, 5}) EXPECT_EQ(Indices(0, 0, 255, mode), std::set<int>{5}) << mode;
}

// Gray 100 is not a cube colour. Without dithering it maps to one nearest index across the
// picture; with it, neighbouring pixels must share the difference between at least two indices.
// The exact pattern is left open.
TEST(PipelineDither, ModesSpreadColoursBetweenCubeLevels) {
    EXPECT_EQ(Indices(100, 100, 100, 0).size(), 1u);
    EXPECT_EQ(Indices(100, 100, 100, 5).size(), 1u);  // unknown modes do not dither
    EXPECT_GE(Indices(100, 100, 100, 1).size(), 2u);
    EXPECT_GE(Indices(100, 100, 100, 2).size(), 2u);
}

TEST(PipelineSecondBitmap, KeepsFullColourBesideADitheredMain) {
    Fixture fx(Colour24(4, 3), Flat24(1, 2, 3, 4));
    DecodeSettings s = Settings(8);
    s.wantSource = true;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    const Pixels second = Read(fx.decoder.SourceBitmap());
    ASSERT_EQ(second.Bits(), 24);
    EXPECT_EQ(second.At(3, 2)[0], 1);
    EXPECT_EQ(second.At(3, 2)[2], 3);
    EXPECT_EQ(Read(fx.decoder.MainBitmap()).Bits(), 8);

    // Handing it over: the decoder no longer deletes it.
    gfx::BitmapHandle taken = fx.decoder.TakeSourceBitmap();
    // A null handle would make the check after the decoder's end meaningless.
    ASSERT_TRUE(taken);
    // The decoder is destroyed by hand so that the bitmap can be read after the decoder's end
    // while the fixture is still in scope.
    fx.decoder.~SyntheticDecoder();
    // The fixture's destructor will destroy this member again, so a live object has to be back in
    // its place. It is never opened or asked for rows, which is why an empty format and a null row
    // maker will do.
    new (&fx.decoder) SyntheticDecoder(MemoryOf(fx.file), Format{}, nullptr);
    EXPECT_TRUE(Read(taken).ok);
    // Taking the bitmap made the test its owner, so it must be deleted here.
    gfx::DeleteBitmap(taken);
}

// Main and second bitmap are independent requests: with wantMain off the main handle stays null,
// yet the rows still reach the second bitmap.
TEST(PipelineSecondBitmap, AloneWithoutTheMain) {
    Fixture fx(Colour24(4, 3), Flat24(1, 2, 3, 4));
    DecodeSettings s = Settings(24);
    s.wantMain = false;
    s.wantSource = true;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    EXPECT_FALSE(fx.decoder.MainBitmap());
    EXPECT_EQ(Read(fx.decoder.SourceBitmap()).At(0, 0)[1], 2);
}

// Two palettes are in play. The decoder's palette becomes the 240-colour halftone one, while the
// second bitmap keeps index 200 and its own colour table, where that index still means 200, 55,
// 100.
TEST(PipelineSecondBitmap, ForcedHalftoneKeepsTheImagesOwnColours) {
    Format f = Palette8(4, 1);
    Fixture fx(f, [](int, uint8_t* row) { std::memset(row, 200, 4); });
    DecodeSettings s = Settings(8);
    s.forceHalftone = true;
    s.wantSource = true;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    EXPECT_EQ(PaletteEntries(fx.decoder.Palette()).size(), 240u);
    const Pixels second = Read(fx.decoder.SourceBitmap());
    EXPECT_EQ(second.At(1, 0)[0], 200);
    const std::vector<RgbQuad> table = ColorTable(fx.decoder.SourceBitmap(), 256);
    // ColorTable shrinks its result to the number of entries actually read, so the size is checked
    // before entry 200 is used.
    ASSERT_GT(table.size(), 200u);
    EXPECT_EQ(table[200].red, 200);
    EXPECT_EQ(table[200].green, 55);
    EXPECT_EQ(table[200].blue, 100);
    // The main bitmap shows the cube entry nearest that colour.
    const int index = Read(fx.decoder.MainBitmap()).At(1, 0)[0];
    // Indices from 240 up would lie outside the halftone palette.
    EXPECT_LT(index, 240);
}

TEST(PipelineBitmaps, DeviceDependentBitmapsTakeTheRows) {
    Fixture fx(Colour24(3, 2), [](int y, uint8_t* row) {
        for (int x = 0; x < 3; ++x) {
            // Blue carries both column and row, so one byte tells which pixel was stored where: x
            // = 2 gives 20 in row 0 and 21 in row 1.
            row[3 * x] = static_cast<uint8_t>(10 * x + y);
            row[3 * x + 1] = 100;
            row[3 * x + 2] = 200;
        }
    });
    DecodeSettings s = Settings(24);
    s.deviceDependent = true;
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder));
    gfx::DibInfo info;
    ASSERT_TRUE(gfx::GetDibInfo(fx.decoder.MainBitmap(), &info));
    // A device-dependent bitmap offers no direct pointer to its pixels, so Read would report it as
    // not ok and the pixels need another way in.
    EXPECT_EQ(info.bits, nullptr);
#ifndef _WIN32
    // Scan line 0 is the bottom row.
    const auto* bits = static_cast<const uint8_t*>(gfx::DeviceBitmapBitsForTesting(fx.decoder.MainBitmap()));
    ASSERT_TRUE(bits);
    // Byte 6 is the blue of pixel 2. The first scan line holds y = 1, hence 21, and the line one
    // stride further holds y = 0, hence 20.
    EXPECT_EQ(bits[3 * 2], 21);
    EXPECT_EQ(bits[info.stride + 3 * 2], 20);
#endif
}

// Dither mode 4 builds an optimized palette on an ordinary 8-bit screen, as the next test shows,
// and deviceDependent is not set here. Both outcomes therefore come from legacyDisplay alone.
TEST(PipelineBitmaps, LegacyDisplayForcesDeviceBitmapsAndSinglePassPalettes) {
    Fixture fx(Colour24(4, 4), Flat24(50, 60, 70, 4));
    DecodeSettings s = Settings(8);
    s.ditherMode = 4;
    s.legacyDisplay = true;
    const bool begun = fx.decoder.Open() && fx.decoder.Begin(s);
    ASSERT_TRUE(begun);
    EXPECT_FALSE(fx.decoder.Optimizing());
    gfx::DibInfo info;
    ASSERT_TRUE(gfx::GetDibInfo(fx.decoder.MainBitmap(), &info));
    EXPECT_EQ(info.bits, nullptr);
    EXPECT_TRUE(DecodeAll(fx.decoder));
}

TEST(PipelineBitmaps, OptimizedPaletteModesAndTheirExceptions) {
    struct Case {
        ImageKind kind;
        int ditherMode;
        bool forceHalftone;
        // Expected twice over: whether an optimizer exists, and whether a second bitmap is made
        // although the settings do not ask for one.
        bool optimizing;
    };
    // Modes 3 and 4 both optimize. Mode 4 is then repeated with one change at a time, a metafile
    // and a forced halftone palette, each of which must turn optimizing off.
    for (const Case& c : {Case{kind::kBmp, 3, false, true}, Case{kind::kBmp, 4, false, true},
                          Case{kind::kMetafile, 4, false, false}, Case{kind::kBmp, 4, true, false}}) {
        Format f = Colour24(4, 4);
        f.kind = c.kind;
        Fixture fx(f, Flat24(50, 60, 70, 4));
        DecodeSettings s = Settings(8);
        s.ditherMode = c.ditherMode;
        s.forceHalftone = c.forceHalftone;
        ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(s));
        EXPECT_EQ(fx.decoder.Optimizing(), c.optimizing) << c.kind << " " << c.ditherMode;
        // The second pass needs the full-colour rows.
        EXPECT_EQ(fx.decoder.SourceBitmap() != nullptr, c.optimizing);
    }
}

TEST(PipelineBitmaps, AnimationSharedPaletteIsUsedButNotOwned) {
    const RgbTriple colours[2] = {{0, 0, 0}, {255, 255, 255}};
    // The test creates this palette and keeps ownership throughout. Its two entries set it apart
    // from the image's 256 colours and the halftone palette's 240.
    gfx::PaletteHandle shared = gfx::CreatePalette(colours, 2);
    for (bool forceHalftone : {false, true}) {
        Format f = Palette8(4, 1);
        f.kind = kind::kGif;
        Fixture fx(f, [](int, uint8_t* row) { std::memset(row, 1, 4); });
        ASSERT_TRUE(fx.decoder.Open());
        // The palette has to be handed over before Begin, which decides between the shared, the
        // image's own and the halftone palette.
        fx.decoder.ShareAnimationPalette(shared);
        DecodeSettings s = Settings(24);
        s.forceHalftone = forceHalftone;
        ASSERT_TRUE(fx.decoder.Begin(s));
        EXPECT_EQ(fx.decoder.Palette() == shared, !forceHalftone);
        EXPECT_EQ(fx.decoder.PaletteIsShared(), !forceHalftone);
        if (!forceHalftone) {
            // Nothing may be taken while the palette is shared, or the caller would delete a
            // handle that other frames still use.
            EXPECT_EQ(fx.decoder.TakePalette(), nullptr);
        }
    }
    // Still alive after both decoders are gone.
    EXPECT_EQ(PaletteEntries(shared).size(), 2u);
    // Each fixture ends with its loop pass, so no decoder refers to the palette any more.
    gfx::DeletePalette(shared);
}

TEST(PipelineBitmaps, FailuresOfBegin) {
    // A negative box fails without an error code.
    {
        Fixture fx(Colour24(), Flat24(0, 0, 0, 8));
        ASSERT_TRUE(fx.decoder.Open());
        DecodeSettings s = Settings(24);
        s.maxWidth = -1;
        // The caller has to go by the return value here, since LastError still reads as no error.
        EXPECT_FALSE(fx.decoder.Begin(s));
        EXPECT_EQ(fx.decoder.LastError(), imgerr::kNone);
    }
    // Bitmaps too large to create.
    for (bool wantMain : {true, false}) {
        // 60000 × 60000 × 3 bytes is 10.8 thousand million, beyond what 32 bits can count. The row
        // maker's width of 1 does not matter because Begin fails before a row is made.
        Fixture fx(Colour24(60000, 60000), Flat24(0, 0, 0, 1));
        ASSERT_TRUE(fx.decoder.Open());
        DecodeSettings s = Settings(24);
        s.wantMain = wantMain;
        s.wantSource = !wantMain;
        EXPECT_FALSE(fx.decoder.Begin(s));
        // The code names the bitmap that could not be created, so each one is requested alone.
        EXPECT_EQ(fx.decoder.LastError(), wantMain ? imgerr::kNoBitmap : imgerr::kNoSourceBitmap);
    }
    // A width no row buffer should hold.
    {
        Format f = Colour24(4, 4);
        // The picture itself is only 4 × 4, so its bitmap is no obstacle; the failure comes from
        // the row length of 67,108,864 pixels.
        f.rowLength = 1 << 26;
        Fixture fx(f, Flat24(0, 0, 0, 1));
        ASSERT_TRUE(fx.decoder.Open());
        EXPECT_FALSE(fx.decoder.Begin(Settings(24)));
        EXPECT_EQ(fx.decoder.LastError(), imgerr::kTooWide);
    }
}

TEST(PipelineBitmaps, ShortRowsArePaddedNotOverread) {
    Format f = Colour24(4, 1);
    // The source announces two pixels per row for a picture four wide. The maker's width is also
    // 2, so pixels 0 and 1 carry the value 9 and pixels 2 and 3 must come out black.
    f.rowLength = 2;
    Fixture fx(f, Flat24(9, 9, 9, 2));
    ASSERT_TRUE(fx.decoder.Open() && fx.decoder.Begin(Settings(24)) && DecodeAll(fx.decoder));
    const Pixels p = Read(fx.decoder.MainBitmap());
    EXPECT_EQ(p.At(1, 0)[0], 9);
    EXPECT_EQ(p.At(2, 0)[0], 0);
    EXPECT_EQ(p.At(3, 0)[2], 0);
}

#ifndef _WIN32
// Without DIB sections a 16-bit screen gets dithered 24-bit rows that the
// driver reduces.
TEST(PipelineBitmaps, LegacySixteenBitScreenTakesDitheredFullColourRows) {
    // The screen depth is shared by the whole process, so it has to be put back before the test
    // can end.
    gfx::SetScreenBitsForTesting(16);
    Fixture fx(Colour24(8, 8), Flat24(30, 30, 30, 8));
    DecodeSettings s = Settings(16);
    s.legacyDisplay = true;
    // The outcome is kept in a variable because a failing ASSERT returns at once and would skip
    // restoring the depth on the next line.
    const bool decoded = fx.decoder.Open() && fx.decoder.Begin(s) && DecodeAll(fx.decoder);
    gfx::SetScreenBitsForTesting(24);
    ASSERT_TRUE(decoded);
    gfx::DibInfo info;
    ASSERT_TRUE(gfx::GetDibInfo(fx.decoder.MainBitmap(), &info));
    ASSERT_EQ(info.bits, nullptr);
    const auto* bits = static_cast<const uint8_t*>(gfx::DeviceBitmapBitsForTesting(fx.decoder.MainBitmap()));
    std::set<int> levels;
    // Walks the 8 × 8 pixels at two bytes each: i = 13 is row 1, column 5, at stride + 10. The low
    // five bits of a 16-bit pixel are its blue level.
    for (int i = 0; i < 64; ++i) levels.insert((bits[(i / 8) * info.stride + 2 * (i % 8)] & 31));
    // 30 / 8 = 3.75, so dithering may use only the two neighbouring levels and must use both.
    EXPECT_EQ(levels, (std::set<int>{3, 4}));
}
#endif

}  // namespace
