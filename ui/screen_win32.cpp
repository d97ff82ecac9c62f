#include "ui/screen.h"

#include "ui/handles.h"

int ScreenBitsPerPixel() {
    ui::WindowDC dc(nullptr);
    if (!dc) return 0;
    const int bits = GetDeviceCaps(dc.get(), BITSPIXEL) * GetDeviceCaps(dc.get(), PLANES);
    if (bits >= 25) return 24;
    if (bits == 15) return 16;
    return bits;
}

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
