/*
 * Reduces rows of blue, green, red bytes to indexes into a palette of at most 256 colours, in two
 * passes over the picture. After Init, AddRow counts the pixels of each row; SelectColors then
 * picks the palette by median cut, unless Init was given a fixed one, and MapRow converts the
 * rows, selecting first if that has not happened. histogram_ has two lives: pixel counts in the
 * first pass, then a cache of palette indexes filled on demand. With dithering, errors_ and the
 * direction carry over from row to row, so rows must be mapped in picture order.
 */
#include "imagelib/palette_optimizer.h"

#include <algorithm>
#include <cstring>

namespace {

// Cell sizes in 8-bit units and the weights of the components in distances
// and axis lengths (blue, green, red): the eye is most sensitive to green,
// then red.
constexpr int kShift[3] = {3, 2, 3};
// Applied before squaring: a difference of 1 adds 1 in blue, 9 in green and 4 in red.
constexpr int kScale[3] = {1, 3, 2};
// 256 >> kShift for each component; the two tables must change together.
constexpr int kCells[3] = {32, 64, 32};
// The inverse map is filled a block of 4 × 8 × 4 cells at a time.
constexpr int kBlockCells[3] = {4, 8, 4};

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Blue cell 5 covers 40 to 47 and gives 44; green cell 5 covers 20 to 23 and gives 22.
inline int CellCentre(int component, int cell) {
    return (cell << kShift[component]) + ((1 << kShift[component]) >> 1);
}

inline int Component(const RgbTriple& e, int c) { return c == 0 ? e.blue : (c == 1 ? e.green : e.red); }

}  // namespace

bool PaletteOptimizer::Init(int colors, bool dither, int width, const RgbTriple* initialPalette,
                            int initialCount) {
    // Tested before any member changes, so a refused call leaves the previous setup intact.
    if (width < 1) return false;
    desired_ = std::clamp(colors, 1, 256);
    dither_ = dither;
    width_ = width;
    selected_ = false;
    reverse_ = false;
    histogram_.assign(static_cast<size_t>(kBlueCells) * kGreenCells * kRedCells, 0);
    boxes_.clear();
    boxes_.reserve(static_cast<size_t>(desired_));
    fixedPalette_ = initialPalette != nullptr && initialCount > 0;
    chosen_ = 0;
    if (fixedPalette_) {
        // A fixed palette keeps its own size, up to 256, whatever number of colours was asked for.
        chosen_ = std::min(initialCount, 256);
        std::memcpy(palette_, initialPalette, static_cast<size_t>(chosen_) * sizeof(RgbTriple));
    }
    if (dither_) {
        // One spare column on each side lets the dithering step beyond both row ends without
        // bounds tests.
        errors_.assign(static_cast<size_t>(width + 2) * 3, 0);
        // Errors up to 16 pass unchanged, the next 32 at half slope, anything
        // larger is held at 32: large errors would smear edges.
        int out = 0;
        int in = 0;
        for (; in < 16; ++in, ++out) {
            // Index 255 stands for error 0, with negative errors mirrored below it.
            errorLimit_[255 + in] = out;
            errorLimit_[255 - in] = -out;
        }
        // The parity test sees in already advanced, so out grows on every second step: 16 and 17
        // give 16, 20 gives 18, and out reaches 32 just as in reaches 48.
        for (; in < 48; ++in, out += (in & 1) ? 0 : 1) {
            errorLimit_[255 + in] = out;
            errorLimit_[255 - in] = -out;
        }
        for (; in <= 255; ++in) {
            errorLimit_[255 + in] = out;
            errorLimit_[255 - in] = -out;
        }
    } else {
        errors_.clear();
    }
    return true;
}

void PaletteOptimizer::AddRow(const uint8_t* row) {
    // After selection the cells hold palette indexes, and counting into them would corrupt the
    // map.
    if (selected_ || !row || histogram_.empty()) return;
    for (int x = 0; x < width_; ++x, row += 3) {
        uint16_t& cell = histogram_[Cell(row[0] >> 3, row[1] >> 2, row[2] >> 3)];
        // Stops at 65535: a wrap to 0 would make a very common colour look absent.
        if (cell != 0xFFFF) ++cell;
    }
}

