// The camera's picture list and status messages, from the library's raw
// entries: names bounded by their 16 bytes, names that would leave the
// destination folder left out, numbers kept in array order.
#include <gtest/gtest.h>

#include <cstring>

#include "browser/camera_pictures.h"
#include "browser/camera_status.h"

namespace {

camera::NameEntry Entry(const char* bytes, size_t length, uint32_t size) {
    camera::NameEntry e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.name, bytes, length);
    e.size = size;
    return e;
}

TEST(CameraPictures, NamesAreBoundedAndUnsafeOnesLeftOut) {
    const camera::NameEntry entries[] = {
        Entry("DCP_0001.JPG", 12, 1000),
        Entry("ABCDEFGHIJKL.JPG", 16, 2000),  // no NUL in its 16 bytes
        Entry("", 0, 5),
        Entry("..", 2, 5),
        Entry("..\\boot.ini", 11, 5),
        Entry("a/b.jpg", 7, 5),
        Entry("C:x.jpg", 7, 5),
        Entry("tab\there.jpg", 12, 5),
        Entry("DCP_0009.JPG", 12, 3000),
    };
    const std::vector<CameraPicture> pictures = CameraPictures(entries, std::size(entries));
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].name, "DCP_0001.JPG");
    EXPECT_EQ(pictures[0].number, 1);
    EXPECT_EQ(pictures[0].size, 1000u);
    EXPECT_EQ(pictures[1].name, "ABCDEFGHIJKL.JPG");
    EXPECT_EQ(pictures[1].number, 2);
    EXPECT_EQ(pictures[2].name, "DCP_0009.JPG");
    EXPECT_EQ(pictures[2].number, 9);
    EXPECT_TRUE(CameraPictures(entries, 0).empty());
}

TEST(CameraStatus, EveryStatusOfTheTableHasItsStringAndNoOtherDoes) {
    const struct {
        int16_t status;
        unsigned string;
    } table[] = {{0, 530},     {-1000, 531}, {-1002, 532}, {-1003, 533}, {-1004, 534},
                 {-1027, 535}, {-1006, 536}, {-1011, 537}, {-1022, 538}, {-1013, 539},
                 {-1016, 540}, {-1019, 541}, {-1020, 542}, {-1001, 0},   {-1005, 0},
                 {1, 0},       {-1, 0},      {32767, 0},   {-32768, 0}};
    for (const auto& c : table) EXPECT_EQ(CameraStatusString(c.status), c.string) << c.status;
}

}  // namespace
