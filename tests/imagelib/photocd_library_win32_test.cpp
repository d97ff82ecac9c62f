// The Photo CD library path under Wine, against the stand-in PCDLib32.dll
// built beside the test programs (and its incomplete copy).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "imagelib/codecs/photocd.h"
#include "imagelib/codecs/photocd_library.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/codec_cases.h"
#include "tests/fixtures/photocd_fixtures.h"

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    // The separator stays on the end so that callers can append directly. Without a separator,
    // npos + 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// A Photo CD file with the stand-in's switches in its first sector.
std::string PhotoCdFile(const char* name, int rotation, uint8_t mask = 0, bool refuseResolution = false,
                        bool failBlocks = false) {
    auto file = BuildPhotoCd(rotation);
    // Bit n of the mask stands for resolution code n, so 0x1E offers codes 1 to 4. With 0 the
    // library still offers code 5, as the first high-resolution test relies on.
    file[16] = mask;
    file[17] = refuseResolution ? 1 : 0;
    file[18] = failBlocks ? 1 : 0;
    const std::string path = FixturePath(name);
    EXPECT_TRUE(WriteFileBytes(path, file));
    return path;
}

ImageSource FileSource(const std::string& path) {
    ImageSource source;
    source.type = SourceType::FileName;
    // The source is given the characters of path, so callers keep that string in a local that
    // outlives the decoder.
    source.fileName = path.c_str();
    return source;
}

long OpenPictures() {
    // GetModuleHandleA finds the library only if it is already loaded and adds no reference. The
    // -1 for a missing module or export keeps that case apart from a true count of 0.
    HMODULE module = GetModuleHandleA("PCDLib32.dll");
    if (!module) return -1;
    auto count = reinterpret_cast<long(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "PCDstandInOpenCount")));
    return count ? count() : -1;
}

// The stand-in's synthetic picture.
RgbTriple Synthetic(int code, int x, int y) { return {uint8_t(code * 40), uint8_t(y), uint8_t(x)}; }

// The library name is shared by the whole process, so it is put back to the default on both sides
// of each test. TearDown also runs after a failed ASSERT, so a name set by one test can't reach
// the next.
class PhotoCdLibraryTest : public testing::Test {
protected:
    void SetUp() override { SetPhotoCdLibraryName(nullptr); }
    void TearDown() override { SetPhotoCdLibraryName(nullptr); }
};

TEST_F(PhotoCdLibraryTest, IsLoadedByNameWithAllItsEntries) {
    EXPECT_NE(PhotoCdLibrary::Get(), nullptr);
}

TEST_F(PhotoCdLibraryTest, OffersTheTwoHighResolutionsAndClosesItsPicture) {
    const std::string path = PhotoCdFile("library.pcd", 0);
    // Each pair is a width limit and the code expected for it; 0 means no limit and so gives the
    // largest picture.
    for (const auto& c : {std::pair<int, int>{1536, 4}, std::pair<int, int>{0, 5}}) {
        {
            // The inner block destroys the decoder before the open pictures are counted.
            PhotoCdDecoder decoder(FileSource(path));
            DecodedColors picture = DecodeAll(decoder, c.first, c.first ? 1024 : 0, 50);
            ASSERT_TRUE(picture.ok) << picture.error;
            EXPECT_EQ(decoder.Info().nativeWidth, 3072);
            EXPECT_EQ(decoder.Info().nativeHeight, 2048);
            EXPECT_EQ(decoder.ChosenResolution(), c.second);
            const int width = c.second == 4 ? 1536 : 3072;
            const int height = width * 2 / 3;
            ASSERT_EQ(picture.width, width);
            ASSERT_EQ(picture.height, height);
            for (int y = 0; y < height; y += 97)
                for (int x = 0; x < width; x += 89)
                    ASSERT_TRUE(picture.pixels[size_t(y) * width + x] == Synthetic(c.second, x, y)) << x << "," << y;
            // The sampling steps miss the last row and column, so the far corner is checked on its
            // own.
            EXPECT_TRUE(picture.pixels.back() == Synthetic(c.second, width - 1, height - 1));
        }
        EXPECT_EQ(OpenPictures(), 0);
    }
}

