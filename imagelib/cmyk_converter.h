// CMYK to blue-green-red for separated JPEG and TIFF data.
#pragma once

#include <cstdint>

class CmykConverter {
public:
    CmykConverter();
    // Converts `pixels` pixels in place: 4 bytes (c, m, y, k) in, 3 bytes
    // (blue, green, red) out. Inverted data (Adobe-marked JPEG files) store
    // 255 − value for every ink.
    void Convert(uint8_t* row, int pixels, bool inverted) const;

private:
    // 256 zeros then 0..255: clamp_[v + 256] is max(0, v) for v in −256..255.
    uint8_t clamp_[512];
};
