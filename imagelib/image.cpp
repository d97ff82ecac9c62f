/*
 * Keeps a bitmap as two blocks, a vector with the header and its colour table or masks and a heap
 * array with the rows, and fills them from a DIB section or from raw pixels. Both ways in go
 * through one allocation step that drops the old content, checks the size and sets the two blocks
 * together, so a failed allocation leaves the image empty. Colour reduction reads a 24-bit image
 * row by row, maps it through a palette optimizer or a colour quantizer into a second image, and
 * moves that to its destination after the last row.
 */
#include "imagelib/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "imagelib/color_quantizer.h"
#include "imagelib/gamma_table.h"
#include "imagelib/palette_optimizer.h"

namespace {

// Largest pixel block an image allocates.
constexpr int64_t kMaxPixelBytes = int64_t{1} << 31;

bool ValidBits(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

// The default member initializers run first, so the assignment's Free() finds no pixels to delete.
Image::Image(Image&& other) noexcept { *this = std::move(other); }

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        Free();
        header_ = std::move(other.header_);
        pixels_ = other.pixels_;
        size_ = other.size_;
        ownsPixels_ = other.ownsPixels_;
        // Empty() looks only at the header, so the source's vector is cleared explicitly; a
        // moved-from vector is not guaranteed to be empty in general.
        other.header_.clear();
        other.pixels_ = nullptr;
        other.size_ = 0;
        other.ownsPixels_ = false;
    }
    return *this;
}

void Image::Free() {
    if (ownsPixels_) delete[] pixels_;
    pixels_ = nullptr;
    size_ = 0;
    ownsPixels_ = false;
    header_.clear();
    // clear() alone keeps the capacity, so this asks for the memory back as well.
    header_.shrink_to_fit();
}

// The header argument must not refer to this image's own header, because Free() releases that
// storage before the argument is read.
bool Image::Allocate(const BitmapInfoHeader& header, size_t tableBytes) {
    Free();
    // INT32_MIN is refused because it has no positive counterpart, and Height() takes the absolute
    // value in int.
    if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return false;
    const int64_t stride = DibStride(header.width, header.bitCount);
    // Multiplied in 64 bits so the limit check sees the true size: 50000 × 50000 pixels at 24 bits
    // need 7.5 billion bytes, which would wrap in 32 bits and could pass.
    const int64_t bytes = stride * std::abs(static_cast<int64_t>(header.height));
    if (stride <= 0 || bytes > kMaxPixelBytes) return false;
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (!pixels) return false;
    // Filled only once the pixels are allocated, so a failure above leaves Empty() true. The zero
    // fill also makes unset colour entries black.
    header_.assign(sizeof(BitmapInfoHeader) + tableBytes, 0);
    std::memcpy(header_.data(), &header, sizeof(BitmapInfoHeader));
    pixels_ = pixels;
    size_ = static_cast<size_t>(bytes);
    ownsPixels_ = true;
    return true;
}

const BitmapInfoHeader* Image::Header() const {
    return Empty() ? nullptr : reinterpret_cast<const BitmapInfoHeader*>(header_.data());
}

BitmapInfoHeader* Image::Header() {
    return Empty() ? nullptr : reinterpret_cast<BitmapInfoHeader*>(header_.data());
}

const RgbQuad* Image::Colors() const {
    return header_.size() > sizeof(BitmapInfoHeader)
               ? reinterpret_cast<const RgbQuad*>(header_.data() + sizeof(BitmapInfoHeader))
               : nullptr;
}

RgbQuad* Image::Colors() {
    return header_.size() > sizeof(BitmapInfoHeader)
               ? reinterpret_cast<RgbQuad*>(header_.data() + sizeof(BitmapInfoHeader))
               : nullptr;
}

int Image::ColorCount() const {
    if (Empty() || Bits() > 8) return 0;
    // Derived from the block's size, not from clrUsed, so an 8-bit image reports 256 entries even
    // when fewer are in use.
    return static_cast<int>((header_.size() - sizeof(BitmapInfoHeader)) / sizeof(RgbQuad));
}

int Image::Width() const { return Empty() ? 0 : Header()->width; }

int Image::Height() const { return Empty() ? 0 : std::abs(Header()->height); }

int Image::Bits() const { return Empty() ? 0 : Header()->bitCount; }

int Image::Stride() const { return Empty() ? 0 : DibStride(Header()->width, Header()->bitCount); }

size_t Image::Size() const { return size_; }

const uint8_t* Image::Row(int y) const {
    if (!pixels_ || y < 0 || y >= Height()) return nullptr;
    const int line = Header()->height > 0 ? Height() - 1 - y : y;
    return pixels_ + static_cast<size_t>(line) * static_cast<size_t>(Stride());
}

uint8_t* Image::Row(int y) { return const_cast<uint8_t*>(static_cast<const Image*>(this)->Row(y)); }

bool Image::FromBitmap(gfx::BitmapHandle bitmap) {
    Free();
    if (!bitmap) return true;
    gfx::DibInfo info;
    if (!gfx::GetDibInfo(bitmap, &info) || !info.bits) return false;
    const BitmapInfoHeader& h = info.header;
    // The pixels are copied below as one block of size_ bytes, which is correct only if the
    // section pads its rows exactly as this class does.
    if (!ValidBits(h.bitCount) || info.stride != DibStride(h.width, h.bitCount)) return false;
    const bool bitFields = h.compression == kBiBitfields;
    const int entries = h.bitCount <= 8 ? (1 << h.bitCount) : 0;
    // Bit-field images carry three 32-bit masks where the colour table would be, so Colors()
    // points at masks for them.
    const size_t tableBytes = bitFields ? 3 * sizeof(uint32_t) : static_cast<size_t>(entries) * sizeof(RgbQuad);
    if (!Allocate(h, tableBytes)) return false;
    if (bitFields) {
        uint32_t masks[3] = {info.masks[0], info.masks[1], info.masks[2]};
        if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0) {
            // Not reported: the defaults a bit-field bitmap of that depth has.
            if (h.bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
            else masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        }
        std::memcpy(header_.data() + sizeof(BitmapInfoHeader), masks, sizeof(masks));
    } else if (entries > 0) {
        gfx::GetDibColorTable(bitmap, 0, entries, Colors());
    }
    std::memcpy(pixels_, info.bits, size_);
    return true;
}

