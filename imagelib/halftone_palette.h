// The 240-colour halftone cube: 6 red × 8 green × 5 blue levels, index
// blue × 48 + green × 6 + red, leaving 16 entries for the system colours.
#pragma once

#include "imagelib/gfx.h"

namespace halftone {
constexpr int kColors = 240;
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 8;
constexpr int kBlueLevels = 5;
}  // namespace halftone

// Fills out[240] with the cube (red, green, blue triples) corrected for gamma.
void HalftoneColors(double gamma, RgbTriple out[halftone::kColors]);

// A 240-entry logical palette of the cube for that gamma.
gfx::PaletteHandle CreateHalftonePalette(double gamma);
