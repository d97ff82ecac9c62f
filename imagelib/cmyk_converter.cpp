/*
 * Replaces a comparison per channel with a table lookup, and can work in place because the output
 * advances 3 bytes for every 4 read.
 */
#include "imagelib/cmyk_converter.h"

CmykConverter::CmykConverter() {
    for (int i = 0; i < 256; ++i) {
        clamp_[i] = 0;
        clamp_[i + 256] = static_cast<uint8_t>(i);
    }
}

void CmykConverter::Convert(uint8_t* row, int pixels, bool inverted) const {
    const uint8_t* in = row;
    uint8_t* out = row;
    if (inverted) {
        // y + k − 256 indexes the table at y + k.
        for (int i = 0; i < pixels; ++i, in += 4, out += 3) {
            const int k = in[3];
            const uint8_t c = in[0], m = in[1], y = in[2];
            out[0] = clamp_[y + k];
            out[1] = clamp_[m + k];
            out[2] = clamp_[c + k];
        }
    } else {
        // 255 − y − k indexes the table at 511 − y − k.
        for (int i = 0; i < pixels; ++i, in += 4, out += 3) {
            // For k 55 and y 100 the index is 356, which holds 100; for k 100 and y 200 it is 211,
            // which holds 0.
            const int k = 511 - in[3];
            const uint8_t c = in[0], m = in[1], y = in[2];
            out[0] = clamp_[k - y];
            out[1] = clamp_[k - m];
            out[2] = clamp_[k - c];
        }
    }
}
