// Two-pass colour reduction: a histogram of the whole image, a median-cut
// palette, then remapping with or without error diffusion through a lazily
// filled inverse colour map.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/gfx.h"

class PaletteOptimizer {
public:
    // colours: 1..256 wanted. With an initial palette, SelectColors keeps
    // those colours instead of choosing its own. False for a width below 1.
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

    // Histogram cells: 32 blue × 64 green × 32 red.
    static constexpr int kBlueCells = 32;
    static constexpr int kGreenCells = 64;
    static constexpr int kRedCells = 32;

private:
    struct Box {
        int min[3], max[3];  // cell bounds: blue, green, red
        int64_t volume;
        int64_t colorCount;  // populated cells
    };

    static size_t Cell(int b, int g, int r) {
        return (static_cast<size_t>(b) * kGreenCells + static_cast<size_t>(g)) * kRedCells +
               static_cast<size_t>(r);
    }
    void ShrinkBox(Box& box) const;
    RgbTriple BoxColor(const Box& box) const;
    void MedianCut();
    // Fills the inverse map for the 4 × 8 × 4 block of cells holding (b, g, r).
    void FillInverse(int b, int g, int r);
    int Lookup(int b, int g, int r);
    void MapPlain(const uint8_t* src, uint8_t* dst);
    void MapDithered(const uint8_t* src, uint8_t* dst);

    int desired_ = 0;
    bool dither_ = false;
    int width_ = 0;
    bool selected_ = false;
    std::vector<uint16_t> histogram_;  // then the inverse map: index + 1, 0 = not filled
    RgbTriple palette_[256] = {};
    int chosen_ = 0;
    bool fixedPalette_ = false;
    std::vector<Box> boxes_;           // preallocated for the median cut
    std::vector<int16_t> errors_;      // (width + 2) × 3
    int errorLimit_[511] = {};         // offset 255
    bool reverse_ = false;
};
