// Exif orientation: the Orientation tag (0x0112) of a JPEG's Exif block, and
// how each of its eight values places the stored rows in the upright picture.
// Platform-neutral and bounds-checked: the reader looks at IFD0 only and
// follows no offset chain, so no input can make it loop.
#pragma once

#include <cstddef>
#include <cstdint>

// What reading an Exif block found.
enum class ExifStatus {
    kFound,          // a valid Orientation 1..8
    kNotExif,        // no "Exif\0\0" signature
    kBadHeader,      // no TIFF byte-order mark or 42
    kTruncated,      // IFD0 or its entries run past the block
    kNoOrientation,  // IFD0 holds no usable Orientation entry
    kOutOfRange,     // an Orientation outside 1..8
};

// Reads the Orientation of an APP1 payload (starting at "Exif\0\0").
// *orientation is always set: the value found, else 1 (as stored).
ExifStatus ReadExifOrientation(const uint8_t* data, size_t size, int* orientation);

// How the rows a decoder delivers land in the upright picture: every stored
// row becomes a column when transposed; rows (or columns) are placed from the
// far end when flipLines; the pixels of a line run backwards when mirror.
struct OrientationPlacement {
    bool transpose = false;
    bool flipLines = false;
    bool mirror = false;
};

// The placement of orientation 1..8; any other value places as stored.
OrientationPlacement PlacementOf(int orientation);
// True for the orientations that swap width and height (5..8).
inline bool SwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }
