/*
 * Reads colour depths and copies part of a bitmap through two memory contexts compatible with the
 * screen.
 */
#include "ui/screen.h"

#include "ui/handles.h"

int ScreenBitsPerPixel() {
    ui::WindowDC dc(nullptr);
    return dc ? DeviceBitsPerPixel(dc.get()) : 0;
}

int DeviceBitsPerPixel(HDC dc) {
    // Depth is bits per plane times planes, so a 32-bit screen reports 24 here.
    const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    if (bits >= 25) return 24;
    if (bits == 15) return 16;
    return bits;
}

// The caller owns the returned bitmap and has to delete it.
HBITMAP CopyBitmapRect(HBITMAP bitmap, int x, int y, int width, int height) {
    ui::WindowDC screen(nullptr);
    if (!screen) return nullptr;
    ui::MemoryDC source(screen.get());
    ui::MemoryDC target(screen.get());
    HBITMAP copy = CreateCompatibleBitmap(screen.get(), width, height);
    if (source && target && copy) {
        source.Select(bitmap);
        target.Select(copy);
        BitBlt(target.get(), 0, 0, width, height, source.get(), x, y, SRCCOPY);
    }
    return copy;
}
