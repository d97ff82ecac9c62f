#include "imagelib/row_convert.h"

void ExpandBits1(const uint8_t* src, uint8_t* dst, int pixels) {
    int x = 0;
    for (; x + 8 <= pixels; x += 8) {
        const uint8_t b = *src++;
        dst[0] = b >> 7;
        dst[1] = (b >> 6) & 1;
        dst[2] = (b >> 5) & 1;
        dst[3] = (b >> 4) & 1;
        dst[4] = (b >> 3) & 1;
        dst[5] = (b >> 2) & 1;
        dst[6] = (b >> 1) & 1;
        dst[7] = b & 1;
        dst += 8;
    }
    // The last byte is read only when pixels remain, so the source is not overrun. With 10 pixels,
    // one full byte is expanded and then bits 7 and 6 of the second.
    if (x < pixels) {
        const uint8_t b = *src;
        for (int bit = 7; x < pixels; ++x, --bit) *dst++ = (b >> bit) & 1;
    }
}

void ExpandNibbles(const uint8_t* src, uint8_t* dst, int pixels) {
    const int pairs = pixels / 2;
    for (int i = 0; i < pairs; ++i) {
        const uint8_t b = src[i];
        dst[0] = b >> 4;
        dst[1] = b & 15;
        dst += 2;
    }
    // An odd last pixel sits in the high nibble: for 5 pixels, that of src[2].
    if (pixels & 1) *dst = src[pairs] >> 4;
}

ChannelMask ChannelMask::FromMask(uint32_t mask) {
    ChannelMask c;
    c.mask = mask;
    if (mask == 0) return c;
    int shift = 0;
    while (!(mask & (1u << shift))) ++shift;
    // The span from the lowest to the highest set bit: the bit count for the
    // contiguous masks files use, and safe for stray ones.
    int top = 31;
    while (!(mask & (1u << top))) --top;
    c.shift = shift;
    const int bits = top - shift + 1;
    c.left = 8 - bits;
    if (bits <= 8) {
        for (uint32_t v = 0; v < (1u << bits); ++v) c.widened[v] = WidenChannel(v, bits);
    }
    return c;
}

BitFields BitFields::FromMasks(uint32_t red, uint32_t green, uint32_t blue) {
    return BitFields{ChannelMask::FromMask(red), ChannelMask::FromMask(green), ChannelMask::FromMask(blue)};
}

BitFields DefaultBitFields16() { return BitFields::FromMasks(0x7C00, 0x03E0, 0x001F); }
BitFields DefaultBitFields32() { return BitFields::FromMasks(0xFF0000, 0x00FF00, 0x0000FF); }

void BitFieldsToBgr16(const uint8_t* src, uint8_t* dst, int pixels, const BitFields& f) {
    for (int x = 0; x < pixels; ++x) {
        const uint32_t p = static_cast<uint32_t>(src[0] | (src[1] << 8));
        dst[0] = f.blue.Extract(p);
        dst[1] = f.green.Extract(p);
        dst[2] = f.red.Extract(p);
        src += 2;
        dst += 3;
    }
}

void BitFieldsToBgr32(const uint8_t* src, uint8_t* dst, int pixels, const BitFields& f) {
    for (int x = 0; x < pixels; ++x) {
        // The bytes are widened before shifting, since a top byte of 128 or more moved up 24 bits
        // would not fit an int.
        const uint32_t p = static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 8) |
                           (static_cast<uint32_t>(src[2]) << 16) | (static_cast<uint32_t>(src[3]) << 24);
        dst[0] = f.blue.Extract(p);
        dst[1] = f.green.Extract(p);
        dst[2] = f.red.Extract(p);
        src += 4;
        dst += 3;
    }
}

void Bgrx32ToBgr(const uint8_t* src, uint8_t* dst, int pixels) {
    for (int i = 0; i < pixels; ++i, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}
