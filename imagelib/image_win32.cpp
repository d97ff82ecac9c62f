/*
 * Draws a packed image on a device context through GDI, copying it directly when the sizes match
 * and stretching it otherwise.
 */
#include "imagelib/image.h"

#include <cstdlib>

bool Image::Paint(gfx::DcHandle dc, const ImageRect& dest) const {
    if (Empty() || !pixels_ || !dc) return false;
    const BITMAPINFO* info = static_cast<const BITMAPINFO*>(Info());
    const int width = Width();
    const int height = Height();
    const int destWidth = dest.right - dest.left;
    const int destHeight = dest.bottom - dest.top;
    if (std::abs(destWidth) == width && std::abs(destHeight) == height) {
        // The result is the number of scan lines set, so 0 counts as failure.
        return ::SetDIBitsToDevice(dc, dest.left, dest.top, static_cast<DWORD>(width),
                                   static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height), pixels_,
                                   info, DIB_RGB_COLORS) != 0;
    }
    const int lines = ::StretchDIBits(dc, dest.left, dest.top, destWidth, destHeight, 0, 0, width, height,
                                      pixels_, info, DIB_RGB_COLORS, SRCCOPY);
    // Failure can show as 0 lines or as GDI_ERROR, so both are ruled out.
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}
