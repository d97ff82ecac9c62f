/*
 * Turns image rows into cube indices or 5-bit-per-component pixels by table lookup, with the level
 * and ordered-dither arithmetic done up front. Init picks the output mode and builds the tables
 * which that mode reads. MapRow then chooses a pixel reader and hands the row to templated code,
 * so packed and indexed sources share one mapping path. Rows are not independent: a counter
 * selects the dither matrix row, and error diffusion keeps a carried error row and a scan
 * direction. Init must therefore run first, and again before each new image.
 */
#include "imagelib/color_quantizer.h"

#include <algorithm>
#include <cstring>

#include "imagelib/halftone_palette.h"

namespace {

// The 8 × 8 Bayer matrix, values 0..63.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

// Ordered dither moves an input by at most 127 either way (two levels, matrix value 0), well
// inside this padding.
constexpr int kPad = 255;

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Pixels of a row of blue, green, red triples.
struct FetchRgb {
    const uint8_t* row;
    int Component(int column, int c) const { return row[column * 3 + c]; }
};

// Pixels of a row of palette indices; components blue, green, red.
struct FetchIndexed {
    const uint8_t* row;
    const RgbTriple* palette;
    int Component(int column, int c) const {
        const RgbTriple& e = palette[row[column]];
        return c == 0 ? e.blue : (c == 1 ? e.green : e.red);
    }
};

// Writes the low byte first, one byte at a time, so the result depends neither on the host's byte
// order nor on dst being aligned.
inline void Store555(uint8_t* dst, int column, unsigned p) {
    dst[column * 2] = static_cast<uint8_t>(p);
    dst[column * 2 + 1] = static_cast<uint8_t>(p >> 8);
}

}  // namespace

bool ColorQuantizer::Init(int colors, int method, int width, const RgbTriple* sourcePalette) {
    if (width < 1) return false;
    width_ = width;
    method_ = (method >= quantize::kNone && method <= quantize::kTo24Of5) ? method : quantize::kNone;
    hasPalette_ = sourcePalette != nullptr;
    // Copies all 256 entries, so the caller's array must have that many but need not outlive Init.
    if (hasPalette_) std::memcpy(sourcePalette_, sourcePalette, sizeof(sourcePalette_));
    rowCounter_ = 0;
    reverse_ = false;
    totalColors_ = 0;
    errors_.clear();
    ordered_.clear();

    if (method_ == quantize::kTo24Of5) {
        mode_ = Mode::Dither24;
    } else if (method_ == quantize::kTo555 || colors <= 0 || colors > 256) {
        // 16-bit output: plain packing without a method, dithered otherwise.
        mode_ = (method_ == quantize::kNone) ? Mode::Plain555 : Mode::Dither555;
        // Ordered and diffusion requests land here too; after this, Method() reports the dither
        // that is really used.
        if (mode_ == Mode::Dither555) method_ = quantize::kTo555;
    } else {
        mode_ = Mode::Cube;
    }
    outputBytes_ = mode_ == Mode::Cube ? 1 : (mode_ == Mode::Dither24 ? 3 : 2);

    if (mode_ == Mode::Cube) {
        BuildCube(colors);
        if (method_ == quantize::kOrdered) BuildOrderedTables();
        // The spare entry on each side lets MapDiffusion write behind its first column from either
        // end without a bounds test. Zeros mean that no error enters the first row.
        if (method_ == quantize::kDiffusion) errors_.assign(static_cast<size_t>(width + 2) * 3, 0);
    } else {
        if (mode_ == Mode::Plain555) totalColors_ = quantize::kPlain555;
        if (mode_ != Mode::Plain555) BuildTo16Tables();
    }
    return true;
}

