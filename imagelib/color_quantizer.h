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
    // colours: 240 (halftone cube), another count up to 256 (a cube of as
    // many levels as fit, at least two per component), 0 for the 16-bit
    // modes or 65536 for 5-5-5 output (methods 1 and 2 then dither as 3).
    // sourcePalette (256 entries, red first) means the input rows are
    // indices into it. False for a width below 1.
    bool Init(int colors, int method, int width, const RgbTriple* sourcePalette = nullptr);
    // Maps pixels first..last (last < 0 means width − 1) of one row; rows
    // must come in order, top to bottom, once each. Output: one index byte
    // per pixel, a 16-bit 5-5-5 pixel (little-endian), or three bytes
    // (method 4).
    void MapRow(const uint8_t* src, uint8_t* dst, int first = 0, int last = -1);
    // Writes the cube's colours (red, green, blue) and returns their number;
    // 0 for the 16-bit modes.
    int Palette(RgbTriple* out) const;

    int Colors() const { return totalColors_; }
    int Method() const { return method_; }
    // Levels of component 0 (blue), 1 (green) and 2 (red).
    int Levels(int component) const { return levels_[component]; }
    // Bytes written per pixel by MapRow.
    int OutputBytes() const { return outputBytes_; }

private:
    enum class Mode { Cube, Plain555, Dither555, Dither24 };

    void BuildCube(int colors);
    void BuildOrderedTables();
    void BuildTo16Tables();
    template <typename Fetch>
    void MapRowWith(Fetch fetch, const uint8_t* src, uint8_t* dst, int first, int last);
    template <typename Fetch>
    void MapDiffusion(Fetch fetch, const uint8_t* src, uint8_t* dst, int first, int last);

    int method_ = 0;
    Mode mode_ = Mode::Cube;
    int width_ = 0;
    int outputBytes_ = 1;
    bool hasPalette_ = false;
    RgbTriple sourcePalette_[256] = {};

    int levels_[3] = {};  // blue, green, red
    int totalColors_ = 0;
    uint8_t colormap_[3][256] = {};  // level values per component
    // Input value → contribution to the colour index, with 255 padding
    // entries on both sides so dithered values need no clamping.
    int index_[3][256 + 2 * 255] = {};
    uint8_t nearest_[3][256] = {};  // input value → its level's value
    // Ordered dither: per matrix cell and component, input value → index
    // contribution (cube) or the reduced 8-bit value (16-bit modes).
    std::vector<uint8_t> ordered_;
    int rowCounter_ = 0;
    std::vector<int16_t> errors_;  // (width + 2) × 3, components interleaved
    bool reverse_ = false;
};
