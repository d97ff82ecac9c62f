#include "imagelib/codecs/bmp_rle.h"

#include <algorithm>
#include <cstring>

void BmpRleDecoder::Reset(int width, int bits) {
    width_ = width;
    bits_ = bits;
    finished_ = false;
}

// `count` literal pixels (bytes, or nibbles high first), stored up to the row
// end; the run is padded to a 16-bit boundary.
void BmpRleDecoder::Literal(ByteSource& in, uint8_t* row, int count, int* x) {
    if (bits_ == 8) {
        for (int i = 0; i < count; ++i) {
            const uint8_t b = in.Byte();
            if (*x < width_) row[(*x)++] = b;
        }
        if (count & 1) in.Byte();
        return;
    }
    uint8_t b = 0;
    for (int i = 0; i < count; ++i) {
        if (!(i & 1)) b = in.Byte();
        const uint8_t v = (i & 1) ? (b & 15) : (b >> 4);
        if (*x < width_) row[(*x)++] = v;
    }
    if (((count + 1) / 2) & 1) in.Byte();
}

bool BmpRleDecoder::NextRow(ByteSource& in, uint8_t* row) {
    if (finished_) return true;
    // Past the end the source answers zeros, an end-of-line escape: the row
    // then ends and the truncation flag fails it.
    int x = 0;
    for (;;) {
        const uint8_t count = in.Byte();
        const uint8_t value = in.Byte();
        if (count > 0) {
            const int n = std::min<int>(count, width_ - x);
            if (bits_ == 8) {
                std::memset(row + x, value, static_cast<size_t>(n));
            } else {
                const uint8_t pair[2] = {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 15)};
                for (int i = 0; i < n; ++i) row[x + i] = pair[i & 1];
            }
            x += n;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                return !in.Truncated();
            case 1:  // end of bitmap
                finished_ = true;
                return !in.Truncated();
            case 2: {  // delta: skipped pixels keep their contents; the row offset is not followed
                const uint8_t dx = in.Byte();
                in.Byte();  // dy
                x += std::min<int>(dx, width_ - x);
                break;
            }
            default:
                Literal(in, row, value, &x);
                break;
        }
    }
}
