/*
 * Builds small Targa files in memory, decodes them and compares the pixels and the record kept
 * beside them. Stripes supplies pixels whose bytes tell row and column, so a misplaced row shows
 * up as a wrong value. The decoder is driven either step by step, as Open, Begin and then
 * ReadRows, or in one go through the DecodeAll and DecodeMemory helpers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imagelib/codecs/targa.h"
#include "tests/fixtures/targa_fixtures.h"

namespace {

// Blue is 40 times the row and green is the column, so row 5 has blue 200. The blue byte would
// wrap from row 7 on (280), so rows stay distinct only in low pictures.
std::vector<uint8_t> Stripes(int width, int height) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {uint8_t(y * 40), uint8_t(x), 9});
    return pixels;
}

TEST(Targa, BottomUpFileFillsTheBottomRowsFirst) {
    TargaLayout l;
    l.width = 5;
    l.height = 6;
    const auto file = BuildTarga(l, Stripes(5, 6));
    auto decoder = MemoryDecoder(kind::kTarga, file);
    ASSERT_TRUE(decoder->Open());
    DecodeSettings settings;
    settings.displayBits = 24;
    ASSERT_TRUE(decoder->Begin(settings));
    int count = 0;
    ImageRect rects[2];
    ASSERT_TRUE(decoder->ReadRows(2, &count, rects));
    ASSERT_EQ(count, 1);
    // Two of the six rows were read. They are rows 4 and 5, as the bottom of the rectangle is
    // exclusive.
    EXPECT_EQ(rects[0].top, 4);
    EXPECT_EQ(rects[0].bottom, 6);
    EXPECT_EQ(decoder->UpdatedRect().top, 4);
    const auto pixels = BitmapPixels(*decoder);
    // Index 5 * 5 is the first pixel of row 5.
    EXPECT_EQ(pixels[5 * 5].blue, 200);  // the bottom row is already there
    EXPECT_EQ(pixels[0].blue, 0);        // the top row is not
}

TEST(Targa, FooterAndExtensionAreaReachTheRecordFromMemory) {
    TargaLayout l;
    l.width = 3;
    l.height = 2;
    l.id = "made by code";
    l.footer = true;
    l.author = "Pixel Author";
    const auto file = BuildTarga(l, Stripes(3, 2));
    auto decoder = MemoryDecoder(kind::kTarga, file);
    ASSERT_TRUE(DecodeAll(*decoder).ok);
    auto* record = dynamic_cast<TargaRecord*>(decoder->Record());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->header[12], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record->id), record->idLength), "made by code");
    EXPECT_TRUE(record->hasFooter);
    EXPECT_EQ(record->extensionSize, 495);
    // The record's copy starts at the author name; in a file the two-byte size of the area comes
    // before it.
    EXPECT_STREQ(reinterpret_cast<char*>(record->extension), "Pixel Author");
    // The signature follows two four-byte offsets. The 18 bytes compared are its 17 characters and
    // the closing zero.
    EXPECT_EQ(std::memcmp(record->footer + 8, "TRUEVISION-XFILE.", 18), 0);
}

TEST(Targa, FileWithoutFooterStillDecodes) {
    TargaLayout l;
    l.width = 3;
    l.height = 2;
    const auto file = BuildTarga(l, Stripes(3, 2));
    auto decoder = MemoryDecoder(kind::kTarga, file);
    ASSERT_TRUE(DecodeAll(*decoder).ok);
    auto* record = dynamic_cast<TargaRecord*>(decoder->Record());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->hasFooter);
    EXPECT_EQ(record->extensionSize, 0);
}

TEST(Targa, RunsAcrossRowsDecodeLikeRawRows) {
    TargaLayout raw;
    raw.width = 4;
    raw.height = 3;
    TargaLayout rle = raw;
    // Type 10 is run-length coded true colour; all else matches the raw layout.
    rle.imageType = 10;
    const std::vector<uint8_t> same(4 * 3 * 3, 0x5A);  // one run over every row
    const auto a = DecodeMemory(kind::kTarga, BuildTarga(raw, same));
    const auto b = DecodeMemory(kind::kTarga, BuildTarga(rle, same));
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(a.pixels == b.pixels);
}

}  // namespace
