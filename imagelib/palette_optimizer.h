// Two-pass colour reduction: a histogram of the whole image, a median-cut
// palette, then remapping with or without error diffusion through a lazily
// filled inverse colour map.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/gfx.h"

class PaletteOptimizer {
public:
    bool Init(int colors, bool dither, int width, const RgbTriple* initialPalette = nullptr,
              int initialCount = 0);
    // Pass 1: one row of blue, green, red triples.
    void AddRow(const uint8_t* row);
    void SelectColors();
    // Pass 2: one index byte per pixel; rows in order, top to bottom.
    void MapRow(const uint8_t* src, uint8_t* dst);
    // The chosen colours, red first; returns their number.
    int Palette(RgbTriple* out) const;

    int Colors() const { return chosen_; }

private:
    void FillInverse(int b, int g, int r);
    int Lookup(int b, int g, int r);

    int desired_ = 0;
    bool dither_ = false;
    int width_ = 0;
    std::vector<uint16_t> histogram_;  // 32 × 64 × 32, then the inverse map
    RgbTriple palette_[256] = {};
    int chosen_ = 0;
    std::vector<int16_t> errors_;
    std::vector<int> errorLimit_;
    bool reverse_ = false;
};
