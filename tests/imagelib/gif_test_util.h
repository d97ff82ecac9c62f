// Loading GIFs from memory through ImageDocument and reading pages back as
// palette indices, top row first.
#pragma once

#include <cstdlib>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image_document.h"

// The pixels of a bitmap as indices (1-bit rows unpacked), top row first.
inline std::vector<uint8_t> BitmapIndices(gfx::BitmapHandle bitmap) {
    std::vector<uint8_t> out;
    gfx::DibInfo dib;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &dib) || !dib.bits) return out;
    const int width = dib.header.width;
    const int height = std::abs(dib.header.height);
    for (int y = 0; y < height; ++y) {
        const int m = dib.header.height > 0 ? height - 1 - y : y;
        const uint8_t* row = static_cast<const uint8_t*>(dib.bits) + static_cast<size_t>(dib.stride) * m;
        for (int x = 0; x < width; ++x) {
            if (dib.header.bitCount == 1) out.push_back((row[x >> 3] >> (7 - (x & 7))) & 1);
            else out.push_back(row[x]);
        }
    }
    return out;
}

inline int BitmapBits(gfx::BitmapHandle bitmap) {
    gfx::DibInfo dib;
    return bitmap && gfx::GetDibInfo(bitmap, &dib) ? dib.header.bitCount : 0;
}
