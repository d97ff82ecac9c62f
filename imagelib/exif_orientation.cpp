/*
 * Digs one number, 1 to 8, out of a raw Exif block and turns it into three yes/no moves for
 * placing rows. ReadExifOrientation settles signature, byte order and IFD offset before it walks
 * the entries, and every failure leaves *orientation at 1. A caller can therefore hand the result
 * to PlacementOf whatever the status, since 1 places rows as stored.
 */
#include "imagelib/exif_orientation.h"

#include <cstring>

#include "imagelib/byte_order.h"

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShort = 3;
constexpr size_t kSignature = 6;  // "Exif\0\0"
constexpr size_t kEntry = 12;

}  // namespace

ExifStatus ReadExifOrientation(const uint8_t* data, size_t size, int* orientation) {
    *orientation = 1;
    if (!data || size < kSignature || std::memcmp(data, "Exif\0\0", kSignature) != 0) return ExifStatus::kNotExif;
    // Offsets count from the TIFF header that follows the signature.
    const uint8_t* tiff = data + kSignature;
    const size_t length = size - kSignature;
    if (length < 8) return ExifStatus::kTruncated;
    const bool le = tiff[0] == 'I' && tiff[1] == 'I';
    const bool be = tiff[0] == 'M' && tiff[1] == 'M';
    auto u16 = [le](const uint8_t* p) { return le ? Le16(p) : Be16(p); };
    auto u32 = [le](const uint8_t* p) { return le ? Le32(p) : Be32(p); };
    if ((!le && !be) || u16(tiff + 2) != 42) return ExifStatus::kBadHeader;

    const uint32_t ifd = u32(tiff + 4);
    // The order matters: length - ifd is unsigned and would wrap if ifd > length were not ruled
    // out first.
    if (ifd < 8 || ifd > length || length - ifd < 2) return ExifStatus::kTruncated;
    const size_t count = u16(tiff + ifd);
    // Whole entries that fit, whatever count claims: length 38 and ifd 8 leave 28 bytes, so 2. Too
    // large a count is reported only when the walk passes them without meeting the tag.
    const size_t room = (length - ifd - 2) / kEntry;
    const uint8_t* entry = tiff + ifd + 2;
    for (size_t i = 0; i < count; ++i, entry += kEntry) {
        if (i >= room) return ExifStatus::kTruncated;
        if (u16(entry) != kOrientationTag) continue;
        // One SHORT, held in the entry itself.
        if (u16(entry + 2) != kShort || u32(entry + 4) != 1) return ExifStatus::kNoOrientation;
        const int value = u16(entry + 8);
        if (value < 1 || value > 8) return ExifStatus::kOutOfRange;
        *orientation = value;
        return ExifStatus::kFound;
    }
    return ExifStatus::kNoOrientation;
}

OrientationPlacement PlacementOf(int orientation) {
    switch (orientation) {
        case 2: return {false, false, true};
        case 3: return {false, true, true};
        case 4: return {false, true, false};
        case 5: return {true, false, false};
        // Stored row 0 becomes the rightmost column, read downwards: a quarter turn clockwise.
        case 6: return {true, true, false};
        case 7: return {true, true, true};
        case 8: return {true, false, true};
        default: return {};
    }
}
