#include "imagelib/gamma_table.h"

#include <cmath>

void GammaTable::Set(double gamma) {
    // 0 means "no correction"; negative or non-finite values would make the
    // tables undefined, so they count as 1.0 too.
    if (!(gamma > 0.0) || !std::isfinite(gamma)) gamma = 1.0;
    if (gamma == gamma_) return;
    gamma_ = gamma;
    if (gamma == 1.0) {
        // Every decoder starts here; the identity needs no powers.
        for (int i = 0; i < 256; ++i) table8_[i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 32; ++i) table5_[i] = static_cast<uint16_t>(i);
        return;
    }
    const double exponent = 1.0 / gamma;
    for (int i = 0; i < 256; ++i)
        table8_[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, exponent));
    for (int i = 0; i < 32; ++i)
        table5_[i] = static_cast<uint16_t>(31.0 * std::pow(i / 31.0, exponent));
}

void GammaTable::Apply24(const uint8_t* src, uint8_t* dst, size_t pixels) const {
    for (size_t i = 0, n = pixels * 3; i < n; ++i) dst[i] = table8_[src[i]];
}

void GammaTable::Apply16(const uint16_t* src, uint16_t* dst, size_t pixels) const {
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned p = src[i];
        // Bit 15 is masked away and comes out as 0.
        dst[i] = static_cast<uint16_t>(table5_[(p >> 10) & 31] << 10 | table5_[(p >> 5) & 31] << 5 |
                                       table5_[p & 31]);
    }
}
