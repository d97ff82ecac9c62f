// MulDiv's rule for platform-neutral code: a × b ÷ c with a 64-bit product,
// rounded half away from zero; -1 when c is 0 or the result does not fit
// 32 bits.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>

inline int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t divisor = std::llabs(static_cast<int64_t>(c));
    const int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
    return static_cast<int32_t>(result);
}
