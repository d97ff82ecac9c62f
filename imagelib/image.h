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

    // Copies a DIB section's header, colour table and pixels. A null handle
    // gives an empty image and success.
    bool FromBitmap(gfx::BitmapHandle bitmap);
    // The current page's second bitmap if it has one, else its main bitmap.
    bool FromPage(const ImageDocument& document);
    // A new image; palette (red first) entries are gamma-corrected; pixels,
    // when given, are copied (through the gamma tables above 8 bits).
    bool FromPixels(int width, int height, int bits, const void* pixels, double gamma,
                    const RgbTriple* palette, int paletteCount = 256);
#ifdef _WIN32
    bool Paint(gfx::DcHandle dc, int x, int y, int width, int height) const;
#endif
    // Colour reduction of a 24-bit image: 0 on success, −1 otherwise. With
    // out the result goes there, else it replaces this image.
    int ReduceColors(int method, int colors, double gamma, Image* out, ReduceProgress progress,
                     void* data);
    void Free();

    bool Empty() const { return header_.empty(); }
    const BitmapInfoHeader* Header() const;
    BitmapInfoHeader* Header();
    // Colour table (RgbQuad entries) or the three bit-field masks.
    const RgbQuad* Colors() const;
    RgbQuad* Colors();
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

private:
    bool Allocate(const BitmapInfoHeader& header, int colorEntries);

    std::vector<uint8_t> header_;  // header + colour table or masks
    uint8_t* pixels_ = nullptr;
    bool ownsPixels_ = false;
};
