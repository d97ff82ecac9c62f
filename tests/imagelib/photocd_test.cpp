/*
 * Decodes Photo CD images built in memory and checks the chosen resolution, the turning of rotated
 * images and the errors for damaged files. Decode wraps the bytes in a memory source, runs the
 * whole decode and returns the picture with the resolution code; At then picks out pixels to
 * compare with PhotoCdStoredColor, which is addressed by resolution code and stored position. Only
 * the last test opens a file by name, and it changes the library name for the whole process, so it
 * must set it back.
 */
#include <gtest/gtest.h>

#include "imagelib/codecs/photocd.h"
#include "imagelib/codecs/photocd_library.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/codec_cases.h"
#include "tests/fixtures/photocd_fixtures.h"

namespace {

struct Decoded {
    DecodedColors picture;
    int resolution = 0;
};

Decoded Decode(const std::vector<uint8_t>& file, int maxWidth = 0, int maxHeight = 0) {
    ImageSource source;
    source.type = SourceType::Memory;
    source.data = file.data();
    source.length = static_cast<int64_t>(file.size());
    PhotoCdDecoder decoder(source);
    Decoded d;
    d.picture = DecodeAll(decoder, maxWidth, maxHeight, 40);
    d.resolution = decoder.ChosenResolution();
    return d;
}

// No bounds are checked, so the coordinates must lie inside the picture.
RgbTriple At(const DecodedColors& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; }

}  // namespace

// GoogleTest finds this by looking in the namespace of RgbTriple, so it can't sit in the unnamed
// one. The int casts make the channels print as numbers, not characters.
void PrintTo(const RgbTriple& c, std::ostream* os) { *os << int(c.red) << "," << int(c.green) << "," << int(c.blue); }

