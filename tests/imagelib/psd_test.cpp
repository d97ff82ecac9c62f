/*
 * Decodes small PSD files built in memory, whose samples lie one whole colour plane after another.
 * One test steps a CMYK decode a row at a time and records progress and rows shown after each
 * call. The other halves an RGB picture and checks which source rows survive.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/psd_fixtures.h"

namespace {

TEST(Psd, CmykProgressPassesThroughFourQuartersAndShowsRowsOnlyInTheLast) {
    PsdLayout l;
    l.mode = 4;
    l.channels = 4;
    l.width = 3;
    l.height = 4;
    l.packed = true;
    const auto file = BuildPsd(l, std::vector<uint8_t>(4 * 4 * 3, 200));
    auto decoder = MemoryDecoder(kind::kPsd, file);
    ASSERT_TRUE(decoder->Open());
    DecodeSettings settings;
    settings.displayBits = 24;
    ASSERT_TRUE(decoder->Begin(settings));
    std::vector<int> progress;
    std::vector<int> shown;
    while (decoder->Progress() < 10000) {
        // Starting at -1 keeps a call that leaves the count unset from passing as "no rows shown".
        int count = -1;
        ImageRect rect;
        ASSERT_TRUE(decoder->ReadRows(1, &count, &rect));
        progress.push_back(decoder->Progress());
        shown.push_back(count);
    }
    ASSERT_EQ(progress.size(), 16u);
    EXPECT_EQ(progress[3], 2500);
    EXPECT_EQ(progress[7], 5000);
    EXPECT_EQ(progress[11], 7500);
    EXPECT_EQ(progress[15], 10000);
    // Four planes of four rows take 16 calls, so each adds 10000 / 16 = 625.
    EXPECT_EQ(progress[0], 625);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(shown[i], 0) << i;
    for (int i = 12; i < 16; ++i) EXPECT_EQ(shown[i], 1) << i;
    // 200 + 200 - 255 in every channel.
    const auto pixels = BitmapPixels(*decoder);
    EXPECT_TRUE(pixels[0] == (RgbTriple{145, 145, 145}));
}

TEST(Psd, ReducedRgbLoadKeepsTheLastRowOfEachBandInEveryPlane) {
    PsdLayout l;
    l.mode = 3;
    l.channels = 3;
    l.width = 2;
    l.height = 4;
    std::vector<uint8_t> data;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 4; ++y) data.insert(data.end(), 2, uint8_t(c * 100 + y * 10));
    DecodedColors picture = DecodeMemory(kind::kPsd, BuildPsd(l, data), 1, 2);
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.height, 2);
    // Samples are plane * 100 + row * 10, so 10, 110, 210 is source row 1 and 30, 130, 230 is row
    // 3.
    EXPECT_TRUE(picture.pixels[0] == (RgbTriple{10, 110, 210}));
    EXPECT_TRUE(picture.pixels[1] == (RgbTriple{30, 130, 230}));
}

}  // namespace
