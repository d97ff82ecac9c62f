// Small pixel routines of the decoder pipeline: 5-5-5 widening and packing,
// byte counts of rows, and writing a line into a bitmap column.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes holding `pixels` pixels of `bits` (no padding).
inline size_t RowBytes(int pixels, int bits) {
    return pixels <= 0 ? 0 : (static_cast<size_t>(pixels) * static_cast<size_t>(bits) + 7) / 8;
}

// Little-endian 5-5-5 pixels to blue, green, red (each 5-bit field widened
// so that packing gives the same pixel back).
void Widen555(const uint8_t* src, uint8_t* dst, int pixels);
// Blue, green, red to 5-5-5 (the top 5 bits of each channel).
void Pack555(const uint8_t* src, uint16_t* dst, int pixels);

// Writes pixel i of `line` (1, 8, 16 or 24 bits each) to row i of bitmap
// column x (row height − 1 − i when bottomUp), for the first `height` pixels.
void ScatterColumn(const uint8_t* line, int pixels, int bits, uint8_t* bitmap, int32_t stride, int x, bool bottomUp,
                   int height);
// The line's pixels (1, 8, 16 or 24 bits each) in reverse order.
void MirrorLine(const uint8_t* src, uint8_t* dst, int pixels, int bits);