void PaletteOptimizer::ShrinkBox(Box& box) const {
    int lo[3] = {kCells[0], kCells[1], kCells[2]};
    int hi[3] = {-1, -1, -1};
    int64_t populated = 0;
    for (int b = box.min[0]; b <= box.max[0]; ++b)
        for (int g = box.min[1]; g <= box.max[1]; ++g) {
            // Red cells lie next to each other in the histogram, so the inner loop only advances
            // the pointer.
            const uint16_t* cell = &histogram_[Cell(b, g, box.min[2])];
            for (int r = box.min[2]; r <= box.max[2]; ++r, ++cell) {
                if (*cell == 0) continue;
                ++populated;
                lo[0] = std::min(lo[0], b), hi[0] = std::max(hi[0], b);
                lo[1] = std::min(lo[1], g), hi[1] = std::max(hi[1], g);
                lo[2] = std::min(lo[2], r), hi[2] = std::max(hi[2], r);
            }
        }
    // A box without pixels keeps its bounds; lo and hi still hold their start values then.
    if (populated > 0) {
        for (int c = 0; c < 3; ++c) {
            box.min[c] = lo[c];
            box.max[c] = hi[c];
        }
    }
    // The squared weighted diagonal. It is 0 exactly when the box is a single cell; two
    // neighbouring green cells give (1 << 2) * 3 = 12, hence 144.
    int64_t volume = 0;
    for (int c = 0; c < 3; ++c) {
        const int64_t length = static_cast<int64_t>((box.max[c] - box.min[c]) << kShift[c]) * kScale[c];
        volume += length * length;
    }
    box.volume = volume;
    // Counts occupied cells, not pixels.
    box.colorCount = populated;
}

RgbTriple PaletteOptimizer::BoxColor(const Box& box) const {
    int64_t total = 0;
    int64_t sum[3] = {};
    for (int b = box.min[0]; b <= box.max[0]; ++b)
        for (int g = box.min[1]; g <= box.max[1]; ++g) {
            const uint16_t* cell = &histogram_[Cell(b, g, box.min[2])];
            for (int r = box.min[2]; r <= box.max[2]; ++r, ++cell) {
                const int64_t count = *cell;
                if (count == 0) continue;
                total += count;
                sum[0] += CellCentre(0, b) * count;
                sum[1] += CellCentre(1, g) * count;
                sum[2] += CellCentre(2, r) * count;
            }
        }
    // The mean of the cell centres weighted by pixels, with half the total added to round: 2
    // pixels in blue cell 0 and 3 in cell 1 give (2 * 4 + 3 * 12 + 2) / 5 = 9.
    int value[3];
    for (int c = 0; c < 3; ++c) {
        // An empty box (an image without rows) takes its centre.
        value[c] = total > 0 ? static_cast<int>((sum[c] + total / 2) / total)
                             : (CellCentre(c, box.min[c]) + CellCentre(c, box.max[c])) / 2;
    }
    RgbTriple out;
    out.blue = static_cast<uint8_t>(value[0]);
    out.green = static_cast<uint8_t>(value[1]);
    out.red = static_cast<uint8_t>(value[2]);
    return out;
}

void PaletteOptimizer::MedianCut() {
    boxes_.clear();
    Box whole{{0, 0, 0}, {kCells[0] - 1, kCells[1] - 1, kCells[2] - 1}, 0, 0};
    ShrinkBox(whole);
    boxes_.push_back(whole);
    // With 256 colours wanted, population decides up to 128 boxes and volume from 129 on.
    while (static_cast<int>(boxes_.size()) < desired_) {
        // Split by population while the boxes are few, by volume afterwards.
        const bool byPopulation = static_cast<int>(boxes_.size()) * 2 <= desired_;
        Box* chosen = nullptr;
        int64_t best = 0;
        for (Box& box : boxes_) {
            // A single-cell box cannot be divided.
            if (box.volume <= 0) continue;
            const int64_t key = byPopulation ? box.colorCount : box.volume;
            if (key > best) {
                best = key;
                chosen = &box;
            }
        }
        // Nothing left to split, as when the picture has fewer occupied cells than colours wanted;
        // the palette is then shorter.
        if (!chosen) break;
        int length[3];
        for (int c = 0; c < 3; ++c) length[c] = ((chosen->max[c] - chosen->min[c]) << kShift[c]) * kScale[c];
        // Ties go to green, then red; blue only when strictly longest.
        int axis = 1;
        int longest = length[1];
        if (length[2] > longest) {
            axis = 2;
            longest = length[2];
        }
        if (length[0] > longest) axis = 0;
        Box second = *chosen;
        // Shrinking left pixels at both ends of the axis, so neither half is empty: 10 to 13
        // splits into 10 to 11 and 12 to 13.
        const int mid = (chosen->max[axis] + chosen->min[axis]) / 2;
        chosen->max[axis] = mid;
        second.min[axis] = mid + 1;
        ShrinkBox(*chosen);
        ShrinkBox(second);
        boxes_.push_back(second);  // capacity reserved: chosen stays valid until here
    }
    chosen_ = static_cast<int>(boxes_.size());
    // Reads the pixel counts, so it must run before SelectColors clears the histogram.
    for (int i = 0; i < chosen_; ++i) palette_[i] = BoxColor(boxes_[static_cast<size_t>(i)]);
}

