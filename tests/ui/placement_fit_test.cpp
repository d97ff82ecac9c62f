#include <gtest/gtest.h>

#include "ui/placement_fit.h"

namespace {

TEST(PlacementFit, MovedAndCutIntoTheArea) {
    const PlacementBox area = {0, 0, 1024, 738};         // a screen above a 30-pixel task bar
    const PlacementBox offset = {1024, 30, 2304, 1054};  // a second monitor's work area
    struct Case {
        const char* what;
        PlacementBox box;
        PlacementBox area;
        PlacementBox fitted;
    } cases[] = {
        {"fits", {50, 60, 350, 260}, area, {50, 60, 350, 260}},
        {"fills it exactly", {0, 0, 1024, 738}, area, {0, 0, 1024, 738}},
        {"far larger than the screen", {-40000, -40000, 40000, 40000}, area, {0, 0, 1024, 738}},
        {"wider, on screen", {10, 10, 1534, 110}, area, {0, 10, 1024, 110}},
        {"over the right and bottom edges", {924, 700, 1224, 900}, area, {724, 538, 1024, 738}},
        {"above and left of it", {-500, -300, -200, -100}, area, {0, 0, 300, 200}},
        {"far off, small", {5000, 5000, 5300, 5200}, area, {724, 538, 1024, 738}},
        {"inverted", {300, 300, 100, 100}, area, {300, 300, 300, 300}},
        {"into an area away from the origin", {0, 0, 300, 200}, offset, {1024, 30, 1324, 230}},
        {"larger, away from the origin", {-40000, -40000, 40000, 40000}, offset, {1024, 30, 2304, 1054}},
    };
    for (const Case& c : cases) {
        const PlacementBox got = FitBoxInArea(c.box, c.area);
        EXPECT_EQ(got.left, c.fitted.left) << c.what;
        EXPECT_EQ(got.top, c.fitted.top) << c.what;
        EXPECT_EQ(got.right, c.fitted.right) << c.what;
        EXPECT_EQ(got.bottom, c.fitted.bottom) << c.what;
    }
}

}  // namespace
