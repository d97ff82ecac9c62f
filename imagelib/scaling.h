// Reduced-size loading: the fitted output size, horizontal row reduction and
// the vertical band rule every decoder follows when it drops source rows.
#pragma once

#include <cstdint>

struct FittedSize {
    int width = 0;
    int height = 0;
};

// The largest size inside the box (a zero box side does not constrain) that
// keeps the aspect ratio; never larger than the image. 0 × 0 for an empty image.
FittedSize FitSize(int maxWidth, int maxHeight, int width, int height);

// Copies one row of srcPixels into dstPixels (limited to srcPixels) by bands:
// 1-bit and 8-bit palette rows are point-sampled (last pixel of the band),
// 8-bit rows with average set and 24-bit rows are box-filtered. Other depths
// write nothing.
void ResampleRow(const uint8_t* src, uint8_t* dst, int srcPixels, int dstPixels, int bits, bool average);

// The vertical band rule: Reset with the source and output heights, then call
// Take once per source row read, in order; true means that row is the output
// row of its band and goes through the pipeline, false that it is dropped.
// The output height is limited to the source height (no enlargement).
class VerticalBand {
public:
    void Reset(int sourceHeight, int outputHeight) {
        source_ = sourceHeight > 0 ? sourceHeight : 0;
        output_ = outputHeight < 0 ? 0 : (outputHeight > source_ ? source_ : outputHeight);
        accumulator_ = 0;
    }
    bool Take() {
        accumulator_ += output_;
        if (accumulator_ < source_) return false;
        accumulator_ -= source_;
        return true;
    }

private:
    int source_ = 0;
    int output_ = 0;
    int64_t accumulator_ = 0;  // below source + output, which may not fit an int
};
