// The camera's private clipboard and drag format "QRN-KDC210": a 32-bit
// header size (8), a 32-bit count, then one 16-byte record per picture: the
// name (at most 13 characters and a NUL) in bytes 0 to 13 and the 16-bit
// picture number at offset 14; little-endian. Platform-neutral.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char kCameraClipFormat[] = "QRN-KDC210";

struct CameraClipEntry {
    std::string name;
    int number = 0;  // 1 to 65535
};

// The block for entries. A name longer than 13 characters or empty, or a
// number outside 1 to 65535, cannot be carried: that entry is left out.
std::vector<uint8_t> EncodeCameraClip(const std::vector<CameraClipEntry>& entries);
// The entries of a block another program may have written: false for a
// header smaller than 8 bytes or records beyond the block's size; a record
// without a NUL in its first 14 bytes is read up to them.
bool DecodeCameraClip(const uint8_t* data, size_t size, std::vector<CameraClipEntry>* entries);
