// Reduced-size loads through the whole document: the fitted bitmap size for
// a box, and which source pixels the reduced rows and columns show.
#include <gtest/gtest.h>

#include <vector>

#include "imagelib/image_document.h"
#include "tests/fixtures/bmp_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 24-bit picture whose pixel (x, y), counted from the top, is red x,
// green y, blue 7.
Bytes Coordinates24(int width, int height, bool topDown) {
    std::vector<uint32_t> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) values.push_back((static_cast<uint32_t>(x) << 16) | (y << 8) | 7);
    BmpLayout layout;
    layout.width = width;
    layout.height = topDown ? -height : height;
    layout.pixels = StoreRows(values, width, height, 24, topDown);
    return BuildBmp(layout);
}

// Pixel (x, y) from the top of a 24-bit section loaded with top rows first.
RgbTriple Pixel(gfx::BitmapHandle bitmap, int x, int y) {
    gfx::DibInfo info;
    if (!gfx::GetDibInfo(bitmap, &info) || !info.bits) return {};
    const uint8_t* p = static_cast<const uint8_t*>(info.bits) + static_cast<size_t>(y) * info.stride + 3 * x;
    return RgbTriple{p[2], p[1], p[0]};
}

LoadRequest Fit(int maxWidth, int maxHeight) {
    LoadRequest request;
    request.maxWidth = maxWidth;
    request.maxHeight = maxHeight;
    request.displayBits = 24;
    return request;
}

TEST(DocumentFit, BitmapTakesTheFittedSize) {
    struct Case {
        int width, height, maxWidth, maxHeight, outWidth, outHeight;
    };
    const Case cases[] = {
        {40, 30, 0, 0, 40, 30},       // no box: natural size
        {40, 30, 20, 20, 20, 15},     // the narrower ratio wins
        {40, 30, 100, 100, 40, 30},   // never enlarged
        {40, 30, 20, 0, 20, 15},      // a zero side does not constrain
        {40, 30, 0, 10, 13, 10},      // 40 × 1/3 + 0.5 truncates to 13
        {40, 30, 3, 1000, 3, 2},      // 30 × 0.075 + 0.5 = 2.75
        {80, 60, 10, 10, 10, 8},      // 60 × 0.125 + 0.5 = 8
        {1, 200, 10, 10, 1, 10},      // a side that rounds to 0 keeps one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.maxWidth << "x"
                                        << c.maxHeight);
        const Bytes file = Coordinates24(c.width, c.height, false);
        ImageDocument document(file.data(), file.size());
        ASSERT_TRUE(document.LoadAll(Fit(c.maxWidth, c.maxHeight))) << document.ErrorText();
        EXPECT_EQ(document.Width(), c.outWidth);
        EXPECT_EQ(document.Height(), c.outHeight);
        EXPECT_EQ(document.NativeWidth(0), c.width);
        EXPECT_EQ(document.NativeHeight(0), c.height);
        gfx::DibInfo info;
        ASSERT_TRUE(gfx::GetDibInfo(document.MainBitmap(), &info));
        EXPECT_EQ(info.header.width, c.outWidth);
        EXPECT_EQ(info.header.height < 0 ? -info.header.height : info.header.height, c.outHeight);
    }
}

// Halving: every output row is the last source row of its band of two, in
// the order the file stores them, so a bottom-up file keeps the even rows
// and a top-down one the odd rows; columns are averaged in pairs.
TEST(DocumentFit, HalvedRowsAreTheLastOfTheirBandInFileOrder) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const Bytes file = Coordinates24(40, 30, topDown);
        ImageDocument document(file.data(), file.size());
        ASSERT_TRUE(document.LoadAll(Fit(20, 20))) << document.ErrorText();
        for (int y = 0; y < 15; ++y) {
            for (int x : {0, 7, 19}) {
                const RgbTriple p = Pixel(document.MainBitmap(), x, y);
                EXPECT_EQ(p.green, topDown ? 2 * y + 1 : 2 * y) << x << ", " << y;
                EXPECT_EQ(p.red, 2 * x) << x << ", " << y;  // (2x + 2x + 1) / 2
                EXPECT_EQ(p.blue, 7);
            }
        }
    }
}

// Ten columns into three: bands 0-3, 4-6 and 7-9, each its integer mean.
TEST(DocumentFit, UnevenBandsAreAveraged) {
    const Bytes file = Coordinates24(10, 1, false);
    ImageDocument document(file.data(), file.size());
    ASSERT_TRUE(document.LoadAll(Fit(3, 0))) << document.ErrorText();
    ASSERT_EQ(document.Width(), 3);
    ASSERT_EQ(document.Height(), 1);
    EXPECT_EQ(Pixel(document.MainBitmap(), 0, 0).red, 1);  // 6 / 4
    EXPECT_EQ(Pixel(document.MainBitmap(), 1, 0).red, 5);  // 15 / 3
    EXPECT_EQ(Pixel(document.MainBitmap(), 2, 0).red, 8);  // 24 / 3
}

}  // namespace
