// The decoder's per-decode output state: what Begin chose for this page and
// every buffer the rows pass through, allocated once in Begin.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagelib/color_profile.h"
#include "imagelib/color_quantizer.h"
#include "imagelib/gfx.h"
#include "imagelib/image_decoder.h"
#include "imagelib/palette_optimizer.h"

struct ImageDecoder::Pipeline {
    // How a working row becomes main-bitmap pixels.
    enum class Stage { Skip, Copy, Quantize, Pack555 };

    int rowBits = 8;       // delivered rows: 1, 8, 16 (5-5-5) or 24
    int workBits = 8;      // after widening 5-5-5 rows: 1, 8 or 24
    int lineLength = 0;    // pixels per row (columns when rotated) after scaling
    bool rotated = false;  // the format delivers columns through PutColumn
    // The file's orientation: rows handed to PutRow become columns
    // (transpose), land from the far end (flipLines), run backwards (mirror).
    bool transpose = false;
    bool flipLines = false;
    bool mirror = false;
    bool columns = false;  // lines are bitmap columns: rotated or transposed
    Stage stage = Stage::Skip;
    int mainRowBits = 0;   // bits per pixel handed to the main bitmap
    bool gamma24 = false;  // full-colour rows through the 8-bit table first
    bool gamma16 = false;  // packed rows through the 5-bit table afterwards

    std::unique_ptr<ProfileTransform> profile;  // rows or palette to sRGB
    std::unique_ptr<ColorQuantizer> quantizer;
    std::unique_ptr<PaletteOptimizer> optimizer;

    std::vector<uint8_t> profiled; // delivered rows after the profile's transform
    std::vector<uint8_t> widened;  // 5-5-5 rows as blue, green, red
    std::vector<uint8_t> padded;   // rows shorter than the output, zero-filled
    std::vector<uint8_t> scaled;   // ResampleRow output
    std::vector<uint8_t> mirrored; // the line with its pixels reversed
    std::vector<uint8_t> gamma;    // gamma-corrected row
    std::vector<uint8_t> quantized;
    std::vector<uint16_t> packed;  // 5-5-5 output of a full-colour line

    RgbTriple palette[256] = {};   // output palette before gamma
    int paletteUsed = 0;
    int usedColors = 0;            // the main header's used-colour count
    bool sourceOwnColors = false;  // second bitmap keeps the source palette in RGB

    // Aligned so that the packed header's fields can be bound to references.
    alignas(8) BitmapInfoHeader mainHeader{};
    uint16_t mainIndices[256] = {};
    alignas(8) BitmapInfoHeader sourceHeader{};
    uint16_t sourceIndices[256] = {};
    RgbQuad sourceColors[256] = {};

    uint8_t* mainBits = nullptr;
    int32_t mainStride = 0;
    uint8_t* sourceBits = nullptr;
    int32_t sourceStride = 0;

    // Two-pass optimized palette.
    int pass = 1;
    bool paletteApplied = false;
    int remapRow = 0;
    // The first-pass palette, kept until the decode ends: callers may still
    // hold its handle.
    gfx::PaletteHandle retiredPalette = nullptr;
};
