// The one seam between the image library and the graphics layer.
//
// On Windows the handles are real GDI objects (DIB sections, device-dependent
// bitmaps, logical palettes, device contexts). On other platforms the same
// calls work on plain pixel buffers and palette arrays, so the decoders, the
// pipeline and their tests run unchanged on Linux. Nothing outside this header
// and its two implementation files (gfx_win32.cpp, gfx_native.cpp) may call
// GDI for bitmaps or palettes on behalf of the image library.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#pragma pack(push, 1)
// Same layout as the Windows BITMAPINFOHEADER (40 bytes).
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};

// Same layout as RGBQUAD: blue, green, red, reserved.
struct RgbQuad {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
#pragma pack(pop)

static_assert(sizeof(BitmapInfoHeader) == 40, "bitmap header must be 40 bytes");
static_assert(sizeof(RgbQuad) == 4, "RgbQuad must be 4 bytes");

// Palette entries as decoders and palettes keep them: red first.
struct RgbTriple {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
static_assert(sizeof(RgbTriple) == 3, "RgbTriple must be 3 bytes");

// Same layout as RECT.
struct ImageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

// Row stride of a DIB: rows padded to 4 bytes.
constexpr int32_t DibStride(int32_t width, int32_t bits) {
    return static_cast<int32_t>(((static_cast<int64_t>(width) * bits + 31) / 32) * 4);
}

namespace gfx {

#ifdef _WIN32
using BitmapHandle = HBITMAP;
using PaletteHandle = HPALETTE;
using DcHandle = HDC;
using ModuleHandle = HMODULE;
using FileHandle = HANDLE;
#else
struct NativeBitmap;
struct NativePalette;
struct NativeDc;
using BitmapHandle = NativeBitmap*;
using PaletteHandle = NativePalette*;
using DcHandle = NativeDc*;
using ModuleHandle = void*;
using FileHandle = int;  // a POSIX file descriptor
#endif

// How a DIB's colour table is given: RGB entries, or 16-bit indices into the
// logical palette realized in the screen context (palette-index colours).
enum class ColorUse { Rgb, PaletteIndices };

// What a DIB section (or a device-dependent bitmap) looks like from outside.
struct DibInfo {
    BitmapInfoHeader header{};  // height > 0: bottom row first
    void* bits = nullptr;       // null for a device-dependent bitmap
    int32_t stride = 0;
    uint32_t masks[3] = {};     // red, green, blue for bit fields; 0 when unknown
};

// Bits per pixel of the screen (BITSPIXEL × PLANES). The native build answers
// what SetScreenBitsForTesting set, 24 by default.
int ScreenBitsPerPixel();
#ifndef _WIN32
void SetScreenBitsForTesting(int bits);
// The pixels of a device-dependent bitmap (bottom-up, screen depth; 8-bit
// screens hold indices into the palette realized at creation), or null.
const void* DeviceBitmapBitsForTesting(BitmapHandle bitmap);
#endif

// Creates a DIB section from a header (and, for 8 bits or fewer, a colour
// table of RGB entries or 16-bit palette indices resolved against `palette`).
// Returns null on failure; *bits receives the pixel memory.
BitmapHandle CreateDibSection(const BitmapInfoHeader& header, const void* colorTable, ColorUse use,
                              PaletteHandle palette, void** bits);
// Creates a bitmap compatible with the screen from a header (device-dependent
// mode). Pixels are written through SetDeviceBitmapRow.
BitmapHandle CreateDeviceBitmap(const BitmapInfoHeader& header, PaletteHandle palette);
// Writes one scan line (0 = bottom) of a device-dependent bitmap from a row in
// the format of `header` (SetDIBits).
bool SetDeviceBitmapRow(BitmapHandle bitmap, int scanLine, const BitmapInfoHeader& header,
                        const void* colorTable, ColorUse use, PaletteHandle palette, const void* row);
bool GetDibInfo(BitmapHandle bitmap, DibInfo* out);
// Reads or replaces entries of a DIB section's colour table; returns the count.
int GetDibColorTable(BitmapHandle bitmap, int first, int count, RgbQuad* out);
int SetDibColorTable(BitmapHandle bitmap, int first, int count, const RgbQuad* entries);
void DeleteBitmap(BitmapHandle bitmap);

// Logical palettes (version 0x300, flags 0).
PaletteHandle CreatePalette(const RgbTriple* entries, int count);
// With out null, answers the palette's entry count.
int GetPaletteEntries(PaletteHandle palette, int first, int count, RgbTriple* out);
void DeletePalette(PaletteHandle palette);

}  // namespace gfx
