/*
 * Checks which bitmap Image::FromPage takes from a document, using packed bitmaps whose depth and
 * fill byte tell the source from the main one. A document without pages counts as success and
 * yields an empty image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imagelib/image.h"
#include "imagelib/image_document.h"

namespace {

struct Packed {
    std::vector<uint8_t> info;
    std::vector<uint8_t> pixels;
    // The view borrows both vectors, so the Packed must outlive it and stay unchanged.
    PackedBitmap View() const { return PackedBitmap{info.data(), pixels.data(), pixels.size()}; }
};

Packed MakePacked(int width, int height, int bits, uint8_t fill) {
    Image image;
    // ASSERT macros need a function returning void, hence EXPECT here.
    EXPECT_TRUE(image.FromPixels(width, height, bits, nullptr, 1.0, nullptr));
    Packed p;
    p.info.assign(static_cast<const uint8_t*>(image.Info()),
                  static_cast<const uint8_t*>(image.Info()) + image.InfoSize());
    p.pixels.assign(image.Size(), fill);
    return p;
}

TEST(ImageFromPage, PrefersTheSourceDepthBitmap) {
    const Packed main = MakePacked(4, 2, 8, 7);
    const Packed source = MakePacked(4, 2, 24, 200);
    const PackedBitmap mainView = main.View();
    const PackedBitmap sourceView = source.View();

    ImageDocument both;
    ASSERT_TRUE(both.AdoptBitmaps(&mainView, &sourceView));
    Image image;
    ASSERT_TRUE(image.FromPage(both));
    EXPECT_EQ(image.Bits(), 24);
    // Byte 11 is the last of a row of four 24-bit pixels.
    EXPECT_EQ(image.Row(1)[11], 200);

    ImageDocument mainOnly;
    ASSERT_TRUE(mainOnly.AdoptBitmaps(&mainView, nullptr));
    ASSERT_TRUE(image.FromPage(mainOnly));
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.Row(0)[3], 7);
}

TEST(ImageFromPage, DocumentWithoutPagesGivesAnEmptyImage) {
    ImageDocument none;
    Image image;
    // The image is filled first, so the test shows that FromPage drops an earlier picture.
    ASSERT_TRUE(image.FromPixels(2, 2, 24, nullptr, 1.0, nullptr));
    EXPECT_TRUE(image.FromPage(none));
    EXPECT_TRUE(image.Empty());
}

}  // namespace
