// Image: a packed device-independent bitmap (header, colour table and rows
// in one owner), bottom row first for a positive height, rows padded to 4
// bytes. Thumbnails, printing, the camera import and the colour reducer
// pass these around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagelib/gfx.h"

class ImageDocument;

using ReduceProgress = void (*)(int percent, void* data);

class Image {
public:
    Image() = default;
    ~Image() { Free(); }
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Copies a DIB section's header, colour table (or bit-field masks) and
    // pixels. A null handle gives an empty image and success; a bitmap
    // without a DIB description fails and leaves the image empty.
    bool FromBitmap(gfx::BitmapHandle bitmap);
    // The current page's second bitmap if it has one, else its main bitmap.
    bool FromPage(const ImageDocument& document);
    // A new image of 1, 4, 8, 16, 24 or 32 bits (a negative height is
    // top-down); palette (red first) entries are gamma-corrected; pixels,
    // when given, are rows in this image's layout and are copied (16- and
    // 24-bit rows through the gamma tables). False for other depths, an
    // empty size or one too large to allocate.
    bool FromPixels(int width, int height, int bits, const void* pixels, double gamma,
                    const RgbTriple* palette, int paletteCount = 256);
#ifdef _WIN32
    // Copies the rows 1:1 when the destination has the image's size, else
    // stretches them. False for an empty image or a failed device call.
    bool Paint(gfx::DcHandle dc, const ImageRect& dest) const;
    bool Paint(gfx::DcHandle dc, int x, int y, int width, int height) const {
        return Paint(dc, ImageRect{x, y, x + width, y + height});
    }
#endif
    // Colour reduction of a 24-bit image: 0 on success, −1 otherwise.
    // Methods 0..2 map onto a colour cube (0 none, 1 ordered, 2 diffusion;
    // 65536 colours give 5-5-5 pixels), 3 and 4 choose an optimized palette
    // (4 with diffusion). With out the result goes there, else it replaces
    // this image. progress gets 0..100.
    int ReduceColors(int method, int colors, double gamma, Image* out, ReduceProgress progress,
                     void* data);
    void Free();

    bool Empty() const { return header_.empty(); }
    const BitmapInfoHeader* Header() const;
    BitmapInfoHeader* Header();
    // Colour table (RgbQuad entries) or the three bit-field masks.
    const RgbQuad* Colors() const;
    RgbQuad* Colors();
    // Entries of the colour table (0 above 8 bits).
    int ColorCount() const;
    const uint8_t* Pixels() const { return pixels_; }
    uint8_t* Pixels() { return pixels_; }
    int Width() const;
    int Height() const;  // absolute
    int Bits() const;
    int Stride() const;
    size_t Size() const;
    // Row y counted from the top of the picture.
    const uint8_t* Row(int y) const;
    uint8_t* Row(int y);
    // The header and colour table as one block (BITMAPINFO).
    const void* Info() const { return header_.data(); }
    size_t InfoSize() const { return header_.size(); }

private:
    // Header plus tableBytes of colour table or masks, and the pixel block;
    // false (image left empty) when the pixels cannot be allocated.
    bool Allocate(const BitmapInfoHeader& header, size_t tableBytes);

    std::vector<uint8_t> header_;  // header + colour table or masks
    uint8_t* pixels_ = nullptr;
    size_t size_ = 0;
    bool ownsPixels_ = false;
};
