// A folder's entries in the thumbnail database and their "Index" stream.
// Stream layout, little-endian: a 32-bit entry count, then per entry: record
// length (whole record), name length and name, description length and
// description, the 32-bit stamp, a flags byte, the kind as a byte and, for
// kinds 0 and up, six bytes of image data (reserved, colour class, 16-bit
// width, 16-bit height).
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <string>
#include <vector>

constexpr size_t kIndexBuckets = 5003;
constexpr uint8_t kEntryContainer = 0x80;  // a shortcut to a folder

struct ThumbnailEntry {
    std::string name;
    std::string description;  // empty: none
    uint32_t stamp = 0;
    uint8_t flags = 0;
    int kind = -2;  // stored as a signed byte
    bool hasImageData = false;
    uint8_t colorClass = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

// The validation stamp of a file: size (low 32 bits) + the high and the low
// half of its last-write time, modulo 2^32.
uint32_t FileStamp(uint32_t size, uint64_t lastWrite);

// Entries by name (case-sensitive), 5003 chained buckets, newest first.
class ThumbnailTable {
public:
    ThumbnailTable();

    const ThumbnailEntry* Lookup(const char* name) const;
    // Replaces the entry of this name or adds one at the head of its chain.
    void Store(const ThumbnailEntry& entry);
    void Clear();
    size_t Count() const { return count_; }
    void ForEach(const std::function<void(const ThumbnailEntry&)>& visit) const;

private:
    std::vector<std::forward_list<ThumbnailEntry>> buckets_;
    size_t count_ = 0;
};

// The "Index" stream of the table's entries in table order.
std::vector<uint8_t> EncodeIndex(const ThumbnailTable& table);
// Adds the entries of an "Index" stream to table, stopping at the first
// record that does not fit the data or itself; returns how many were read.
size_t DecodeIndex(const uint8_t* data, size_t size, ThumbnailTable* table);
