/*
 * Takes the halftone cube's colours from a colour quantizer, gamma-corrects them channel by
 * channel and can wrap them in a logical palette that the caller must delete.
 */
#include "imagelib/halftone_palette.h"

#include "imagelib/color_quantizer.h"
#include "imagelib/gamma_table.h"

void HalftoneColors(double gamma, RgbTriple out[halftone::kColors]) {
    ColorQuantizer cube;
    // Width 1 is enough, since no row is mapped here.
    cube.Init(halftone::kColors, quantize::kNone, 1);
    cube.Palette(out);
    const GammaTable table(gamma);
    for (int i = 0; i < halftone::kColors; ++i) {
        out[i].red = table.Map8(out[i].red);
        out[i].green = table.Map8(out[i].green);
        out[i].blue = table.Map8(out[i].blue);
    }
}

gfx::PaletteHandle CreateHalftonePalette(double gamma) {
    RgbTriple colors[halftone::kColors];
    HalftoneColors(gamma, colors);
    return gfx::CreatePalette(colors, halftone::kColors);
}
