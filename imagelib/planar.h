// Bit-plane to chunky conversion shared by PCX (1-bit planes) and IFF ILBM.
#pragma once

#include <cstddef>
#include <cstdint>

// For each of `width` pixels, gathers bit p of the result from plane p
// (planes[p * planeStride ...], most significant bit of each byte first) for
// p in 0..planeCount-1 (at most 8), and stores it at out[x * outStep].
void PlanesToBytes(const uint8_t* planes, size_t planeStride, int planeCount, int width, uint8_t* out,
                   size_t outStep = 1);
