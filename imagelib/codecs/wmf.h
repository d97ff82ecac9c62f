// Placeable Windows metafiles, rendered by the system at the output size.
// Only on Windows and only from a file name; elsewhere the factory answers
// null and the kind has no decoder.
#pragma once

#include <cstdint>
#include <memory>

#include "imagelib/image_decoder.h"

#pragma pack(push, 1)
struct PlaceableHeader {
    uint32_t signature;  // 0x9AC6CDD7
    uint16_t handle;
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
    uint16_t unitsPerInch;
    uint32_t reserved;
    uint16_t checksum;  // XOR of the ten words before it
};
struct MetafileHeader {
    uint16_t type;
    uint16_t headerSize;
    uint16_t version;
    uint32_t sizeInWords;
    uint16_t objects;
    uint32_t largestRecord;
    uint16_t unused;
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22, "placeable header is 22 bytes");
static_assert(sizeof(MetafileHeader) == 18, "metafile header is 18 bytes");

constexpr uint32_t kPlaceableSignature = 0x9AC6CDD7u;

#ifdef _WIN32
// The metafile's headers and bits, kept for the image properties like the
// animation record; deleting it deletes the system metafile and frees the
// memory block that holds its bits.
class MetafileRecord : public DecoderRecord {
public:
    ~MetafileRecord() override {
        if (metafile) DeleteMetaFile(metafile);
        if (block) GlobalFree(block);
    }
    uint8_t placeable[20] = {};
    uint16_t checksum = 0;
    MetafileHeader header{};
    HMETAFILE metafile = nullptr;
    HGLOBAL block = nullptr;
    SIZE_T blockBytes = 0;
};
#endif

// XOR of the first ten 16-bit words of a placeable header.
uint16_t PlaceableChecksum(const PlaceableHeader& header);

// Native size of a placeable metafile for a screen of the given resolution,
// both sides scaled down so that the larger is 2000 when either exceeds it.
void PlaceableNativeSize(const PlaceableHeader& header, int pixelsPerInchX, int pixelsPerInchY, int* width,
                         int* height);

std::unique_ptr<ImageDecoder> CreateMetafileDecoder(const ImageSource& source);

#ifdef _WIN32
#include <windows.h>
// The metafile of a document's side record, or null when the record is not
// a metafile's. Displays play it at their own zoom.
HMETAFILE MetafileHandle(const DecoderRecord* record);
// Plays the record's metafile into the viewport (x, y, width, height) of dc,
// with the placeable bounding box as the window for files that set none.
bool PlayMetafileRecord(HDC dc, const DecoderRecord* record, int x, int y, int width, int height);
#endif
