// Where the thumbnail worker reads image headers.
#include <gtest/gtest.h>

#include "browser/worker_settings.h"
#include "common/options.h"

namespace {

// The rows pin down how setting, letter and drive class combine. Setting 0 expects no reading and
// 1 expects it even on A or a CdRom drive. Setting 2 goes by the class, accepting Fixed alone.
// Setting 3 refuses CdRom and also the letters A and B, even when B is Fixed. The out-of-range
// values 7 and -1 are expected to read.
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
        // Names the row in a failure message; EXPECT_EQ lets the remaining rows run.
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.letter);
        EXPECT_EQ(ReadHeadersOn(c.setting, c.letter, c.drive), c.expected);
    }
}

}  // namespace

namespace {

// Checks untouched options first, then one changed set.
TEST(WorkerSettingsFrom, TakesEachOption) {
    Options options;
    EXPECT_FALSE(WorkerSettingsFrom(options, true).ThumbnailView());
    EXPECT_TRUE(WorkerSettingsFrom(options, true).showImageColumn);  // shown by default
    options.LVStyle = 4;
    options.UseSysIcons = 0;
    options.ThumbSize[0] = 120;
    options.ThumbSize[1] = 90;
    options.ThumbBorderSize = 2;
    options.GammaCorrect = 1;
    options.GammaValue = 2.0;
    options.Dither8Preview = 4;
    options.Dither16Preview = 0;
    options.CacheImgDim = 1;
    options.ShowImgOnly = 1;
    options.SortMethod = 4;
    options.AutoSizeColumns = 1;
    // Index 4 is the image column here: clearing it must turn off showImageColumn, which was true
    // above.
    options.ShowColumns[4] = 0;
    options.CompressThumbnails = 0;
    options.ThumbnailQuality = 90;
    options.ColorProfiles = 0;
    options.AutoOrient = 0;
    // The result is a value of its own, so changing options later calls for another conversion, as
    // at the end of the test.
    const WorkerSettings s = WorkerSettingsFrom(options, false);
    EXPECT_TRUE(s.ThumbnailView());
    EXPECT_FALSE(s.useSysIcons);
    EXPECT_EQ(s.thumbWidth, 120);
    EXPECT_EQ(s.thumbHeight, 90);
    EXPECT_EQ(s.thumbBorderSize, 2);
    EXPECT_DOUBLE_EQ(s.Gamma(), 2.0);
    EXPECT_EQ(s.PreviewDither(), 2);  // optimized + diffusion is diffusion for previews
    EXPECT_EQ(s.dither16Preview, 0);
    EXPECT_TRUE(s.cacheImgDim);
    EXPECT_TRUE(s.showImgOnly);
    EXPECT_EQ(s.sortMethod, kSortByImage);
    EXPECT_TRUE(s.autoSizeColumns);
    EXPECT_FALSE(s.showImageColumn);
    EXPECT_FALSE(s.compressThumbnails);
    EXPECT_EQ(s.thumbnailQuality, 90);
    EXPECT_FALSE(s.colorProfiles);
    // Fresh options give true, which shows that the false above came from the option and not from
    // a fixed value.
    EXPECT_TRUE(WorkerSettingsFrom(Options(), false).colorProfiles);
    EXPECT_FALSE(s.ownerDrawnThumbs);
    EXPECT_FALSE(s.autoOrient);
    options.GammaCorrect = 0;
    // GammaValue is still 2.0, so the 1.0 shows that the switch decides whether the value counts.
    EXPECT_DOUBLE_EQ(WorkerSettingsFrom(options, false).Gamma(), 1.0);
}

}  // namespace
