// The JPEG, PNG and TIFF decoders as the loading framework drives them.
#include <gtest/gtest.h>

#include "imagelib/image_document.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

namespace {

// Kind and size are checked before anything is loaded, so they must be available without decoding
// the pixels first.
TEST(CodecDocument, JpegPngAndTiffAreIdentifiedAndSized) {
    JpegFixture jpeg;
    jpeg.width = 50;
    jpeg.height = 30;
    PngFixture png;
    png.width = 31;
    png.height = 9;
    TiffFixture tiff;
    tiff.width = 17;
    tiff.height = 11;
    const struct {
        std::vector<uint8_t> data;
        ImageKind kind;
        int width, height;
    } cases[] = {{MakeJpeg(jpeg), kind::kJpeg, 50, 30}, {MakePng(png), kind::kPng, 31, 9}, {MakeTiff(tiff), kind::kTiff, 17, 11}};
    for (const auto& c : cases) {
        ImageDocument doc(c.data.data(), c.data.size());
        EXPECT_EQ(doc.Kind(), c.kind);
        EXPECT_EQ(doc.NativeWidth(0), c.width) << c.kind;
        EXPECT_EQ(doc.NativeHeight(0), c.height) << c.kind;
        LoadRequest request;
        request.ditherMode = 0;
        EXPECT_TRUE(doc.LoadAll(request)) << c.kind;
        EXPECT_EQ(doc.Progress(), 10000) << c.kind;
        // Guards the dereference below, which would crash on a missing page.
        ASSERT_NE(doc.CurrentPage(), nullptr);
        EXPECT_NE(doc.CurrentPage()->mainBitmap, nullptr) << c.kind;
    }
}

TEST(CodecDocument, EveryTiffDirectoryIsAPage) {
    TiffFixture f;
    f.pages = 3;
    f.compression = 5;
    const std::vector<uint8_t> data = MakeTiff(f);
    ImageDocument doc(data.data(), data.size());
    ASSERT_TRUE(doc.CountPages());
    EXPECT_EQ(doc.PageCount(), 3);

    LoadRequest all;
    all.ditherMode = 0;
    // Requests every directory in one load. The loop below then only switches between pages that
    // already hold bitmaps.
    all.allPages = 1;
    ASSERT_TRUE(doc.LoadAll(all));
    for (int page = 0; page < 3; ++page) {
        doc.SetCurrentPage(page);
        ASSERT_NE(doc.CurrentPage(), nullptr) << page;
        EXPECT_NE(doc.CurrentPage()->mainBitmap, nullptr) << page;
    }

    // Pages count from 0, so with three pages index 3 is the first that doesn't exist. Selecting
    // it reports nothing here; the error appears when loading begins.
    doc.SetCurrentPage(3);
    LoadRequest one;
    EXPECT_FALSE(doc.BeginLoad(one));
    EXPECT_EQ(doc.LastError(), imgerr::kNoSuchPage);
    // EndLoad is called even though BeginLoad failed.
    doc.EndLoad(true);
}

}  // namespace
