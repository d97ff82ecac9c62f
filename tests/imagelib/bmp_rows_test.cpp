#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/bmp_rle.h"
#include "imagelib/image_decoder.h"
#include "imagelib/row_convert.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/imagelib/decoder_test_support.h"

namespace {

// The outputs are prefilled with 9, so the trailing 9s show that nothing is written past the
// requested count. With five nibbles, the low half of the last byte (0xF) is dropped.
TEST(RowConvert, ExpandsPackedIndicesHighFirstAndStopsAtTheWidth) {
    const uint8_t bits[2] = {0xA5, 0xC0};  // 1010 0101 11
    std::vector<uint8_t> out(12, 9);
    ExpandBits1(bits, out.data(), 10);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 9, 9}));

    const uint8_t nibbles[3] = {0x12, 0x34, 0x5F};
    std::vector<uint8_t> n(7, 9);
    ExpandNibbles(nibbles, n.data(), 5);
    EXPECT_EQ(n, (std::vector<uint8_t>{1, 2, 3, 4, 5, 9, 9}));
}

struct MaskCase {
    uint32_t red, green, blue;
    uint32_t pixel;
    uint8_t wantRed, wantGreen, wantBlue;
};

TEST(RowConvert, BitFieldChannelsSpanTheWholeRange) {
    // Narrow channels repeat their bits into the low ones, so white stays white.
    const MaskCase cases[] = {
        {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0xFF, 0xFF, 0xFF},          // 5-5-5 white
        {0x7C00, 0x03E0, 0x001F, 0x8000 | 0x0421, 0x08, 0x08, 0x08},  // the unused top bit is ignored
        {0x7C00, 0x03E0, 0x001F, 0x4210, 0x84, 0x84, 0x84},          // 10000 gives 10000100
        {0xF800, 0x07E0, 0x001F, 0x07E0, 0x00, 0xFF, 0x00},          // 5-6-5 green
        {0xF800, 0x07E0, 0x001F, 0x0821, 0x08, 0x04, 0x08},          // 5-6-5 darkest steps
        {0xFF0000, 0xFF00, 0xFF, 0xFF123456, 0x12, 0x34, 0x56},      // alpha byte ignored
        {0x3FF00000, 0x000FFC00, 0x3FF, 0x3FF00001, 0xFF, 0x00, 0x00},  // 10 bits: top 8 kept
        {0xF0, 0x0F, 0xF00, 0x5A3, 0xAA, 0x33, 0x55},                // 4-bit channels
        {0x80, 0x40, 0x01, 0xC1, 0xFF, 0xFF, 0xFF},                  // 1-bit channels
    };
    for (const MaskCase& c : cases) {
        const BitFields f = BitFields::FromMasks(c.red, c.green, c.blue);
        uint8_t src[4] = {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8),
                          static_cast<uint8_t>(c.pixel >> 16), static_cast<uint8_t>(c.pixel >> 24)};
        uint8_t bgr[3] = {};
        if (c.pixel > 0xFFFF || c.red > 0xFFFF) BitFieldsToBgr32(src, bgr, 1, f);
        else BitFieldsToBgr16(src, bgr, 1, f);
        EXPECT_EQ(bgr[2], c.wantRed) << std::hex << c.pixel;
        EXPECT_EQ(bgr[1], c.wantGreen) << std::hex << c.pixel;
        EXPECT_EQ(bgr[0], c.wantBlue) << std::hex << c.pixel;
    }
}

std::vector<uint8_t> DecodeRows(int bits, int width, int rows, const std::vector<uint8_t>& stream, bool* ok) {
    // A small buffer, so runs and rows straddle refills.
    decoder_test::BlockDecoder source(stream);
    ByteSource input;
    if (!source.Open() || !input.Reset(&source, 0, ByteSource::kNoEnd, 3)) {
        *ok = false;
        return {};
    }
    BmpRleDecoder rle;
    rle.Reset(width, bits);
    std::vector<uint8_t> row(static_cast<size_t>(width), 0), all;
    *ok = true;
    for (int r = 0; r < rows && *ok; ++r) {
        *ok = rle.NextRow(input, row.data());
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

TEST(BmpRle, RunsAndLiteralsAreCutAtTheRowEndAndPadsSkipped) {
    bool ok = false;
    // A run past the end, then a 3-byte literal (padded) of which one fits.
    std::vector<uint8_t> rows = DecodeRows(8, 4, 2, {6, 1, 0, 0, 3, 2, 0, 3, 7, 8, 9, 0, 0, 0, 0, 1}, &ok);
    // The run of 6 is cut to 4. In row 2 the run of 2 leaves two free pixels before the row's end
    // code, and the literal 7, 8, 9 must be consumed whole with its pad byte, or the codes after
    // it would be misread.
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows, (std::vector<uint8_t>{1, 1, 1, 1, 2, 2, 2, 7}));
}

TEST(BmpRle, FourBitRunsAlternateNibblesAndDeltaKeepsPixels) {
    bool ok = false;
    // Row 1: run of 5 of 0x12; row 2: delta 2 then literal of 3 nibbles (2
    // bytes, no pad), then end of bitmap; row 3 repeats row 2.
    std::vector<uint8_t> rows =
        DecodeRows(4, 6, 3, {5, 0x12, 0, 0, 0, 2, 2, 0, 0, 3, 0xAB, 0xC0, 0, 1}, &ok);
    EXPECT_TRUE(ok);
    // Row 1 leaves its sixth pixel at the initial 0. In row 2 the delta keeps 1, 2 from above, the
    // literal adds 10, 11, 12 and pixel 5 stays 0. After the end of the bitmap, a further row
    // succeeds and changes nothing.
    EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 1, 2, 1, 0, 1, 2, 10, 11, 12, 0, 1, 2, 10, 11, 12, 0}));
}

TEST(BmpRle, EndOfDataInsideARowFails) {
    const std::vector<std::vector<uint8_t>> streams = {
        {},
        {2, 5},             // no end of line
        {0, 5, 1, 2},       // literal cut off
        {0, 2, 1},          // delta cut off
        {2, 5, 0},          // pair cut off
    };
    for (const auto& s : streams) {
        bool ok = true;
        DecodeRows(8, 4, 1, s, &ok);
        EXPECT_FALSE(ok) << s.size();
    }
}

}  // namespace
