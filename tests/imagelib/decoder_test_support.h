// A synthetic format for the decoder base tests: a tiny header ("SYN" and a
// byte) read through the source I/O, and rows made by a generator, emitted
// through the output pipeline with the vertical band rule.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "imagelib/gfx.h"
#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

namespace decoder_test {

// What the synthetic header announces.
struct Format {
    int width = 4;
    int height = 4;
    int bits = 24;  // delivered bits
    ColorClass colorClass = 24;
    bool grayscale = false;
    int paletteSize = 0;
    std::vector<RgbTriple> palette;
    int rotation = 0;
    bool fromBottom = false;  // rows stored bottom row first in the "file"
    ImageKind kind = kind::kBmp;
    int rowLength = -1;       // -1: the width (the height when rotated)
};

// Source row y (top row 0) in the delivered format.
using RowMaker = std::function<void(int y, uint8_t* row)>;

class SyntheticDecoder : public ImageDecoder {
public:
    SyntheticDecoder(const ImageSource& source, Format format, RowMaker maker)
        : ImageDecoder(source), format_(std::move(format)), maker_(std::move(maker)) {}

    bool ReadHeader() override {
        uint8_t head[4];
        if (!Read(head, sizeof head)) return false;
        if (std::memcmp(head, "SYN", 3) != 0) return Fail(imgerr::kBadImageHeader);
        kind_ = format_.kind;
        nativeWidth_ = format_.width;
        nativeHeight_ = format_.height;
        colorClass_ = format_.colorClass;
        grayscale_ = format_.grayscale;
        paletteSize_ = format_.paletteSize;
        for (size_t i = 0; i < format_.palette.size() && i < 256; ++i) palette_[i] = format_.palette[i];
        deliveredBits_ = format_.bits;
        rotation_ = format_.rotation;
        rowLength_ = format_.rowLength >= 0 ? format_.rowLength : (rotation_ ? nativeHeight_ : nativeWidth_);
        return Succeed();
    }
    bool BeginDecode() override {
        row_.assign(static_cast<size_t>(std::max(rowLength_, 1)) * 4 + 4, 0);
        band_.Reset(nativeHeight_, outputHeight_);
        sourceRow_ = 0;
        emitted_ = 0;
        return Succeed();
    }
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override {
        if (emitted_ >= outputHeight_) return Fail(imgerr::kInvalidOperation);
        int thisCall = 0;
        while (thisCall < n && emitted_ < outputHeight_ && sourceRow_ < nativeHeight_) {
            const int y = format_.fromBottom ? nativeHeight_ - 1 - sourceRow_ : sourceRow_;
            ++sourceRow_;
            if (!band_.Take()) continue;
            maker_(y, row_.data());
            const int out = format_.fromBottom ? outputHeight_ - 1 - emitted_ : emitted_;
            if (!PutRow(row_.data(), out)) return false;
            ++emitted_;
            ++thisCall;
        }
        ReportRows(emitted_, thisCall, format_.fromBottom, rectCount, rects);
        return Succeed();
    }
    bool EndDecode() override {
        ++endCalls;
        return Succeed();
    }

    // Pipeline entry points for the tests.
    bool Column(const uint8_t* column, int x) { return PutColumn(column, x); }
    bool Row(const uint8_t* row, int y) { return PutRow(row, y); }
    bool Optimizing() const { return HasOptimizer(); }
    void ShareAnimationPalette(gfx::PaletteHandle palette) { sharedPalette_ = palette; }
    int64_t At() const { return Position(); }
    int64_t Length() const { return SourceLength(); }

