/*
 * Works out the preview's visibility, load size, position and zoom mode from plain numbers and the
 * options. The functions share no state, so they can be called in any order. ModeForCommand and
 * CommandForMode translate between menu commands and modes.
 */
#include "browser/window/preview_rules.h"

#include <algorithm>

#include "common/options.h"

namespace preview {

namespace {

constexpr int kFitCommand = 20138;
constexpr int kFullCommand = 20139;
constexpr int kHalfCommand = 20140;
constexpr int kQuarterCommand = 20141;
constexpr int kEighthCommand = 20142;
constexpr int kToggleCommand = 20168;
constexpr int kThumbnailView = 4;

// Integer division would lose thin images: 5 / 8 is 0 and becomes 1, while a size of 0 or less
// stays 0.
int Divided(int value, int divisor) { return value > 0 ? std::max(1, value / divisor) : 0; }

}  // namespace

bool IsShown(const Options& options) {
    if (!options.BrowserPreview) return false;
    return !(options.LVStyle == kThumbnailView && options.AutoHidePreview);
}

Size LoadLimit(int mode, Size image, Size area) {
    switch (mode) {
    case kFullSize:
        return {};
    case kHalf:
        return {Divided(image.width, 2), Divided(image.height, 2)};
    case kQuarter:
        return {Divided(image.width, 4), Divided(image.height, 4)};
    case kEighth:
        return {Divided(image.width, 8), Divided(image.height, 8)};
    default:
        return {std::max(0, area.width), std::max(0, area.height)};
    }
}

Box PlaceInArea(const Box& area, Size zoomed) {
    const int w = std::min(std::max(0, zoomed.width), std::max(0, area.Width()));
    const int h = std::min(std::max(0, zoomed.height), std::max(0, area.Height()));
    if (w == 0 || h == 0) return {};
    // An odd remainder goes to the right and bottom: a width of 50 in an area from 0 to 101 gives
    // left 25 and right 75, with 26 pixels left over.
    const int left = area.left + (area.Width() - w) / 2;
    const int top = area.top + (area.Height() - h) / 2;
    return {left, top, left + w, top + h};
}

Box FrameAround(const Box& control) {
    return {control.left - 1, control.top - 1, control.right + 1, control.bottom + 1};
}

int ModeForCommand(int commandId, int currentMode) {
    switch (commandId) {
    case kFitCommand:
        return kFit;
    case kFullCommand:
        return kFullSize;
    case kHalfCommand:
        return kHalf;
    case kQuarterCommand:
        return kQuarter;
    case kEighthCommand:
        return kEighth;
    case kToggleCommand:
        // Any mode other than fit goes to fit first: from half size, two toggles give fit and then
        // full size.
        return currentMode == kFit ? kFullSize : kFit;
    default:
        return -1;
    }
}

int CommandForMode(int mode) {
    switch (mode) {
    case kFullSize:
        return kFullCommand;
    case kHalf:
        return kHalfCommand;
    case kQuarter:
        return kQuarterCommand;
    case kEighth:
        return kEighthCommand;
    default:
        // An unknown mode is shown as fit, as LoadLimit treats it. The toggle command is not
        // returned, since it stands for no single mode.
        return kFitCommand;
    }
}

}  // namespace preview