void PaletteOptimizer::SelectColors() {
    if (selected_ || histogram_.empty()) return;
    if (!fixedPalette_) MedianCut();
    // From here on 0 means that no palette index has been worked out for the cell.
    std::fill(histogram_.begin(), histogram_.end(), 0);
    std::fill(errors_.begin(), errors_.end(), 0);
    reverse_ = false;
    selected_ = true;
}

void PaletteOptimizer::FillInverse(int b, int g, int r) {
    // Clearing the low bits finds the block's first cell: green cell 13 belongs to the block of
    // cells 8 to 15.
    int origin[3] = {b & ~(kBlockCells[0] - 1), g & ~(kBlockCells[1] - 1), r & ~(kBlockCells[2] - 1)};
    int lo[3], hi[3], centre[3];
    for (int c = 0; c < 3; ++c) {
        // The limits are the centres of the outermost cells, not the block's edges, because the
        // final search measures from centres.
        lo[c] = CellCentre(c, origin[c]);
        hi[c] = CellCentre(c, origin[c] + kBlockCells[c] - 1);
        centre[c] = (lo[c] + hi[c]) >> 1;
    }
    // Only colours that could be nearest for some cell of the block: those
    // whose least distance to the block is within the smallest greatest one.
    int64_t minDist[256];
    int64_t bound = INT64_MAX;
    for (int i = 0; i < chosen_; ++i) {
        int64_t dmin = 0, dmax = 0;
        for (int c = 0; c < 3; ++c) {
            const int x = Component(palette_[i], c);
            int64_t nearGap = 0;
            // Stays 0 while the component lies between the limits.
            if (x < lo[c]) nearGap = x - lo[c];
            else if (x > hi[c]) nearGap = x - hi[c];
            // The gap to the farther limit, giving the greatest distance to a cell centre in the
            // block.
            const int64_t farGap = x <= centre[c] ? x - hi[c] : x - lo[c];
            dmin += nearGap * nearGap * kScale[c] * kScale[c];
            dmax += farGap * farGap * kScale[c] * kScale[c];
        }
        minDist[i] = dmin;
        // Some colour lies within bound of every cell, so one whose least distance is greater can
        // never win. The colour that sets bound passes its own test, so the candidate list is not
        // empty.
        bound = std::min(bound, dmax);
    }
    uint8_t candidates[256];
    int count = 0;
    for (int i = 0; i < chosen_; ++i)
        if (minDist[i] <= bound) candidates[count++] = static_cast<uint8_t>(i);

    for (int cb = 0; cb < kBlockCells[0]; ++cb)
        for (int cg = 0; cg < kBlockCells[1]; ++cg)
            for (int cr = 0; cr < kBlockCells[2]; ++cr) {
                const int cell[3] = {origin[0] + cb, origin[1] + cg, origin[2] + cr};
                const int v[3] = {CellCentre(0, cell[0]), CellCentre(1, cell[1]), CellCentre(2, cell[2])};
                int best = 0;
                int64_t bestDist = INT64_MAX;
                for (int k = 0; k < count; ++k) {
                    const RgbTriple& e = palette_[candidates[k]];
                    const int64_t db = (e.blue - v[0]) * kScale[0];
                    const int64_t dg = (e.green - v[1]) * kScale[1];
                    const int64_t dr = (e.red - v[2]) * kScale[2];
                    const int64_t d = db * db + dg * dg + dr * dr;
                    // Candidates come in palette order, so the lower index wins a tie.
                    if (d < bestDist) {
                        bestDist = d;
                        best = candidates[k];
                    }
                }
                // Stored plus one to keep 0 free for unfilled cells; index 255 becomes 256, which
                // needs the 16-bit cell.
                histogram_[Cell(cell[0], cell[1], cell[2])] = static_cast<uint16_t>(best + 1);
            }
}