void ColorQuantizer::BuildCube(int colors) {
    if (colors == halftone::kColors) {
        levels_[0] = halftone::kBlueLevels;
        levels_[1] = halftone::kGreenLevels;
        levels_[2] = halftone::kRedLevels;
    } else {
        // Equal levels as far as they go, then one more for green, red and
        // blue in turn while the product stays within the count. A cube needs
        // two levels per component, so fewer than 8 colours give 8.
        int n = 2;
        while ((n + 1) * (n + 1) * (n + 1) <= colors) ++n;
        levels_[0] = levels_[1] = levels_[2] = n;
        int total = n * n * n;
        static constexpr int kOrder[3] = {1, 2, 0};  // green, red, blue
        bool changed = true;
        while (changed) {
            changed = false;
            for (int j : kOrder) {
                // Replaces one factor of the product; the division is exact because the level
                // count divides total. For 256 colours n is 6 and total 216: green goes to 7 for
                // 252, red would give 294 and ends the pass, and the next pass stops at green with
                // 288, leaving 6 × 7 × 6.
                const int next = total / levels_[j] * (levels_[j] + 1);
                if (next > colors) break;
                ++levels_[j];
                total = next;
                changed = true;
            }
        }
    }
    totalColors_ = levels_[0] * levels_[1] * levels_[2];

    // Blue is the most significant component of the index.
    int block = totalColors_;
    for (int c = 0; c < 3; ++c) {
        const int n = levels_[c];
        const int maxj = n - 1;
        // block becomes the index step of one level. With 6, 7 and 6 levels the steps are 42, 6
        // and 1, so the largest index is 210 + 36 + 5 = 251.
        block /= n;
        // Six levels give 0, 51, 102, 153, 204 and 255. A single level would make maxj zero and
        // divide by it.
        for (int j = 0; j < n; ++j) colormap_[c][j] = static_cast<uint8_t>((j * 255 + maxj / 2) / maxj);
        int level = 0;
        int limit = (255 + maxj) / (2 * maxj);  // largest input for level 0
        for (int v = 0; v < 256; ++v) {
            // v only rises, so one sweep finds every level. With six levels, inputs 0..26 take
            // level 0 and 27..77 level 1; the top level's limit lies above 255, so level never
            // passes maxj.
            while (v > limit) {
                ++level;
                limit = ((2 * level + 1) * 255 + maxj) / (2 * maxj);
            }
            index_[c][kPad + v] = level * block;
            nearest_[c][v] = colormap_[c][level];
        }
        for (int j = 1; j <= kPad; ++j) {
            index_[c][kPad - j] = index_[c][kPad];
            index_[c][kPad + 255 + j] = index_[c][kPad + 255];
        }
    }
}

// Stores finished index contributions, block factor included, so an ordered pixel costs three
// lookups and two additions. The cell, component, value layout must match the offsets in
// MapRowWith.
void ColorQuantizer::BuildOrderedTables() {
    ordered_.assign(static_cast<size_t>(64) * 3 * 256, 0);
    for (int cell = 0; cell < 64; ++cell) {
        const int m = kBayer[cell / 8][cell % 8];
        for (int c = 0; c < 3; ++c) {
            // Integer division truncates toward zero, also for the negative half.
            const int dither = ((65 - 2 * m) * 255) / (130 * (levels_[c] - 1));
            uint8_t* lookup = &ordered_[(static_cast<size_t>(cell) * 3 + c) * 256];
            // The shift covers about half a level step each way: with six levels it runs from 25
            // at m = 0 to −23 at m = 63. Sums outside 0..255 read the padding, which repeats the
            // end levels.
            for (int v = 0; v < 256; ++v) lookup[v] = static_cast<uint8_t>(index_[c][kPad + v + dither]);
        }
    }
}

