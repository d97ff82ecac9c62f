#include "browser/window/blended_icons.h"

#include <utility>

void BlendedIcons::Draw(HDC dc, HIMAGELIST icons, int index, const RECT& place, COLORREF background, UINT style) {
    const SIZE size{place.right - place.left, place.bottom - place.top};
    if (HBITMAP blended = Find(dc, icons, index, size, background, style)) {
        ui::MemoryDC memory(dc);
        if (memory) {
            memory.Select(blended);
            BitBlt(dc, place.left, place.top, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
            return;
        }
    }
    ImageList_DrawEx(icons, index, dc, place.left, place.top, size.cx, size.cy, CLR_NONE, CLR_NONE, style);
}

HBITMAP BlendedIcons::Find(HDC dc, HIMAGELIST icons, int index, SIZE size, COLORREF background, UINT style) {
    for (const Entry& entry : entries_)
        if (entry.icons == icons && entry.index == index && entry.size.cx == size.cx && entry.size.cy == size.cy &&
            entry.background == background && entry.style == style)
            return entry.bitmap.get();
    // On a palette screen the copy would go through the default palette.
    if (size.cx <= 0 || size.cy <= 0 || GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8) return nullptr;
    ui::Bitmap bitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
    ui::MemoryDC memory(dc);
    if (!bitmap || !memory) return nullptr;
    memory.Select(bitmap.get());
    const RECT all{0, 0, size.cx, size.cy};
    SetDCBrushColor(memory.get(), background);
    FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    ImageList_DrawEx(icons, index, memory.get(), 0, 0, size.cx, size.cy, CLR_NONE, CLR_NONE, style);
    memory.reset();  // the bitmap leaves the context before it is kept
    if (entries_.size() >= kMostEntries) entries_.clear();  // colour schemes come and go
    entries_.push_back(Entry{icons, index, size, background, style, std::move(bitmap)});
    return entries_.back().bitmap.get();
}