// Components must be 0 to 255. FillInverse writes the cell that entry refers to, so the return
// reads the fresh value; the colour is nearest to the cell's centre, not to the exact input.
int PaletteOptimizer::Lookup(int b, int g, int r) {
    uint16_t& entry = histogram_[Cell(b >> 3, g >> 2, r >> 3)];
    if (entry == 0) FillInverse(b >> 3, g >> 2, r >> 3);
    return entry - 1;
}

void PaletteOptimizer::MapRow(const uint8_t* src, uint8_t* dst) {
    if (!src || !dst || histogram_.empty()) return;
    // Covers callers that go straight to mapping; later calls skip it.
    if (!selected_) SelectColors();
    if (chosen_ <= 0) {
        std::memset(dst, 0, static_cast<size_t>(width_));
        return;
    }
    if (dither_)
        MapDithered(src, dst);
    else
        MapPlain(src, dst);
}

void PaletteOptimizer::MapPlain(const uint8_t* src, uint8_t* dst) {
    for (int x = 0; x < width_; ++x, src += 3) dst[x] = static_cast<uint8_t>(Lookup(src[0], src[1], src[2]));
}

namespace {

// One component's share of a Floyd–Steinberg step (see ColorQuantizer):
// cur carries 7/16 of the previous pixel's error in sixteenths.
struct Diffuser {
    // Starts at zero for each row. below collects the error for the column under the next pixel,
    // belowPrev that for the column under the current one.
    int cur = 0, below = 0, belowPrev = 0;

    // Adds the error from the previous pixel and the row above, in sixteenths; the 8 rounds. With
    // cur 70 and 26 carried down, 104 >> 4 is 6. The clamp to ±255 keeps the index inside the
    // limit table, whose pointer must be at its centre.
    int Value(int carriedDown, int input, const int* limit) const {
        int carried = (cur + carriedDown + 8) >> 4;
        carried = carried < -255 ? -255 : (carried > 255 ? 255 : carried);
        return Clamp255(limit[carried] + input);
    }
    // Splits e into 3, 5, 1 and 7 sixteenths, which add up to the whole: 16 gives 48, 80, 16 and
    // 112. The column behind is complete with the 3e share and is stored; the others wait in the
    // members.
    void Spread(int e, int16_t* errHere) {
        const int delta = e * 2;
        int share = e + delta;  // 3e below-behind
        *errHere = static_cast<int16_t>(belowPrev + share);
        share += delta;  // 5e below
        belowPrev = below + share;
        below = e;
        cur = share + delta;  // 7e ahead
    }
};

}  // namespace

// Floyd–Steinberg in alternate directions with damped errors; errors[3 × (x
// + 1) + c] holds the error carried down to column x.
void PaletteOptimizer::MapDithered(const uint8_t* src, uint8_t* dst) {
    const int dir = reverse_ ? -1 : 1;
    const int dir3 = dir * 3;
    int x = reverse_ ? width_ - 1 : 0;
    const uint8_t* in = src + x * 3;
    // Points one column behind the first pixel in the running direction, which is a spare column
    // at either end.
    int16_t* err = errors_.data() + (reverse_ ? (width_ + 1) * 3 : 0);
    const int* limit = errorLimit_ + 255;
    Diffuser blue, green, red;
    for (int i = 0; i < width_; ++i, x += dir, in += dir3, err += dir3) {
        // err[dir3] is the current column, read before a later step overwrites it with the error
        // for the next row. One buffer can thus serve both rows.
        const int b = blue.Value(err[dir3], in[0], limit);
        const int g = green.Value(err[dir3 + 1], in[1], limit);
        const int r = red.Value(err[dir3 + 2], in[2], limit);
        const int index = Lookup(b, g, r);
        dst[x] = static_cast<uint8_t>(index);
        const RgbTriple& chosen = palette_[index];
        // The error is taken from the corrected, clamped value, not from the source pixel.
        blue.Spread(b - chosen.blue, err);
        green.Spread(g - chosen.green, err + 1);
        red.Spread(r - chosen.red, err + 2);
    }
    // The loop leaves err on the last pixel's column, whose sum no later Spread would store.
    err[0] = static_cast<int16_t>(blue.belowPrev);
    err[1] = static_cast<int16_t>(green.belowPrev);
    err[2] = static_cast<int16_t>(red.belowPrev);
    reverse_ = !reverse_;
}

// A null out only asks for the count; otherwise out needs room for chosen_ entries. Without a
// fixed palette the count is 0 until selection.
int PaletteOptimizer::Palette(RgbTriple* out) const {
    if (out) std::memcpy(out, palette_, static_cast<size_t>(chosen_) * sizeof(RgbTriple));
    return chosen_;
}
