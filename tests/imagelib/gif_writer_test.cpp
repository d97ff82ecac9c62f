/*
 * Checks GifWriter by writing small index pictures to fixture files, then inspecting the raw bytes
 * or decoding them back. WriteGif pads the pixels into 4-byte rows and drives the writer in order:
 * file name and source first, then Open, Write in batches, and Close. Decode loads the bytes
 * through ImageDocument, so a round trip is compared with the same unpadded index vector the test
 * started from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "imagelib/codecs/gif_writer.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/imagelib/gif_test_util.h"

namespace {

std::vector<RgbQuad> Quads(int n) {
    std::vector<RgbQuad> quads;
    for (const RgbTriple& t : GifTestTable(n)) quads.push_back(RgbQuad{t.blue, t.green, t.red, 0});
    return quads;
}

// Writes top-down rows (padded to 4 bytes) and returns the file; pixels are
// one byte each, so only 8-bit pictures keep all of them.
std::vector<uint8_t> WriteGif(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels,
                              int colors, int bits = 8, int32_t* status = nullptr) {
    const int stride = DibStride(width, bits);
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        // A 4-bit row of 8 pixels has a stride of 4, so copying the full width would run past the
        // buffer on the last row.
        std::copy_n(pixels.begin() + static_cast<long>(y) * width, std::min(width, stride),
                    rows.begin() + static_cast<long>(y) * stride);
    }
    const std::vector<RgbQuad> quads = Quads(colors);
    const std::string path = FixturePath(name);
    GifWriter writer;
    writer.SetFileName(path.c_str());
    writer.SetSource(width, height, false, bits, rows.data(), quads.data(), colors);
    int32_t result = writer.Open();
    // Nine rows take two calls, the second asking for 7 with 2 left. The loop ends at the first
    // nonzero status, which also skips Close.
    for (int y = 0; result == 0 && y < height; y += 7) result = writer.Write(7);
    if (result == 0) result = writer.Close();
    if (status) *status = result;
    return ReadFileBytes(path);
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& file) {
    ImageDocument doc(file.data(), file.size());
    // A failed load gives an empty vector, which cannot equal a picture with pixels.
    if (!doc.LoadAll(LoadRequest{})) return {};
    return BitmapIndices(doc.MainBitmap(0));
}

TEST(GifWriter, TableAndCodeSizeFollowTheColourCount) {
    struct Case {
        int colors;
        uint8_t packed;
        int tableEntries;
        int codeSize;
    };
    // The low three bits of the packed byte hold n for a table of 2^(n+1) entries: 17 colours need
    // 32, so n is 4 and the byte ends in 4. Two colours still get code size 2, the smallest GIF
    // allows.
    const Case cases[] = {{2, 0x80, 2, 2}, {3, 0x91, 4, 2}, {16, 0xB3, 16, 4}, {17, 0xC4, 32, 5}, {256, 0xF7, 256, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        const std::vector<uint8_t> pixels = GifPattern(13, 9, c.colors);
        const std::vector<uint8_t> file = WriteGif("table.gif", 13, 9, pixels, c.colors);
        ASSERT_GT(file.size(), 13u + 3u * c.tableEntries + 11u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
        EXPECT_EQ(file[6] | file[7] << 8, 13);
        EXPECT_EQ(file[8] | file[9] << 8, 9);
        EXPECT_EQ(file[10], c.packed);
        const size_t table = 13;
        EXPECT_EQ(file[table + 3], GifTestTable(c.colors)[1].red);
        const size_t descriptor = table + 3u * c.tableEntries;
        EXPECT_EQ(file[descriptor], ',');
        EXPECT_EQ(file[descriptor + 9], 0);
        EXPECT_EQ(file[descriptor + 10], c.codeSize);
        EXPECT_EQ(file.back(), ';');
        EXPECT_EQ(file[file.size() - 2], 0);
        EXPECT_EQ(Decode(file), pixels);
    }
}

TEST(GifWriter, LargeNoisyImageRoundTrips) {
    // Enough distinct strings to fill the table several times over.
    const int width = 320, height = 200;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    uint32_t state = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        pixels[i] = i % 5 == 0 ? static_cast<uint8_t>(state >> 24) : pixels[i > 0 ? i - 1 : 0];
    }
    const std::vector<uint8_t> file = WriteGif("noisy.gif", width, height, pixels, 256);
    EXPECT_EQ(Decode(file), pixels);
    const std::vector<uint8_t> flat(static_cast<size_t>(width) * height, 9);
    const std::vector<uint8_t> flatFile = WriteGif("flat.gif", width, height, flat, 16);
    // LZW strings on a flat picture grow by one pixel per code, so about 358 codes cover the 64000
    // pixels, roughly 400 bytes.
    EXPECT_LT(flatFile.size(), 2000u);
    EXPECT_EQ(Decode(flatFile), flat);
}

TEST(GifWriter, IndicesBeyondTheTableAreCutToIt) {
    std::vector<uint8_t> pixels = GifPattern(8, 4, 4);
    pixels[5] = 0xFE;
    const std::vector<uint8_t> file = WriteGif("beyond.gif", 8, 4, pixels, 4);
    std::vector<uint8_t> expected = pixels;
    // A 4-entry table keeps the low two bits, so 0xFE becomes index 2.
    expected[5] = 0xFE & 3;
    EXPECT_EQ(Decode(file), expected);
}

TEST(GifWriter, OnlyEightBitPicturesAreWritten) {
    int32_t status = 0;
    WriteGif("four.gif", 8, 4, std::vector<uint8_t>(32, 1), 16, 4, &status);
    // WriteGif reports the first nonzero status, so this holds whichever of Open, Write or Close
    // refuses the depth.
    EXPECT_EQ(status, kWriteFailed);
    WriteGif("eight.gif", 8, 4, std::vector<uint8_t>(32, 1), 16, 8, &status);
    EXPECT_EQ(status, 0);
}

}  // namespace
