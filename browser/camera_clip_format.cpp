/*
 * Packs camera clip entries into one block of bytes and reads such a block back. An 8-byte header
 * holds its own size and the record count, and 16-byte records follow, each a NUL-padded name and
 * a 16-bit number, all little-endian. Encoding drops entries that do not fit a record; decoding
 * checks both header fields against the block's size before reading records.
 */
#include "browser/camera_clip_format.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr size_t kRecordSize = 16;
constexpr size_t kNameRoom = 14;  // 13 characters and the NUL

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeCameraClip(const std::vector<CameraClipEntry>& entries) {
    // A 13-character name is carried and a 14-character one is not, since the NUL needs a place.
    std::vector<const CameraClipEntry*> carried;
    for (const CameraClipEntry& e : entries)
        if (!e.name.empty() && e.name.size() < kNameRoom && e.number >= 1 && e.number <= 0xFFFF)
            carried.push_back(&e);
    std::vector<uint8_t> out(kHeaderSize + carried.size() * kRecordSize, 0);
    Put32(out, 0, kHeaderSize);
    Put32(out, 4, static_cast<uint32_t>(carried.size()));
    size_t at = kHeaderSize;
    for (const CameraClipEntry* e : carried) {
        std::memcpy(&out[at], e->name.data(), e->name.size());
        out[at + 14] = static_cast<uint8_t>(e->number);
        out[at + 15] = static_cast<uint8_t>(e->number >> 8);
        at += kRecordSize;
    }
    return out;
}

bool DecodeCameraClip(const uint8_t* data, size_t size, std::vector<CameraClipEntry>* entries) {
    entries->clear();
    if (!data || size < kHeaderSize) return false;
    const uint32_t header = Get32(data);
    const uint32_t count = Get32(data + 4);
    // A longer header is accepted, and the records then start where it says.
    if (header < kHeaderSize || header > size) return false;
    // Dividing avoids a product that could overflow: 40 bytes with an 8-byte header allow at most
    // 32 / 16 = 2 records.
    if (count > (size - header) / kRecordSize) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = data + header + static_cast<size_t>(i) * kRecordSize;
        // A name without a NUL ends at its 14 bytes, never running into the number.
        const void* nul = std::memchr(record, 0, kNameRoom);
        const size_t length = nul ? static_cast<const uint8_t*>(nul) - record : kNameRoom;
        CameraClipEntry e;
        e.name.assign(reinterpret_cast<const char*>(record), length);
        e.number = record[14] | (record[15] << 8);
        entries->push_back(std::move(e));
    }
    return true;
}
