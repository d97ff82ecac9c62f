/*
 * Pure arithmetic behind the viewer's zoom, with no shared state beyond a constant step table. A
 * factor of 1.0 means full size, and percentages are that factor times 100. Fit and selection
 * zooms produce a factor, which other functions turn into a percentage, a decode size or selection
 * coordinates relative to the full image.
 */
#include "viewer/zoom_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

const int kZoomSteps[18] = {5, 7, 10, 15, 20, 30, 50, 70, 100, 150, 200, 300, 500, 700, 1000, 2000, 3000, 5000};

// The strict comparison makes an exact step move on: 100 gives 150, and so does 120.
int ZoomInPercent(int percent) {
    for (int step : kZoomSteps) {
        if (step > percent) return step;
    }
    return 5000;
}

int ZoomOutPercent(int percent) {
    for (int i = 17; i >= 0; --i) {
        if (kZoomSteps[i] < percent) return kZoomSteps[i];
    }
    return 5;
}

int ShownPercent(double factor) { return static_cast<int>(std::floor(factor * 100.0 + 0.5)); }

namespace {
bool IsReduced(ZoomSize full, ZoomSize decoded) {
    return decoded.width < full.width || decoded.height < full.height;
}

// A double that may lie beyond an int's range, truncated into it.
int SaturatedInt(double value) {
    // Written as a negation so that NaN, which fails every ordered comparison, also returns here
    // and never reaches the cast.
    if (!(value > INT_MIN)) return INT_MIN;
    if (value >= INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// The zoomed picture times 100 stays below this.
constexpr double kMaxZoomedHundredths = 1 << 30;
}  // namespace

int ViewPercent(double factor, ZoomSize full, ZoomSize decoded) {
    if (!IsReduced(full, decoded) || decoded.width <= 0) return SaturatedInt(factor * 100.0);
    // Relative to the decoded width: 4000 pixels decoded at 1000 with factor 0.25 shows 100.
    return SaturatedInt(std::floor(factor * full.width / decoded.width * 100.0 + 0.5));
}

bool NeedsLargerDecode(double factor, ZoomSize full, ZoomSize decoded, ZoomSize* needed) {
    // Nothing decoded yet is no reduced decode.
    if (decoded.width <= 0 || decoded.height <= 0) return false;
    if (!IsReduced(full, decoded) || full.width <= 0) return false;
    // The tolerance absorbs small differences in ratio: 1000 decoded at 250 is kept for 0.2505,
    // while 0.5 asks for 500. On false, *needed is left untouched.
    if (factor - static_cast<double>(decoded.width) / full.width <= 0.001) return false;
    needed->width = SaturatedInt(factor * full.width);
    needed->height = SaturatedInt(factor * full.height);
    return true;
}

double FitFactor(double current, ZoomSize full, ZoomSize area, bool autoShrink, bool autoZoom, bool windows95) {
    if (full.width <= 0 || full.height <= 0) return current;
    double fit = std::min(static_cast<double>(area.width) / full.width, static_cast<double>(area.height) / full.height);
    fit = std::clamp(fit, 0.01, kMaxZoomFactor);
    // A fit of exactly 1.0 passes both tests, so it replaces current whatever the flags say.
    if ((fit < 1.0 && !autoShrink) || (fit > 1.0 && !autoZoom)) return current;
    if (windows95) fit = std::min(fit, 20.0);
    return fit;
}

double BoundedFactor(double factor, ZoomSize full) {
    // The 1 keeps the division below valid for an empty image.
    const int longest = std::max({full.width, full.height, 1});
    return std::min({factor, kMaxZoomFactor, kMaxZoomedHundredths / 100.0 / longest});
}

double SelectionZoomFactor(double current, ZoomSize full, ZoomSize area, ZoomSize selection, bool windows95) {
    // Adding 1 avoids dividing by zero for an empty selection.
    double multiplier = std::min(static_cast<double>(area.width) / (std::max(0, selection.width) + 1),
                                 static_cast<double>(area.height) / (std::max(0, selection.height) + 1));
    multiplier = std::min(multiplier, windows95 ? 10.0 : 100.0);
    return BoundedFactor(current * multiplier, full);
}

ZoomSize ReducedDecodeSize(double factor, ZoomSize full) {
    if (factor >= 1.0) return {};
    return {static_cast<int>(std::lround(full.width * factor)), static_cast<int>(std::lround(full.height * factor))};
}

int SelectionUnits(int zoomedPixels, int fullSize, double factor) {
    const double scaled = fullSize * factor;
    if (scaled <= 0) return 0;
    return static_cast<int>(zoomedPixels * 10000.0 / scaled);
}

int SelectionPixels(int units, int fullSize, bool farEdge) {
    // Widened before multiplying, since 10000 units of a 300000 pixel side exceed an int.
    int pixels = static_cast<int>(static_cast<long long>(units) * fullSize / 10000);
    // 10000 units map to fullSize, one past the last pixel, so a far edge is pulled back.
    if (farEdge) pixels = std::min(pixels, fullSize - 1);
    return std::max(pixels, 0);
}
