/*
 * Checks the arithmetic behind zooming with plain numbers and no window. A factor is relative to
 * the full picture; ShownPercent turns it into the number displayed, while ViewPercent relates it
 * to the size actually decoded. Fits and selection zooms produce such factors, and the decode
 * rules derive from them how many pixels are needed. The cases concentrate on bounds, empty sizes
 * and products that must fit an int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "viewer/zoom_rules.h"

namespace {

TEST(ZoomRules, Steps) {
    struct Case {
        int from;
        int in;
        // Values outside the table move to a neighbouring entry: 120 goes to 150 or 100, while 1
        // and 6000 land on the nearest end in both directions.
        int out;
    } cases[] = {{100, 150, 70}, {5000, 5000, 3000}, {10, 15, 7}, {7, 10, 5}, {5, 7, 5}, {1, 5, 5}, {6000, 5000, 5000},
                 {120, 150, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInPercent(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutPercent(c.from), c.out) << c.from;
    }
}

TEST(ZoomRules, FitExamples) {
    const ZoomSize area{800, 600};
    EXPECT_EQ(ShownPercent(FitFactor(1.0, {4000, 3000}, area, true, false, false)), 20);
    EXPECT_EQ(FitFactor(1.0, {100, 100}, area, true, false, false), 1.0);
    EXPECT_EQ(ShownPercent(FitFactor(1.0, {100, 100}, area, true, true, false)), 600);
    // The area would allow 60 times, but the last flag limits the enlargement to 2000%.
    EXPECT_EQ(ShownPercent(FitFactor(1.0, {10, 10}, area, true, true, true)), 2000);
    EXPECT_EQ(FitFactor(0.5, {4000, 3000}, area, false, true, false), 0.5);
    // An empty side gives no ratio to compute, so the current factor comes back unchanged.
    EXPECT_EQ(FitFactor(0.5, {0, 3000}, area, true, true, false), 0.5);
    EXPECT_EQ(ShownPercent(FitFactor(1.0, {1, 1}, {100000, 100000}, true, true, false)), 10000);
}

TEST(ZoomRules, ReducedDocumentsAndPercentages) {
    const ZoomSize full{4000, 3000};
    const ZoomSize decoded{800, 600};
    EXPECT_EQ(ViewPercent(0.2, full, decoded), 100);
    EXPECT_EQ(ViewPercent(0.5, full, full), 50);
    ZoomSize needed;
    EXPECT_FALSE(NeedsLargerDecode(0.2, full, decoded, &needed));
    // Half of 4000 × 3000 is 2000 × 1500, more than the 800 × 600 decoded. At 0.2 the decoded size
    // is exactly enough.
    ASSERT_TRUE(NeedsLargerDecode(0.5, full, decoded, &needed));
    EXPECT_EQ(needed.width, 2000);
    EXPECT_EQ(needed.height, 1500);
    EXPECT_FALSE(NeedsLargerDecode(2.0, full, full, &needed));
    // A page whose load has not started yet has no decoded size to enlarge.
    EXPECT_FALSE(NeedsLargerDecode(1.0, full, {0, 0}, &needed));
    EXPECT_EQ(ReducedDecodeSize(0.25, {1001, 999}).width, 250);
    // A width of 0 means that no reduced size applies when the picture is enlarged.
    EXPECT_EQ(ReducedDecodeSize(1.5, full).width, 0);
}

TEST(ZoomRules, ZoomToSelectionIsBounded) {
    const ZoomSize full{800, 600};
    const ZoomSize area{800, 600};
    struct Case {
        double current;
        // The size is the distance between the end pixels, so 99 stands for 100 pixels and 0 for
        // one.
        ZoomSize selection;
        bool windows95;
        double expected;
    } cases[] = {
        {1.0, {99, 99}, false, 6.0},   // the height decides: 600 / 100
        {1.0, {0, 0}, false, 100.0},   // the multiplier's own limit
        {1.0, {0, 0}, true, 10.0},     // Windows 95's
        {50.0, {99, 99}, false, 100.0},  // 300 would be beyond the largest factor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_DOUBLE_EQ(SelectionZoomFactor(c.current, full, area, c.selection, c.windows95), c.expected);
    }
    // Zooming again and again into the smallest selection stays at the bound.
    double f = 1.0;
    for (int i = 0; i < 5; ++i) f = SelectionZoomFactor(f, full, area, {0, 0}, false);
    EXPECT_EQ(f, kMaxZoomFactor);
    EXPECT_EQ(ViewPercent(f, full, full), 10000);
}

TEST(ZoomRules, AHugePictureIsZoomedOnlyAsFarAsItsSizeInHundredthsFitsAnInt) {
    const ZoomSize full{500000, 20};
    const double f = BoundedFactor(kMaxZoomFactor, full);
    EXPECT_LT(f, kMaxZoomFactor);
    EXPECT_GT(f, 1.0);
    const int percent = ViewPercent(f, full, full);
    // At 500000 pixels the largest percentage that fits is 4294, well below 10000. The product is
    // formed in long long so that the check itself cannot overflow.
    EXPECT_LE(static_cast<long long>(full.width) * percent + 99, INT_MAX);
    // A reduced decode of it is shown at a percent whose product fits too.
    const ZoomSize decoded{5000, 1};
    EXPECT_LE(static_cast<long long>(decoded.width) * ViewPercent(f, full, decoded) + 99, INT_MAX);
    // Ordinary pictures reach the largest factor.
    EXPECT_EQ(BoundedFactor(kMaxZoomFactor, {4000, 3000}), kMaxZoomFactor);
}

TEST(ZoomRules, SelectionUnitsRoundTrip) {
    // 100 view pixels at 0.5 are 200 of 1000 picture pixels, or 2000 units. With the last argument
    // true, 10000 maps to 999, the last pixel, instead of 1000.
    EXPECT_EQ(SelectionUnits(100, 1000, 0.5), 2000);
    EXPECT_EQ(SelectionPixels(2000, 1000, false), 200);
    EXPECT_EQ(SelectionPixels(10000, 1000, true), 999);
}

}  // namespace
