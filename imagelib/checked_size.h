// Size arithmetic for allocations whose size comes from a file: every
// product and sum is checked, and anything past a sane cap is refused, so a
// header that claims gigabytes fails with the format's error instead of
// wrapping or exhausting memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// No single buffer of a decode may exceed this (1 GB): well past any picture
// the program can show, far below what would wrap a 32-bit size.
constexpr uint64_t kMaxAllocationBytes = uint64_t(1) << 30;

// *out = (product of factors) + extra. False, leaving *out alone, when a
// factor is negative, the arithmetic overflows or the result passes `limit`.
// A product of no factors is 1.
inline bool CheckedSize(size_t* out, std::initializer_list<int64_t> factors, int64_t extra = 0,
                        uint64_t limit = kMaxAllocationBytes) {
    uint64_t total = 1;
    for (const int64_t f : factors) {
        if (f < 0) return false;
        const uint64_t u = static_cast<uint64_t>(f);
        if (u != 0 && total > limit / u) return false;
        total *= u;
    }
    if (extra < 0 || static_cast<uint64_t>(extra) > limit - total) return false;
    total += static_cast<uint64_t>(extra);
    if (total > SIZE_MAX) return false;
    *out = static_cast<size_t>(total);
    return true;
}