bool Image::FromPixels(int width, int height, int bits, const void* pixels, double gamma,
                       const RgbTriple* palette, int paletteCount) {
    Free();
    if (!ValidBits(bits)) return false;
    BitmapInfoHeader h{};
    h.size = sizeof(BitmapInfoHeader);
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(bits);
    h.compression = kBiRgb;
    const int entries = bits <= 8 ? (1 << bits) : 0;
    if (!Allocate(h, static_cast<size_t>(entries) * sizeof(RgbQuad))) return false;
    Header()->sizeImage = static_cast<uint32_t>(size_);

    // Gamma 0 and 1 both mean no correction; the table then stays as constructed.
    const bool corrected = gamma != 0.0 && gamma != 1.0;
    GammaTable table;
    if (corrected) table.Set(gamma);
    if (palette && entries > 0) {
        RgbQuad* colors = Colors();
        // Limits the count to the range from 0 to the table size: at 4 bits a count of 300 becomes
        // 16 and -1 becomes 0. Entries beyond it keep the zeros from Allocate.
        const int n = paletteCount < entries ? (paletteCount > 0 ? paletteCount : 0) : entries;
        for (int i = 0; i < n; ++i)
            colors[i] = RgbQuad{table.Map8(palette[i].blue), table.Map8(palette[i].green),
                                table.Map8(palette[i].red), 0};
    }
    if (!pixels) {
        std::memset(pixels_, 0, size_);
        return true;
    }
    // Indexed images get their correction through the palette above, so their pixels, like 32-bit
    // ones, are copied unchanged.
    if (corrected && (bits == 16 || bits == 24)) {
        const size_t stride = static_cast<size_t>(Stride());
        const uint8_t* src = static_cast<const uint8_t*>(pixels);
        const int rows = Height();
        for (int y = 0; y < rows; ++y) {
            const uint8_t* from = src + stride * static_cast<size_t>(y);
            uint8_t* to = pixels_ + stride * static_cast<size_t>(y);
            std::memcpy(to, from, stride);  // keeps the padding bytes as given
            if (bits == 24) {
                table.Apply24(to, to, static_cast<size_t>(width));
            } else {
                // The row start is 4-byte aligned, so 16-bit access is safe.
                uint16_t* words = reinterpret_cast<uint16_t*>(to);
                table.Apply16(words, words, static_cast<size_t>(width));
            }
        }
    } else {
        std::memcpy(pixels_, pixels, size_);
    }
    return true;
}

int Image::ReduceColors(int method, int colors, double gamma, Image* out, ReduceProgress progress,
                        void* data) {
    if (Empty() || Bits() != 24 || colors < 1) return -1;
    const int width = Width();
    const int rows = Height();
    // The signed height is passed on so that the result keeps the source's row order.
    const int signedHeight = Header()->height;
    auto report = [&](int percent) {
        if (progress) progress(percent, data);
    };

    // The result is built apart from the source, because the source rows are still being read.
    // Every early return therefore leaves both this image and out untouched.
    Image reduced;
    int usedColors = 0;
    if (method == 3 || method == 4) {
        PaletteOptimizer optimizer;
        if (!optimizer.Init(colors > 256 ? 256 : colors, method == 4, width)) return -1;
        // The optimizer needs two passes: it must see all rows before it can choose colours, and
        // only then can rows be mapped. With 200 rows this pass reports 0 to 49, and mapping
        // continues from 50.
        for (int y = 0; y < rows; ++y) {
            optimizer.AddRow(Row(y));
            report(y * 50 / rows);
        }
        optimizer.SelectColors();
        RgbTriple palette[256];
        const int count = optimizer.Palette(palette);
        if (!reduced.FromPixels(width, signedHeight, 8, nullptr, gamma, palette, count)) return -1;
        for (int y = 0; y < rows; ++y) {
            optimizer.MapRow(Row(y), reduced.Row(y));
            report(50 + y * 50 / rows);
        }
    } else {
        const bool sixteen = colors > 256;
        ColorQuantizer quantizer;
        // Above 256 colours the result is 16-bit, and any method other than kNone becomes the
        // single 5-5-5 conversion method.
        const int qMethod = sixteen ? (method != quantize::kNone ? quantize::kTo555 : quantize::kNone) : method;
        if (!quantizer.Init(sixteen ? quantize::kPlain555 : colors, qMethod, width)) return -1;
        RgbTriple palette[256];
        const int count = quantizer.Palette(palette);
        usedColors = count;
        if (!reduced.FromPixels(width, signedHeight, sixteen ? 16 : 8, nullptr, gamma,
                                count > 0 ? palette : nullptr, count))
            return -1;
        for (int y = 0; y < rows; ++y) {
            quantizer.MapRow(Row(y), reduced.Row(y));
            report(y * 100 / rows);
        }
    }
    // A cube can hold more colours than asked for (never fewer than 8).
    if (colors <= 256) reduced.Header()->clrUsed = static_cast<uint32_t>(std::max(colors, usedColors));

    if (out)
        *out = std::move(reduced);
    else
        *this = std::move(reduced);
    return 0;
}