namespace {

TEST(PhotoCd, UprightImageDecodesTheLargestBaseResolution) {
    const Decoded d = Decode(BuildPhotoCd(0));
    ASSERT_TRUE(d.picture.ok) << d.picture.error;
    EXPECT_EQ(d.resolution, 3);
    ASSERT_EQ(d.picture.width, 768);
    ASSERT_EQ(d.picture.height, 512);
    for (int y = 0; y < 512; y += 7)
        for (int x = 0; x < 768; x += 5)
            ASSERT_EQ(At(d.picture, x, y), PhotoCdStoredColor(3, x, y)) << x << "," << y;
    // Both rows of a pair and both pixels of a chrominance sample.
    EXPECT_TRUE(At(d.picture, 1, 1) == PhotoCdStoredColor(3, 1, 1));
    EXPECT_TRUE(At(d.picture, 767, 511) == PhotoCdStoredColor(3, 767, 511));
}

TEST(PhotoCd, TheSmallestSufficientResolutionIsChosen) {
    const auto file = BuildPhotoCd(0);
    // Each row gives the limits, the expected code and the resulting size. For 200 × 150, code 1
    // at 192 × 128 is too small, so the 384 × 256 picture is scaled to a width of 200 and a height
    // of 200 * 256 / 384 = 133. A limit of 0 leaves that side free.
    const struct {
        int maxWidth, maxHeight, code, width, height;
    } cases[] = {
        {96, 64, 1, 96, 64}, {192, 128, 1, 192, 128}, {200, 150, 2, 200, 133}, {384, 0, 2, 384, 256},
        {500, 500, 3, 500, 333}, {0, 0, 3, 768, 512},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(file, c.maxWidth, c.maxHeight);
        ASSERT_TRUE(d.picture.ok);
        EXPECT_EQ(d.resolution, c.code) << c.maxWidth << "x" << c.maxHeight;
        EXPECT_EQ(d.picture.width, c.width);
        EXPECT_EQ(d.picture.height, c.height);
    }
    // The thumbnail is the 192 × 128 picture: every second row, each pixel
    // the mean of two.
    const Decoded thumb = Decode(file, 96, 64);
    // Row 0 shows row 1 of its pair, so the mean is taken over columns 0 and 1 of row 1; the
    // tolerance of 1 allows for rounding.
    const int mean = (PhotoCdStoredColor(1, 0, 1).red + PhotoCdStoredColor(1, 1, 1).red) / 2;
    EXPECT_NEAR(At(thumb.picture, 0, 0).red, mean, 1);
}

TEST(PhotoCd, QuarterTurnsAreShownUpright) {
    const auto stored = [](int x, int y) { return PhotoCdStoredColor(3, x, y); };
    for (int rotation : {1, 3}) {
        const Decoded d = Decode(BuildPhotoCd(rotation));
        ASSERT_TRUE(d.picture.ok) << rotation;
        ASSERT_EQ(d.picture.width, 512);
        ASSERT_EQ(d.picture.height, 768);
        // Stored pixel 0, 0 ends up at 0, 767 for code 1 and at 511, 0 for code 3.
        for (int r = 0; r < 512; r += 31) {
            for (int x = 0; x < 768; x += 29) {
                // Code 1 turns stored row r into column r, read upwards; code 3
                // into column 511 - r, read downwards.
                const RgbTriple shown = rotation == 1 ? At(d.picture, r, 767 - x) : At(d.picture, 511 - r, x);
                ASSERT_TRUE(shown == stored(x, r)) << "rotation " << rotation << " at " << x << "," << r;
            }
        }
    }
}

TEST(PhotoCd, HalfTurnIsShownUpsideDownKeepingItsShape) {
    const Decoded d = Decode(BuildPhotoCd(2));
    ASSERT_TRUE(d.picture.ok);
    ASSERT_EQ(d.picture.width, 768);
    ASSERT_EQ(d.picture.height, 512);
    for (int r = 0; r < 512; r += 37)
        for (int x = 0; x < 768; x += 41)
            ASSERT_TRUE(At(d.picture, 767 - x, 511 - r) == PhotoCdStoredColor(3, x, r)) << x << "," << r;
}

TEST(PhotoCd, TurnedThumbnailComparesWithTheExchangedSides) {
    // The limits 64 × 96 apply to the turned picture; against the stored sides they act as 96 ×
    // 64, for which 192 × 128 is enough.
    const Decoded d = Decode(BuildPhotoCd(1), 64, 96);
    ASSERT_TRUE(d.picture.ok);
    EXPECT_EQ(d.resolution, 1);
    EXPECT_EQ(d.picture.width, 64);
    EXPECT_EQ(d.picture.height, 96);
}

TEST(PhotoCd, BrokenFilesStopWithTheirErrors) {
    auto unsigned_ = BuildPhotoCd(0, 8192);
    unsigned_[2048] = 'X';
    const Decoded noSignature = Decode(unsigned_);
    EXPECT_EQ(static_cast<int>(noSignature.picture.stage), static_cast<int>(FailStage::Header));
    EXPECT_EQ(noSignature.picture.error, imgerr::kBadImageHeader);

    const Decoded shortHeader = Decode(BuildPhotoCd(0, 4000));
    EXPECT_EQ(shortHeader.picture.error, imgerr::kBadImageHeader);

    // Cut inside the 768 × 512 picture: its rows stop arriving.
    const Decoded cut = Decode(BuildPhotoCd(0, 0x30000 + 100000));
    EXPECT_FALSE(cut.picture.ok);
    EXPECT_EQ(static_cast<int>(cut.picture.stage), static_cast<int>(FailStage::Lines));
    EXPECT_EQ(cut.picture.error, imgerr::kBadLines);

    // Too short to reach the picture at all.
    const Decoded unreachable = Decode(BuildPhotoCd(0, 0x20000));
    EXPECT_EQ(static_cast<int>(unreachable.picture.stage), static_cast<int>(FailStage::Begin));
    EXPECT_EQ(unreachable.picture.error, imgerr::kCannotStart);
}

TEST(PhotoCd, WithoutTheLibraryAFileReportsTheBaseSize) {
    const std::string path = FixturePath("base.pcd");
    ASSERT_TRUE(WriteFileBytes(path, BuildPhotoCd(0)));
    SetPhotoCdLibraryName("PCDLib32-not-installed.dll");
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = path.c_str();
    {
        PhotoCdDecoder decoder(source);
        // These checks are EXPECT so that the test goes on to restore the library name below even
        // when one fails; an ASSERT would return with the name still changed.
        EXPECT_TRUE(decoder.Open());
        EXPECT_EQ(decoder.Info().nativeWidth, 768);
        EXPECT_EQ(decoder.Info().nativeHeight, 512);
        decoder.Close();
    }
    SetPhotoCdLibraryName(nullptr);
}

}  // namespace
