// One-pass colour reduction onto a fixed colour cube (the halftone cube for
// 240 colours), with no dither, an 8 × 8 ordered dither or serpentine error
// diffusion, and the dithered 24-to-15/16-bit modes. Rows are blue, green,
// red triples, or palette indices when a source palette is given.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/gfx.h"

namespace quantize {
constexpr int kNone = 0;
constexpr int kOrdered = 1;
constexpr int kDiffusion = 2;
constexpr int kTo555 = 3;     // dithered, packed 5-5-5 output
constexpr int kTo24Of5 = 4;   // dithered, three bytes with 5 significant bits
constexpr int kPlain555 = 65536;  // colour count for plain 5-5-5 packing
}  // namespace quantize

class ColorQuantizer {
public:
    // colours: 240 (halftone cube), another count up to 256, 0 for the
    // 16-bit modes or 65536 for plain 5-5-5. sourcePalette (256 entries,
    // red first) means the input rows are indices into it.
    bool Init(int colors, int method, int width, const RgbTriple* sourcePalette = nullptr);
    // Maps pixels first..last (last < 0 means width − 1) of one row; rows
    // must come in order, top to bottom, once each. Output: one index byte
    // per pixel, a 16-bit 5-5-5 pixel, or three bytes (method 4).
    void MapRow(const uint8_t* src, uint8_t* dst, int first = 0, int last = -1);
    // Writes the cube's colours (red, green, blue) and returns their number.
    int Palette(RgbTriple* out) const;

    int Colors() const { return totalColors_; }
    int Method() const { return method_; }

private:
    void BuildCube(int colors);
    void BuildDitherTables();
    void MapOrdered(const uint8_t* src, uint8_t* dst, int first, int last);
    void MapDiffusion(const uint8_t* src, uint8_t* dst, int first, int last);
    void MapTo16(const uint8_t* src, uint8_t* dst, int first, int last);

    int requested_ = 0;
    int method_ = 0;
    int width_ = 0;
    bool hasPalette_ = false;
    RgbTriple sourcePalette_[256] = {};

    int levels_[3] = {};  // blue, green, red
    int totalColors_ = 0;
    std::vector<uint8_t> colormap_[3];        // level values per component
    std::vector<int> index_[3];               // 256 + 2 × 255 entries, offset 255
    std::vector<uint8_t> ordered_;            // 8 × 8 × 3 × 256 lookups
    int rowCounter_ = 0;
    std::vector<int16_t> errors_;             // (width + 2) × 3
    bool reverse_ = false;
};
