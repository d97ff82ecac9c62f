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
bool BmpRleDecoder::Literal(BmpInput& in, uint8_t* row, int count, int* x) {
    uint8_t b = 0;
    if (bits_ == 8) {
        for (int i = 0; i < count; ++i) {
            if (!in.Next(&b)) return false;
            if (*x < width_) row[(*x)++] = b;
        }
        if (count & 1) in.Skip(1);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (!(i & 1) && !in.Next(&b)) return false;
        const uint8_t v = (i & 1) ? (b & 15) : (b >> 4);
        if (*x < width_) row[(*x)++] = v;
    }
    if (((count + 1) / 2) & 1) in.Skip(1);
    return true;
}

bool BmpRleDecoder::NextRow(BmpInput& in, uint8_t* row) {
    if (finished_) return true;
    int x = 0;
    for (;;) {
        uint8_t count = 0, value = 0;
        if (!in.Next(&count) || !in.Next(&value)) return false;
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
                return true;
            case 1:  // end of bitmap
                finished_ = true;
                return true;
            case 2: {  // delta: skipped pixels keep their contents; the row offset is not followed
                uint8_t dx = 0, dy = 0;
                if (!in.Next(&dx) || !in.Next(&dy)) return false;
                x += std::min<int>(dx, width_ - x);
                break;
            }
            default:
                if (!Literal(in, row, value, &x)) return false;
                break;
        }
    }
}
