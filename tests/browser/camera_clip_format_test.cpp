// The camera's clipboard and drag block: its layout byte for byte, the
// round trip, what cannot be carried, and blocks from elsewhere that lie
// about their sizes.
#include <gtest/gtest.h>

#include <cstring>

#include "browser/camera_clip_format.h"

namespace {

// The block is 8 header bytes, the first word holding the header's size and the second the count,
// then 14 name bytes and a 16-bit number per record, low byte first: 8 + 2 * 16 = 40 bytes.
TEST(CameraClipFormat, LayoutIsHeaderCountThenSixteenByteRecords) {
    const std::vector<uint8_t> block = EncodeCameraClip({{"DCP_0001.JPG", 1}, {"B.JPG", 0x1234}});
    const uint8_t expected[] = {8, 0, 0, 0, 2, 0, 0, 0,
                                'D', 'C', 'P', '_', '0', '0', '0', '1', '.', 'J', 'P', 'G', 0, 0, 1, 0,
                                'B', '.', 'J', 'P', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12};
    ASSERT_EQ(block.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(block.data(), expected, sizeof expected), 0);

    std::vector<CameraClipEntry> back;
    ASSERT_TRUE(DecodeCameraClip(block.data(), block.size(), &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "DCP_0001.JPG");
    EXPECT_EQ(back[0].number, 1);
    EXPECT_EQ(back[1].name, "B.JPG");
    EXPECT_EQ(back[1].number, 0x1234);
}

// A name needs room for its NUL within 14 bytes, so 13 characters fit and 14 do not. The empty
// name and the numbers 0 and 65536 are dropped too, without failing the rest.
TEST(CameraClipFormat, WhatARecordCannotHoldIsLeftOut) {
    const std::vector<uint8_t> block = EncodeCameraClip(
        {{"THIRTEEN_.JPG", 2}, {"FOURTEEN__.JPG", 3}, {"", 4}, {"ZERO.JPG", 0}, {"BIG.JPG", 65536}});
    std::vector<CameraClipEntry> back;
    ASSERT_TRUE(DecodeCameraClip(block.data(), block.size(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "THIRTEEN_.JPG");
}

TEST(CameraClipFormat, BlocksThatLieAboutTheirSizeAreRefused) {
    std::vector<uint8_t> block = EncodeCameraClip({{"A.JPG", 1}});
    std::vector<CameraClipEntry> back;
    // Each case overwrites one byte of the valid 24-byte block and passes its own size. Count
    // 0x40000001 times 16 wraps to 16 in 32 bits, so a 32-bit product would look valid; a header
    // of 12 would need 12 + 16 = 28 bytes.
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
        size_t size;
        bool accepted;
    } cases[] = {
        {"as written", 0, 8, block.size(), true},
        {"cut short", 0, 8, block.size() - 1, false},
        {"no header", 0, 8, 7, false},
        {"header too small", 0, 4, block.size(), false},
        {"header past the end", 0, 200, block.size(), false},
        {"count too large", 7, 0x40, block.size(), false},
        {"larger header, no room left", 0, 12, block.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> copy = block;
        copy[c.offset] = c.value;
        EXPECT_EQ(DecodeCameraClip(copy.data(), c.size, &back), c.accepted);
    }
    // A record whose name fills its 14 bytes is read up to them.
    std::memset(&block[8], 'N', 14);
    // The number sits at bytes 22 and 23, past the overwritten name, so it is still 1.
    ASSERT_TRUE(DecodeCameraClip(block.data(), block.size(), &back));
    EXPECT_EQ(back[0].name, std::string(14, 'N'));
    EXPECT_EQ(back[0].number, 1);
}

}  // namespace