TEST_F(PhotoCdLibraryTest, SmallRequestsStillUseTheBaseResolutions) {
    const std::string path = PhotoCdFile("library_small.pcd", 0);
    PhotoCdDecoder decoder(FileSource(path));
    DecodedColors picture = DecodeAll(decoder, 768, 512, 64);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(decoder.ChosenResolution(), 3);
    EXPECT_FALSE(decoder.UsesLibrary());
    // The colour is the one stored in the file, not the library's synthetic one, which shows where
    // the pixels came from.
    EXPECT_TRUE(picture.pixels[5] == PhotoCdStoredColor(3, 5, 0));
}

TEST_F(PhotoCdLibraryTest, TheMaskDecidesTheNativeSize) {
    const std::string path = PhotoCdFile("library_mask.pcd", 0, 0x1E);  // codes 1..4
    PhotoCdDecoder decoder(FileSource(path));
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Info().nativeWidth, 1536);
    EXPECT_EQ(decoder.Info().nativeHeight, 1024);
}

TEST_F(PhotoCdLibraryTest, TurnedImagesArriveAsColumns) {
    // Leaving code 5 out of the mask makes code 4 the largest, which keeps the picture at 1536 ×
    // 1024 before turning.
    const std::string path = PhotoCdFile("library_turned.pcd", 1, 0x1E);
    PhotoCdDecoder decoder(FileSource(path));
    DecodedColors picture = DecodeAll(decoder, 0, 0, 64);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_EQ(decoder.ChosenResolution(), 4);
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 1536);
    // Stored row r becomes column r, read upwards.
    for (int r = 0; r < 1024; r += 101)
        for (int x = 0; x < 1536; x += 103)
            ASSERT_TRUE(picture.pixels[size_t(1535 - x) * 1024 + r] == Synthetic(4, x, r)) << x << "," << r;
}

TEST_F(PhotoCdLibraryTest, AResolutionTheLibraryRefusesCannotStart) {
    const std::string path = PhotoCdFile("library_refuses.pcd", 0, 0, true);
    PhotoCdDecoder decoder(FileSource(path));
    DecodedColors picture = DecodeAll(decoder);
    EXPECT_FALSE(picture.ok);
    EXPECT_EQ(static_cast<int>(picture.stage), static_cast<int>(FailStage::Begin));
    EXPECT_EQ(picture.error, imgerr::kCannotStart);
}

TEST_F(PhotoCdLibraryTest, AFailedBlockIsAnUnreadableLine) {
    const std::string path = PhotoCdFile("library_blocks.pcd", 0, 0, false, true);
    PhotoCdDecoder decoder(FileSource(path));
    DecodedColors picture = DecodeAll(decoder);
    EXPECT_FALSE(picture.ok);
    // Blocks are fetched while rows are read, so Begin succeeds here and the error belongs to the
    // lines stage.
    EXPECT_EQ(static_cast<int>(picture.stage), static_cast<int>(FailStage::Lines));
    EXPECT_EQ(picture.error, imgerr::kBadLines);
}

TEST_F(PhotoCdLibraryTest, SourcesOtherThanAFileNameGetTheBaseResolutions) {
    const auto file = BuildPhotoCd(0);
    ImageSource source;
    source.type = SourceType::Memory;
    source.data = file.data();
    source.length = static_cast<int64_t>(file.size());
    PhotoCdDecoder decoder(source);
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Info().nativeWidth, 768);
}

TEST_F(PhotoCdLibraryTest, AnIncompleteLibraryIsRefused) {
    const std::string incomplete = ProgramFolder() + "incomplete\\PCDLib32.dll";
    // A missing file would also make Get return null, so its presence is checked first; otherwise
    // the test could pass without trying the incomplete copy.
    ASSERT_NE(GetFileAttributesA(incomplete.c_str()), INVALID_FILE_ATTRIBUTES) << incomplete;
    SetPhotoCdLibraryName(incomplete.c_str());
    EXPECT_EQ(PhotoCdLibrary::Get(), nullptr);
    const std::string path = PhotoCdFile("library_incomplete.pcd", 0);
    PhotoCdDecoder decoder(FileSource(path));
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Info().nativeWidth, 768);
    EXPECT_EQ(decoder.Info().nativeHeight, 512);
}

}  // namespace
