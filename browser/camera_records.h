// The records exchanged with the camera library (DC210_32.dll); the
// progress callback is in camera_library.h. Every call
// takes the camera record first; every result is a 16-bit status, 0 for
// success. Only the fields named here are read or written by the program;
// the rest of each block belongs to the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace camera {

// The pseudo-folder that stands for the camera in paths and the path box.
constexpr char kCameraFolder[] = "[KDC210]";
constexpr char kLibraryName[] = "DC210_32.dll";

// The value OpenCamera receives by reference.
constexpr int32_t kConnection = 0x203;

constexpr int kThumbnailWidth = 96;
constexpr int kThumbnailHeight = 72;
constexpr int32_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 3;  // 20736, rows of 24-bit pixels

// Statuses the program treats specially.
constexpr int16_t kStatusOk = 0;
constexpr int16_t kStatusEndOfList = -1000;  // GetAllPictureName: counts as success
constexpr int16_t kStatusStopped = -1004;    // the progress callback asked to stop

// Filled by the library; before opening its first three fields are 0, 5, 106.
struct CameraRecord {
    int32_t fields[3];
    uint8_t library[1012];
};

// GetStatus: the number of pictures is the 16-bit value at offset 24.
struct StatusRecord {
    uint8_t bytes[256];
    uint16_t PictureCount() const { return static_cast<uint16_t>(bytes[24] | (bytes[25] << 8)); }
};

// One entry of GetAllPictureName's array; pictures are numbered from 1 in
// array order. The name is NUL-terminated within its 16 bytes when the
// library behaves.
struct NameEntry {
    char name[16];
    uint32_t size;
};
static_assert(sizeof(NameEntry) == 20, "the library's entries are 20 bytes");

// GetCameraPictInfo's information record. date: second, minute, hour, day of
// the month, month from 0, year minus 1900, day of the week.
struct PictureInfo {
    uint32_t size;
    int32_t width;
    int32_t height;
    int16_t date[7];
    uint8_t library[226];
};

// Carries the thumbnail buffer (kThumbnailBytes) of GetCameraPictInfo.
struct ThumbnailRequest {
    uint8_t* buffer;
    int32_t size;
};

// GetNativePicture's destination: the picture's JPEG file is copied here.
struct TransferRecord {
    uint8_t* buffer;
    uint32_t size;
};

constexpr int32_t kProgressValue = 1;  // the progress callback's kind that carries a value

}  // namespace camera
