// Row expansion shared by the codecs: packed indices to one byte per pixel,
// bit-field pixels to blue-green-red. Each routine converts one row and
// touches exactly `pixels` output entries; none allocates.
#pragma once

#include <cstdint>

// 1-bit rows, high bit first: one byte (0 or 1) per pixel.
void ExpandBits1(const uint8_t* src, uint8_t* dst, int pixels);
// 4-bit rows, high nibble first: one byte (0..15) per pixel.
void ExpandNibbles(const uint8_t* src, uint8_t* dst, int pixels);

// A channel value of `bits` (1..8) bits widened to 8 by repeating its bits
// into the low ones (5 bits abcde give abcdeabc), so that it spans the whole
// range: 31 → 255, full white stays white.
inline uint8_t WidenChannel(uint32_t v, int bits) {
    v &= (1u << bits) - 1;
    uint32_t out = 0;
    int filled = 0;
    for (; filled < 8; filled += bits) out = (out << bits) | v;
    return static_cast<uint8_t>(out >> (filled - 8));
}

// One colour channel of a bit-field pixel: value = (pixel & mask) >> shift,
// widened to 8 bits by WidenChannel or, for masks wider than 8 bits,
// narrowed by keeping its top 8 bits.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;  // index of the lowest set bit
    int left = 0;   // 8 - number of set bits; negative for wide masks
    uint8_t widened[256] = {};  // narrow masks: the widened value of each raw one
    static ChannelMask FromMask(uint32_t mask);
    uint8_t Extract(uint32_t pixel) const {
        const uint32_t v = (pixel & mask) >> shift;
        return left >= 0 ? widened[v] : static_cast<uint8_t>(v >> -left);
    }
};

struct BitFields {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    static BitFields FromMasks(uint32_t red, uint32_t green, uint32_t blue);
};

// Default layouts of 16-bit (5-5-5) and 32-bit (8-8-8) pixels.
BitFields DefaultBitFields16();
BitFields DefaultBitFields32();

// Little-endian 16- or 32-bit pixels through masks to blue, green, red.
void BitFieldsToBgr16(const uint8_t* src, uint8_t* dst, int pixels, const BitFields& fields);
void BitFieldsToBgr32(const uint8_t* src, uint8_t* dst, int pixels, const BitFields& fields);

// Four-byte pixels (blue, green, red, then a byte that is dropped) to
// blue-green-red.
void Bgrx32ToBgr(const uint8_t* src, uint8_t* dst, int pixels);
