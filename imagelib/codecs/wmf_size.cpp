/*
 * Validates and measures placeable headers with integer arithmetic alone, without asking the
 * system.
 */
#include "imagelib/codecs/wmf.h"

#include <cstring>

uint16_t PlaceableChecksum(const PlaceableHeader& header) {
    uint16_t words[10];
    std::memcpy(words, &header, sizeof(words));
    uint16_t sum = 0;
    for (uint16_t w : words) sum ^= w;
    return sum;
}

void PlaceableNativeSize(const PlaceableHeader& header, int pixelsPerInchX, int pixelsPerInchY, int* width,
                         int* height) {
    // A zero unitsPerInch counts as 1 to avoid dividing by zero.
    const int64_t units = header.unitsPerInch ? header.unitsPerInch : 1;
    int64_t w = (static_cast<int64_t>(header.right) - header.left + 1) * pixelsPerInchX / units;
    int64_t h = (static_cast<int64_t>(header.bottom) - header.top + 1) * pixelsPerInchY / units;
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    if (w > 2000 || h > 2000) {
        // Saved before w changes, since both sides divide by it: 4000 by 1000 becomes 2000 by 500.
        const int64_t larger = w > h ? w : h;
        w = w * 2000 / larger;
        h = h * 2000 / larger;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}