void ColorQuantizer::BuildTo16Tables() {
    ordered_.assign(static_cast<size_t>(64) * 256, 0);
    for (int cell = 0; cell < 64; ++cell) {
        const int m = kBayer[cell / 8][cell % 8];
        uint8_t* lookup = &ordered_[static_cast<size_t>(cell) * 256];
        for (int v = 0; v < 256; ++v) {
            // The low three bits decide how many cells round up to the next multiple of 8. For v =
            // 100, which is 12 × 8 + 4, cells with m up to 36 give 104 and the other 27 give 96.
            const int up = (m - 1) * 7 < (v & 7) * 63 ? 1 : 0;
            // Rounding up from 31 × 8 would give 256, which wraps to 0 in a byte; 255 still packs
            // to 31.
            lookup[v] = static_cast<uint8_t>(std::min(255, ((v >> 3) + up) << 3));
        }
    }
}

// Both buffers are addressed by absolute column, so a partial range still needs pointers to the
// start of the row.
void ColorQuantizer::MapRow(const uint8_t* src, uint8_t* dst, int first, int last) {
    if (!src || !dst || width_ < 1) return;
    if (last < 0 || last >= width_) last = width_ - 1;
    if (first < 0) first = 0;
    if (first <= last) {
        if (hasPalette_)
            MapRowWith(FetchIndexed{src, sourcePalette_}, src, dst, first, last);
        else
            MapRowWith(FetchRgb{src}, src, dst, first, last);
    }
    // The matrix repeats every 8 rows. A row with an empty range still counts, while a call
    // rejected at the top does not.
    rowCounter_ = (rowCounter_ + 1) & 7;
}

