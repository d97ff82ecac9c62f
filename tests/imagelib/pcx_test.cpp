/*
 * Builds PCX and DCX files in memory, decodes them and checks sizes, colours and error codes, then
 * goes the other way and writes pictures with PcxWriter to be decoded again. The DCX tests drive
 * the decoder step by step: Open once, then SelectPage, Begin and ReadRows for each page until
 * Progress reaches 10000. WritePcx carries a picture through the writer to disk and returns the
 * bytes, so the writer tests can look at the header as well as the pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "imagelib/codecs/codec_factories.h"
#include "imagelib/codecs/pcx_writer.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/pcx_fixtures.h"

namespace {

// A small 8-bit picture with its colours, for the DCX and writer tests.
std::vector<uint8_t> GrayPage(int width, int height, int shade) {
    PcxLayout l;
    l.version = 4;
    l.width = width;
    l.height = height;
    // The buffer is sized from the stored line length, not the width, because a line can carry
    // padding. Every byte is the shade, so the DCX test can read it back as the red value.
    return BuildPcx(l, std::vector<uint8_t>(static_cast<size_t>(PcxBytesPerLine(l)) * height, uint8_t(shade)));
}

TEST(Dcx, EveryPageDecodesAndOneMoreIsMissing) {
    const auto file = BuildDcx({GrayPage(4, 3, 10), GrayPage(6, 2, 20), GrayPage(2, 5, 30)});
    auto decoder = MemoryDecoder(kind::kPcx, file);
    ASSERT_TRUE(decoder->Open());
    const int sizes[3][2] = {{4, 3}, {6, 2}, {2, 5}};
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(decoder->SelectPage(page));
        DecodeSettings settings;
        settings.displayBits = 24;
        ASSERT_TRUE(decoder->Begin(settings)) << decoder->LastError();
        EXPECT_EQ(decoder->Info().nativeWidth, sizes[page][0]);
        EXPECT_EQ(decoder->Info().nativeHeight, sizes[page][1]);
        while (decoder->Progress() < 10000) ASSERT_TRUE(decoder->ReadRows(100, nullptr, nullptr));
        const auto pixels = BitmapPixels(*decoder);
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels[0].red, 10 * (page + 1));
    }
    EXPECT_FALSE(decoder->SelectPage(3));
    EXPECT_EQ(decoder->LastError(), imgerr::kNoSuchPage);
}

TEST(Dcx, EveryPageUsesThePaletteAtTheEndOfTheWholeFile) {
    PcxLayout l;
    l.width = 3;
    l.height = 1;
    // Three pixel indices and one padding byte: a width of 3 is stored as a 4-byte line.
    const std::vector<uint8_t> lines = {1, 2, 3, 0};
    auto page = BuildPcx(l, lines);  // version 5 without its own palette
    auto file = BuildDcx({page, page});
    // The marker byte 12 and 256 triples make 769 bytes, appended after the container is built so
    // that they end the whole file and are not part of either page as built.
    file.push_back(12);
    for (int i = 0; i < 256; ++i) {
        file.push_back(uint8_t(i * 2));
        file.push_back(uint8_t(255 - i));
        file.push_back(7);
    }
    auto decoder = MemoryDecoder(kind::kPcx, file);
    ASSERT_TRUE(decoder->Open());
    for (int p = 0; p < 2; ++p) {
        ASSERT_TRUE(decoder->SelectPage(p));
        DecodeSettings settings;
        settings.displayBits = 24;
        ASSERT_TRUE(decoder->Begin(settings));
        while (decoder->Progress() < 10000) ASSERT_TRUE(decoder->ReadRows(10, nullptr, nullptr));
        const auto pixels = BitmapPixels(*decoder);
        ASSERT_EQ(pixels.size(), 3u);
        // Pixel 2 has index 3, which gives red 3 * 2 = 6, green 255 - 3 = 252 and blue 7.
        EXPECT_TRUE(pixels[2] == (RgbTriple{6, 252, 7}));
    }
}

TEST(Pcx, PlainFileHasOnlyPageZero) {
    const auto file = GrayPage(4, 4, 1);
    auto decoder = MemoryDecoder(kind::kPcx, file);
    ASSERT_TRUE(decoder->Open());
    EXPECT_TRUE(decoder->SelectPage(0));
    EXPECT_FALSE(decoder->SelectPage(1));
    EXPECT_EQ(decoder->LastError(), imgerr::kNoSuchPage);
}

TEST(Pcx, ReducedLoadShowsTheLastRowOfEachBand) {
    PcxLayout l;
    l.version = 4;
    l.width = 8;
    l.height = 8;
    std::vector<uint8_t> lines;
    for (int y = 0; y < 8; ++y) lines.insert(lines.end(), 8, uint8_t(y * 10));
    // Eight rows into four make bands of two; row 1 of the result shows source row 3, whose value
    // is 30.
    DecodedColors picture = DecodeMemory(kind::kPcx, BuildPcx(l, lines), 4, 4);
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.height, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(picture.pixels[y * 4].red, (2 * y + 1) * 10) << y;
}

// Writer -------------------------------------------------------------------

std::vector<uint8_t> WritePcx(int width, int height, int bits, const std::vector<uint8_t>& pixels,
                              const std::vector<RgbQuad>& colors) {
    const std::string path = FixturePath("pcx_writer_" + std::to_string(bits) + ".pcx");
    PcxWriter writer;
    writer.SetFileName(path.c_str());
    writer.SetSource(width, height, false, bits, pixels.data(), colors.data(), static_cast<int>(colors.size()));
    // These are EXPECT checks because an ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(writer.Open(), 0);
    EXPECT_EQ(writer.Write(height), 0);
    EXPECT_EQ(writer.Close(), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    // An empty result stops the callers at their size or decode checks before they index into it.
    if (!f) return bytes;
    // An int keeps EOF apart from a data byte of 0xFF, which could otherwise end the loop early.
    int ch;
    while ((ch = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(ch));
    std::fclose(f);
    return bytes;
}

TEST(PcxWriter, TrueColourIsThreePlanesAndRoundTrips) {
    // 3 × 2, top row first, blue-green-red, rows padded to 4 bytes.
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
                                         200, 201, 202, 203, 204, 205, 206, 207, 208, 0, 0, 0};
    const auto file = WritePcx(3, 2, 24, pixels, {});
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(file[66] | file[67] << 8, 3);
    EXPECT_EQ(file[68] | file[69] << 8, 1);
    EXPECT_EQ(file[64], 1);
    DecodedColors picture = DecodeMemory(kind::kPcx, file);
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.pixels.size(), 6u);
    EXPECT_TRUE(picture.pixels[0] == (RgbTriple{3, 2, 1}));
    EXPECT_TRUE(picture.pixels[5] == (RgbTriple{208, 207, 206}));
}

TEST(PcxWriter, EightBitKeepsItsPaletteAtTheEnd) {
    std::vector<RgbQuad> colors(4);
    // RgbQuad starts with blue, so entry 1 is blue 1, green 51, red 101 and comes back as the
    // triple 101, 51, 1.
    for (int i = 0; i < 4; ++i) colors[i] = {uint8_t(i), uint8_t(50 + i), uint8_t(100 + i), 0};
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    const auto file = WritePcx(4, 2, 8, pixels, colors);
    ASSERT_GE(file.size(), 128u + 769u);
    EXPECT_EQ(file[file.size() - 769], 12);
    DecodedColors picture = DecodeMemory(kind::kPcx, file);
    ASSERT_TRUE(picture.ok);
    EXPECT_TRUE(picture.pixels[1] == (RgbTriple{101, 51, 1}));
    EXPECT_TRUE(picture.pixels[4] == (RgbTriple{103, 53, 3}));
}

TEST(PcxWriter, SixteenColoursKeepTheirPaletteInTheHeader) {
    std::vector<RgbQuad> colors(16);
    for (int i = 0; i < 16; ++i) colors[i] = {uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7), 0};
    // Two indices share a byte, high one first: 0x12 is 1 then 2, and 0xF0 is 15 followed by an
    // unused half. Rows are padded to 4 bytes.
    const std::vector<uint8_t> pixels = {0x12, 0xF0, 0, 0, 0x34, 0x5A, 0, 0};  // 3 × 2 at 4 bits
    DecodedColors picture = DecodeMemory(kind::kPcx, WritePcx(3, 2, 4, pixels, colors));
    ASSERT_TRUE(picture.ok);
    EXPECT_TRUE(picture.pixels[1] == (RgbTriple{14, 10, 6}));   // index 2
    EXPECT_TRUE(picture.pixels[2] == (RgbTriple{105, 75, 45})); // index 15
    EXPECT_TRUE(picture.pixels[5] == (RgbTriple{35, 25, 15}));  // index 5
}

TEST(PcxWriter, RefusesDeeperSources) {
    PcxWriter writer;
    writer.SetFileName(FixturePath("pcx_writer_32.pcx").c_str());
    const std::vector<uint8_t> pixels(16, 0);
    writer.SetSource(2, 2, false, 32, pixels.data(), nullptr, 0);
    EXPECT_NE(writer.Open(), 0);
}

TEST(PcxRuns, LongRunsSplitAndHighBytesAreEscaped) {
    uint8_t out[8];
    const std::vector<uint8_t> hundred(100, 0x41);
    // A count byte is 0xC0 plus the run length and can hold at most 63, so 100 equal bytes become
    // 63 + 37 in two pairs.
    ASSERT_EQ(EncodePcxPlane(hundred.data(), 1, 100, out), 4u);
    EXPECT_EQ(out[0], 0xFF);  // 63
    EXPECT_EQ(out[2], 0xE5);  // 37
    EXPECT_EQ(out[3], 0x41);
    // A byte of 0xC0 or more would read as a count, so even a single one is written as a run of
    // length 1.
    const uint8_t high = 0xC5;
    ASSERT_EQ(EncodePcxPlane(&high, 1, 1, out), 2u);
    EXPECT_EQ(out[0], 0xC1);
    EXPECT_EQ(out[1], 0xC5);
    const uint8_t low = 0x20;
    EXPECT_EQ(EncodePcxPlane(&low, 1, 1, out), 1u);
}

}  // namespace
