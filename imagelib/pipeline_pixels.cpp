#include "imagelib/pipeline_pixels.h"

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
    const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
    const size_t offset = static_cast<size_t>(x) * bytesPerPixel;
    for (int i = 0; i < count; ++i) {
        const int row = bottomUp ? height - 1 - i : i;
        std::memcpy(bitmap + static_cast<size_t>(row) * stride + offset, line + static_cast<size_t>(i) * bytesPerPixel,
                    bytesPerPixel);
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
    const size_t n = static_cast<size_t>(bits / 8);
    const uint8_t* from = src + static_cast<size_t>(pixels - 1) * n;
    for (int i = 0; i < pixels; ++i, from -= n, dst += n) std::memcpy(dst, from, n);
}
