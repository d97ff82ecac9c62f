// Fitting a restored window rectangle to the screen area it is shown on.
#pragma once

struct PlacementBox {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

// The box moved into area and, where it is wider or taller, cut to the
// area's size; a box that fits comes back as it was. A box with a negative
// extent counts as empty at its left/top corner.
PlacementBox FitBoxInArea(const PlacementBox& box, const PlacementBox& area);
