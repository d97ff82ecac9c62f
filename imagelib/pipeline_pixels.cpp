#include "imagelib/pipeline_pixels.h"

#include <cstddef>
#include <cstring>

void Widen555(const uint8_t* src, uint8_t* dst, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        const unsigned v = src[2 * i] | (src[2 * i + 1] << 8);
        const unsigned b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
        dst[3 * i] = static_cast<uint8_t>((b << 3) | (b >> 2));
        dst[3 * i + 1] = static_cast<uint8_t>((g << 3) | (g >> 2));
        dst[3 * i + 2] = static_cast<uint8_t>((r << 3) | (r >> 2));
    }
}

void Pack555(const uint8_t* src, uint16_t* dst, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        const uint8_t* p = src + 3 * i;
        dst[i] = static_cast<uint16_t>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
    }
}

void ScatterColumn(const uint8_t* line, int pixels, int bits, uint8_t* bitmap, int32_t stride, int x, bool bottomUp,
                   int height) {
    const int count = pixels < height ? pixels : height;
    if (bits == 1) {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        uint8_t* column = bitmap + x / 8;
        for (int i = 0; i < count; ++i) {
            uint8_t* target = column + static_cast<size_t>(bottomUp ? height - 1 - i : i) * stride;
            if (line[i / 8] & (0x80 >> (i & 7))) *target |= mask;
            else *target &= static_cast<uint8_t>(~mask);
        }
        return;
    }
    const int n = bits / 8;
    // Walk the column with a signed step: downwards, or upwards from the last row.
    uint8_t* target = bitmap + static_cast<size_t>(x) * n;
    if (bottomUp) target += static_cast<ptrdiff_t>(height - 1) * stride;
    const ptrdiff_t step = bottomUp ? -static_cast<ptrdiff_t>(stride) : stride;
    if (n == 3) {
        for (int i = 0; i < count; ++i, target += step, line += 3)
            target[0] = line[0], target[1] = line[1], target[2] = line[2];
    } else if (n == 2) {
        for (int i = 0; i < count; ++i, target += step, line += 2) target[0] = line[0], target[1] = line[1];
    } else {
        for (int i = 0; i < count; ++i, target += step) *target = *line++;
    }
}

void MirrorLine(const uint8_t* src, uint8_t* dst, int pixels, int bits) {
    if (pixels <= 0) return;
    if (bits == 1) {
        std::memset(dst, 0, RowBytes(pixels, 1));
        for (int i = 0; i < pixels; ++i) {
            const int from = pixels - 1 - i;
            if (src[from / 8] & (0x80 >> (from & 7))) dst[i / 8] |= static_cast<uint8_t>(0x80 >> (i & 7));
        }
        return;
    }
    const uint8_t* from = src + static_cast<size_t>(pixels - 1) * static_cast<size_t>(bits / 8);
    if (bits == 24) {
        for (int i = 0; i < pixels; ++i, from -= 3, dst += 3) dst[0] = from[0], dst[1] = from[1], dst[2] = from[2];
    } else if (bits == 16) {
        for (int i = 0; i < pixels; ++i, from -= 2, dst += 2) dst[0] = from[0], dst[1] = from[1];
    } else {
        for (int i = 0; i < pixels; ++i) *dst++ = *from--;
    }
}
