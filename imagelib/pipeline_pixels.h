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

// Writes pixel i of `line` (bytesPerPixel each) to row rowOf(i) of a bitmap
// column starting at `column` (x × bytesPerPixel into the rows).
void ScatterColumn(const uint8_t* line, int pixels, int bytesPerPixel, uint8_t* bits, int32_t stride, int x,
                   bool bottomUp, int height);
