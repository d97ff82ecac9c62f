/*
 * Checks Image, which holds a bitmap header, colour table and pixels together, from construction
 * through to colour reduction. Images are made from raw rows with FromPixels or copied from a
 * bitmap with FromBitmap, and are then read back through Row, which counts from the top, or
 * Pixels, which follows storage order. ReduceColors turns true-colour images into 8-bit or 16-bit
 * ones, either in a separate output image or in place. The reduction tests mostly start from
 * TwoColourImage, whose few pure colours make the expected indices easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image.h"

namespace {

// A 24-bit image whose top half is red and bottom half blue (plus a white
// pixel in the top-left corner), bottom row first.
Image TwoColourImage(int width, int height) {
    Image image;
    EXPECT_TRUE(image.FromPixels(width, height, 24, nullptr, 1.0, nullptr));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2;
            // The bytes of a pixel run blue, green, red, so the top half sets the third one.
            row[x * 3] = top ? 0 : 255;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = top ? 255 : 0;
        }
    }
    std::memset(image.Row(0), 255, 3);
    return image;
}

TEST(Image, FromPixelsBuildsAZeroedHeaderAndTable) {
    Image image;
    ASSERT_TRUE(image.FromPixels(5, 3, 8, nullptr, 1.0, nullptr));
    const BitmapInfoHeader* h = image.Header();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->size, 40u);
    EXPECT_EQ(h->width, 5);
    EXPECT_EQ(h->height, 3);
    EXPECT_EQ(h->planes, 1);
    EXPECT_EQ(h->bitCount, 8);
    EXPECT_EQ(h->compression, kBiRgb);
    EXPECT_EQ(image.ColorCount(), 256);
    EXPECT_EQ(image.InfoSize(), 40u + 256 * 4);
    EXPECT_EQ(image.Stride(), 8);
    EXPECT_EQ(image.Size(), 24u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(image.Colors()[i].red | image.Colors()[i].blue, 0);

    // Rows round up to 4 bytes: 5 pixels at 1 bit still take 4 bytes, 10 bytes at 16 bits become
    // 12, and 15 bytes at 24 bits become 16.
    const struct {
        int bits, entries, stride;
    } depths[] = {{1, 2, 4}, {4, 16, 4}, {16, 0, 12}, {24, 0, 16}, {32, 0, 20}};
    for (const auto& d : depths) {
        ASSERT_TRUE(image.FromPixels(5, 2, d.bits, nullptr, 1.0, nullptr)) << d.bits;
        EXPECT_EQ(image.ColorCount(), d.entries) << d.bits;
        EXPECT_EQ(image.Stride(), d.stride) << d.bits;
        EXPECT_EQ(image.Size(), static_cast<size_t>(d.stride) * 2) << d.bits;
    }
    // Two bits per pixel is not an accepted depth, and the failure also discards the 32-bit
    // picture left by the loop.
    EXPECT_FALSE(image.FromPixels(5, 2, 2, nullptr, 1.0, nullptr));
    EXPECT_TRUE(image.Empty());
    EXPECT_FALSE(image.FromPixels(0, 2, 8, nullptr, 1.0, nullptr));
    EXPECT_FALSE(image.FromPixels(4, 0, 8, nullptr, 1.0, nullptr));
    EXPECT_FALSE(image.FromPixels(1 << 30, 1 << 20, 24, nullptr, 1.0, nullptr));  // too large
}

TEST(Image, FromPixelsCorrectsPaletteAndTrueColourRows) {
    const RgbTriple palette[2] = {{64, 0, 255}, {1, 2, 3}};
    Image indexed;
    ASSERT_TRUE(indexed.FromPixels(2, 1, 8, nullptr, 2.0, palette, 2));
    // Gamma 2 maps v to 255 * sqrt(v / 255) with the fraction dropped: 64 gives 127.75 and so 127,
    // while 0 and 255 map to themselves.
    EXPECT_EQ(indexed.Colors()[0].red, 127);
    EXPECT_EQ(indexed.Colors()[0].green, 0);
    EXPECT_EQ(indexed.Colors()[0].blue, 255);
    EXPECT_EQ(indexed.Colors()[2].red, 0);  // entries past the palette stay zero

    // Rows of 2 pixels: 6 bytes plus 2 padding bytes that are kept as given.
    const uint8_t rows[16] = {64, 64, 64, 0, 0, 0, 0xAB, 0xCD, 255, 64, 0, 1, 2, 3, 0xEF, 0x01};
    Image rgb;
    ASSERT_TRUE(rgb.FromPixels(2, 2, 24, rows, 2.0, nullptr));
    // The same curve sends 1, 2 and 3 to 15, 22 and 27. Correction has to stop after 6 bytes of
    // each row, since running over the whole stride would alter the padding.
    const uint8_t expected[16] = {127, 127, 127, 0, 0, 0, 0xAB, 0xCD, 255, 127, 0, 15, 22, 27, 0xEF, 0x01};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rgb.Pixels()[i], expected[i]) << i;

    ASSERT_TRUE(rgb.FromPixels(2, 2, 24, rows, 1.0, nullptr));
    EXPECT_EQ(std::memcmp(rgb.Pixels(), rows, 16), 0);

    // 5-5-5: red 8 and blue 31 through the 5-bit table.
    const uint16_t words[2] = {static_cast<uint16_t>(8 << 10 | 31), 0};
    Image hicolor;
    // One 16-bit pixel needs a 4-byte row, so the second word supplies the padding.
    ASSERT_TRUE(hicolor.FromPixels(1, 1, 16, words, 2.0, nullptr));
    uint16_t out = 0;
    std::memcpy(&out, hicolor.Pixels(), 2);
    // The 5-bit curve is 31 * sqrt(v / 31): 8 gives 15.7 and so 15, and 31 stays 31.
    EXPECT_EQ(out, 15 << 10 | 31);
}

TEST(Image, RowsCountFromTheTop) {
    Image up;
    ASSERT_TRUE(up.FromPixels(1, 3, 8, nullptr, 1.0, nullptr));
    EXPECT_EQ(up.Row(0), up.Pixels() + 8);  // bottom-up: the top row is stored last
    EXPECT_EQ(up.Row(2), up.Pixels());
    // A row number equal to the height gives null, not a pointer past the pixels.
    EXPECT_EQ(up.Row(3), nullptr);
    Image down;
    ASSERT_TRUE(down.FromPixels(1, -3, 8, nullptr, 1.0, nullptr));
    // Height() drops the sign; a negative height means that the top row is stored first.
    EXPECT_EQ(down.Height(), 3);
    EXPECT_EQ(down.Row(0), down.Pixels());
}

TEST(Image, FromBitmapCopiesHeaderTableAndPixels) {
    Image image;
    // A null bitmap counts as success and leaves the image empty.
    EXPECT_TRUE(image.FromBitmap(nullptr));
    EXPECT_TRUE(image.Empty());

    BitmapInfoHeader h{};
    h.size = 40;
    h.width = 3;
    h.height = 2;
    h.planes = 1;
    h.bitCount = 8;
    RgbQuad table[256] = {};
    table[5] = {10, 20, 30, 0};
    table[255] = {1, 2, 3, 0};
    void* bits = nullptr;
    gfx::BitmapHandle bitmap = gfx::CreateDibSection(h, table, gfx::ColorUse::Rgb, nullptr, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    for (int i = 0; i < 8; ++i) static_cast<uint8_t*>(bits)[i] = static_cast<uint8_t>(i + 1);

    ASSERT_TRUE(image.FromBitmap(bitmap));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.ColorCount(), 256);
    // RgbQuad starts with blue, so the third value of {10, 20, 30, 0} is the red one.
    EXPECT_EQ(image.Colors()[5].red, 30);
    EXPECT_EQ(image.Colors()[255].blue, 1);
    // Three pixels pad to 4 bytes, so two rows make 8, and the padding bytes are copied as well.
    ASSERT_EQ(image.Size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.Pixels()[i], i + 1);
    // The copy is owned: it outlives the bitmap.
    gfx::DeleteBitmap(bitmap);
    EXPECT_EQ(image.Pixels()[7], 8);

    Image moved(std::move(image));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(moved.Pixels()[0], 1);
}

#ifndef _WIN32
TEST(Image, FromBitmapKeepsBitFieldMasksAndRefusesDeviceBitmaps) {
    BitmapInfoHeader h{};
    h.size = 40;
    h.width = 2;
    h.height = 2;
    h.planes = 1;
    h.bitCount = 16;
    h.compression = kBiBitfields;
    void* bits = nullptr;
    gfx::BitmapHandle bitmap = gfx::CreateDibSection(h, nullptr, gfx::ColorUse::Rgb, nullptr, &bits);
    ASSERT_NE(bitmap, nullptr);
    Image image;
    ASSERT_TRUE(image.FromBitmap(bitmap));
    // The 40-byte header is followed by three 4-byte masks and no colour table.
    ASSERT_EQ(image.InfoSize(), 52u);
    uint32_t masks[3];
    std::memcpy(masks, static_cast<const uint8_t*>(image.Info()) + 40, sizeof(masks));
    // No masks were passed in when the bitmap was created, so these are the 5-5-5 ones: 31 << 10,
    // 31 << 5 and 31.
    EXPECT_EQ(masks[0], 0x7C00u);
    EXPECT_EQ(masks[1], 0x03E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
    gfx::DeleteBitmap(bitmap);

    h.compression = kBiRgb;
    h.bitCount = 24;
    gfx::BitmapHandle device = gfx::CreateDeviceBitmap(h, nullptr);
    ASSERT_NE(device, nullptr);
    // The image still holds the 16-bit copy here, so the next check shows that a refusal clears
    // it.
    EXPECT_FALSE(image.FromBitmap(device));
    EXPECT_TRUE(image.Empty());
    gfx::DeleteBitmap(device);
}
#endif

TEST(Image, ReduceColorsOnlyForTrueColour) {
    Image indexed;
    ASSERT_TRUE(indexed.FromPixels(4, 4, 8, nullptr, 1.0, nullptr));
    Image out;
    // An 8-bit source is refused with -1 and the output stays empty; an image without a picture
    // gets the same answer.
    EXPECT_EQ(indexed.ReduceColors(0, 240, 1.0, &out, nullptr, nullptr), -1);
    EXPECT_TRUE(out.Empty());
    Image empty;
    EXPECT_EQ(empty.ReduceColors(0, 240, 1.0, nullptr, nullptr, nullptr), -1);
}

TEST(Image, ReduceColorsOntoTheHalftoneCube) {
    Image image = TwoColourImage(8, 4);
    Image out;
    ASSERT_EQ(image.ReduceColors(0, 240, 2.0, &out, nullptr, nullptr), 0);
    EXPECT_EQ(image.Bits(), 24);  // the source is left alone
    ASSERT_EQ(out.Bits(), 8);
    EXPECT_EQ(out.Header()->height, 4);
    EXPECT_EQ(out.Header()->clrUsed, 240u);
    EXPECT_EQ(out.Colors()[1].red, 114);  // level 51 through gamma 2
    // The index is red + 6 * green + 48 * blue with 6, 8 and 5 levels, 240 in all. White is 5 + 6
    // * 7 + 48 * 4 = 239.
    EXPECT_EQ(out.Row(0)[0], 239);        // white
    EXPECT_EQ(out.Row(0)[1], 5);          // red: blue 0, green 0, red 5
    EXPECT_EQ(out.Row(3)[7], 4 * 48);     // blue
}

TEST(Image, ReduceColorsToFiveFiveFive) {
    Image image = TwoColourImage(8, 4);
    Image plain;
    ASSERT_EQ(image.ReduceColors(0, 65536, 1.0, &plain, nullptr, nullptr), 0);
    // Asking for 65536 colours selects 16-bit output, which has no colour table, so clrUsed is 0.
    ASSERT_EQ(plain.Bits(), 16);
    EXPECT_EQ(plain.Header()->clrUsed, 0u);
    EXPECT_EQ(plain.Row(3)[0] | plain.Row(3)[1] << 8, 31);          // blue
    EXPECT_EQ(plain.Row(1)[2] | plain.Row(1)[3] << 8, 31 << 10);    // red

    // With a method the 16-bit output is dithered; pure colours stay pure.
    ASSERT_EQ(image.ReduceColors(1, 65536, 1.0, nullptr, nullptr, nullptr), 0);
    // With a null output the result replaces the source image, which is why its own depth changes.
    ASSERT_EQ(image.Bits(), 16);
    EXPECT_EQ(image.Row(0)[0] | image.Row(0)[1] << 8, 0x7FFF);      // white
    EXPECT_EQ(image.Row(1)[4] | image.Row(1)[5] << 8, 31 << 10);
}

// The data pointer is the last argument given to ReduceColors, here the vector that collects the
// percentages.
void RecordProgress(int percent, void* data) { static_cast<std::vector<int>*>(data)->push_back(percent); }

TEST(Image, ReduceColorsWithAnOptimizedPalette) {
    for (int method : {3, 4}) {
        Image image = TwoColourImage(6, 4);
        // A new vector for each method keeps the two runs apart. Step k of 8 reports k * 100 / 8
        // rounded down, so 1 gives 12 and the last, 7, gives 87; 100 is not reported.
        std::vector<int> progress;
        ASSERT_EQ(image.ReduceColors(method, 236, 1.0, nullptr, RecordProgress, &progress), 0) << method;
        ASSERT_EQ(image.Bits(), 8);
        EXPECT_EQ(image.Header()->clrUsed, 236u);
        // Three colours in the image, three in the palette.
        const RgbQuad& white = image.Colors()[image.Row(0)[0]];
        const RgbQuad& red = image.Colors()[image.Row(1)[3]];
        const RgbQuad& blue = image.Colors()[image.Row(3)[5]];
        // The bounds are loose because the palette entries need only lie near the source colours.
        EXPECT_GT(white.green, 200) << method;
        EXPECT_GT(red.red, 200) << method;
        EXPECT_LT(red.blue, 50) << method;
        EXPECT_GT(blue.blue, 200) << method;
        EXPECT_LT(blue.red, 50) << method;
        // Two passes of four rows: 0, 12, 25, 37, then 50 .. 87.
        EXPECT_EQ(progress, (std::vector<int>{0, 12, 25, 37, 50, 62, 75, 87})) << method;
    }
}

TEST(Image, ReduceColorsKeepsATopDownOrientation) {
    Image image;
    // The bottom row is not written below, so its black relies on FromPixels zeroing the pixels
    // when it gets no rows.
    ASSERT_TRUE(image.FromPixels(2, -2, 24, nullptr, 1.0, nullptr));
    std::memset(image.Row(0), 255, 6);  // top row white, bottom row black
    Image out;
    ASSERT_EQ(image.ReduceColors(1, 240, 1.0, &out, nullptr, nullptr), 0);
    // The sign of the height must survive the reduction, or the rows would be read upside down.
    EXPECT_EQ(out.Header()->height, -2);
    EXPECT_EQ(out.Pixels()[0], 239);  // the first stored row is still the top
    EXPECT_EQ(out.Row(1)[0], 0);
}

TEST(Image, ReduceColorsToASmallCube) {
    Image image = TwoColourImage(4, 2);
    Image out;
    ASSERT_EQ(image.ReduceColors(2, 4, 1.0, &out, nullptr, nullptr), 0);
    // A cube has at least two levels per component: the table names all 8.
    EXPECT_EQ(out.Header()->clrUsed, 8u);
    const RgbQuad& red = out.Colors()[out.Row(0)[2]];
    // Two levels per component are 0 and 255, so pure red is matched exactly even in this small
    // table.
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.blue, 0);
}

}  // namespace
