// Decodes a bitmap held in memory through BmpDecoder and the output pipeline
// and reads the main bitmap back as colours, top row first.
#pragma once

#include <cstdlib>
#include <vector>

#include "imagelib/codecs/bmp.h"
#include "imagelib/gfx.h"

enum class DecodeStage { Header, Begin, Lines, Done };

struct DecodedBmp {
    DecodeStage stage = DecodeStage::Header;  // where it stopped
    ImageError error = imgerr::kNone;
    DecoderInfo info;
    int progress = 0;
    std::vector<RgbTriple> pixels;  // main bitmap, top row first
};

inline ImageSource MemorySource(const std::vector<uint8_t>& file) {
    ImageSource source;
    source.type = SourceType::Memory;
    static const uint8_t kNothing = 0;
    source.data = file.empty() ? &kNothing : file.data();  // an empty block, not a missing one
    source.length = static_cast<int64_t>(file.size());
    return source;
}

// The colours of a decoder's main bitmap, top row first; 8-bit pixels are
// looked up in the decoder's palette. The row order is the one the decode
// asked for (GDI reports top-down sections with a positive height).
inline std::vector<RgbTriple> MainBitmapColors(const ImageDecoder& decoder, bool bottomUp = false) {
    std::vector<RgbTriple> out;
    gfx::DibInfo dib;
    if (!decoder.MainBitmap() || !gfx::GetDibInfo(decoder.MainBitmap(), &dib) || !dib.bits) return out;
    const int width = dib.header.width;
    const int height = std::abs(dib.header.height);
    RgbTriple palette[256] = {};
    if (decoder.Palette()) gfx::GetPaletteEntries(decoder.Palette(), 0, 256, palette);
    for (int y = 0; y < height; ++y) {
        const int m = bottomUp ? height - 1 - y : y;
        const uint8_t* row = static_cast<const uint8_t*>(dib.bits) + static_cast<size_t>(dib.stride) * m;
        for (int x = 0; x < width; ++x) {
            if (dib.header.bitCount == 8) out.push_back(palette[row[x]]);
            else out.push_back(RgbTriple{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
        }
    }
    return out;
}

// Runs the whole decode, `rowsPerCall` rows at a time.
inline DecodedBmp DecodeBmp(BmpDecoder& decoder, const DecodeSettings& settings = {}, int rowsPerCall = 7) {
    DecodedBmp result;
    if (!decoder.Open()) {
        result.error = decoder.LastError();
        return result;
    }
    result.stage = DecodeStage::Begin;
    if (!decoder.Begin(settings)) {
        result.error = decoder.LastError();
        return result;
    }
    result.stage = DecodeStage::Lines;
    while (decoder.Progress() < 10000) {
        if (!decoder.ReadRows(rowsPerCall, nullptr, nullptr)) {
            result.error = decoder.LastError();
            result.info = decoder.Info();
            return result;
        }
    }
    result.stage = DecodeStage::Done;
    result.info = decoder.Info();
    result.progress = decoder.Progress();
    result.pixels = MainBitmapColors(decoder, settings.bottomUp);
    return result;
}

inline DecodedBmp DecodeBmp(const std::vector<uint8_t>& file, const DecodeSettings& settings = {},
                            int rowsPerCall = 7) {
    BmpDecoder decoder(MemorySource(file));
    return DecodeBmp(decoder, settings, rowsPerCall);
}
