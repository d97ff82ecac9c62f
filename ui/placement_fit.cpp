/*
 * Fits a box into an area by treating the two axes separately and alike.
 */
#include "ui/placement_fit.h"

#include <algorithm>

namespace {

// One axis: start and length within [areaStart, areaEnd).
void FitSpan(long* start, long* end, long areaStart, long areaEnd) {
    const long areaLength = std::max(0L, areaEnd - areaStart);
    // The length is cut first, which leaves the clamp a valid range: 90 to 130 in 0 to 100 keeps
    // its length 40 and becomes 60 to 100.
    const long length = std::min(std::max(0L, *end - *start), areaLength);
    *start = std::clamp(*start, areaStart, areaStart + areaLength - length);
    *end = *start + length;
}

}  // namespace

PlacementBox FitBoxInArea(const PlacementBox& box, const PlacementBox& area) {
    PlacementBox fitted = box;
    FitSpan(&fitted.left, &fitted.right, area.left, area.right);
    FitSpan(&fitted.top, &fitted.bottom, area.top, area.bottom);
    return fitted;
}
