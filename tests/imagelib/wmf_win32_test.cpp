// Placeable metafiles played by GDI under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include "imagelib/codecs/wmf.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/codec_cases.h"
#include "tests/fixtures/wmf_fixtures.h"

namespace {

// Calls the metafile factory directly instead of going through the codec table. The source only
// points into path, so path must outlive this call.
std::unique_ptr<ImageDecoder> FileDecoder(const std::string& path) {
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = path.c_str();
    return CreateMetafileDecoder(source);
}

// A COLORREF keeps red in its lowest byte; the macros pick the channels out in the order RgbTriple
// takes them.
RgbTriple FromColorRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Writes a metafile with one red rectangle, 150 wide and 200 high, and returns its path. The cut
// removes that many bytes from the end and must be smaller than the file; 0 leaves it whole.
std::string RedLeftHalf(const char* name, bool badChecksum = false, size_t cut = 0) {
    WmfLayout l;
    l.badChecksum = badChecksum;
    l.rects.push_back({0, 0, 150, 200, 0x000000FF});
    auto file = BuildPlaceableWmf(l);
    if (cut) file.resize(file.size() - cut);
    const std::string path = FixturePath(name);
    // ASSERT macros return without a value and cannot be used in a function that returns a string.
    EXPECT_TRUE(WriteFileBytes(path, file));
    return path;
}

TEST(MetafileDecoder, PlaysIntoBothBitmapsOnTheWindowColour) {
    auto decoder = FileDecoder(RedLeftHalf("red_left.wmf"));
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(decoder->Open());
    DecodeSettings settings;
    settings.displayBits = 24;
    settings.maxWidth = 300;
    settings.maxHeight = 200;
    // Asks for the source bitmap that is checked further down, beside the one for display.
    settings.wantSource = true;
    ASSERT_TRUE(decoder->Begin(settings)) << decoder->LastError();
    const DecoderInfo info = decoder->Info();
    EXPECT_EQ(info.kind, kind::kMetafile);
    EXPECT_EQ(info.colorClass, 24);
    int count = 0;
    ImageRect rect;
    ASSERT_TRUE(decoder->ReadRows(5, &count, &rect)) << decoder->LastError();
    // Although 5 rows were asked for, the whole picture arrives in one call, as one rectangle
    // covering the output.
    EXPECT_EQ(decoder->Progress(), 10000);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rect.right, info.outputWidth);
    EXPECT_EQ(rect.bottom, info.outputHeight);

    const RgbTriple window = FromColorRef(GetSysColor(COLOR_WINDOW));
    const auto pixels = BitmapPixels(*decoder);
    const int w = info.outputWidth;
    const int h = info.outputHeight;
    // On the middle row, 10 pixels from the left lie inside the rectangle. 10 pixels from the
    // right nothing is drawn, so the background shows.
    EXPECT_TRUE(pixels[size_t(h / 2) * w + 10] == (RgbTriple{255, 0, 0}));
    EXPECT_TRUE(pixels[size_t(h / 2) * w + w - 10] == window);

    gfx::DibInfo source;
    ASSERT_TRUE(gfx::GetDibInfo(decoder->SourceBitmap(), &source));
    // The row as stored in the DIB. With a positive height rows run from the bottom up: for 200
    // rows, display row 100 is stored as row 99.
    const int m = source.header.height > 0 ? h - 1 - h / 2 : h / 2;
    const uint8_t* row = static_cast<const uint8_t*>(source.bits) + size_t(m) * source.stride;
    // Pixels are stored blue, green, red, so the red byte of pixel 10 is at 3 * 10 + 2.
    EXPECT_EQ(row[3 * 10 + 2], 255);
    EXPECT_EQ(row[3 * (w - 10)], window.blue);

    auto* record = dynamic_cast<MetafileRecord*>(decoder->Record());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->metafile, nullptr);
    // The header size is counted in 16-bit words: 9 words are 18 bytes.
    EXPECT_EQ(record->header.headerSize, 9);
    EXPECT_EQ(record->placeable[0], 0xD7);
    EXPECT_TRUE(decoder->Finish());
}

TEST(MetafileDecoder, OptimizedPaletteRunsItsSecondPass) {
    auto decoder = FileDecoder(RedLeftHalf("red_left_8bit.wmf"));
    ASSERT_TRUE(decoder->Open());
    DecodeSettings settings;
    settings.displayBits = 8;
    settings.ditherMode = 3;
    ASSERT_TRUE(decoder->Begin(settings)) << decoder->LastError();
    ASSERT_TRUE(decoder->ReadRows(1000, nullptr, nullptr));
    // The first pass over all rows is only half the work, so even 1000 rows stop at 5000. The
    // second pass brings it to 10000.
    EXPECT_EQ(decoder->Progress(), 5000);
    // The guard ends the loop if progress stands still, and the check after it then fails instead
    // of the test hanging.
    for (int guard = 0; decoder->Progress() < 10000 && guard < 1000; ++guard)
        ASSERT_TRUE(decoder->ReadRows(50, nullptr, nullptr));
    EXPECT_EQ(decoder->Progress(), 10000);
    const auto pixels = BitmapPixels(*decoder);
    const int w = decoder->Info().outputWidth;
    const RgbTriple shown = pixels[size_t(decoder->Info().outputHeight / 2) * w + 5];
    // The optimized palette holds the centre of red's histogram cell.
    EXPECT_GE(shown.red, 240);
    EXPECT_LE(shown.green, 16);
    EXPECT_LE(shown.blue, 16);
}

TEST(MetafileDecoder, BadChecksumIsABadHeader) {
    auto decoder = FileDecoder(RedLeftHalf("bad_checksum.wmf", true));
    EXPECT_FALSE(decoder->Open());
    EXPECT_EQ(decoder->LastError(), imgerr::kBadImageHeader);
}

TEST(MetafileDecoder, ShortMetafileFailsItsLines) {
    // Losing 40 bytes at the end leaves the placeable header and its checksum intact, so opening
    // works and the error shows only when lines are read.
    auto decoder = FileDecoder(RedLeftHalf("short.wmf", false, 40));
    DecodedColors picture = DecodeAll(*decoder);
    EXPECT_FALSE(picture.ok);
    EXPECT_EQ(static_cast<int>(picture.stage), static_cast<int>(FailStage::Lines));
    EXPECT_EQ(picture.error, imgerr::kBadLines);
}

TEST(MetafileDecoder, HeaderCutShortCannotStart) {
    auto file = BuildPlaceableWmf(WmfLayout());
    // 30 bytes hold the 22-byte placeable header and only 8 bytes of the 18-byte header after it.
    // The checksum can still match, so the error differs from the one for a bad checksum.
    file.resize(30);
    const std::string path = FixturePath("header_cut.wmf");
    ASSERT_TRUE(WriteFileBytes(path, file));
    auto decoder = FileDecoder(path);
    EXPECT_FALSE(decoder->Open());
    EXPECT_EQ(decoder->LastError(), imgerr::kCannotStart);
}

}  // namespace
