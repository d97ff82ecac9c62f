// The browser frame's pane arithmetic: where the tree, the shortcuts, the
// path box, the file list, the preview and the four splitters go for a
// client size, the panes shown and the stored splitter settings. Pure: the
// stored settings are read, never changed (only a drag changes them).
#pragma once

struct LayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    int toolBarHeight = 0;    // 0 while hidden
    int statusBarHeight = 0;  // 0 while hidden
    int pathBoxHeight = 0;    // 0 while hidden
    bool tree = true;
    bool shortcuts = false;
    bool preview = false;  // the preview-shown flag
    int previewLoc = 0;    // 0 left, 1 centre, 2 right
    int shortcutsLoc = 2;  // 0 left, 2 right
    // TVSplitPos, SCSplitLPos, SCSplitPos, PVHeightUTV, PVHeightUFL, PVHeightUSC.
    int tvSplitPos = 200;
    int scSplitLPos = 100;
    int scSplitPos = 100;
    int pvHeightUTV = 200;
    int pvHeightUFL = 100;
    int pvHeightUSC = 200;
};

struct PaneBox {
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

namespace splitter {
constexpr int kTree = 0;       // beside the tree (102)
constexpr int kShortcuts = 1;  // after the left shortcuts column (103)
constexpr int kRight = 2;      // before the right column (104)
constexpr int kPreview = 3;    // above the preview (105)
constexpr int kCount = 4;
constexpr int kThickness = 6;
}  // namespace splitter

struct SplitterLimits {
    int minimum = 0;
    int maximum = 0;
};

struct LayoutResult {
    PaneBox tree, leftShortcuts, pathBox, fileList, rightShortcuts;
    // Where the preview control may be placed (inset already).
    PaneBox previewArea;
    PaneBox splitters[splitter::kCount];
    int positions[splitter::kCount] = {};  // the centre of each shown splitter
    SplitterLimits limits[splitter::kCount];
};

namespace layoutmin {
constexpr int kLeftWidth = 50;
constexpr int kShortcutsWidth = 50;
constexpr int kRightWidth = 50;
constexpr int kPreviewHeight = 50;
constexpr int kTreeHeight = 100;
constexpr int kShortcutsHeight = 26;
constexpr int kListWidth = 100;
constexpr int kListHeight = 100;
constexpr int kPreviewInset = 4;
}  // namespace layoutmin

LayoutResult ComputeLayout(const LayoutInput& in);

// What a splitter dropped at position stores: the value of the setting it
// governs (see LayoutInput), from the client size and the panes shown.
int StoredSplitterValue(int splitterIndex, int position, const LayoutInput& in);
