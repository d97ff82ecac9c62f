/*
 * Builds and takes apart the byte blocks in which files travel by clipboard or drag and drop: file
 * lists, the copy or move effect, camera picture lists and arrays of shell item ids. Numbers are
 * put together byte by byte in little-endian order, so a block may start at any address. The
 * parsers check counts and offsets against the block's size before reading, and a failed parse
 * leaves its output empty.
 */
#include "output/file_drop_list.h"

#include <cstring>

namespace filedrop {

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Splits the list starting at data[offset] into names of Unit characters;
// false unless it ends with an empty name inside the block.
template <typename Unit, typename Name>
bool SplitNames(const uint8_t* data, size_t size, size_t offset, std::vector<Name>* names) {
    const size_t units = (size - offset) / sizeof(Unit);
    auto unitAt = [&](size_t i) {
        Unit u = 0;
        // Copied rather than cast, since the offset comes from the block and may be odd for 16-bit
        // names.
        std::memcpy(&u, data + offset + i * sizeof(Unit), sizeof(Unit));
        return u;
    };
    size_t i = 0;
    while (i < units) {
        const size_t start = i;
        while (i < units && unitAt(i) != 0) ++i;
        if (i == units) return false;  // a name runs past the block
        // For a, 0, b, 0, 0 the third pass starts on the last zero and ends the list with two
        // names.
        if (i == start) return true;   // the closing empty name
        if (i - start > kMaxPathChars) return false;
        Name name;
        for (size_t k = start; k < i; ++k) name.push_back(static_cast<typename Name::value_type>(unitAt(k)));
        names->push_back(std::move(name));
        ++i;
    }
    return false;  // no closing zero
}

}  // namespace

std::vector<uint8_t> BuildFileList(const std::vector<std::string>& paths) {
    std::vector<uint8_t> out;
    PutU32(&out, static_cast<uint32_t>(kHeaderBytes));
    // Together with the offset these make 20 bytes, which kHeaderBytes has to match because the
    // names start there.
    for (int i = 0; i < 4; ++i) PutU32(&out, 0);  // point, not-client-area, wide
    // No path may be empty: its lone zero would read back as the end of the list.
    for (const std::string& path : paths) {
        out.insert(out.end(), path.begin(), path.end());
        out.push_back(0);
    }
    out.push_back(0);
    // An empty list still closes with two zeros, as the shell's lists do.
    if (paths.empty()) out.push_back(0);
    return out;
}

bool ParseFileList(const uint8_t* data, size_t size, ParsedFileList* out) {
    *out = ParsedFileList{};
    if (!data || size < kHeaderBytes) return false;
    const uint32_t offset = ReadU32(data);
    if (offset < kHeaderBytes || offset >= size) return false;
    out->wide = ReadU32(data + 16) != 0;
    const bool ok = out->wide ? SplitNames<char16_t>(data, size, offset, &out->wideNames)
                              : SplitNames<char>(data, size, offset, &out->narrow);
    if (!ok) *out = ParsedFileList{};
    return ok;
}

bool PreferredEffectIsMove(const uint8_t* data, size_t size) {
    return data && size >= 4 && ReadU32(data) == kEffectMove;
}

std::vector<uint8_t> PreferredEffectBytes(bool move) {
    std::vector<uint8_t> out;
    PutU32(&out, move ? kEffectMove : kEffectCopy);
    return out;
}

bool ParseCameraList(const uint8_t* data, size_t size, std::vector<CameraPicture>* out) {
    out->clear();
    constexpr size_t kRecord = 16;
    if (!data || size < 8 || ReadU32(data) != 8) return false;
    const uint32_t count = ReadU32(data + 4);
    // Dividing avoids an overflow in count times 16; a block of 40 bytes holds at most (40 - 8) /
    // 16 = 2 records.
    if (count > (size - 8) / kRecord) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = data + 8 + i * kRecord;
        // The name has 14 bytes including its zero, so at most 13 characters; one bad record
        // rejects the whole list.
        const void* end = std::memchr(record, 0, 14);
        if (!end || end == record) {
            out->clear();
            return false;
        }
        CameraPicture picture;
        picture.name.assign(reinterpret_cast<const char*>(record));
        // A bare file name: nothing that could lead out of the target folder.
        if (picture.name.find_first_of("\\/:") != std::string::npos || picture.name == "." || picture.name == "..") {
            out->clear();
            return false;
        }
        picture.number = static_cast<uint16_t>(record[14] | record[15] << 8);
        out->push_back(std::move(picture));
    }
    return true;
}

bool ParseIdListArray(const uint8_t* data, size_t size, std::vector<size_t>* offsets) {
    offsets->clear();
    if (!data || size < 8) return false;
    const uint32_t count = ReadU32(data);
    // There are count + 1 offsets, the first for the parent folder: 16 bytes leave room for 3, so
    // count may be 2.
    if (count > (size - 4) / 4 - 1) return false;
    for (uint32_t i = 0; i <= count; ++i) {
        size_t at = ReadU32(data + 4 + 4 * i);
        const size_t start = at;
        for (;;) {
            if (at > size - 2) {
                offsets->clear();
                return false;
            }
            const size_t bytes = static_cast<size_t>(data[at] | data[at + 1] << 8);
            if (bytes == 0) break;
            // An item's length includes its own two bytes, so 1 is impossible; steps of at least 2
            // also make the walk end.
            if (bytes < 2 || bytes > size - at) {
                offsets->clear();
                return false;
            }
            at += bytes;
        }
        offsets->push_back(start);
    }
    return true;
}

}  // namespace filedrop
