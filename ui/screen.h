// The screen's depth and screen-compatible copies of bitmaps.
#pragma once

#include <windows.h>

// The screen depth, 25+ as 24 and 15 as 16; 0 without a screen context.
int ScreenBitsPerPixel();
// The same of a device context, such as a paint's own: the screen's depth
// above costs Wine a context made for the asking (about 0.17 ms).
int DeviceBitsPerPixel(HDC dc);
// A new screen-compatible bitmap holding that rectangle of bitmap.
HBITMAP CopyBitmapRect(HBITMAP bitmap, int x, int y, int width, int height);
