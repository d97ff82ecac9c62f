// Where the thumbnail worker reads image headers.
#include <gtest/gtest.h>

#include "browser/worker_settings.h"

namespace {

TEST(ReadHeadersOn, ByTheSettingAndTheDrive) {
    struct Case {
        int setting;
        char letter;
        DriveClass drive;
        bool expected;
    } cases[] = {
        {0, 'C', DriveClass::Fixed, false}, {1, 'A', DriveClass::Other, true},
        {1, 'D', DriveClass::CdRom, true},  {2, 'C', DriveClass::Fixed, true},
        {2, 'E', DriveClass::Other, false}, {2, 'D', DriveClass::CdRom, false},
        {3, 'E', DriveClass::Other, true},  {3, 'D', DriveClass::CdRom, false},
        {3, 'A', DriveClass::Other, false}, {3, 'B', DriveClass::Fixed, false},
        {7, 'C', DriveClass::Fixed, true},  {-1, 'Z', DriveClass::Other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.letter);
        EXPECT_EQ(ReadHeadersOn(c.setting, c.letter, c.drive), c.expected);
    }
}

}  // namespace