    int endCalls = 0;

private:
    Format format_;
    RowMaker maker_;
    std::vector<uint8_t> row_;
    VerticalBand band_;
    int sourceRow_ = 0;
    int emitted_ = 0;
};

// A synthetic file: the header followed by `payload`.
inline std::vector<uint8_t> SyntheticFile(const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> file = {'S', 'Y', 'N', 1};
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

inline ImageSource MemoryOf(const std::vector<uint8_t>& data) {
    ImageSource s;
    s.type = SourceType::Memory;
    s.data = data.data();
    s.length = static_cast<int64_t>(data.size());
    return s;
}

// A decoder that only opens its memory block, for reading a block through
// the shared byte source and the codecs' row readers.
class BlockDecoder : public ImageDecoder {
public:
    explicit BlockDecoder(const std::vector<uint8_t>& data) : ImageDecoder(data.data(), data.size()) {}
    bool ReadHeader() override { return Succeed(); }
    bool BeginDecode() override { return Succeed(); }
    bool ReadLines(int, int*, ImageRect*) override { return Fail(imgerr::kInvalidOperation); }
    bool EndDecode() override { return Succeed(); }
};

// A decoder over an in-memory synthetic file, opened.
struct Fixture {
    std::vector<uint8_t> file = SyntheticFile();
    SyntheticDecoder decoder;
    Fixture(Format format, RowMaker maker) : decoder(MemoryOf(file), std::move(format), std::move(maker)) {}
};

inline DecodeSettings Settings(int displayBits) {
    DecodeSettings s;
    s.displayBits = displayBits;
    return s;
}

// A bitmap's pixels and colour table, read through the graphics seam. The
// row order is the one the bitmap was made with, not the header's sign
// (GDI reports every section's height as positive).
struct Pixels {
    gfx::DibInfo info;
    bool ok = false;
    bool bottomUp = false;
    int Width() const { return info.header.width; }
    int Height() const { return std::abs(info.header.height); }
    int Bits() const { return info.header.bitCount; }
    bool BottomUp() const { return bottomUp; }
    // Row y counted from the top of the picture.
    const uint8_t* Row(int y) const {
        const int m = BottomUp() ? Height() - 1 - y : y;
        return static_cast<const uint8_t*>(info.bits) + static_cast<size_t>(m) * info.stride;
    }
    const uint8_t* At(int x, int y) const { return Row(y) + static_cast<size_t>(x) * Bits() / 8; }
    uint16_t At16(int x, int y) const {
        const uint8_t* p = At(x, y);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
};

inline Pixels Read(gfx::BitmapHandle bitmap, bool bottomUp = false) {
    Pixels p;
    p.bottomUp = bottomUp;
    p.ok = bitmap && gfx::GetDibInfo(bitmap, &p.info) && p.info.bits;
    return p;
}

inline std::vector<RgbQuad> ColorTable(gfx::BitmapHandle bitmap, int count) {
    std::vector<RgbQuad> table(static_cast<size_t>(count));
    const int n = gfx::GetDibColorTable(bitmap, 0, count, table.data());
    table.resize(static_cast<size_t>(std::max(n, 0)));
    return table;
}

inline std::vector<RgbTriple> PaletteEntries(gfx::PaletteHandle palette) {
    const int n = gfx::GetPaletteEntries(palette, 0, 0, nullptr);
    std::vector<RgbTriple> out(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) gfx::GetPaletteEntries(palette, 0, n, out.data());
    return out;
}

// Decodes every row, `perCall` at a time; false when a call fails.
inline bool DecodeAll(ImageDecoder& decoder, int perCall = 1000) {
    for (int guard = 0; guard < 100000 && decoder.Progress() < 10000; ++guard) {
        if (!decoder.ReadRows(perCall, nullptr, nullptr)) return false;
    }
    return decoder.Progress() == 10000;
}

// File handles on both platforms.
#ifdef _WIN32
inline gfx::FileHandle OpenHandle(const std::string& path, bool forWriting = false) {
    return ::CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
inline void CloseHandleOf(gfx::FileHandle h) { ::CloseHandle(h); }
inline void MoveHandle(gfx::FileHandle h, int64_t to) {
    LARGE_INTEGER d;
    d.QuadPart = to;
    ::SetFilePointerEx(h, d, nullptr, FILE_BEGIN);
}
#else
inline gfx::FileHandle OpenHandle(const std::string& path, bool forWriting = false) {
    return ::open(path.c_str(), forWriting ? O_WRONLY : O_RDONLY);
}
inline void CloseHandleOf(gfx::FileHandle h) { ::close(h); }
inline void MoveHandle(gfx::FileHandle h, int64_t to) { ::lseek(h, static_cast<off_t>(to), SEEK_SET); }
#endif

}  // namespace decoder_test
