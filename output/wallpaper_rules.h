// The sizes and pixels of a wallpaper: the box a picture is decoded into so
// that the chosen part of it becomes about screen-sized, that part scaled to
// the decoded picture, and its rows cut out at the picture's own depth.
#pragma once

#include <cstdint>
#include <vector>

// A rectangle in pixels, right and bottom included.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

struct BoxSize {
    int width = 0;
    int height = 0;
};


// The screen, or with a selection (full-picture pixels) the screen scaled by
// picture ÷ selection.
BoxSize WallpaperBox(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight,
                     const PixelRect* selection);

// The selection moved from full-picture pixels to the decoded picture's.
PixelRect ScaleSelection(const PixelRect& selection, int fullWidth, int fullHeight, int decodedWidth,
                         int decodedHeight);

// Copies rect (cut to the picture) of a packed picture (rows of
// DibStride(width, bits) bytes, bottom row first when bottomUp) into out as
// bottom-up rows of the rectangle's width at the same depth. False when
// nothing of rect lies inside the picture or the depth is not 1..32.
bool CopyPixelRect(const uint8_t* pixels, int width, int height, bool bottomUp, int bits, PixelRect rect,
                   std::vector<uint8_t>* out, int* outWidth, int* outHeight);

// A selection kept in 1/10000 of the full picture's width and height, in
// full-picture pixels: value × size ÷ 10000, right and bottom at most
// size − 1.
PixelRect SelectionUnitsToPixels(int left, int top, int right, int bottom, int fullWidth, int fullHeight);
