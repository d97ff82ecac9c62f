/*
 * Works out wallpaper geometry in whole pixels and copies rectangles out of packed DIB rows. A
 * selection sets the size of the box to decode into, is scaled to the picture that was really
 * decoded, and is then cut out. Its right and bottom edges count as inside throughout.
 */
#include "output/wallpaper_rules.h"

#include <algorithm>
#include <cstring>

#include "common/mul_div.h"
#include "imagelib/gfx.h"

BoxSize WallpaperBox(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight,
                     const PixelRect* selection) {
    // With a 1920-wide screen, a 4000-wide picture and a selection 1000 wide, the box is 1920 *
    // 4000 / 1000 = 7680 wide, so the selection decodes to about 1920. A selection without area
    // counts as none.
    if (!selection || selection->Width() <= 0 || selection->Height() <= 0) return {screenWidth, screenHeight};
    return {MulDivRounded(screenWidth, pictureWidth, selection->Width()),
            MulDivRounded(screenHeight, pictureHeight, selection->Height())};
}

PixelRect ScaleSelection(const PixelRect& s, int fullWidth, int fullHeight, int decodedWidth, int decodedHeight) {
    PixelRect out;
    out.left = MulDivRounded(s.left, decodedWidth, fullWidth);
    out.right = MulDivRounded(s.right, decodedWidth, fullWidth);
    out.top = MulDivRounded(s.top, decodedHeight, fullHeight);
    out.bottom = MulDivRounded(s.bottom, decodedHeight, fullHeight);
    return out;
}

namespace {

int BitAt(const uint8_t* row, int x, int bits) {
    const int bit = x * bits;
    // The leftmost pixel sits in the highest bits: with 4 bits, x = 1 gives bit 4 and shift 0, the
    // low half of the byte.
    const int shift = 8 - bits - (bit & 7);
    return (row[bit >> 3] >> shift) & ((1 << bits) - 1);
}

void SetBitAt(uint8_t* row, int x, int bits, int value) {
    const int bit = x * bits;
    const int shift = 8 - bits - (bit & 7);
    const int mask = ((1 << bits) - 1) << shift;
    row[bit >> 3] = static_cast<uint8_t>((row[bit >> 3] & ~mask) | ((value << shift) & mask));
}

}  // namespace

bool CopyPixelRect(const uint8_t* pixels, int width, int height, bool bottomUp, int bits, PixelRect rect,
                   std::vector<uint8_t>* out, int* outWidth, int* outHeight) {
    if (!pixels || width <= 0 || height <= 0) return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    // Edges are included, so the last valid column is width - 1. A rectangle wholly outside ends
    // with a width or height of 0 or less.
    rect.right = std::min(rect.right, width - 1);
    rect.bottom = std::min(rect.bottom, height - 1);
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;

    const int w = rect.Width(), h = rect.Height();
    const size_t srcStride = static_cast<size_t>(DibStride(width, bits));
    const size_t dstStride = static_cast<size_t>(DibStride(w, bits));
    out->assign(dstStride * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const int srcTopRow = rect.top + y;
        // y counts from the rectangle's top. The source row is mirrored only for bottom-up input,
        // the destination row in every case.
        const uint8_t* src = pixels + srcStride * static_cast<size_t>(bottomUp ? height - 1 - srcTopRow : srcTopRow);
        uint8_t* dst = out->data() + dstStride * static_cast<size_t>(h - 1 - y);
        if (bits >= 8) {
            const size_t bytes = static_cast<size_t>(bits / 8);
            std::memcpy(dst, src + bytes * static_cast<size_t>(rect.left), bytes * static_cast<size_t>(w));
        } else {
            for (int x = 0; x < w; ++x) SetBitAt(dst, x, bits, BitAt(src, rect.left + x, bits));
        }
    }
    *outWidth = w;
    *outHeight = h;
    return true;
}

PixelRect SelectionUnitsToPixels(int left, int top, int right, int bottom, int fullWidth, int fullHeight) {
    // In a 4000-wide picture 2500 becomes column 1000. 10000 becomes 4000, one past the last
    // column, hence the limit on right and bottom.
    auto pixels = [](int value, int size) { return static_cast<int>(static_cast<int64_t>(value) * size / 10000); };
    PixelRect r;
    r.left = pixels(left, fullWidth);
    r.top = pixels(top, fullHeight);
    r.right = std::min(pixels(right, fullWidth), fullWidth - 1);
    r.bottom = std::min(pixels(bottom, fullHeight), fullHeight - 1);
    return r;
}
