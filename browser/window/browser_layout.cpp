/*
 * Turns a client size, the panes wanted and the stored splitter settings into rectangles for the
 * panes and splitters. ComputeLayout first fixes the vertical lines x1, x2 and x3, then the height
 * y of the preview's splitter, and only then cuts the boxes from them, so neighbouring panes meet
 * at the same splitter. StoredSplitterValue goes the other way, from a dropped position to the
 * setting behind it. Nothing is kept between calls.
 */
#include "browser/window/browser_layout.h"

#include <algorithm>

namespace {

constexpr int kHalf = splitter::kThickness / 2;

PaneBox Box(int left, int top, int right, int bottom) {
    PaneBox b;
    b.shown = true;
    b.left = left;
    b.top = top;
    b.right = right;
    b.bottom = bottom;
    return b;
}

// A box too small for the margin collapses to zero size instead of turning inside out: left 0 and
// right 6, inset by 4, give 4 and 2, and right is then raised to 4.
PaneBox Inset(PaneBox b, int by) {
    b.left += by;
    b.top += by;
    b.right -= by;
    b.bottom -= by;
    if (b.right < b.left) b.right = b.left;
    if (b.bottom < b.top) b.bottom = b.top;
    return b;
}

// The wanted height of the preview under its location.
int PreviewHeightSetting(const LayoutInput& in) {
    switch (in.previewLoc) {
    case 0: return in.pvHeightUTV;
    case 1: return in.pvHeightUFL;
    default: return in.pvHeightUSC;
    }
}

}  // namespace

