// The frame's pane arithmetic against independent expectations: what fills
// the client area, how narrow windows limit the splitters, where the
// preview goes for each location.
#include <gtest/gtest.h>

#include "browser/window/browser_layout.h"

namespace {

// Each test fills a LayoutInput, passes it to ComputeLayout and compares pane boxes, splitter
// positions and drag limits with numbers worked out by hand; no window is created. The last two
// tests also call StoredSplitterValue, which turns a dropped splitter position back into the
// setting that a later ComputeLayout call reads. The expectations share one geometry: right and
// bottom edges are counted from the client size plus one, and a pane next to a splitter stops 3
// pixels from its centre. The three bar heights below enter nearly all the vertical sums.
constexpr int kTool = 26, kStatus = 20, kPath = 20;

// Sets just the sizes; panes, locations and splitter settings keep LayoutInput's defaults, so a
// test must set whatever its expectations depend on.
LayoutInput Input(int width, int height) {
    LayoutInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.toolBarHeight = kTool;
    in.statusBarHeight = kStatus;
    in.pathBoxHeight = kPath;
    return in;
}

TEST(BrowserLayout, OnlyTheFileListFillsTheClientBetweenTheBars) {
    LayoutInput in = Input(600, 400);
    in.tree = false;
    in.shortcuts = false;
    in.preview = false;
    // With no height for the path box, the list is expected to start right under the tool bar, at
    // 26 instead of 46.
    in.pathBoxHeight = 0;
    const LayoutResult r = ComputeLayout(in);
    ASSERT_TRUE(r.fileList.shown);
    EXPECT_EQ(r.fileList.left, 0);
    EXPECT_EQ(r.fileList.top, kTool);
    EXPECT_GE(r.fileList.right, 600);
    // The bottom is exclusive and counted from 401, so the list ends at 381, where the status
    // bar's 20 pixels begin.
    EXPECT_EQ(r.fileList.bottom, 401 - kStatus);
    for (const PaneBox* pane : {&r.tree, &r.leftShortcuts, &r.rightShortcuts, &r.pathBox, &r.previewArea})
        EXPECT_FALSE(pane->shown);
    for (const PaneBox& s : r.splitters) EXPECT_FALSE(s.shown);
}

TEST(BrowserLayout, ANarrowWindowLimitsTheSplittersNotTheSettings) {
    struct Case {
        const char* name;
        bool tree, shortcuts;
        int shortcutsLoc;
        bool preview;
        int previewLoc;
    };
    // The cases cover no right column, a right column made by the shortcuts or by the preview, and
    // left shortcuts without the tree, since each puts different splitters on the two sides of the
    // list.
    const Case cases[] = {
        {"tree", true, false, 2, false, 0},
        {"tree and right shortcuts", true, true, 2, false, 0},
        {"left shortcuts alone", false, true, 0, false, 0},
        {"tree and right preview", true, false, 2, true, 2},
        {"everything", true, true, 2, true, 1},
    };
    for (const Case& c : cases) {
        for (int width : {230, 300, 420}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            LayoutInput in = Input(width, 300);
            in.tree = c.tree;
            in.shortcuts = c.shortcuts;
            in.shortcutsLoc = c.shortcutsLoc;
            in.preview = c.preview;
            in.previewLoc = c.previewLoc;
            // Deliberately too wide for these windows: at width 230 a tree splitter at 260 would
            // lie outside the client, and a right column of 180 would put its splitter at 231 -
            // 180 = 51.
            in.tvSplitPos = 260;
            in.scSplitLPos = 150;
            in.scSplitPos = 180;
            const LayoutInput before = in;
            const LayoutResult r = ComputeLayout(in);
            // The list keeps 100 pixels from its left splitter's centre on.
            const int leftEdge = c.shortcuts && c.shortcutsLoc == 0 ? r.positions[splitter::kShortcuts]
                                 : c.tree                           ? r.positions[splitter::kTree]
                                                                    : 0;
            // Without a right splitter the list reaches the client's edge, which is width + 1 here
            // as in the other tests.
            const int rightEdge = r.splitters[splitter::kRight].shown ? r.positions[splitter::kRight] : width + 1;
            EXPECT_GE(rightEdge - leftEdge, 100);
            // The 100 pixels run between splitter centres, and the list loses half a splitter's
            // thickness on each side that has one, so its own width may be smaller by one whole
            // thickness.
            EXPECT_GE(r.fileList.Width(), 100 - splitter::kThickness);
            // Left columns keep their 50 pixels.
            if (c.tree) {
                EXPECT_GE(r.positions[splitter::kTree], 50);
            }
            // Limiting applies to the resulting positions; the stored values must survive, or a
            // window made narrow for a moment would lose the user's widths.
            EXPECT_EQ(in.tvSplitPos, before.tvSplitPos);
            EXPECT_EQ(in.scSplitLPos, before.scSplitLPos);
            EXPECT_EQ(in.scSplitPos, before.scSplitPos);
        }
    }
}

TEST(BrowserLayout, SplittersSitAtTheStoredPositionsWhenThereIsRoom) {
    LayoutInput in = Input(800, 500);
    in.shortcuts = true;
    in.shortcutsLoc = 2;
    in.tvSplitPos = 180;
    in.scSplitPos = 120;
    const LayoutResult r = ComputeLayout(in);
    EXPECT_EQ(r.positions[splitter::kTree], 180);
    // The right column is stored as a width, so its splitter sits at 801 - 120 = 681, with the
    // list ending at 678 and the shortcuts starting at 684.
    EXPECT_EQ(r.positions[splitter::kRight], 801 - 120);
    EXPECT_EQ(r.tree.left, 0);
    EXPECT_EQ(r.tree.right, 177);
    // The tree starts directly under the tool bar at 26, while the list and the right shortcuts
    // start below the path box at 46.
    EXPECT_EQ(r.tree.top, kTool);
    EXPECT_EQ(r.pathBox.left, 183);
    EXPECT_EQ(r.pathBox.bottom, kTool + kPath);
    EXPECT_EQ(r.fileList.left, 183);
    EXPECT_EQ(r.fileList.right, 801 - 120 - 3);
    EXPECT_EQ(r.fileList.top, kTool + kPath);
    EXPECT_EQ(r.rightShortcuts.left, 801 - 120 + 3);
    EXPECT_EQ(r.rightShortcuts.top, kTool + kPath);
    EXPECT_EQ(r.splitters[splitter::kTree].Width(), 6);
    EXPECT_EQ(r.limits[splitter::kTree].minimum, 50);
    // The tree's splitter may move until the list has 100 pixels left before the right splitter:
    // 681 - 100 = 581.
    EXPECT_EQ(r.limits[splitter::kTree].maximum, 801 - 120 - 100);
}

TEST(BrowserLayout, LeftShortcutsWidthOrPositionByTheTree) {
    LayoutInput in = Input(800, 500);
    in.shortcuts = true;
    in.shortcutsLoc = 0;
    in.tvSplitPos = 200;
    in.scSplitLPos = 150;
    const LayoutResult withTree = ComputeLayout(in);
    // The same setting of 150 is read in two ways: 200 + 150 = 350 beside the tree, but plainly
    // 150 once the tree is hidden.
    EXPECT_EQ(withTree.positions[splitter::kShortcuts], 350) << "a width after the tree";
    EXPECT_EQ(withTree.leftShortcuts.left, 203);
    in.tree = false;
    const LayoutResult alone = ComputeLayout(in);
    EXPECT_EQ(alone.positions[splitter::kShortcuts], 150) << "a position of its own";
    EXPECT_EQ(alone.leftShortcuts.left, 0);
    EXPECT_FALSE(alone.splitters[splitter::kTree].shown);
    EXPECT_EQ(alone.fileList.left, 153);
}

TEST(BrowserLayout, PreviewLocations) {
    struct Case {
        const char* name;
        bool tree, shortcuts;
        int shortcutsLoc, previewLoc;
        bool splitterShown;
        int columnLeft, columnRight;  // of the preview's column, before the inset
    };
    // Client 800 x 500: W 801; tree at 200, left shortcuts 100 wide, right column at 801 - 100.
    const Case cases[] = {
        {"left below the tree", true, false, 2, 0, true, 0, 197},
        {"left across both left columns", true, true, 0, 0, true, 0, 297},
        {"left below the shortcuts alone", false, true, 0, 0, true, 0, 97},
        {"left alone in its column", false, false, 2, 0, false, 0, 197},
        {"centre below the list", true, false, 2, 1, true, 203, 801},
        {"right below the shortcuts", true, true, 2, 2, true, 704, 801},
        {"right alone in its column", true, false, 2, 2, false, 704, 801},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutInput in = Input(800, 500);
        in.tree = c.tree;
        in.shortcuts = c.shortcuts;
        in.shortcutsLoc = c.shortcutsLoc;
        in.preview = true;
        in.previewLoc = c.previewLoc;
        in.tvSplitPos = 200;
        in.scSplitLPos = 100;
        in.scSplitPos = 100;
        // All three heights are equal, so the expected splitter position of 351 holds whichever of
        // them a location uses.
        in.pvHeightUTV = in.pvHeightUFL = in.pvHeightUSC = 150;
        const LayoutResult r = ComputeLayout(in);
        ASSERT_TRUE(r.previewArea.shown);
        EXPECT_EQ(r.splitters[splitter::kPreview].shown, c.splitterShown);
        // The preview area is inset by 4 pixels inside its column; for the centre case that gives
        // 207 to 797.
        EXPECT_EQ(r.previewArea.left, c.columnLeft + 4);
        EXPECT_EQ(r.previewArea.right, c.columnRight - 4);
        EXPECT_EQ(r.previewArea.bottom, 501 - kStatus - 4);
        if (c.splitterShown) {
            EXPECT_EQ(r.positions[splitter::kPreview], 501 - 150);
            // The height of 150 counts from the client's bottom, status bar included: the splitter
            // is at 351, and the area runs from 351 + 3 + 4 = 358 to 477.
            EXPECT_EQ(r.previewArea.top, 501 - 150 + 3 + 4);
        } else {
            // An upper bound, as a column of its own may begin under the tool bar or under the
            // path box.
            EXPECT_LE(r.previewArea.top, kTool + kPath + 4);
        }
        // What shares the column ends above the splitter.
        if (c.previewLoc == 0 && c.tree) {
            EXPECT_EQ(r.tree.bottom, 501 - 150 - 3);
        }
        if (c.previewLoc == 1) {
            EXPECT_EQ(r.fileList.bottom, 501 - 150 - 3);
        }
        if (c.previewLoc == 2 && c.shortcuts) {
            EXPECT_EQ(r.rightShortcuts.bottom, 501 - 150 - 3);
        }
        // A preview in a side column must leave the list its full height, down to 481.
        if (c.previewLoc != 1) {
            EXPECT_EQ(r.fileList.bottom, 501 - kStatus);
        }
    }
}

TEST(BrowserLayout, PreviewSplitterLimitsAndTheDraggedHeight) {
    LayoutInput in = Input(800, 500);
    in.preview = true;
    in.previewLoc = 1;
    in.pvHeightUFL = 5000;  // more than the window
    // 501 - 5000 is far above the window, so the position is held at 26 + 20 + 100 = 146.
    EXPECT_EQ(ComputeLayout(in).positions[splitter::kPreview], kTool + kPath + 100) << "the list keeps 100";
    in.pvHeightUFL = 10;
    EXPECT_EQ(ComputeLayout(in).positions[splitter::kPreview], 501 - 50) << "the preview keeps 50";
    // A drop at 300 stores the height from the client bottom; the next
    // layout measures from one pixel lower.
    in.pvHeightUFL = StoredSplitterValue(splitter::kPreview, 300, in);
    // The stored height is 500 - 300 = 200, and laying it out again gives 501 - 200 = 301.
    EXPECT_EQ(in.pvHeightUFL, 200);
    EXPECT_EQ(ComputeLayout(in).positions[splitter::kPreview], 301);
}

TEST(BrowserLayout, StoredValuesOfDroppedSplitters) {
    LayoutInput in = Input(800, 500);
    in.tvSplitPos = 200;
    EXPECT_EQ(StoredSplitterValue(splitter::kTree, 240, in), 240);
    EXPECT_EQ(StoredSplitterValue(splitter::kShortcuts, 330, in), 130) << "a width after the tree";
    in.tree = false;
    EXPECT_EQ(StoredSplitterValue(splitter::kShortcuts, 330, in), 330);
    // The right splitter is stored as the distance from the client's width: 800 - 650 = 150.
    EXPECT_EQ(StoredSplitterValue(splitter::kRight, 650, in), 150);
}

}  // namespace
