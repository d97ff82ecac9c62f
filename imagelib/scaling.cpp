/*
 * Computes reduced image sizes and shrinks rows to them. FitSize picks the output dimensions;
 * ResampleRow then reduces a row horizontally, choosing by bit depth between sampling and
 * averaging. Its branches share ForEachBand, which divides the source pixels into consecutive
 * bands, one for each output pixel, using integer arithmetic alone.
 */
#include "imagelib/scaling.h"

#include <algorithm>
#include <cstring>

FittedSize FitSize(int maxWidth, int maxHeight, int width, int height) {
    FittedSize out;
    if (width <= 0 || height <= 0) return out;
    // The two ratios keep the precisions the stored sizes were always
    // computed with, so thumbnails keep their exact dimensions.
    const long double sx =
        static_cast<long double>(maxWidth > 0 ? maxWidth : width) / static_cast<long double>(width);
    const float sy = static_cast<float>(static_cast<double>(maxHeight > 0 ? maxHeight : height) /
                                        static_cast<double>(height));
    // The tighter side decides. A 400 × 300 image in a 100 × 100 box has ratios 0.25 and about
    // 0.333, so 0.25 gives 100 × 75.
    long double s = std::min(sx, static_cast<long double>(sy));
    if (s > 1.0L) s = 1.0L;
    out.width = static_cast<int>(width * s + 0.5L);
    out.height = static_cast<int>(height * s + 0.5L);
    return out;
}

namespace {

// Visits the source pixels in bands: emit(first, count, outIndex) once per
// output pixel, after the last source pixel of its band.
template <typename Emit>
void ForEachBand(int n, int m, Emit emit) {
    int64_t accumulator = 0;  // below n + m, which may not fit an int
    int bandStart = 0;
    int out = 0;
    // Needs 0 < m <= n, so that a source pixel closes at most one band. For n = 5 and m = 2 the
    // accumulator runs 2, 4, 6, which emits pixels 0 to 2 and leaves 1, then 3, 5, which emits
    // pixels 3 and 4 and leaves 0. The total added is n * m, so the last pixel closes band m
    // exactly.
    for (int i = 0; i < n; ++i) {
        accumulator += m;
        if (accumulator >= n) {
            accumulator -= n;
            emit(bandStart, i + 1 - bandStart, out++);
            bandStart = i + 1;
        }
    }
}

}  // namespace

void ResampleRow(const uint8_t* src, uint8_t* dst, int srcPixels, int dstPixels, int bits, bool average) {
    const int n = srcPixels;
    const int m = std::min(dstPixels, srcPixels);
    if (n <= 0 || m <= 0 || !src || !dst) return;
    if (bits == 1) {
        // The loop can only set bits, so the output must start at zero. As this happens before src
        // is read, a 1-bit row cannot be reduced in place.
        std::memset(dst, 0, static_cast<size_t>((m + 7) / 8));
        ForEachBand(n, m, [&](int first, int count, int out) {
            const int last = first + count - 1;
            if (src[last >> 3] & (0x80 >> (last & 7))) dst[out >> 3] |= static_cast<uint8_t>(0x80 >> (out & 7));
        });
    } else if (bits == 8 && average) {
        // Averaging suits bytes that are intensities; the mean of two palette indices would name
        // an unrelated colour, which is why the branch without average samples instead.
        ForEachBand(n, m, [&](int first, int count, int out) {
            unsigned sum = 0;
            for (int i = first; i < first + count; ++i) sum += src[i];
            dst[out] = static_cast<uint8_t>(sum / static_cast<unsigned>(count));
        });
    } else if (bits == 8) {
        ForEachBand(n, m, [&](int first, int count, int out) { dst[out] = src[first + count - 1]; });
    } else if (bits == 24) {
        if (m == n) {
            std::memmove(dst, src, static_cast<size_t>(n) * 3);
            return;
        }
        ForEachBand(n, m, [&](int first, int count, int out) {
            const uint8_t* p = src + first * 3;
            unsigned b = 0, g = 0, r = 0;
            for (int i = 0; i < count; ++i, p += 3) {
                b += p[0];
                g += p[1];
                r += p[2];
            }
            uint8_t* q = dst + out * 3;
            // Bands of one or two pixels give the same result as the general division, without
            // dividing.
            if (count == 1) {
                q[0] = static_cast<uint8_t>(b);
                q[1] = static_cast<uint8_t>(g);
                q[2] = static_cast<uint8_t>(r);
            } else if (count == 2) {
                q[0] = static_cast<uint8_t>(b >> 1);
                q[1] = static_cast<uint8_t>(g >> 1);
                q[2] = static_cast<uint8_t>(r >> 1);
            } else {
                const unsigned c = static_cast<unsigned>(count);
                q[0] = static_cast<uint8_t>(b / c);
                q[1] = static_cast<uint8_t>(g / c);
                q[2] = static_cast<uint8_t>(r / c);
            }
        });
    }
}
