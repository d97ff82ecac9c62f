/*
 * Checks the PNG decoder against files generated in memory, where each expected sample can be
 * computed from the fixture that made the file. The usual path is MakePng, then a PngDecoder over
 * the bytes, then DecodePicture; Mismatch compares the result pixel by pixel with Expected, which
 * uses Composite where alpha is involved. Further tests look at palettes, gamma, interlaced passes
 * and reduced sizes. The last ones cut, damage or enlarge the file and check which error comes
 * back; where an edit should get past the checksum test, the chunk's CRC is repaired afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "imagelib/codecs/png.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"

namespace {


// libpng composites in linear light: both colours decoded with gamma 2.2,
// mixed by alpha, encoded again (its tables round the darkest levels, so
// composited pixels are compared loosely).
int Composite(int value, int alpha, int background) {
    // Value 255 at alpha 100 over black gives a mix of 0.392 in linear light, which encodes to
    // 167. Mixing the encoded values directly would give 100.
    const double a = alpha / 255.0;
    const double mixed = std::pow(value / 255.0, 2.2) * a + std::pow(background / 255.0, 2.2) * (1 - a);
    return static_cast<int>(std::lround(255 * std::pow(mixed, 1 / 2.2)));
}

// The delivered value of channel ch (0 red/gray/index, 1 green, 2 blue) of a fixture pixel.
int Expected(const PngFixture& f, int x, int y, int ch) {
    int v = PngSample(f, x, y, ch);
    // Sixteen-bit samples are delivered as their high byte: 0x1234 becomes 0x12.
    if (f.depth == 16) v >>= 8;
    if (f.colorType == 4 || f.colorType == 6) return Composite(v, f.alpha, f.background ? 255 : 0);
    // The fixture's transparent colour is the one at pixel (0, 0), and a pixel matches if all its
    // channels equal it. The samples are compared at full depth, not after the shift to 8 bits.
    // Palette files are left out, because there transparency changes the palette and the index
    // stays as it is.
    if (f.transparency && f.colorType != 3) {
        bool keyed = true;
        for (int c = 0; c < (f.colorType == 2 ? 3 : 1); ++c) keyed = keyed && PngSample(f, x, y, c) == PngSample(f, 0, 0, c);
        // White in the units of the delivered sample: 15 at depth 4, 255 at depths 8 and 16.
        if (keyed) return f.background ? (f.depth == 16 ? 255 : (1 << f.depth) - 1) : 0;
    }
    return v;
}

// Compares every pixel of a decoded picture with the fixture; the first mismatch as text.
std::string Mismatch(const PngFixture& f, const DecodedPicture& p) {
    // Reads f.width × f.height pixels from the picture, so callers first assert that it is
    // complete. An empty text means that all of them match.
    const bool color = f.colorType == 2 || f.colorType == 6;
    const bool composited = f.colorType == 4 || f.colorType == 6;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int ch = 0; ch < (color ? 3 : 1); ++ch) {
                // Colour pixels lie blue first, so channel 0, red, is byte 2. Gray and palette
                // pixels are one byte.
                const int got = color ? p.At(x, y)[2 - ch] : p.At(x, y)[0];
                const int want = Expected(f, x, y, ch);
                // Plain samples may be off by 1. Composited ones get 10, and 24 where the wanted
                // value is below 48, since dark levels move furthest when rounded in linear light.
                if (std::abs(got - want) > (!composited ? 1 : want < 48 ? 24 : 10))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(ch) +
                           ": " + std::to_string(got) + " != " + std::to_string(want);
            }
    return "";
}

// The 15 pairs of colour type and depth that PNG allows, each plain and interlaced: 30 fixtures.
std::vector<PngFixture> AllColourTypesAndDepths() {
    std::vector<PngFixture> out;
    const struct {
        int type;
        std::vector<int> depths;
    } table[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& t : table)
        for (int depth : t.depths)
            for (bool interlaced : {false, true}) {
                PngFixture f;
                f.colorType = t.type;
                f.depth = depth;
                f.interlaced = interlaced;
                out.push_back(f);
            }
    return out;
}

std::string Name(const PngFixture& f) {
    return "type " + std::to_string(f.colorType) + " depth " + std::to_string(f.depth) + (f.interlaced ? " interlaced" : "") +
           (f.transparency ? " tRNS" : "") + (f.background ? " bKGD" : "");
}

TEST(PngDecoder, EveryColourTypeAndDepthDecodesToItsSamples) {
    for (const PngFixture& f : AllColourTypesAndDepths()) {
        const std::vector<uint8_t> data = MakePng(f);
        PngDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder, 5);
        ASSERT_TRUE(p.complete) << Name(f) << " error " << p.error;
        const bool color = f.colorType == 2 || f.colorType == 6;
        // Depth 16 is delivered as 8, so the colour class of a 16-bit RGB file is 3 × 8 = 24, and
        // that of a 4-bit gray file is 4.
        const int d = std::min(f.depth, 8);
        EXPECT_EQ(p.info.kind, kind::kPng);
        EXPECT_EQ(p.info.colorClass, color ? 3 * d : d) << Name(f);
        EXPECT_EQ(p.info.grayscale, f.colorType == 0 || f.colorType == 4) << Name(f);
        // Gray and palette pictures take a whole byte per pixel even at depth 1, so the index can
        // be read without unpacking bits.
        EXPECT_EQ(p.bits, color ? 24 : 8) << Name(f);
        ASSERT_EQ(p.width, f.width);
        ASSERT_EQ(p.height, f.height);
        EXPECT_EQ(Mismatch(f, p), "") << Name(f);
        if (f.colorType == 3) {
            // Each index the depth can express needs an entry, 16 of them at depth 4, or a pixel
            // could point beyond the palette.
            ASSERT_GE(p.palette.size(), size_t(1) << f.depth) << Name(f);
            uint8_t rgb[3];
            PngPaletteEntry(1, rgb);
            // Red and blue are both checked, which would reveal an entry with the two swapped.
            EXPECT_EQ(p.palette[1].red, rgb[0]);
            EXPECT_EQ(p.palette[1].blue, rgb[2]);
        }
    }
}

TEST(PngDecoder, TransparencyIsCompositedOnTheFileBackgroundOrBlack) {
    // Type, depth, then whether the file has a transparent colour and a background. Types 4 and 6
    // mix by alpha, while types 2 and 0 replace the keyed colour as a whole.
    struct Case {
        int type, depth;
        bool transparency, background;
    } cases[] = {{6, 8, false, false}, {6, 8, false, true}, {6, 16, false, false}, {4, 8, false, true},
                 {2, 8, true, false},  {0, 8, true, false}, {0, 4, true, true}};
    for (const Case& c : cases) {
        PngFixture f;
        f.colorType = c.type;
        f.depth = c.depth;
        f.transparency = c.transparency;
        f.background = c.background;
        // Well away from 0 and 255, so both the pixel and the background contribute to the result.
        f.alpha = 100;
        const std::vector<uint8_t> data = MakePng(f);
        PngDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete) << Name(f);
        EXPECT_EQ(Mismatch(f, p), "") << Name(f);
    }
}

TEST(PngDecoder, GammaKeepsEveryGrayLevelOfLowDepthsDistinct) {
    // Levels corrected at 8 bits: (v / max) ^ (1 / (file gamma × 2.2)).
    struct Case {
        int depth;
        double gamma;
    } cases[] = {{2, 1.0}, {4, 1.0}, {2, 0.25}, {4, 0.7}, {2, 1 / 2.2}, {4, 0.46}};
    for (const Case& c : cases) {
        PngFixture f;
        f.colorType = 0;
        f.depth = c.depth;
        f.gamma = c.gamma;
        SCOPED_TRACE(Name(f) + " gamma " + std::to_string(c.gamma));
        const std::vector<uint8_t> data = MakePng(f);
        PngDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete);
        EXPECT_EQ(p.info.colorClass, c.depth);
        const int levels = 1 << c.depth;
        ASSERT_GE(p.palette.size(), static_cast<size_t>(levels));
        // A product near 1 needs no change: 0.46 × 2.2 = 1.012 lies within 0.05 and the levels
        // stay evenly spaced. At depth 2 and gamma 1.0 the product is 2.2, and level 1 rises from
        // 85 to about 155.
        const double correction = c.gamma * 2.2;
        const bool corrected = std::fabs(correction - 1) > 0.05;
        for (int v = 0; v < levels; ++v) {
            const double want = corrected ? 255 * std::pow(v / double(levels - 1), 1 / correction)
                                          : v * 255.0 / (levels - 1);
            // Half a level is the most that rounding to the nearest byte can add; a result first
            // rounded to the low depth would miss it.
            EXPECT_NEAR(p.palette[v].red, want, 0.5) << v;
            EXPECT_EQ(p.palette[v].red, p.palette[v].blue);
            if (v > 0) {
                // Strictly rising, so no two gray levels of the file merge into one.
                EXPECT_GT(p.palette[v].red, p.palette[v - 1].red) << v;
            }
        }
        // The correction is in the palette alone; the pixels must still be the file's own levels.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) ASSERT_EQ(p.At(x, y)[0], PngSample(f, x, y, 0)) << x << "," << y;
    }
}

// In these fixtures palette entry 1 is the transparent one and entry 2 is the background colour.
// Entry 1 must therefore show the colour of entry 2, or black when the file names no background.
TEST(PngDecoder, TransparentPaletteEntriesTakeTheBackground) {
    for (bool background : {false, true}) {
        PngFixture f;
        f.colorType = 3;
        f.depth = 4;
        f.transparency = true;
        f.background = background;
        const std::vector<uint8_t> data = MakePng(f);
        PngDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete);
        ASSERT_GE(p.palette.size(), 16u);
        uint8_t want[3] = {0, 0, 0};
        if (background) PngPaletteEntry(2, want);
        EXPECT_EQ(p.palette[1].red, want[0]) << background;
        EXPECT_EQ(p.palette[1].green, want[1]) << background;
        EXPECT_EQ(p.palette[1].blue, want[2]) << background;
    }
}

TEST(PngDecoder, InterlacedFilesFillInOverSevenPassesFromBlack) {
    PngFixture f;
    f.width = 40;
    f.height = 32;
    f.colorType = 2;
    f.interlaced = true;
    const std::vector<uint8_t> data = MakePng(f);
    PngDecoder decoder(data.data(), data.size());
    bool sparseFirst = false;
    bool rowRects = true;
    int calls = 0;
    // One row per call, so the first callback sees the bitmap after a single row of pass 1.
    const DecodedPicture p = DecodePicture(decoder, PlainSettings(), 1, [&](ImageDecoder& d, int count, const ImageRect* r) {
        // Each call may report at most one rectangle, and that one must be a single row high, so a
        // pass repaints just the row it touched.
        if (count > 1 || (count == 1 && r[0].bottom - r[0].top != 1)) rowRects = false;
        if (calls++ == 0) {
            gfx::DibInfo dib;
            ASSERT_TRUE(gfx::GetDibInfo(d.SourceBitmap(), &dib));
            // A negative height means the top row comes first in memory; otherwise it is the last
            // one, f.height - 1 strides in.
            const uint8_t* top = static_cast<const uint8_t*>(dib.bits) + (dib.header.height < 0 ? 0 : (f.height - 1) * dib.stride);
            // Row 0 holds pass 1's pixels at x = 0, 8, … and black between them.
            sparseFirst = top[8 * 3 + 2] != 0 && top[3] == 0 && top[4] == 0 && top[5] == 0;
        }
    });
    ASSERT_TRUE(p.complete);
    EXPECT_TRUE(sparseFirst);
    EXPECT_TRUE(rowRects);
    // 10000 means finished, so it may appear at the end and not after an earlier pass, even when
    // rows of the whole height have been seen.
    for (size_t i = 0; i + 1 < p.progress.size(); ++i) EXPECT_LE(p.progress[i], 9999) << i;
    EXPECT_EQ(p.progress.back(), 10000);
    EXPECT_EQ(Mismatch(f, p), "");
}

TEST(PngDecoder, ReducedLoadsFollowTheBandRule) {
    for (bool interlaced : {false, true}) {
        PngFixture f;
        f.width = 60;
        f.height = 45;
        f.colorType = 2;
        f.interlaced = interlaced;
        const std::vector<uint8_t> data = MakePng(f);
        PngDecoder decoder(data.data(), data.size());
        // 60 × 45 into 20 × 15 is exactly a third, so each output row stands for three source
        // rows: row 0 takes source row 2, and row 14 takes source row 44, the last one.
        const DecodedPicture p = DecodePicture(decoder, PlainSettings(20, 15), 4);
        ASSERT_TRUE(p.complete) << interlaced;
        ASSERT_EQ(p.height, 15);
        // Each output row shows the last source row of its band of three (green follows the row).
        for (int y = 0; y < 15; ++y) EXPECT_EQ(p.At(0, y)[1], PngSample(f, 0, 3 * y + 2, 1)) << interlaced << " row " << y;
    }
}

TEST(PngDecoder, EveryTruncationFailsCleanlyOrCompletes) {
    std::vector<PngFixture> fixtures = AllColourTypesAndDepths();
    // Two more fixtures bring in the transparency and background chunks, so that cuts also fall
    // inside those.
    PngFixture keyed, palette;
    keyed.colorType = 2;
    keyed.transparency = keyed.background = true;
    palette.colorType = 3;
    palette.transparency = true;
    fixtures.push_back(keyed);
    fixtures.push_back(palette);
    for (const PngFixture& f : fixtures) {
        const std::vector<uint8_t> data = MakePng(f);
        const size_t idat = FindPngChunk(data, "IDAT");
        ASSERT_GT(idat, 0u);
        // At most about 400 steps per file keeps the run short; a file under 800 bytes is cut at
        // each length.
        const size_t step = std::max<size_t>(1, data.size() / 400);
        for (size_t length = 0; length < data.size(); length += step) {
            PngDecoder decoder(data.data(), length);
            const DecodedPicture p = DecodePicture(decoder, 7);
            // A cut may fall behind the last picture data, so a complete picture is a valid result
            // here.
            if (p.complete) continue;
            // idat is where the chunk's length field starts, and length and type take 8 bytes. Up
            // to there the header is still being read, so a cut is a header error; after that the
            // picture has begun and rows are missing.
            if (length < idat + 8) EXPECT_EQ(p.error, imgerr::kBadImageHeader) << Name(f) << " length " << length;
            else EXPECT_EQ(p.error, imgerr::kBadLines) << Name(f) << " length " << length;
        }
    }
}

TEST(PngDecoder, DamagedHeadersAndUndecodableData) {
    const std::vector<uint8_t> good = MakePng(PngFixture{});
    // Offsets count from the 8-byte signature: the IHDR type is at 12, the width at 16 and the bit
    // depth at 24. The checksum case leaves its CRC stale on purpose; the depth and width cases
    // repair it, so the value itself has to be refused.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        ImageError error;
    } cases[] = {
        {"signature", [](std::vector<uint8_t>& d) { d[1] = 'Q'; }, imgerr::kBadImageHeader},
        {"header checksum", [](std::vector<uint8_t>& d) { d[8 + 4 + 4 + 3] ^= 1; }, imgerr::kBadImageHeader},
        {"bit depth 3", [](std::vector<uint8_t>& d) { d[8 + 8 + 8] = 3; FixPngChunkCrc(d, 12); }, imgerr::kBadImageHeader},
        {"zero width", [](std::vector<uint8_t>& d) { std::memset(&d[16], 0, 4); FixPngChunkCrc(d, 12); }, imgerr::kBadImageHeader},
        {"compressed data", [](std::vector<uint8_t>& d) {
             const size_t idat = FindPngChunk(d, "IDAT");
             // Starts 10 bytes in, past the chunk's length and type and the two-byte zlib header,
             // so the damage falls on the compressed data.
             for (size_t i = idat + 10; i < idat + 30; ++i) d[i] ^= 0x5A;
             // With the CRC valid again, the failure must come from decompression and not from the
             // checksum.
             FixPngChunkCrc(d, idat + 4);
         }, imgerr::kBadLines},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = good;
        c.damage(data);
        PngDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        EXPECT_FALSE(p.complete) << c.name;
        EXPECT_EQ(p.error, c.error) << c.name;
    }
}

// Metadata chunks are skipped whatever their length: a large real one is read
// past, one claiming a gigabyte in a small file ends as a truncated header
// (libpng no longer allocates the claimed size first; the fuzz regression
// input shows that under the fuzzers' allocation limit).
TEST(PngDecoder, MetadataChunksAreSkippedWhateverTheirLength) {
    const std::vector<uint8_t> good = MakePng(PngFixture{});
    const size_t idat = FindPngChunk(good, "IDAT");

    // 12 bytes for length, type and CRC around 9,000,000 bytes of data. The length field counts
    // the data alone, high byte first.
    std::vector<uint8_t> text(12 + 9000000, 'x');
    const uint32_t length = static_cast<uint32_t>(text.size() - 12);
    text[0] = uint8_t(length >> 24), text[1] = uint8_t(length >> 16), text[2] = uint8_t(length >> 8), text[3] = uint8_t(length);
    std::memcpy(&text[4], "tEXtComment", 11);
    // The zero byte that ends the keyword, directly after the 11 bytes of type and keyword.
    text[15] = 0;
    std::vector<uint8_t> large(good.begin(), good.begin() + idat);
    large.insert(large.end(), text.begin(), text.end());
    // The new chunk stands where IDAT was, so its type is at idat + 4.
    FixPngChunkCrc(large, idat + 4);
    large.insert(large.end(), good.begin() + idat, good.end());
    PngDecoder readable(large.data(), large.size());
    EXPECT_TRUE(DecodePicture(readable).complete);

    std::vector<uint8_t> claimed(good.begin(), good.begin() + idat);
    // 0x3FFFFFFF is one byte short of a gigabyte and a length PNG permits, so the number alone is
    // no reason to refuse it. The following chunks are taken as its data, and the file ends before
    // IDAT is reached.
    const uint8_t huge[12] = {0x3F, 0xFF, 0xFF, 0xFF, 'i', 'T', 'X', 't', 0, 0, 0, 0};
    claimed.insert(claimed.end(), huge, huge + sizeof huge);
    claimed.insert(claimed.end(), good.begin() + idat, good.end());
    PngDecoder refused(claimed.data(), claimed.size());
    const DecodedPicture p = DecodePicture(refused);
    EXPECT_FALSE(p.complete);
    EXPECT_EQ(p.error, imgerr::kBadImageHeader);
}

TEST(PngDecoder, AnInterlacedPictureTooLargeForItsFileIsRefused) {
    // 30000 × 30000 claimed by a file of a few hundred bytes.
    PngFixture f;
    f.colorType = 0;
    f.interlaced = true;
    std::vector<uint8_t> data = MakePng(f);
    // 0x7530 is 30000, written high byte first, for the width at 16 and the height at 20.
    const uint8_t size[4] = {0x00, 0x00, 0x75, 0x30};
    std::memcpy(&data[16], size, 4);
    std::memcpy(&data[20], size, 4);
    FixPngChunkCrc(data, 12);
    PngDecoder decoder(data.data(), data.size());
    // The small box shows that the size of the stored picture decides: 100 × 100 output pixels
    // would be no trouble, 900 million source pixels are.
    const DecodedPicture p = DecodePicture(decoder, PlainSettings(100, 100));
    // The header is accepted and the refusal comes when decoding is to start, hence kCannotStart
    // and not a header error.
    EXPECT_FALSE(p.begun);
    EXPECT_EQ(p.error, imgerr::kCannotStart);
}

}  // namespace
