// BlendedIcons: icons of an image list blended over a solid colour, made once
// and kept as pixels. Wine blends an icon with alpha into a window's context
// by reading the screen back (about 0.6 ms an icon), and even in memory a
// blend costs 0.4 ms; handing kept pixels over costs next to nothing. For
// image lists whose index always shows the same icon (the program's own
// lists, the shell's system lists). GUI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <vector>

#include "ui/handles.h"
#include "ui/screen.h"

class BlendedIcons {
public:
    // Draws the icon, with style (ILD_TRANSPARENT, overlay bits), at place
    // over background, which must be what lies under place.
    void Draw(HDC dc, HIMAGELIST icons, int index, const RECT& place, COLORREF background, UINT style);

private:
    struct Entry {
        HIMAGELIST icons;
        int index;
        SIZE size;
        COLORREF background;
        UINT style;
        ui::Bitmap bitmap;  // a DIB section, 32 bits, top-down
        const void* bits;   // its pixels
    };
    static constexpr size_t kMostEntries = 64;

    // The blended picture, made when first asked for; null when it cannot
    // be made (a palette screen has the icon drawn directly).
    const Entry* Find(HDC dc, HIMAGELIST icons, int index, SIZE size, COLORREF background, UINT style);

    std::vector<Entry> entries_;
};
