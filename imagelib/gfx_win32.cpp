// The graphics seam on Windows: DIB sections, device-dependent bitmaps and
// logical palettes made against the screen.
#include "imagelib/gfx.h"

#include <cstring>
#include <map>
#include <mutex>

namespace gfx {

namespace {

// GetObject reports a DIB section's height as positive whatever its row
// order, so the sections made top-down are remembered here, keyed by handle
// and checked against their pixel address (a handle value can be reused).
class TopDownSections {
public:
    // Assigning replaces any entry left under a reused handle value, so the newest pixel address
    // is the one Contains compares with.
    void Add(HBITMAP bitmap, void* bits) {
        std::lock_guard<std::mutex> lock(mutex_);
        sections_[bitmap] = bits;
    }
    void Remove(HBITMAP bitmap) {
        std::lock_guard<std::mutex> lock(mutex_);
        sections_.erase(bitmap);
    }
    bool Contains(HBITMAP bitmap, const void* bits) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = sections_.find(bitmap);
        return it != sections_.end() && it->second == bits;
    }

private:
    std::mutex mutex_;
    std::map<HBITMAP, void*> sections_;
};

// One table serves CreateDibSection, GetDibInfo and DeleteBitmap. As a function-local static it is
// built on first use, and its mutex lets threads share it.
TopDownSections& TopDown() {
    static TopDownSections sections;
    return sections;
}

// A BITMAPINFO with room for a full colour table.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// Number of colour table entries, 0 above 8 bits. A zero or oversized clrUsed means a full table:
// 4 bits with clrUsed 20 gives 16, with clrUsed 10 gives 10. The result never exceeds 256, which
// is what keeps FillInfo within BitmapInfo256.
int TableEntries(const BitmapInfoHeader& header) {
    if (header.bitCount > 8) return 0;
    const int full = 1 << header.bitCount;
    if (header.clrUsed == 0 || header.clrUsed > static_cast<uint32_t>(full)) return full;
    return static_cast<int>(header.clrUsed);
}

// Header plus table; palette indices are 16-bit and packed after the header.
void FillInfo(const BitmapInfoHeader& header, const void* table, ColorUse use, BitmapInfo256* info) {
    // Zeroing first leaves a missing or short table black instead of holding stack contents.
    std::memset(info, 0, sizeof(*info));
    // This copy depends on BitmapInfoHeader having the same field layout as BITMAPINFOHEADER.
    std::memcpy(&info->header, &header, sizeof(BITMAPINFOHEADER));
    info->header.biSize = sizeof(BITMAPINFOHEADER);
    const int n = TableEntries(header);
    if (n == 0 || !table) return;
    const size_t entry = use == ColorUse::Rgb ? sizeof(RGBQUAD) : sizeof(WORD);
    std::memcpy(info->colors, table, static_cast<size_t>(n) * entry);
}

UINT Usage(ColorUse use) { return use == ColorUse::Rgb ? DIB_RGB_COLORS : DIB_PAL_COLORS; }

// The screen context with a palette selected and realized for the scope.
class ScreenDc {
public:
    // The palette has to be realized before the context is used, because DIB_PAL_COLORS indices
    // and colour conversion go through the palette selected in it. A null palette leaves the
    // context's own in place.
    explicit ScreenDc(HPALETTE palette) : dc_(::GetDC(nullptr)) {
        if (dc_ && palette) {
            old_ = ::SelectPalette(dc_, palette, FALSE);
            ::RealizePalette(dc_);
        }
    }
    ~ScreenDc() {
        if (!dc_) return;
        // The caller's palette is taken out before the context is released, so its owner can
        // delete it afterwards.
        if (old_) ::SelectPalette(dc_, old_, FALSE);
        ::ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HPALETTE old_ = nullptr;
};

// A memory context holding `bitmap` for the scope (colour-table access).
class BitmapDc {
public:
    explicit BitmapDc(HBITMAP bitmap) : dc_(::CreateCompatibleDC(nullptr)) {
        if (dc_) old_ = ::SelectObject(dc_, bitmap);
    }
    ~BitmapDc() {
        if (!dc_) return;
        // GDI does not delete a bitmap that is still selected in a context, so the previous one
        // goes back in before the context is dropped.
        if (old_) ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
    }
    BitmapDc(const BitmapDc&) = delete;
    BitmapDc& operator=(const BitmapDc&) = delete;
    // Null also when the bitmap could not be selected, for instance because another context holds
    // it; callers need only this one test.
    HDC get() const { return old_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

int ScreenBitsPerPixel() {
    const ScreenDc dc(nullptr);
    if (!dc.get()) return 24;
    // Depth is split over planes on some devices: 4 planes of 1 bit count as 4 bits per pixel.
    return ::GetDeviceCaps(dc.get(), BITSPIXEL) * ::GetDeviceCaps(dc.get(), PLANES);
}

BitmapHandle CreateDibSection(const BitmapInfoHeader& header, const void* colorTable, ColorUse use,
                              PaletteHandle palette, void** bits) {
    void* pixels = nullptr;
    // Cleared before anything can fail, so the caller never sees a stale pointer beside a null
    // bitmap.
    if (bits) *bits = nullptr;
    BitmapInfo256 info;
    FillInfo(header, colorTable, use, &info);
    ScreenDc screen(palette);
    if (!screen.get()) return nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&info), Usage(use), &pixels,
                                        nullptr, 0);
    // The sign of the height is known only here; GetDibInfo uses this entry to restore it later.
    if (bitmap && header.height < 0) TopDown().Add(bitmap, pixels);
    if (bitmap && bits) *bits = pixels;
    return bitmap;
}

BitmapHandle CreateDeviceBitmap(const BitmapInfoHeader& header, PaletteHandle palette) {
    BitmapInfo256 info;
    // No pixels are supplied and the init flag below is 0, so only the header's dimensions matter.
    // The new bitmap takes the screen's format and its contents are undefined until
    // SetDeviceBitmapRow writes them.
    FillInfo(header, nullptr, ColorUse::Rgb, &info);
    ScreenDc screen(palette);
    if (!screen.get()) return nullptr;
    return ::CreateDIBitmap(screen.get(), &info.header, 0, nullptr, nullptr, DIB_RGB_COLORS);
}

// Writes one row, converting it to the bitmap's own format. The bitmap must not be selected in a
// device context during the call. SetDIBits returns the number of lines copied, so exactly 1 is
// success.
bool SetDeviceBitmapRow(BitmapHandle bitmap, int scanLine, const BitmapInfoHeader& header, const void* colorTable,
                        ColorUse use, PaletteHandle palette, const void* row) {
    BitmapInfo256 info;
    FillInfo(header, colorTable, use, &info);
    ScreenDc screen(palette);
    if (!screen.get()) return false;
    return ::SetDIBits(screen.get(), bitmap, static_cast<UINT>(scanLine), 1, row,
                       reinterpret_cast<BITMAPINFO*>(&info), Usage(use)) == 1;
}

bool GetDibInfo(BitmapHandle bitmap, DibInfo* out) {
    if (!bitmap || !out) return false;
    DIBSECTION section;
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller BITMAP size, and the code falls through to the second query.
    if (::GetObject(bitmap, sizeof(section), &section) == sizeof(section)) {
        std::memcpy(&out->header, &section.dsBmih, sizeof(BitmapInfoHeader));
        out->bits = section.dsBm.bmBits;
        out->stride = section.dsBm.bmWidthBytes;
        // A section made with height -480 is reported as 480 and becomes -480 again here. The
        // pixel address must match too, so a new bitmap under an old handle value is not flipped.
        if (out->header.height > 0 && TopDown().Contains(bitmap, out->bits)) out->header.height = -out->header.height;
        for (int i = 0; i < 3; ++i) out->masks[i] = section.dsBitfields[i];
        return true;
    }
    BITMAP plain;
    if (::GetObject(bitmap, sizeof(plain), &plain) != sizeof(plain)) return false;
    out->header = BitmapInfoHeader{};
    out->header.size = sizeof(BitmapInfoHeader);
    out->header.width = plain.bmWidth;
    out->header.height = plain.bmHeight;
    out->header.planes = 1;
    out->header.bitCount = static_cast<uint16_t>(plain.bmBitsPixel * plain.bmPlanes);
    // A device-dependent bitmap has no directly addressable pixels; null bits tell the caller so.
    out->bits = nullptr;
    out->stride = plain.bmWidthBytes;
    return true;
}

// The table is reachable only through a context with the section selected, hence BitmapDc. Returns
// the number of entries read, 0 on failure or an empty range.
int GetDibColorTable(BitmapHandle bitmap, int first, int count, RgbQuad* out) {
    BitmapDc dc(bitmap);
    if (!dc.get() || first < 0 || count <= 0) return 0;
    return static_cast<int>(::GetDIBColorTable(dc.get(), static_cast<UINT>(first), static_cast<UINT>(count),
                                               reinterpret_cast<RGBQUAD*>(out)));
}

int SetDibColorTable(BitmapHandle bitmap, int first, int count, const RgbQuad* entries) {
    BitmapDc dc(bitmap);
    if (!dc.get() || first < 0 || count <= 0) return 0;
    return static_cast<int>(::SetDIBColorTable(dc.get(), static_cast<UINT>(first), static_cast<UINT>(count),
                                               reinterpret_cast<const RGBQUAD*>(entries)));
}

void DeleteBitmap(BitmapHandle bitmap) {
    if (!bitmap) return;
    // The entry goes before the handle does. In the other order, another thread could be given the
    // same handle value for a new top-down section in between, and this call would erase that
    // section's entry.
    TopDown().Remove(bitmap);
    ::DeleteObject(bitmap);
}

PaletteHandle CreatePalette(const RgbTriple* entries, int count) {
    if (!entries || count <= 0 || count > 256) return nullptr;
    // LOGPALETTE declares room for a single entry; this struct repeats its leading fields with
    // space for 256, which is why larger counts are refused above.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } logical;
    logical.version = 0x300;
    logical.count = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        logical.entries[i].peRed = entries[i].red;
        logical.entries[i].peGreen = entries[i].green;
        logical.entries[i].peBlue = entries[i].blue;
        logical.entries[i].peFlags = 0;
    }
    return ::CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

int GetPaletteEntries(PaletteHandle palette, int first, int count, RgbTriple* out) {
    if (!palette) return 0;
    // A null out asks for the size: GDI returns the palette's entry count when given no buffer.
    if (!out) return static_cast<int>(::GetPaletteEntries(palette, 0, 0, nullptr));
    if (first < 0 || count <= 0 || count > 256) return 0;
    PALETTEENTRY entries[256];
    const int n = static_cast<int>(
        ::GetPaletteEntries(palette, static_cast<UINT>(first), static_cast<UINT>(count), entries));
    // n is 0 when GDI fails, so out is then left untouched.
    for (int i = 0; i < n; ++i) out[i] = RgbTriple{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
    return n;
}

void DeletePalette(PaletteHandle palette) {
    if (palette) ::DeleteObject(palette);
}

}  // namespace gfx
