/*
 * Builds small TIFF files in memory from TiffFixture descriptions, decodes them with TiffDecoder
 * and compares the delivered pixels with the samples the fixture was made from. Expected turns
 * stored samples into delivered channel values and Mismatch walks a whole picture with it, so a
 * new layout needs a fixture and, at most, a new case in Expected. Later tests patch the finished
 * bytes through FindTag, or cut them short, and check which error comes back. Tests that query the
 * decoder itself build their own, because Decode destroys its decoder before returning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "imagelib/codecs/tiff.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

namespace {

std::string Name(const TiffFixture& f) {
    return std::to_string(f.bits) + " bits × " + std::to_string(f.samples) + (f.extraAlpha ? "+alpha" : "") +
           " photometric " + std::to_string(f.photometric) + " compression " + std::to_string(f.compression) +
           (f.tileSize ? " tiled" : "");
}

// Rounds a 16-bit sample to 8 bits by adding half of 256 before the shift: 127 gives 0 and 128
// gives 1. The limit is needed at the top, where 65535 would give 256.
int Reduce16(int v) { return std::min(255, (v + 128) >> 8); }

// The delivered value of output channel ch (blue, green, red for colour) of pixel (x, y).
int Expected(const TiffFixture& f, int page, int x, int y, int ch) {
    // Samples of 16 bits are reduced before any arithmetic, so the inversion and ink sums below
    // work on 0 to 255.
    auto sample = [&](int s) {
        const int v = TiffSample(f, page, x, y, s);
        return f.bits == 16 ? Reduce16(v) : v;
    };
    switch (f.photometric) {
        case 0: {
            // White is zero here, so the value is mirrored within its own depth and not stretched
            // to 255: a 4-bit sample of 4 becomes 15 - 4 = 11. A 16-bit sample has already been
            // reduced, hence 255 for it too.
            const int maxValue = f.bits >= 8 ? 255 : (1 << f.bits) - 1;
            return maxValue - sample(0);
        }
        case 2:
        case 6:  // YCbCr fixtures are written from RGB samples
            // The file stores red, green, blue while the output is blue first, so channel 0 reads
            // sample 2.
            return sample(2 - ch);
        case 5:
            // Each colour is what its ink and the black ink leave of 255. Heavy inks stop at 0:
            // with 200 and 100 the sum would be -45.
            return std::max(0, 255 - sample(2 - ch) - sample(3));
        default:
            // Gray with black as zero and palette indices are delivered as stored; the palette
            // itself is checked separately.
            return sample(0);
    }
}

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
bool Bit(const DecodedPicture& p, int x, int y) { return (p.rows[y][x / 8] >> (7 - x % 8)) & 1; }

// The first pixel that differs from the fixture, as text; "" when none does.
std::string Mismatch(const TiffFixture& f, const DecodedPicture& p, int tolerance = 0, int page = 0) {
    // The size is compared first because the loops below index rows and columns by the fixture's
    // size.
    if (p.height != f.height || p.width != f.width) return "size " + std::to_string(p.width) + "x" + std::to_string(p.height);
    const int channels = p.bits == 24 ? 3 : 1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int ch = 0; ch < channels; ++ch) {
                const int got = p.bits == 1 ? Bit(p, x, y) : p.At(x, y)[ch];
                // One-bit pixels are compared with the raw sample even when white is zero, since
                // the inversion is carried by the palette and not by the bits.
                const int want = p.bits == 1 ? TiffSample(f, page, x, y, 0) : Expected(f, page, x, y, ch);
                if (std::abs(got - want) > tolerance)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(ch) +
                           ": " + std::to_string(got) + " != " + std::to_string(want);
            }
    return "";
}

// The result must stand on its own, as the decoder is gone when this returns.
DecodedPicture Decode(const std::vector<uint8_t>& data, int rowsPerCall = 5) {
    TiffDecoder decoder(data.data(), data.size());
    return DecodePicture(decoder, PlainSettings(), rowsPerCall);
}

// Fields not passed here keep TiffFixture's defaults; compression 1 means uncompressed.
TiffFixture Fixture(int bits, int samples, int photometric, int compression = 1) {
    TiffFixture f;
    f.bits = bits;
    f.samples = samples;
    f.photometric = photometric;
    f.compression = compression;
    return f;
}

// One of every strip layout the row reader handles.
std::vector<TiffFixture> StripFixtures() {
    // Alpha is a fourth stored sample. Mismatch looks at three channels only, so this entry checks
    // that alpha is skipped without shifting the colours.
    TiffFixture rgba = Fixture(8, 3, 2);
    rgba.extraAlpha = true;
    return {
        Fixture(1, 1, 1),    Fixture(1, 1, 0),       Fixture(2, 1, 1),        Fixture(4, 1, 0),
        Fixture(8, 1, 1),    Fixture(8, 1, 0),       Fixture(16, 1, 1),       Fixture(16, 1, 0),
        Fixture(4, 1, 3),    Fixture(8, 1, 3),       Fixture(8, 3, 2),        Fixture(16, 3, 2),
        rgba,                Fixture(8, 4, 5),       Fixture(8, 3, 2, 5),     Fixture(8, 1, 1, 32773),
        Fixture(8, 3, 2, 32946), Fixture(1, 1, 0, 4),    Fixture(1, 1, 0, 3),     Fixture(4, 1, 3, 5),
    };
}

TEST(TiffDecoder, StripLayoutsDecodeToTheirSamples) {
    for (const TiffFixture& f : StripFixtures()) {
        const std::vector<uint8_t> data = MakeTiff(f);
        ASSERT_FALSE(data.empty()) << Name(f);
        TiffDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder, PlainSettings(), 5);
        ASSERT_TRUE(p.complete) << Name(f) << " error " << p.error;
        // These layouts must go through the row reader. Falling back to reading the whole raster
        // at once could still give the right pixels, so the path is checked as well.
        EXPECT_FALSE(decoder.FullImageMode()) << Name(f);
        EXPECT_EQ(p.info.kind, kind::kTiff);
        const int samples = f.samples + (f.extraAlpha ? 1 : 0);
        // The colour class is the stored bits per pixel, capped at 32: three 16-bit samples make
        // 48 and report 32, while a 4-bit palette image reports 4.
        EXPECT_EQ(p.info.colorClass, std::min(f.bits * samples, 32)) << Name(f);
        // One-bit images stay at one bit, RGB and CMYK become 24, and the others become 8,
        // including 2-bit, 4-bit and 16-bit gray.
        EXPECT_EQ(p.bits, f.bits == 1 ? 1 : f.photometric == 2 || f.photometric == 5 ? 24 : 8) << Name(f);
        EXPECT_EQ(Mismatch(f, p), "") << Name(f);
        if (f.photometric == 3) {
            // The palette must cover each index the depth can hold, 16 entries for 4 bits, which
            // also makes reading entry 5 valid.
            ASSERT_GE(p.palette.size(), size_t(1) << f.bits);
            uint16_t rgb[3];
            TiffColorMapEntry(5, rgb);
            // TIFF colour maps hold 16-bit values, of which the palette keeps the high byte.
            EXPECT_EQ(p.palette[5].red, rgb[0] >> 8);
            EXPECT_EQ(p.palette[5].green, rgb[1] >> 8);
        }
    }
}

// The meaning of the bits lies in the palette: photometric 0 gives entries 255 and 0, photometric
// 1 gives 0 and 255. Code that ignores the palette would show one of the two inverted.
TEST(TiffDecoder, OneBitImagesShowBlackInkOnWhite) {
    for (int photometric : {0, 1}) {
        const std::vector<uint8_t> data = MakeTiff(Fixture(1, 1, photometric));
        const DecodedPicture p = Decode(data);
        ASSERT_TRUE(p.complete);
        ASSERT_EQ(p.palette.size(), 2u);
        // White is zero: a set bit is ink (black).
        const uint8_t zero = photometric == 0 ? 255 : 0;
        EXPECT_EQ(p.palette[0].red, zero) << photometric;
        EXPECT_EQ(p.palette[1].red, 255 - zero) << photometric;
        // Though both entries are gray levels, the picture must not be flagged as grayscale.
        EXPECT_FALSE(p.info.grayscale);
    }
}

TEST(TiffDecoder, TilesAndJpegAreReadAsOneRaster) {
    // Uncompressed tiles whose size is no multiple of 1024 bytes trip a check
    // of libtiff 4.5 when the file is not mapped; 32 × 32 tiles avoid it.
    TiffFixture tiled = Fixture(8, 3, 2);
    tiled.tileSize = 32;
    // With 32-pixel tiles, 40 by 36 needs two tiles each way. The right ones hold 8 columns of
    // picture and the lower ones 4 rows, so the padding must be left out.
    tiled.width = 40;
    tiled.height = 36;
    TiffFixture tiledGray = Fixture(8, 1, 1);
    tiledGray.tileSize = 32;
    TiffFixture tiledLzw = Fixture(8, 3, 2, 5);
    tiledLzw.tileSize = 16;
    TiffFixture jpeg = Fixture(8, 3, 2, 7);
    // libtiff wants JPEG strips in multiples of 8 rows, or 16 when chroma is halved vertically.
    // The 32 rows below make two full strips.
    jpeg.rowsPerStrip = 16;
    jpeg.width = 40;
    jpeg.height = 32;
    TiffFixture ycc = jpeg;
    ycc.photometric = 6;
    const struct {
        TiffFixture f;
        // JPEG is lossy, so its cases allow a difference per channel; the uncompressed and LZW
        // cases must match exactly.
        int tolerance;
    } cases[] = {{tiled, 0}, {tiledGray, 0}, {tiledLzw, 0}, {jpeg, 12}, {ycc, 16}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> data = MakeTiff(c.f);
        ASSERT_FALSE(data.empty()) << Name(c.f);
        TiffDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder, PlainSettings(), 5);
        ASSERT_TRUE(p.complete) << Name(c.f) << " error " << p.error;
        // The counterpart of the strip test: tiles and JPEG must take the whole-raster path.
        EXPECT_TRUE(decoder.FullImageMode()) << Name(c.f);
        EXPECT_EQ(Mismatch(c.f, p, c.tolerance), "") << Name(c.f);
    }
}

TEST(TiffDecoder, FaxResolutionRowsAreRepeated) {
    TiffFixture f = Fixture(1, 1, 0, 3);
    f.xResolution = 204;
    f.yResolution = 98;
    const std::vector<uint8_t> data = MakeTiff(f);
    TiffDecoder decoder(data.data(), data.size());
    // Seven is odd, so a call can end between the two copies of a stored row.
    const DecodedPicture p = DecodePicture(decoder, PlainSettings(), 7);
    ASSERT_TRUE(p.complete);
    // 204 by 98 is about twice as fine across as down, so each stored row is delivered twice to
    // restore the proportions. Output rows 0 and 1 both come from stored row 0, hence y / 2 below.
    EXPECT_EQ(decoder.RowRepeat(), 2);
    ASSERT_EQ(p.height, 2 * f.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < f.width; ++x) ASSERT_EQ(Bit(p, x, y), TiffSample(f, 0, x, y / 2, 0)) << x << "," << y;
}

// The opposite ratio, finer down than across: rows are neither dropped nor repeated.
TEST(TiffDecoder, TwiceTheVerticalResolutionKeepsTheHeight) {
    TiffFixture f = Fixture(8, 1, 1);
    f.xResolution = 100;
    f.yResolution = 200;
    const std::vector<uint8_t> data = MakeTiff(f);
    const DecodedPicture p = Decode(data);
    ASSERT_TRUE(p.complete);
    EXPECT_EQ(p.info.nativeHeight, f.height);
    EXPECT_EQ(Mismatch(f, p), "");
}

TEST(TiffDecoder, BottomUpOrientationsAreTurnedUpright) {
    for (int orientation : {1, 4}) {
        TiffFixture f = Fixture(8, 3, 2);
        f.orientation = orientation;
        const std::vector<uint8_t> data = MakeTiff(f);
        const DecodedPicture p = Decode(data);
        ASSERT_TRUE(p.complete);
        // Orientation 4 stores the bottom row first.
        const int fileRow = orientation == 4 ? f.height - 1 : 0;
        // One green value at column 3 tells the rows apart. For orientation 4 the top output row
        // must be the last one in the fixture.
        EXPECT_EQ(p.At(3, 0)[1], Expected(f, 0, 3, fileRow, 1)) << orientation;
    }
}

TEST(TiffDecoder, PagesAreDirectories) {
    TiffFixture f = Fixture(8, 1, 1, 5);
    f.pages = 3;
    const std::vector<uint8_t> data = MakeTiff(f);
    // Each page gets a fresh decoder, so page 2 is reached directly and not by stepping on from
    // page 1.
    for (int page : {0, 2, 1}) {
        TiffDecoder decoder(data.data(), data.size());
        // The calls must come in this order: Open, SelectPage, Begin, ReadRows until Progress
        // reaches 10000, then Finish. The bitmap is examined before Finish.
        ASSERT_TRUE(decoder.Open());
        ASSERT_TRUE(decoder.SelectPage(page)) << page;
        EXPECT_EQ(decoder.CurrentPage(), page);
        ASSERT_TRUE(decoder.Begin(PlainSettings()));
        while (decoder.Progress() < 10000) ASSERT_TRUE(decoder.ReadRows(8, nullptr, nullptr));
        gfx::DibInfo dib;
        ASSERT_TRUE(gfx::GetDibInfo(decoder.SourceBitmap(), &dib));
        // A negative DIB height means the top row comes first in memory; otherwise it is the last
        // one, height - 1 strides in.
        const uint8_t* top = static_cast<const uint8_t*>(dib.bits) + (dib.header.height < 0 ? 0 : (f.height - 1) * dib.stride);
        // The first sample of each fixture page equals the page number, which identifies the
        // directory that was read.
        EXPECT_EQ(top[0], page);
        EXPECT_EQ(top[5], TiffSample(f, page, 5, 0, 0));
        decoder.Finish();
    }
    TiffDecoder decoder(data.data(), data.size());
    ASSERT_TRUE(decoder.Open());
    // Pages count from 0, so 3 is one past the last of three.
    EXPECT_FALSE(decoder.SelectPage(3));
    EXPECT_EQ(decoder.LastError(), imgerr::kNoSuchPage);
    EXPECT_STREQ(ErrorText(decoder.LastError()), "The specified page does not exist");
    // The decoder stays usable on a page that exists.
    EXPECT_TRUE(decoder.SelectPage(1));
}

TEST(TiffDecoder, EveryTruncationFailsCleanlyOrDecodes) {
    std::vector<TiffFixture> fixtures = StripFixtures();
    TiffFixture tiled = Fixture(8, 1, 1, 32946);
    tiled.tileSize = 16;
    TiffFixture jpeg = Fixture(8, 3, 2, 7);
    jpeg.rowsPerStrip = 16;
    TiffFixture pages = Fixture(4, 1, 3);
    pages.pages = 2;
    TiffFixture fax = Fixture(1, 1, 0, 4);
    fax.xResolution = 204;
    fax.yResolution = 98;
    // These add what the strip list lacks: tiles, JPEG, a second directory and repeated fax rows.
    fixtures.insert(fixtures.end(), {tiled, jpeg, pages, fax});
    for (const TiffFixture& f : fixtures) {
        const std::vector<uint8_t> data = MakeTiff(f);
        // Files under 800 bytes are cut at each length; larger ones in steps that keep the count
        // in the hundreds, such as 5 for 2000 bytes.
        const size_t step = std::max<size_t>(1, data.size() / 400);
        for (size_t length = 0; length < data.size(); length += step) {
            TiffDecoder decoder(data.data(), length);
            const DecodedPicture p = DecodePicture(decoder, PlainSettings(), 4);
            if (p.complete) continue;
            // Only these two errors may occur. Strips that cannot be read are no error of their
            // own, as the next test shows.
            EXPECT_TRUE(p.error == imgerr::kBadImageHeader || p.error == imgerr::kCannotStart)
                << Name(f) << " length " << length << " error " << p.error;
        }
    }
}

// Tag entries of the first directory of a little-endian file.
size_t FindTag(const std::vector<uint8_t>& d, uint16_t tag) {
    // Bytes 4 to 7 of the header give the directory's offset. It is copied out as it lies, so this
    // relies on a little-endian machine.
    uint32_t ifd;
    std::memcpy(&ifd, &d[4], 4);
    const uint16_t count = static_cast<uint16_t>(d[ifd] | d[ifd + 1] << 8);
    for (size_t i = 0; i < count; ++i) {
        // A 2-byte count precedes entries of 12 bytes each: with the directory at 1000, entry 2
        // starts at 1026. The value or its offset is 8 bytes into the entry.
        const size_t at = ifd + 2 + 12 * i;
        if ((d[at] | d[at + 1] << 8) == tag) return at;
    }
    // Offset 0 lies in the file header and can never be an entry, so it stands for a missing tag.
    return 0;
}

TEST(TiffDecoder, UnreadableStripsKeepThePreviousRow) {
    // libtiff writes the directory after the pixels, so plain truncation loses
    // the directory; here the last strip points past the end instead.
    for (int compression : {1, 5}) {
        TiffFixture f = Fixture(8, 1, 1, compression);
        f.rowsPerStrip = 4;  // 13 rows: strips of rows 0-3, 4-7, 8-11, 12
        std::vector<uint8_t> data = MakeTiff(f);
        // Tag 273 lists the strip offsets. Four 4-byte offsets do not fit in the entry, so it
        // holds the position of a table instead.
        const size_t tag = FindTag(data, 273);
        ASSERT_GT(tag, 0u);
        uint32_t table;
        std::memcpy(&table, &data[tag + 8], 4);
        const uint32_t beyond = 0x7FFFFF00;
        // The fourth offset belongs to the strip that holds row 12 alone; the first three strips
        // stay readable.
        std::memcpy(&data[table + 4 * 3], &beyond, 4);
        const DecodedPicture p = Decode(data);
        ASSERT_TRUE(p.complete) << compression;
        for (int x = 0; x < f.width; ++x) {
            EXPECT_EQ(p.At(x, 11)[0], Expected(f, 0, x, 11, 0));
            // Row 11 was checked against the fixture just above, so equality here means the last
            // good row was repeated, not that both are blank.
            EXPECT_EQ(p.At(x, 12)[0], p.At(x, 11)[0]) << "column " << x;
        }
    }
}

TEST(TiffDecoder, DamagedHeadersAndUndecodableData) {
    const std::vector<uint8_t> plain = MakeTiff(Fixture(8, 3, 2));
    const std::vector<uint8_t> gray = MakeTiff(Fixture(8, 1, 1));
    TiffFixture orientedFixture = Fixture(8, 1, 1);
    // The tag is written explicitly so that setShort has an entry to overwrite in the orientation
    // cases.
    orientedFixture.orientation = 1;
    const std::vector<uint8_t> oriented = MakeTiff(orientedFixture);
    TiffFixture jpegFixture = Fixture(8, 3, 2, 7);
    jpegFixture.rowsPerStrip = 16;
    const std::vector<uint8_t> jpeg = MakeTiff(jpegFixture);
    // ASSERT_GT returns from the lambda and not from the test, which is why the lambda returns
    // nothing.
    auto setShort = [](std::vector<uint8_t>& d, uint16_t tag, uint16_t v) {
        const size_t at = FindTag(d, tag);
        ASSERT_GT(at, 0u) << tag;
        // A single 16-bit value sits in the entry itself, low byte first: 12345 is 0x3039, stored
        // as 0x39, 0x30.
        d[at + 8] = static_cast<uint8_t>(v);
        d[at + 9] = static_cast<uint8_t>(v >> 8);
    };
    struct Case {
        const char* name;
        const std::vector<uint8_t>* base;
        std::function<void(std::vector<uint8_t>&)> damage;
        ImageError error;
    } cases[] = {
        {"byte order", &plain, [](std::vector<uint8_t>& d) { d[0] = 'X'; }, imgerr::kBadImageHeader},
        {"directory offset", &plain, [](std::vector<uint8_t>& d) { d[7] = 0x7F; }, imgerr::kBadImageHeader},
        {"unknown compression", &plain, [&](std::vector<uint8_t>& d) { setShort(d, 259, 12345); }, imgerr::kBadImageHeader},
        {"deflate by its newer code", &plain, [&](std::vector<uint8_t>& d) { setShort(d, 259, 8); }, imgerr::kBadImageHeader},
        {"unknown photometric", &plain, [&](std::vector<uint8_t>& d) { setShort(d, 262, 99); }, imgerr::kBadImageHeader},
        // libtiff keeps its default for these and only warns.
        {"orientation 0", &oriented, [&](std::vector<uint8_t>& d) { setShort(d, 274, 0); }, imgerr::kBadImageHeader},
        {"orientation 9", &oriented, [&](std::vector<uint8_t>& d) { setShort(d, 274, 9); }, imgerr::kBadImageHeader},
        {"orientation 65535", &oriented, [&](std::vector<uint8_t>& d) { setShort(d, 274, 65535); }, imgerr::kBadImageHeader},
        // Found by fuzzing: the colour class came from an overflowing product.
        {"absurd bits and samples", &gray, [&](std::vector<uint8_t>& d) {
             // 65281 times 59137 is about 3.86 billion, beyond the 2147483647 a signed 32-bit int
             // can hold.
             setShort(d, 258, 65281);
             setShort(d, 277, 59137);
         }, imgerr::kCannotStart},
        {"no width", &plain, [](std::vector<uint8_t>& d) { d[FindTag(d, 256)] = 255; }, imgerr::kBadImageHeader},
        {"compressed tiles", &jpeg, [](std::vector<uint8_t>& d) {
             uint32_t offset;
             std::memcpy(&offset, &d[FindTag(d, 273) + 8], 4);
             // The 13 rows fit in one strip of 16, so the entry holds the strip's offset directly.
             // The first two bytes, the JPEG start marker, are kept and the following 198
             // overwritten.
             for (size_t i = offset + 2; i < offset + 200 && i < d.size(); ++i) d[i] = 0xFF;
         }, imgerr::kCannotStart},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the shared base files stay intact for the next one.
        std::vector<uint8_t> data = *c.base;
        c.damage(data);
        const DecodedPicture p = Decode(data);
        EXPECT_FALSE(p.complete) << c.name;
        EXPECT_EQ(p.error, c.error) << c.name;
    }
}

}  // namespace
