#include "imagelib/planar.h"

void PlanesToBytes(const uint8_t* planes, size_t planeStride, int planeCount, int width, uint8_t* out,
                   size_t outStep) {
    for (int x = 0; x < width; ++x) {
        const size_t byte = static_cast<size_t>(x) >> 3;
        const int shift = 7 - (x & 7);
        unsigned v = 0;
        for (int p = 0; p < planeCount; ++p) v |= ((planes[p * planeStride + byte] >> shift) & 1u) << p;
        out[static_cast<size_t>(x) * outStep] = static_cast<uint8_t>(v);
    }
}
