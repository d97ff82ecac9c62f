/*
 * Checks the parts of placeable metafile support that need no playback: the native size computed
 * from the header, the header checksum, and the refusal to create a decoder for sources that
 * cannot be played. Headers are either filled in by Box or copied from the front of a generated
 * file. Refusal is tested both at the metafile factory, which returns null, and through
 * CreateDecoder, which also sets an error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imagelib/codec_table.h"
#include "imagelib/codecs/wmf.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/wmf_fixtures.h"

namespace {

// Each bound must fit a signed 16-bit field. Fields not set here, the checksum among them, are
// zero.
PlaceableHeader Box(int left, int top, int right, int bottom, int unitsPerInch) {
    PlaceableHeader h{};
    h.signature = kPlaceableSignature;
    h.left = static_cast<int16_t>(left);
    h.top = static_cast<int16_t>(top);
    h.right = static_cast<int16_t>(right);
    h.bottom = static_cast<int16_t>(bottom);
    h.unitsPerInch = static_cast<uint16_t>(unitsPerInch);
    return h;
}

TEST(PlaceableMetafile, NativeSizeFollowsTheScreenResolution) {
    int w = 0, h = 0;
    PlaceableNativeSize(Box(0, 0, 11519, 15839, 1440), 96, 96, &w, &h);
    // 11520 units at 1440 per inch are 8 inches, which is 768 pixels at 96 per inch; 11 inches
    // give 1056.
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 1056);
    // 40 × 30 inches: scaled so that the larger side is 2000.
    PlaceableNativeSize(Box(-28800, -21600, 28799, 21599, 1440), 96, 96, &w, &h);
    // Unscaled this would be 3840 × 2880. Both sides are multiplied by 2000 / 3840, so the height
    // becomes 1500.
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1500);
}

TEST(PlaceableMetafile, ChecksumIsTheXorOfTheTenWordsBeforeIt) {
    const auto file = BuildPlaceableWmf(WmfLayout());
    PlaceableHeader h;
    std::memcpy(&h, file.data(), sizeof(h));
    EXPECT_EQ(PlaceableChecksum(h), h.checksum);
    WmfLayout bad;
    bad.badChecksum = true;
    // The temporary file lives until the end of this statement, long enough for the copy.
    std::memcpy(&h, BuildPlaceableWmf(bad).data(), sizeof(h));
    EXPECT_NE(PlaceableChecksum(h), h.checksum);
}

TEST(PlaceableMetafile, AMetafileInMemoryHasNoDecoder) {
    const auto file = BuildPlaceableWmf(WmfLayout());
    ImageSource source;
    source.type = SourceType::Memory;
    source.data = file.data();
    source.length = static_cast<int64_t>(file.size());
    EXPECT_EQ(CreateMetafileDecoder(source), nullptr);
    ImageError error = imgerr::kNone;
    EXPECT_EQ(CreateDecoder(kind::kMetafile, source, &error), nullptr);
    EXPECT_EQ(error, imgerr::kUnknownFormat);
}

#ifndef _WIN32
// The same file name source that is played on Windows must be refused elsewhere, with the same
// error as a source in memory.
TEST(PlaceableMetafile, WithoutWindowsEvenAFileHasNoDecoder) {
    const std::string path = FixturePath("native.wmf");
    ASSERT_TRUE(WriteFileBytes(path, BuildPlaceableWmf(WmfLayout())));
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = path.c_str();
    EXPECT_EQ(CreateMetafileDecoder(source), nullptr);
    ImageError error = imgerr::kNone;
    EXPECT_EQ(CreateDecoder(kind::kMetafile, source, &error), nullptr);
    EXPECT_EQ(error, imgerr::kUnknownFormat);
}
#endif

}  // namespace
