/*
 * Turns an icon, its size, background and style into finished pixels once, and copies those pixels
 * on later calls. Draw asks Find for a matching entry; Find searches the kept ones and otherwise
 * paints background and icon into a new DIB section. When there is no entry, or copying it fails,
 * Draw has the image list paint the icon directly.
 */
#include "browser/window/blended_icons.h"

#include <utility>

namespace {

// A 32-bit top-down picture of that size.
BITMAPINFO PictureInfo(SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

void BlendedIcons::Draw(HDC dc, HIMAGELIST icons, int index, const RECT& place, COLORREF background, UINT style) {
    const SIZE size{place.right - place.left, place.bottom - place.top};
    if (const Entry* blended = Find(dc, icons, index, size, background, style)) {
        // Pixels handed straight to the context: no memory context per cell.
        const BITMAPINFO info = PictureInfo(size);
        // The return value counts the scan lines set, so zero drops through to the direct drawing
        // below.
        if (SetDIBitsToDevice(dc, place.left, place.top, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy),
                              0, 0, 0, static_cast<UINT>(size.cy), blended->bits, &info, DIB_RGB_COLORS) > 0)
            return;
    }
    ImageList_DrawEx(icons, index, dc, place.left, place.top, size.cx, size.cy, CLR_NONE, CLR_NONE, style);
}

const BlendedIcons::Entry* BlendedIcons::Find(HDC dc, HIMAGELIST icons, int index, SIZE size, COLORREF background,
                                              UINT style) {
    // Each part of the key changes the pixels, so an entry serves only when all of them match.
    for (const Entry& entry : entries_)
        if (entry.icons == icons && entry.index == index && entry.size.cx == size.cx && entry.size.cy == size.cy &&
            entry.background == background && entry.style == style)
            return &entry;
    // On a palette screen the pixels would be matched to the palette again.
    if (size.cx <= 0 || size.cy <= 0 || DeviceBitsPerPixel(dc) <= 8) return nullptr;
    const BITMAPINFO info = PictureInfo(size);
    void* bits = nullptr;
    ui::Bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ui::MemoryDC memory(dc);
    if (!bitmap || !bits || !memory) return nullptr;
    memory.Select(bitmap.get());
    const RECT all{0, 0, size.cx, size.cy};
    SetDCBrushColor(memory.get(), background);
    FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    ImageList_DrawEx(icons, index, memory.get(), 0, 0, size.cx, size.cy, CLR_NONE, CLR_NONE, style);
    GdiFlush();  // the pixels are read directly from now on
    memory.reset();
    if (entries_.size() >= kMostEntries) entries_.clear();  // colour schemes come and go
    // The pixel memory belongs to the DIB section, so bits stays valid only while the entry keeps
    // the bitmap. The pointer returned below lasts until a later Find adds or clears entries; Draw
    // uses it at once.
    entries_.push_back(Entry{icons, index, size, background, style, std::move(bitmap), bits});
    return &entries_.back();
}
