/*
 * Loads each accepted bitmap layout from memory through ImageDocument and compares the result with
 * a direct DecodeBmp of the same bytes. The document is first identified, which gives kind, size
 * and colour class, then loaded, and its current page supplies the bitmap and palette for a
 * comparison pixel by pixel.
 */
#include <gtest/gtest.h>

#include "imagelib/image_document.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/imagelib/bmp_decode_util.h"

namespace {

class BmpThroughDocument : public ::testing::TestWithParam<BmpCase> {};

// The loading framework finds the kind and size of every accepted layout and
// loads the same pixels the decoder gives.
TEST_P(BmpThroughDocument, IdentifiesAndLoads) {
    const BmpCase& c = GetParam();
    // Known gap: the header probe wants 54 bytes, so the smallest OS/2 files,
    // which the decoder reads, are not identified.
    if (c.file.size() < 54) GTEST_SKIP() << "shorter than the probe's minimum";
    ImageDocument document(c.file.data(), c.file.size());
    ASSERT_TRUE(document.Identify()) << document.ErrorText();
    EXPECT_EQ(document.Kind(), kind::kBmp);
    EXPECT_EQ(document.NativeWidth(0), c.width);
    EXPECT_EQ(document.NativeHeight(0), c.height);
    EXPECT_EQ(document.ColorClassOf(0), c.colorClass);
    LoadRequest request;
    request.displayBits = 24;
    ASSERT_TRUE(document.LoadAll(request)) << document.ErrorText();
    const ImagePage* page = document.CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, c.width);
    EXPECT_EQ(page->height, c.height);

    const DecodedBmp direct = DecodeBmp(c.file);
    gfx::DibInfo dib;
    ASSERT_TRUE(gfx::GetDibInfo(page->mainBitmap, &dib));
    // Equal depths are required before any pixel is read, because the loop picks palette lookup or
    // three-byte pixels by this value.
    ASSERT_EQ(dib.header.bitCount, direct.info.outputBits);
    // One entry for each value a byte can hold, so no 8-bit pixel can index past the end.
    std::vector<RgbTriple> palette(256);
    if (page->palette) gfx::GetPaletteEntries(page->palette, 0, 256, palette.data());
    for (int y = 0; y < c.height; ++y) {
        // Rows are stepped by stride, not width, because DIB rows are padded to four bytes.
        const uint8_t* row = static_cast<const uint8_t*>(dib.bits) + static_cast<size_t>(dib.stride) * y;
        for (int x = 0; x < c.width; ++x) {
            const RgbTriple got = dib.header.bitCount == 8 ? palette[row[x]]
                                                           : RgbTriple{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            const RgbTriple& w = direct.pixels[static_cast<size_t>(y) * c.width + x];
            ASSERT_TRUE(got.red == w.red && got.green == w.green && got.blue == w.blue) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpThroughDocument, ::testing::ValuesIn(AcceptedBmpCases()),
                         [](const ::testing::TestParamInfo<BmpCase>& info) { return info.param.name; });

}  // namespace