template <typename Fetch>
void ColorQuantizer::MapRowWith(Fetch fetch, const uint8_t* src, uint8_t* dst, int first, int last) {
    if (mode_ == Mode::Plain555) {
        for (int x = first; x <= last; ++x) {
            const unsigned r = static_cast<unsigned>(fetch.Component(x, 2));
            const unsigned g = static_cast<unsigned>(fetch.Component(x, 1));
            const unsigned b = static_cast<unsigned>(fetch.Component(x, 0));
            Store555(dst, x, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        }
        return;
    }
    if (mode_ == Mode::Dither555 || mode_ == Mode::Dither24) {
        const uint8_t* rowTables = &ordered_[static_cast<size_t>(rowCounter_) * 8 * 256];
        for (int x = first; x <= last; ++x) {
            // The matrix column follows the absolute x, so the pattern lines up across partial
            // ranges.
            const uint8_t* lookup = rowTables + (x & 7) * 256;
            const unsigned b = lookup[fetch.Component(x, 0)];
            const unsigned g = lookup[fetch.Component(x, 1)];
            const unsigned r = lookup[fetch.Component(x, 2)];
            if (mode_ == Mode::Dither24) {
                dst[x * 3] = static_cast<uint8_t>(b);
                dst[x * 3 + 1] = static_cast<uint8_t>(g);
                dst[x * 3 + 2] = static_cast<uint8_t>(r);
            } else {
                Store555(dst, x, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            }
        }
        return;
    }
    switch (method_) {
    case quantize::kOrdered: {
        const uint8_t* rowTables = &ordered_[static_cast<size_t>(rowCounter_) * 8 * 3 * 256];
        for (int x = first; x <= last; ++x) {
            const uint8_t* cell = rowTables + (x & 7) * 3 * 256;
            dst[x] = static_cast<uint8_t>(cell[fetch.Component(x, 0)] + cell[256 + fetch.Component(x, 1)] +
                                          cell[512 + fetch.Component(x, 2)]);
        }
        break;
    }
    case quantize::kDiffusion:
        MapDiffusion(fetch, src, dst, first, last);
        break;
    default:
        for (int x = first; x <= last; ++x)
            dst[x] = static_cast<uint8_t>(index_[0][kPad + fetch.Component(x, 0)] +
                                          index_[1][kPad + fetch.Component(x, 1)] +
                                          index_[2][kPad + fetch.Component(x, 2)]);
        break;
    }
}

namespace {

// One component's share of a Floyd–Steinberg step: cur carries 7/16 of the
// previous pixel's error (in sixteenths), below the previous pixel's error,
// belowPrev the shares gathered for the previous column; errHere is that
// column's entry, carriedDown the error left for this column by the row above.
struct Diffuser {
    int cur = 0, below = 0, belowPrev = 0;

    // Returns the value to quantize; Spread then distributes its error.
    int Value(int carriedDown, int input) const { return Clamp255(((cur + carriedDown + 8) >> 4) + input); }
    void Spread(int e, int16_t* errHere) {
        // Builds 3e, 5e and 7e by repeatedly adding 2e. An error of 16 leaves 48 behind, 80 below,
        // 16 below-ahead and 112 ahead, which Value rounds to 7 for the next pixel; together the
        // shares are 16e, so no error is lost.
        const int delta = e * 2;
        int share = e + delta;  // 3e below-behind
        *errHere = static_cast<int16_t>(belowPrev + share);
        share += delta;  // 5e below
        belowPrev = below + share;
        below = e;       // 1e below-ahead, added with the next column
        cur = share + delta;  // 7e ahead
    }
};

}  // namespace

// Floyd–Steinberg with rows scanned in alternate directions. The three
// components are independent and run side by side in one pass;
// errors[3 × (i + 1) + c] holds the error carried down to column i.
template <typename Fetch>
void ColorQuantizer::MapDiffusion(Fetch fetch, const uint8_t*, uint8_t* dst, int first, int last) {
    const int count = last - first + 1;
    const int dir = reverse_ ? -1 : 1;
    const int dir3 = dir * 3;
    // Starts one entry behind the first column in scan direction, which is the entry of column
    // first − 1 going right or last + 1 going left.
    int16_t* err = errors_.data() + 3 * (reverse_ ? last + 2 : first);
    int x = reverse_ ? last : first;
    Diffuser blue, green, red;
    const int* blueIndex = index_[0] + kPad;
    const int* greenIndex = index_[1] + kPad;
    const int* redIndex = index_[2] + kPad;
    for (int i = 0; i < count; ++i, x += dir, err += dir3) {
        // err lags one column, so err[dir3] belongs to the current pixel. It has to be read before
        // Spread moves the sums on.
        const int b = blue.Value(err[dir3], fetch.Component(x, 0));
        const int g = green.Value(err[dir3 + 1], fetch.Component(x, 1));
        const int r = red.Value(err[dir3 + 2], fetch.Component(x, 2));
        dst[x] = static_cast<uint8_t>(blueIndex[b] + greenIndex[g] + redIndex[r]);
        // nearest_ has no padding, so this lookup relies on Value having clamped to 0..255.
        blue.Spread(b - nearest_[0][b], err);
        green.Spread(g - nearest_[1][g], err + 1);
        red.Spread(r - nearest_[2][r], err + 2);
    }
    // err now stands on the last column visited, whose sum is still pending. The share left in
    // below belongs to a column past the end of the range and is dropped.
    err[0] = static_cast<int16_t>(blue.belowPrev);
    err[1] = static_cast<int16_t>(green.belowPrev);
    err[2] = static_cast<int16_t>(red.belowPrev);
    reverse_ = !reverse_;
}

int ColorQuantizer::Palette(RgbTriple* out) const {
    // In cube mode a null out returns just the count, so a caller can size its buffer first.
    if (mode_ != Mode::Cube || !out) return mode_ == Mode::Cube ? totalColors_ : 0;
    const int greenRed = levels_[1] * levels_[2];
    for (int i = 0; i < totalColors_; ++i) {
        // Undoes the index sum of BuildCube. With 6, 7 and 6 levels, index 100 splits into blue
        // 100 / 42 = 2, green 16 % 7 = 2 and red 100 % 6 = 4.
        out[i].blue = colormap_[0][i / greenRed];
        out[i].green = colormap_[1][(i / levels_[2]) % levels_[1]];
        out[i].red = colormap_[2][i % levels_[2]];
    }
    return totalColors_;
}
