// The graphics seam without Windows: bitmaps are plain pixel buffers with a
// resolved RGB colour table, palettes are arrays. A device-dependent bitmap is
// kept as a bottom-up DIB of the screen depth, so pipeline code that writes
// through SetDeviceBitmapRow behaves as it would against a display driver.
#include "imagelib/gfx.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace gfx {

// Zeroed pixel memory. Large blocks are aligned to 2 MB and offered to the
// kernel as huge pages: first-touch page faults otherwise dominate the cost
// of decoding a big picture.
class PixelBlock {
public:
    PixelBlock() = default;
    ~PixelBlock() { std::free(data_); }
    // The block owns data_ and frees it in the destructor, so a copy would free the same memory
    // twice.
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    // Drops the old block before asking for the new one, so a failed call leaves the object empty
    // (null, size 0) and any pointer from data() is dead either way.
    bool Allocate(size_t bytes) {
        constexpr size_t kHuge = size_t{2} << 20;
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
        if (bytes >= kHuge) {
            // aligned_alloc wants a size that is a multiple of the alignment: 3 MB becomes 4 MB.
            // size_ still records the bytes asked for, not the rounded figure.
            const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
            data_ = static_cast<uint8_t*>(std::aligned_alloc(kHuge, rounded));
#ifdef MADV_HUGEPAGE
            // Has to come before the memset below, whose writes are the first touch that makes the
            // kernel choose page sizes. It is only a hint, so its result is ignored.
            if (data_) madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        } else {
            // malloc(0) may return null, which the check below would take for a failure; one byte
            // avoids that.
            data_ = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
        }
        if (!data_) return false;
        std::memset(data_, 0, bytes);
        size_ = bytes;
        return true;
    }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Both kinds of bitmap. Only the first colorCount entries of colors count, and above 8 bits there
// are none. A DIB section keeps the sign of its height, while a device-dependent one always stores
// it positive, with row 0 at the bottom.
struct NativeBitmap {
    BitmapInfoHeader header{};
    RgbQuad colors[256] = {};
    int colorCount = 0;
    int32_t stride = 0;
    bool deviceDependent = false;
    PixelBlock pixels;
};

struct NativePalette {
    std::vector<RgbTriple> entries;
};

namespace {

// The stand-in screen; decodes are told their depth, this is what the
// device-dependent bitmaps are made for.
std::atomic<int> gScreenBits{24};

// Largest pixel block the stand-in allocates; larger requests fail the way
// a display driver refuses a bitmap.
constexpr int64_t kMaxPixelBytes = int64_t{1} << 31;

bool ValidBits(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Entries a header's table holds, never more than the depth can index, which keeps the 256-entry
// arrays of the callers large enough. For 4 bits, clrUsed 10 gives 10, while 0 or 20 gives the
// full 16.
int TableEntries(const BitmapInfoHeader& header) {
    if (header.bitCount > 8) return 0;
    const int full = 1 << header.bitCount;
    if (header.clrUsed == 0 || header.clrUsed > static_cast<uint32_t>(full)) return full;
    return static_cast<int>(header.clrUsed);
}

// Colours of a header's table, RGB or palette indices resolved against the
// palette (indices outside the palette give black).
void ResolveTable(const BitmapInfoHeader& header, const void* table, ColorUse use, PaletteHandle palette,
                  RgbQuad* out, int* count) {
    const int n = TableEntries(header);
    *count = n;
    // Black first: a null table, a null palette or an index past the palette then needs no
    // handling of its own.
    for (int i = 0; i < n; ++i) out[i] = RgbQuad{};
    if (!table) return;
    if (use == ColorUse::Rgb) {
        std::memcpy(out, table, static_cast<size_t>(n) * sizeof(RgbQuad));
        return;
    }
    const uint16_t* indices = static_cast<const uint16_t*>(table);
    for (int i = 0; i < n; ++i) {
        if (palette && indices[i] < palette->entries.size()) {
            const RgbTriple& e = palette->entries[indices[i]];
            out[i] = RgbQuad{e.blue, e.green, e.red, 0};
        }
    }
}

bool AllocatePixels(NativeBitmap* bitmap) {
    const int64_t height = std::abs(static_cast<int64_t>(bitmap->header.height));
    // The product needs 64 bits: 40000 × 40000 at 32 bits is a stride of 160000 and 6.4 billion
    // bytes, which must reach the limit check unwrapped to be refused.
    const int64_t bytes = static_cast<int64_t>(bitmap->stride) * height;
    if (bitmap->stride <= 0 || height <= 0 || bytes > kMaxPixelBytes) return false;
    return bitmap->pixels.Allocate(static_cast<size_t>(bytes));
}

bool ValidHeader(const BitmapInfoHeader& header) {
    // INT32_MIN is excluded because its magnitude does not fit an int32_t, and CreateDeviceBitmap
    // takes the absolute value in that type. The run-length compressions are refused, so a row is
    // always addressable by pixel position.
    return header.width > 0 && header.height != 0 && header.height != INT32_MIN && header.planes == 1 &&
           ValidBits(header.bitCount) && (header.compression == kBiRgb || header.compression == kBiBitfields);
}

// Nearest entry of the device palette (squared distance), for 8-bit screens.
uint8_t NearestIndex(const NativeBitmap& device, uint8_t blue, uint8_t green, uint8_t red) {
    int best = 0;
    // Any real distance beats this start value, the largest being 3 × 255² = 195075.
    int bestDistance = INT32_MAX;
    for (int i = 0; i < device.colorCount; ++i) {
        const RgbQuad& c = device.colors[i];
        const int db = c.blue - blue, dg = c.green - green, dr = c.red - red;
        const int d = db * db + dg * dg + dr * dr;
        // Strictly less, so the lowest index wins a tie. With a palette of white and dark grey, a
        // black pixel maps to index 2, the first of the black entries that fill up the device
        // palette.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Colour of pixel x of a row in the format of `header` with `colors`.
RgbQuad PixelColor(const BitmapInfoHeader& header, const RgbQuad* colors, int colorCount, const uint8_t* row, int x) {
    switch (header.bitCount) {
        case 1:
        case 4:
        case 8: {
            const int bits = header.bitCount;
            const int64_t bitPos = static_cast<int64_t>(x) * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
            // 1, shift 0, the low half. At 1 bit, x = 10 is byte 1, shift 5. At 8 bits the shift
            // is 0 throughout.
            const int shift = 8 - bits - static_cast<int>(bitPos % 8);
            const int index = (row[bitPos / 8] >> shift) & ((1 << bits) - 1);
            // A table shortened by clrUsed may not cover every index the depth can express; those
            // pixels come out black.
            return index < colorCount ? colors[index] : RgbQuad{};
        }
        case 16: {
            const uint16_t v = static_cast<uint16_t>(row[2 * x] | (row[2 * x + 1] << 8));
            // Repeats the top bits in the low ones so that the range ends stay exact: 31 becomes
            // 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would leave white at 248.
            auto expand = [](int five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
            return RgbQuad{expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 0};
        }
        case 24:
            return RgbQuad{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
        // Only 32 bits gets here, since ValidHeader admits no other depth; the fourth byte is
        // dropped.
        default:
            return RgbQuad{row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
    }
}

}  // namespace

int ScreenBitsPerPixel() { return gScreenBits; }

// Affects only device bitmaps created afterwards; existing ones carry their depth in their own
// header.
void SetScreenBitsForTesting(int bits) { gScreenBits = bits; }

BitmapHandle CreateDibSection(const BitmapInfoHeader& header, const void* colorTable, ColorUse use,
                              PaletteHandle palette, void** bits) {
    // Cleared before any check, so every failure path leaves the caller with null instead of a
    // stale pointer.
    if (bits) *bits = nullptr;
    // A larger size, as the longer header versions have, is accepted; only the common 40 bytes are
    // kept, and the stored size is set to match.
    if (header.size < sizeof(BitmapInfoHeader) || !ValidHeader(header)) return nullptr;
    auto* bitmap = new NativeBitmap;
    bitmap->header = header;
    bitmap->header.size = sizeof(BitmapInfoHeader);
    bitmap->stride = DibStride(header.width, header.bitCount);
    if (!AllocatePixels(bitmap)) {
        delete bitmap;
        return nullptr;
    }
    // The colours are copied in resolved form, so neither the table nor the palette has to outlive
    // this call.
    ResolveTable(header, colorTable, use, palette, bitmap->colors, &bitmap->colorCount);
    // The memory belongs to the bitmap. Nothing reallocates it later, so the pointer holds until
    // DeleteBitmap.
    if (bits) *bits = bitmap->pixels.data();
    return bitmap;
}

BitmapHandle CreateDeviceBitmap(const BitmapInfoHeader& header, PaletteHandle palette) {
    if (!ValidHeader(header)) return nullptr;
    // Read once, so that header, stride and palette agree even if another thread changes the depth
    // meanwhile.
    const int bits = gScreenBits;
    // Rounded up to a depth the row writer handles: 4 becomes 8, 15 becomes 16, 30 becomes 32.
    const int screen = bits <= 8 ? 8 : (bits <= 16 ? 16 : (bits <= 24 ? 24 : 32));
    auto* bitmap = new NativeBitmap;
    bitmap->deviceDependent = true;
    bitmap->header = BitmapInfoHeader{};
    bitmap->header.size = sizeof(BitmapInfoHeader);
    bitmap->header.width = header.width;
    bitmap->header.height = std::abs(header.height);
    bitmap->header.planes = 1;
    bitmap->header.bitCount = static_cast<uint16_t>(screen);
    bitmap->stride = DibStride(header.width, screen);
    if (!AllocatePixels(bitmap)) {
        delete bitmap;
        return nullptr;
    }
    if (screen == 8) {
        // The device palette: the realized logical palette, the rest black.
        bitmap->colorCount = 256;
        if (palette) {
            const int n = std::min<int>(256, static_cast<int>(palette->entries.size()));
            for (int i = 0; i < n; ++i) {
                const RgbTriple& e = palette->entries[i];
                bitmap->colors[i] = RgbQuad{e.blue, e.green, e.red, 0};
            }
        }
    }
    return bitmap;
}

bool SetDeviceBitmapRow(BitmapHandle bitmap, int scanLine, const BitmapInfoHeader& header, const void* colorTable,
                        ColorUse use, PaletteHandle palette, const void* row) {
    // DIB sections are turned away: their pixels are written directly through the pointer from
    // CreateDibSection.
    if (!bitmap || !bitmap->deviceDependent || !row || !ValidHeader(header)) return false;
    if (scanLine < 0 || scanLine >= bitmap->header.height) return false;
    RgbQuad colors[256];
    int colorCount = 0;
    // Resolved anew on each call, so rows of one bitmap may come with different tables or formats.
    ResolveTable(header, colorTable, use, palette, colors, &colorCount);
    const uint8_t* src = static_cast<const uint8_t*>(row);
    uint8_t* dst = bitmap->pixels.data() + static_cast<size_t>(scanLine) * bitmap->stride;
    const uint16_t* indices = static_cast<const uint16_t*>(colorTable);
    // Copies: the header fields are packed and may be misaligned.
    const int32_t requested = header.width, own = bitmap->header.width;
    // A narrower source leaves the rest of the line as it was, and a wider one is cut off.
    const int width = std::min(requested, own);
    for (int x = 0; x < width; ++x) {
        switch (bitmap->header.bitCount) {
            case 8:
                // Skips the colour search and stores the table's index itself, so the colours are
                // right only if the bitmap was created with the palette those indices refer to.
                if (header.bitCount == 8 && use == ColorUse::PaletteIndices && indices) {
                    // Palette-index colours land on the device palette as they are.
                    dst[x] = static_cast<uint8_t>(indices[src[x]]);
                } else {
                    const RgbQuad c = PixelColor(header, colors, colorCount, src, x);
                    dst[x] = NearestIndex(*bitmap, c.blue, c.green, c.red);
                }
                break;
            case 16: {
                const RgbQuad c = PixelColor(header, colors, colorCount, src, x);
                // Keeps the top five bits of each channel: red 255, green 128, blue 0 pack to
                // 0x7E00. The bytes go out low first, the order in which PixelColor reads them.
                const uint16_t v =
                    static_cast<uint16_t>(((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3));
                dst[2 * x] = static_cast<uint8_t>(v);
                dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            default: {
                const RgbQuad c = PixelColor(header, colors, colorCount, src, x);
                // 3 or 4 bytes. At 4 the last one is not written and keeps the zero from
                // allocation.
                const int size = bitmap->header.bitCount / 8;
                dst[size * x] = c.blue;
                dst[size * x + 1] = c.green;
                dst[size * x + 2] = c.red;
                break;
            }
        }
    }
    return true;
}

bool GetDibInfo(BitmapHandle bitmap, DibInfo* out) {
    if (!bitmap || !out) return false;
    out->header = bitmap->header;
    // The null is how a caller recognises a device-dependent bitmap. The masks are not written, so
    // a fresh DibInfo keeps its zeros, meaning unknown.
    out->bits = bitmap->deviceDependent ? nullptr : bitmap->pixels.data();
    out->stride = bitmap->stride;
    return true;
}

const void* DeviceBitmapBitsForTesting(BitmapHandle bitmap) {
    return bitmap && bitmap->deviceDependent ? bitmap->pixels.data() : nullptr;
}

int GetDibColorTable(BitmapHandle bitmap, int first, int count, RgbQuad* out) {
    if (!bitmap || bitmap->deviceDependent || !out || first < 0 || count <= 0) return 0;
    // Cut to what the table holds: first 250 and count 10 on 256 entries copy 6. A first past the
    // end, or a bitmap above 8 bits with its empty table, gives 0.
    const int n = std::min(count, bitmap->colorCount - first);
    if (n <= 0) return 0;
    std::memcpy(out, bitmap->colors + first, static_cast<size_t>(n) * sizeof(RgbQuad));
    return n;
}

// Replaces colours without touching the pixels, whose indices then show the new entries. It cannot
// lengthen the table: colorCount stays as set at creation.
int SetDibColorTable(BitmapHandle bitmap, int first, int count, const RgbQuad* entries) {
    if (!bitmap || bitmap->deviceDependent || !entries || first < 0 || count <= 0) return 0;
    const int n = std::min(count, bitmap->colorCount - first);
    if (n <= 0) return 0;
    std::memcpy(bitmap->colors + first, entries, static_cast<size_t>(n) * sizeof(RgbQuad));
    return n;
}

// Frees the pixels too, so the pointer handed out at creation dies here. Null is accepted.
void DeleteBitmap(BitmapHandle bitmap) { delete bitmap; }

PaletteHandle CreatePalette(const RgbTriple* entries, int count) {
    if (!entries || count <= 0 || count > 256) return nullptr;
    auto* palette = new NativePalette;
    // The entries are copied, so the caller's array may go away after the call.
    palette->entries.assign(entries, entries + count);
    return palette;
}

int GetPaletteEntries(PaletteHandle palette, int first, int count, RgbTriple* out) {
    if (!palette) return 0;
    const int size = static_cast<int>(palette->entries.size());
    // Answered before the range checks, so first and count do not matter when only the size is
    // wanted.
    if (!out) return size;
    if (first < 0 || count <= 0) return 0;
    const int n = std::min(count, size - first);
    if (n <= 0) return 0;
    std::copy_n(palette->entries.begin() + first, n, out);
    return n;
}

// May come before the deletion of bitmaps made with this palette, since they hold their own copies
// of its colours.
void DeletePalette(PaletteHandle palette) { delete palette; }

}  // namespace gfx
