#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "imagelib/codecs/codec_factories.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/imagelib/bmp_decode_util.h"
#include "tests/imagelib/decoder_test_support.h"

namespace {

bool SameColor(const RgbTriple& a, const RgbTriple& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Index of the first pixel that differs, or -1.
int FirstDifference(const std::vector<RgbTriple>& got, const std::vector<RgbTriple>& want) {
    if (got.size() != want.size()) return 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (!SameColor(got[i], want[i])) return static_cast<int>(i);
    return -1;
}

class AcceptedBmp : public ::testing::TestWithParam<BmpCase> {};

TEST_P(AcceptedBmp, DecodesEveryPixel) {
    const BmpCase& c = GetParam();
    const DecodedBmp d = DecodeBmp(c.file);
    ASSERT_EQ(d.stage, DecodeStage::Done) << "error " << d.error;
    EXPECT_EQ(d.info.kind, kind::kBmp);
    EXPECT_EQ(d.info.nativeWidth, c.width);
    EXPECT_EQ(d.info.nativeHeight, c.height);
    EXPECT_EQ(d.info.colorClass, c.colorClass);
    EXPECT_FALSE(d.info.grayscale);
    EXPECT_EQ(d.progress, 10000);
    const int at = FirstDifference(d.pixels, c.expected);
    EXPECT_EQ(at, -1) << "pixel (" << at % c.width << ", " << at / c.width << ") of " << d.pixels.size();
}

// Every prefix of a good file opens, fails with a reader error, or decodes;
// none reads outside its data.
TEST_P(AcceptedBmp, EveryPrefixEndsCleanly) {
    const BmpCase& c = GetParam();
    for (size_t size = 0; size < c.file.size(); ++size) {
        const std::vector<uint8_t> prefix(c.file.begin(), c.file.begin() + size);
        const DecodedBmp d = DecodeBmp(prefix);
        if (d.stage == DecodeStage::Done) continue;
        const ImageError e = d.error;
        EXPECT_TRUE(e == imgerr::kBadImageHeader || e == imgerr::kTruncated || e == imgerr::kCannotStart ||
                    e == imgerr::kBadLines)
            << "size " << size << " error " << e;
    }
}

// Single damaged bytes anywhere (header fields, tables, masks, run-length
// codes) end in a decode or a reader error, never outside the data.
TEST_P(AcceptedBmp, DamagedBytesEndCleanly) {
    const BmpCase& c = GetParam();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> damaged = c.file;
        damaged[next() % damaged.size()] = static_cast<uint8_t>(next());
        const DecodedBmp d = DecodeBmp(damaged);
        if (d.stage == DecodeStage::Done) continue;
        const ImageError e = d.error;
        EXPECT_TRUE(e == imgerr::kBadImageHeader || e == imgerr::kTruncated || e == imgerr::kCannotStart ||
                    e == imgerr::kBadLines || e == imgerr::kNoBitmap)
            << "trial " << trial << " error " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, AcceptedBmp, ::testing::ValuesIn(AcceptedBmpCases()),
                         [](const ::testing::TestParamInfo<BmpCase>& info) { return info.param.name; });

class BrokenBmp : public ::testing::TestWithParam<BrokenBmpCase> {};

TEST_P(BrokenBmp, EndsWithItsError) {
    const BrokenBmpCase& c = GetParam();
    const DecodedBmp d = DecodeBmp(c.file);
    const DecodeStage want = c.stage == BmpStage::Header  ? DecodeStage::Header
                             : c.stage == BmpStage::Begin ? DecodeStage::Begin
                                                          : DecodeStage::Lines;
    EXPECT_EQ(d.stage, want);
    EXPECT_EQ(d.error, c.error) << ErrorText(d.error);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BrokenBmp, ::testing::ValuesIn(BrokenBmpCases()),
                         [](const ::testing::TestParamInfo<BrokenBmpCase>& info) { return info.param.name; });

// A 4 × 8 true-colour picture whose row y is a grey of 10 × (y + 1).
std::vector<uint8_t> GreyRows(bool topDown) {
    std::vector<uint32_t> values;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) values.push_back(static_cast<uint32_t>(10 * (y + 1)) * 0x010101u);
    BmpLayout layout;
    layout.width = 4;
    layout.height = topDown ? -8 : 8;
    layout.pixels = StoreRows(values, 4, 8, 24, topDown);
    return BuildBmp(layout);
}

std::vector<int> RowGreys(const DecodedBmp& d) {
    std::vector<int> greys;
    const int width = d.info.outputWidth;
    for (int y = 0; y < d.info.outputHeight; ++y) greys.push_back(d.pixels[static_cast<size_t>(y) * width].green);
    return greys;
}

// Each output row shows the last source row of its band in file order, so a
// bottom-up file keeps the upper row of each pair and a top-down one the lower.
TEST(BmpDecoder, ReducedLoadKeepsLastRowOfEachBandInFileOrder) {
    DecodeSettings settings;
    settings.maxWidth = 2;
    settings.maxHeight = 4;
    const DecodedBmp bottomUp = DecodeBmp(GreyRows(false), settings);
    ASSERT_EQ(bottomUp.stage, DecodeStage::Done);
    EXPECT_EQ(bottomUp.info.outputWidth, 2);
    EXPECT_EQ(bottomUp.info.outputHeight, 4);
    EXPECT_EQ(RowGreys(bottomUp), (std::vector<int>{10, 30, 50, 70}));

    const DecodedBmp topDown = DecodeBmp(GreyRows(true), settings);
    ASSERT_EQ(topDown.stage, DecodeStage::Done);
    EXPECT_EQ(RowGreys(topDown), (std::vector<int>{20, 40, 60, 80}));
}

// A partial load of a bottom-up file fills and reports the bottom rows first;
// a top-down file grows from the top.
TEST(BmpDecoder, PartialLoadGrowsFromTheStoredEnd) {
    for (bool topDown : {false, true}) {
        const std::vector<uint8_t> file = GreyRows(topDown);
        BmpDecoder decoder(MemorySource(file));
        ASSERT_TRUE(decoder.Open());
        ASSERT_TRUE(decoder.Begin(DecodeSettings{}));
        int rectCount = 0;
        ImageRect rect;
        ASSERT_TRUE(decoder.ReadRows(3, &rectCount, &rect));
        EXPECT_EQ(decoder.Progress(), 3 * 10000 / 8);
        EXPECT_EQ(rectCount, 1);
        const int top = topDown ? 0 : 5;
        EXPECT_EQ(rect.top, top) << "topDown " << topDown;
        EXPECT_EQ(rect.bottom, top + 3);
        EXPECT_EQ(decoder.UpdatedRect().top, top);
        EXPECT_EQ(decoder.UpdatedRect().bottom, top + 3);

        const std::vector<RgbTriple> pixels = MainBitmapColors(decoder);
        const int filled = topDown ? 0 : 7;
        const int empty = topDown ? 7 : 0;
        EXPECT_EQ(pixels[filled * 4].green, 10 * (filled + 1));
        EXPECT_EQ(pixels[empty * 4].green, 0);

        ASSERT_TRUE(decoder.ReadRows(100, &rectCount, &rect));
        EXPECT_EQ(decoder.Progress(), 10000);
        EXPECT_EQ(rect.top, topDown ? 3 : 0);
        EXPECT_EQ(rect.bottom, topDown ? 8 : 5);
        // Past the last row: invalid operation.
        EXPECT_FALSE(decoder.ReadRows(1, nullptr, nullptr));
        EXPECT_EQ(decoder.LastError(), imgerr::kInvalidOperation);
        EXPECT_TRUE(decoder.Finish());
    }
}

TEST(BmpDecoder, RowsBeforeATruncationStayDecoded) {
    std::vector<uint8_t> file = GreyRows(false);
    file.resize(file.size() - 5 * DibStride(4, 24));
    BmpDecoder decoder(MemorySource(file));
    ASSERT_TRUE(decoder.Open());
    ASSERT_TRUE(decoder.Begin(DecodeSettings{}));
    EXPECT_FALSE(decoder.ReadRows(8, nullptr, nullptr));
    EXPECT_EQ(decoder.LastError(), imgerr::kBadLines);
    EXPECT_EQ(decoder.UpdatedRect().top, 5);
    EXPECT_EQ(decoder.UpdatedRect().bottom, 8);
    EXPECT_EQ(MainBitmapColors(decoder)[5 * 4].green, 60);
}

TEST(BmpDecoder, PaletteComesFromTheFileTable) {
    const BmpCase c = AcceptedBmpCases()[5];  // OS/2 1.x with 3-byte entries
    ASSERT_EQ(c.name, "os2_8bit");
    BmpDecoder decoder(MemorySource(c.file));
    ASSERT_TRUE(decoder.Open());
    ASSERT_TRUE(decoder.Begin(DecodeSettings{}));
    ASSERT_NE(decoder.Palette(), nullptr);
    EXPECT_EQ(gfx::GetPaletteEntries(decoder.Palette(), 0, 0, nullptr), 256);
    RgbTriple entry[2];
    gfx::GetPaletteEntries(decoder.Palette(), 1, 2, entry);
    EXPECT_EQ(entry[0].red, 1 * 13 + 40);
    EXPECT_EQ(entry[0].green, 254);
    EXPECT_EQ(entry[0].blue, 1 * 7 + 3);
}

TEST(BmpDecoder, DecodesFromAFileAndFromTheFactory) {
    const BmpCase c = AcceptedBmpCases()[3];
    const std::string path = FixturePath("bmp_decoder_file.bmp");
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = path.c_str();
    std::unique_ptr<ImageDecoder> decoder = CreateBmpDecoder(source);
    ASSERT_NE(decoder, nullptr);
    DecodedBmp d = DecodeBmp(static_cast<BmpDecoder&>(*decoder));
    ASSERT_EQ(d.stage, DecodeStage::Done) << d.error;
    EXPECT_EQ(FirstDifference(d.pixels, c.expected), -1);
    std::remove(path.c_str());
}

// A bitmap inside a larger file: reads stay within the slice, so bytes after
// it never reach the picture and a slice's end is the data's end.
TEST(BmpDecoder, DecodesFromASliceOfAnOpenFile) {
    for (const char* name : {"win_24bit", "rle8_encoded"}) {
        BmpCase c;
        for (BmpCase& each : AcceptedBmpCases())
            if (each.name == name) c = each;
        // 100 bytes before the bitmap, 300 after (sized once: GCC 12 warns
        // wrongly about inserts at the end of a vector).
        std::vector<uint8_t> file(100 + c.file.size() + 300, 0x11);
        std::fill(file.begin(), file.begin() + 100, 0xEE);
        std::copy(c.file.begin(), c.file.end(), file.begin() + 100);
        const std::string path = FixturePath("bmp_decoder_slice.bin");
        ASSERT_TRUE(WriteFileBytes(path, file));
        const gfx::FileHandle handle = decoder_test::OpenHandle(path);
        BmpDecoder decoder(handle, 100, static_cast<int64_t>(c.file.size()));
        const DecodedBmp d = DecodeBmp(decoder);
        EXPECT_EQ(d.stage, DecodeStage::Done) << name << " error " << d.error;
        EXPECT_EQ(FirstDifference(d.pixels, c.expected), -1) << name;

        // The same slice cut short by one row's worth ends in a row error.
        BmpDecoder shorter(handle, 100, static_cast<int64_t>(c.file.size()) - 60);
        EXPECT_EQ(DecodeBmp(shorter).error, imgerr::kBadLines) << name;
        decoder.Finish();
        shorter.Finish();
        decoder_test::CloseHandleOf(handle);
        std::remove(path.c_str());
    }
}

}  // namespace
