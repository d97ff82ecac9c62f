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

void ScatterColumn(const uint8_t* line, int pixels, int bytesPerPixel, uint8_t* bits, int32_t stride, int x,
                   bool bottomUp, int height) {
    const size_t offset = static_cast<size_t>(x) * bytesPerPixel;
    for (int i = 0; i < pixels && i < height; ++i) {
        const int row = bottomUp ? height - 1 - i : i;
        std::memcpy(bits + static_cast<size_t>(row) * stride + offset, line + static_cast<size_t>(i) * bytesPerPixel,
                    bytesPerPixel);
    }
}
