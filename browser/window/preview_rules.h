// The preview pane's plain rules: when it is shown, how large its load is,
// where the control sits in its area, and which zoom command means which
// mode. No window here, so the rules are tested on every platform.
#pragma once

#include <cstdint>

struct Options;

namespace preview {

// PreviewMode values.
constexpr int kFullSize = 0;
constexpr int kHalf = 1;
constexpr int kQuarter = 2;
constexpr int kEighth = 3;
constexpr int kFit = 4;

struct Size {
    int width = 0;
    int height = 0;
};

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The preview-shown flag: BrowserPreview, except in the thumbnail view
// while AutoHidePreview is on.
bool IsShown(const Options& options);

// The largest load asked for: 0 × 0 (native) at full size, the image's size
// halved, quartered or divided by 8 (at least 1 pixel while the image has
// one), or the area's size when fitting. An unknown mode counts as fit.
Size LoadLimit(int mode, Size image, Size area);

// The control inside area: centred, no larger than the picture at its zoom
// and no larger than the area. Empty when there is nothing to show.
Box PlaceInArea(const Box& area, Size zoomed);
// The frame one pixel around the control.
Box FrameAround(const Box& control);

// The mode a zoom command (20138 to 20142, 20168) sets given the current
// one; -1 for any other id.
int ModeForCommand(int commandId, int currentMode);
// The zoom command whose check mark shows the mode.
int CommandForMode(int mode);

}  // namespace preview