LayoutResult ComputeLayout(const LayoutInput& in) {
    using namespace layoutmin;
    LayoutResult out;
    // The far edges are used: one beyond the client area.
    const int W = in.clientWidth + 1;
    const int B = in.clientHeight + 1;
    const bool T = in.tree;
    const bool SL = in.shortcuts && in.shortcutsLoc == 0;
    const bool SR = in.shortcuts && in.shortcutsLoc != 0;
    const bool P = in.preview;
    const int PL = in.previewLoc;

    // A left preview opens this column only when no left shortcuts column can hold it; with
    // shortcuts but no tree, the two share the shortcuts column and x1 stays 0.
    const bool leftColumn = T || (P && PL == 0 && !SL);
    const bool rightColumn = SR || (P && PL == 2);
    const int R = rightColumn ? in.scSplitPos : 0;
    const int farLimit = W - R - kListWidth;

    int x1 = 0;
    if (leftColumn) {
        // The minimum is applied last, so it wins over farLimit in a narrow window. With client
        // width 800, no right column and a setting of 200, farLimit is 801 - 0 - 100 = 701 and x1
        // is 200.
        x1 = std::max(kLeftWidth, std::min(in.tvSplitPos, farLimit));
        out.limits[splitter::kTree] = {kLeftWidth, farLimit};
    }
    int x2 = 0;
    if (SL) {
        if (T) {
            // scSplitLPos counts from the tree's splitter, so the clamp works on the sum and
            // tvSplitPos is taken off again: settings 200 and 100 give 300 - 200 = 100, added to
            // x1.
            x2 = x1 + (std::max(in.tvSplitPos + kShortcutsWidth, std::min(farLimit, in.tvSplitPos + in.scSplitLPos)) -
                       in.tvSplitPos);
            out.limits[splitter::kShortcuts] = {x1 + kShortcutsWidth, farLimit};
        } else {
            x2 = std::max(kShortcutsWidth, std::min(farLimit, in.scSplitLPos));
            out.limits[splitter::kShortcuts] = {kShortcutsWidth, farLimit};
        }
    }
    int x3 = W;
    if (rightColumn) {
        const int leftmost = (leftColumn ? in.tvSplitPos : 0) + (SL ? in.scSplitLPos : 0) + kListWidth;
        x3 = std::max(leftmost, std::min(W - kRightWidth, W - in.scSplitPos));
        out.limits[splitter::kRight] = {(SL ? x2 : x1) + kListWidth, W - kRightWidth};
    }

    const int toolBottom = in.toolBarHeight;
    const int contentTop = toolBottom + in.pathBoxHeight;
    const int statusTop = B - in.statusBarHeight;
    const int centreLeft = SL ? x2 + kHalf : (leftColumn ? x1 + kHalf : 0);
    const int centreRight = rightColumn ? x3 - kHalf : W;

    // The preview's column and whether it shares it (then a splitter above it).
    bool previewSplit = false;
    int previewLeft = 0, previewRight = 0, previewColumnTop = contentTop, lowest = contentTop;
    if (P) {
        if (PL == 0) {
            previewLeft = 0;
            previewRight = SL ? x2 - kHalf : x1 - kHalf;
            previewSplit = T || SL;
            previewColumnTop = toolBottom;
            lowest = contentTop + std::max(T ? kTreeHeight : 0, SL ? kShortcutsHeight : 0);
        } else if (PL == 1) {
            previewLeft = centreLeft;
            previewRight = centreRight;
            previewSplit = true;
            lowest = contentTop + kListHeight;
        } else {
            previewLeft = x3 + kHalf;
            previewRight = W;
            // Without shortcuts the preview has the right column to itself, at full height and
            // with no splitter.
            previewSplit = SR;
            lowest = contentTop + kShortcutsHeight;
        }
    }
    int y = statusTop;
    if (P && previewSplit) {
        // The stored height counts from the bottom of the client area, status bar included: client
        // height 600 and a setting of 200 put y at 601 - 200 = 401. The room kept above the
        // preview wins when both cannot fit.
        y = std::max(lowest, std::min(B - kPreviewHeight, B - PreviewHeightSetting(in)));
        out.positions[splitter::kPreview] = y;
        out.limits[splitter::kPreview] = {lowest, B - kPreviewHeight};
        out.splitters[splitter::kPreview] = Box(previewLeft, y - kHalf, previewRight, y + kHalf);
    }
    const bool previewLeftColumn = P && PL == 0;
    const int leftBottom = previewLeftColumn && previewSplit ? y - kHalf : statusTop;

    if (T) out.tree = Box(0, toolBottom, x1 - kHalf, leftBottom);
    if (SL) out.leftShortcuts = Box(leftColumn ? x1 + kHalf : 0, toolBottom, x2 - kHalf, leftBottom);
    // The path box also runs above the right column, so that column starts at contentTop while the
    // left ones start at toolBottom.
    if (in.pathBoxHeight > 0) out.pathBox = Box(centreLeft, toolBottom, W, contentTop);
    out.fileList = Box(centreLeft, contentTop, centreRight, P && PL == 1 ? y - kHalf : statusTop);
    if (SR) out.rightShortcuts = Box(x3 + kHalf, contentTop, W, P && PL == 2 ? y - kHalf : statusTop);
    if (P) {
        const int top = previewSplit ? y + kHalf : previewColumnTop;
        out.previewArea = Inset(Box(previewLeft, top, previewRight, statusTop), kPreviewInset);
    }

    if (leftColumn) {
        out.positions[splitter::kTree] = x1;
        out.splitters[splitter::kTree] = Box(x1 - kHalf, toolBottom, x1 + kHalf, statusTop);
    }
    if (SL) {
        out.positions[splitter::kShortcuts] = x2;
        out.splitters[splitter::kShortcuts] = Box(x2 - kHalf, toolBottom, x2 + kHalf, statusTop);
    }
    if (rightColumn) {
        out.positions[splitter::kRight] = x3;
        out.splitters[splitter::kRight] = Box(x3 - kHalf, contentTop, x3 + kHalf, statusTop);
    }
    return out;
}

int StoredSplitterValue(int splitterIndex, int position, const LayoutInput& in) {
    switch (splitterIndex) {
    case splitter::kTree: return position;
    // Beside a tree the width is stored relative to tvSplitPos: position 300 with a tree setting
    // of 200 stores 100.
    case splitter::kShortcuts: return in.tree ? position - in.tvSplitPos : position;
    case splitter::kRight: return in.clientWidth - position;
    default: return in.clientHeight - position;
    }
}
