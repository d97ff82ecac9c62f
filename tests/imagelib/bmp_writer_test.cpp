/*
 * Writes bitmaps to disk with BmpWriter and checks them in two ways: by the bytes of the file, and
 * by decoding it again and comparing colours. WriteBmp drives the writer from raw memory in the
 * order name, source, Open, Write, Close, and hands back the file's bytes. The round trip builds
 * source pixels and expected colours side by side for one depth, while a later test feeds the
 * writer a decoder's own bitmap. Expected pictures run top row first, however the source rows are
 * stored.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "imagelib/byte_order.h"
#include "imagelib/codecs/bmp_writer.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/imagelib/bmp_decode_util.h"

namespace {

// The :: is needed: inside this namespace the plain name finds this overload, which hides the
// global one taking a pointer. The offset is not checked, so at + 3 must lie inside b.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return ::Le32(&b[at]); }

// Writes a raw picture (rows stored top row first when !bottomUp) in steps of two rows.
std::vector<uint8_t> WriteBmp(const std::string& name, int width, int height, bool bottomUp, int bits,
                              const std::vector<uint8_t>& pixels, const RgbQuad* colors, int colorCount) {
    const std::string path = FixturePath(name);
    BmpWriter writer;
    writer.SetFileName(path.c_str());
    writer.SetSource(width, height, bottomUp, bits, pixels.data(), colors, colorCount);
    EXPECT_EQ(writer.Open(), 0);
    // With five rows the last step asks for one row more than is left, and must still succeed.
    // Progress counts in ten-thousandths: 4000, 8000, then 10000 for a height of 5.
    for (int done = 0; done < height; done += 2) {
        EXPECT_EQ(writer.Write(2), 0);
        EXPECT_EQ(writer.Progress(), std::min(done + 2, height) * 10000 / height);
    }
    // Close comes before the file is read back, so that no row is still waiting in a buffer.
    EXPECT_EQ(writer.Close(), 0);
    std::vector<uint8_t> file = ReadFileBytes(path);
    std::remove(path.c_str());
    return file;
}

TEST(BmpWriter, TrueColourHeaderAndBottomUpRows) {
    // 3 × 2, top row first in memory: top row red-ish, bottom row blue-ish.
    std::vector<uint8_t> pixels(2 * 12, 0);
    // Pixels lie as blue, green, red. Three of them take 9 bytes, padded to 12, so offset 12
    // starts the second row.
    for (int x = 0; x < 3; ++x) {
        pixels[3 * x + 2] = static_cast<uint8_t>(200 + x);  // top row: red
        pixels[12 + 3 * x] = static_cast<uint8_t>(100 + x);  // bottom row: blue
    }
    const std::vector<uint8_t> file = WriteBmp("bmp_writer_24.bmp", 3, 2, false, 24, pixels, nullptr, 0);
    // 14 + 40 bytes of headers and two rows of 12 make 78.
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), 78u);
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 18), 3u);
    // A positive height means rows stored bottom first, so a top-first source has to be turned
    // over on the way out.
    EXPECT_EQ(Le32(file, 22), 2u);
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, 24);
    EXPECT_EQ(Le32(file, 30), 0u);
    EXPECT_EQ(Le32(file, 38), 2880u);
    EXPECT_EQ(Le32(file, 42), 2880u);
    EXPECT_EQ(Le32(file, 46), 0u);
    EXPECT_EQ(file[54], 100);  // bottom row first
    // The top row is stored second: 54 + 12 reaches its first pixel, and 2 more its red byte.
    EXPECT_EQ(file[54 + 12 + 2], 200);
}

// The parameter is the depth in bits per pixel.
class BmpWriterRoundTrip : public ::testing::TestWithParam<int> {};

// Each depth written and read back gives the same colours; palette depths
// keep their table.
TEST_P(BmpWriterRoundTrip, DecodesToTheSourceColours) {
    const int bits = GetParam();
    // An odd width leaves the last byte of a row partly used at 1 and 4 bits and makes padding
    // necessary up to 24 bits: 13 pixels of 24 bits are 39 bytes in a row of 40.
    const int width = 13, height = 5;
    const int stride = DibStride(width, bits);
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height, 0);
    RgbQuad colors[256];
    const int colorCount = bits <= 8 ? 1 << bits : 0;
    for (int i = 0; i < 256; ++i)
        colors[i] = RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0};
    std::vector<RgbTriple> expected;  // top row first
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + static_cast<size_t>(stride) * (height - 1 - y);  // bottom-up source
        for (int x = 0; x < width; ++x) {
            const int v = x * 7 + y * 11;
            switch (bits) {
                case 1: case 4: case 8: {
                    const int index = v % (1 << bits);
                    const int bit = x * bits;
                    // The leftmost pixel takes the high bits. At 4 bits, x = 0 shifts by 4 and x =
                    // 1 by 0; at 1 bit, x = 9 lands in byte 1 shifted by 6. The OR relies on the
                    // pixels starting as zero.
                    row[bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
                    expected.push_back(RgbTriple{colors[index].red, colors[index].green, colors[index].blue});
                    break;
                }
                case 16: {
                    // v reaches 128, so 31 - v can be negative; the mask still brings it into 0 to
                    // 31, as -9 becomes 23.
                    const int r = v & 31, g = (v >> 1) & 31, b = (31 - v) & 31;
                    const int p = r << 10 | g << 5 | b;
                    row[2 * x] = static_cast<uint8_t>(p);
                    row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
                    // Five bits widened by repeating the top ones: 31 reads back as 255.
                    auto widen = [](int c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
                    expected.push_back(RgbTriple{widen(r), widen(g), widen(b)});
                    break;
                }
                default: {
                    // 24 and 32 bits share this branch; the fourth byte at 32 bits stays zero. The
                    // products wrap at 256, the same way in the source and in the expected colour.
                    const int px = bits / 8;
                    const RgbTriple c{static_cast<uint8_t>(v), static_cast<uint8_t>(v * 2),
                                      static_cast<uint8_t>(v * 5)};
                    row[px * x] = c.blue;
                    row[px * x + 1] = c.green;
                    row[px * x + 2] = c.red;
                    expected.push_back(c);
                }
            }
        }
    }
    // The depth in the name keeps the cases from overwriting each other's file when they run at
    // the same time.
    const std::string name = "bmp_writer_round_trip_" + std::to_string(bits) + ".bmp";
    const std::vector<uint8_t> file =
        WriteBmp(name, width, height, true, bits, pixels, colorCount ? colors : nullptr, colorCount);
    // At 8 bits this is 54 + 1024 + 16 * 5 = 1158; above 8 bits there is no colour table.
    ASSERT_EQ(file.size(), 54u + 4 * colorCount + static_cast<size_t>(stride) * height);
    EXPECT_EQ(Le32(file, 46), static_cast<uint32_t>(colorCount));
    const DecodedBmp d = DecodeBmp(file);
    ASSERT_EQ(d.stage, DecodeStage::Done) << d.error;
    ASSERT_EQ(d.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.pixels[i].red, expected[i].red) << i;
        EXPECT_EQ(d.pixels[i].green, expected[i].green) << i;
        EXPECT_EQ(d.pixels[i].blue, expected[i].blue) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpWriterRoundTrip, ::testing::Values(1, 4, 8, 16, 24, 32));

// What the decode tool does: a decoded page's main bitmap (top row first, or
// bottom row first when asked) written out and read back shows the picture.
TEST(BmpWriter, WritesADecodedBitmapTheRightWayUp) {
    for (const char* name : {"win_24bit", "win_8bit"}) {
        for (bool bottomUp : {false, true}) {
            BmpCase c;
            for (BmpCase& each : AcceptedBmpCases())
                if (each.name == name) c = each;
            BmpDecoder decoder(MemorySource(c.file));
            DecodeSettings settings;
            // This changes only the row order of the decoder's bitmap; the picture read back must
            // be the same either way.
            settings.bottomUp = bottomUp;
            ASSERT_EQ(DecodeBmp(decoder, settings).stage, DecodeStage::Done);
            const std::string path = FixturePath("bmp_writer_from_bitmap.bmp");
            BmpWriter writer;
            writer.SetFileName(path.c_str());
            ASSERT_TRUE(writer.SetSourceBitmap(decoder.MainBitmap()));
            ASSERT_EQ(writer.Open(), 0);
            ASSERT_EQ(writer.Write(c.height), 0);
            ASSERT_EQ(writer.Close(), 0);
            const DecodedBmp again = DecodeBmp(ReadFileBytes(path));
            std::remove(path.c_str());
            ASSERT_EQ(again.stage, DecodeStage::Done);
            ASSERT_EQ(again.pixels.size(), c.expected.size());
            for (size_t i = 0; i < c.expected.size(); ++i) {
                ASSERT_EQ(again.pixels[i].red, c.expected[i].red) << name << " bottomUp " << bottomUp << " at " << i;
                ASSERT_EQ(again.pixels[i].blue, c.expected[i].blue) << name << " bottomUp " << bottomUp << " at " << i;
            }
        }
    }
}

TEST(BmpWriter, FailsWhenTheFileCannotBeCreated) {
    std::vector<uint8_t> pixels(12, 0);
    BmpWriter writer;
    writer.SetFileName(FixturePath("no_such_folder/out.bmp").c_str());
    writer.SetSource(3, 1, true, 24, pixels.data(), nullptr, 0);
    // The missing folder is not created on the way, and the failure shows as a negative result
    // from Open, where success is 0.
    EXPECT_LT(writer.Open(), 0);
}

}  // namespace
