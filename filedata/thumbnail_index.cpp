/*
 * Keeps a folder's thumbnail entries in a hash table and converts that table to and from its
 * stream form. EncodeIndex walks the table twice, once to add up the sizes and once to write the
 * bytes. DecodeIndex checks the records one after another and puts them in through Store, so the
 * table's rule of one entry per name holds for loaded data too. RecordSize, EncodeIndex and
 * DecodeRecord share one record layout and must change together.
 */
#include "filedata/thumbnail_index.h"

#include <cstring>

#include "filedata/name_hash.h"

namespace {

// Three 4-byte lengths, the 4-byte stamp, and one byte each for flags and kind: 12 + 4 + 2 = 18.
constexpr size_t kFixedRecordBytes = 18;  // lengths, stamp, flags, kind
constexpr size_t kImageDataBytes = 6;

void Put32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>* out, uint16_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Must match byte for byte what EncodeIndex writes, since the result is stored as the record
// length. A 5-byte name with no description and kind 0 gives 18 + 5 + 6 = 29.
size_t RecordSize(const ThumbnailEntry& entry) {
    return kFixedRecordBytes + entry.name.size() + entry.description.size() +
           (entry.kind >= 0 ? kImageDataBytes : 0);
}

// One record of [p, p + size) into entry; false when it does not fit.
bool DecodeRecord(const uint8_t* p, size_t recordSize, ThumbnailEntry* entry) {
    *entry = ThumbnailEntry{};
    if (recordSize < kFixedRecordBytes) return false;
    // Skips the record length, which DecodeIndex has already read.
    size_t at = 4;
    const uint32_t nameLength = Get32(p + at);
    at += 4;
    // Compared with the bytes left rather than added to the position, so a huge length cannot wrap
    // round. The 18-byte minimum above keeps this subtraction from going below zero.
    if (nameLength > recordSize - at) return false;
    entry->name.assign(reinterpret_cast<const char*>(p + at), nameLength);
    at += nameLength;
    if (recordSize - at < 4) return false;
    const uint32_t descriptionLength = Get32(p + at);
    at += 4;
    if (descriptionLength > recordSize - at) return false;
    entry->description.assign(reinterpret_cast<const char*>(p + at), descriptionLength);
    at += descriptionLength;
    if (recordSize - at < 6) return false;
    entry->stamp = Get32(p + at);
    entry->flags = p[at + 4];
    // The cast restores the sign: a stored 0xFE becomes -2.
    entry->kind = static_cast<int8_t>(p[at + 5]);
    at += 6;
    // Decided by the bytes left in the record, not by the kind. Bytes beyond the six are ignored.
    entry->hasImageData = recordSize - at >= kImageDataBytes;
    if (entry->hasImageData) {
        entry->colorClass = p[at + 1];
        entry->width = Get16(p + at + 2);
        entry->height = Get16(p + at + 4);
    }
    return true;
}

}  // namespace

uint32_t FileStamp(uint32_t size, uint64_t lastWrite) {
    // Unsigned sums wrap without error. A size of 10 and a time of 0x0000000200000003 give 10 + 2
    // + 3 = 15.
    return size + static_cast<uint32_t>(lastWrite >> 32) + static_cast<uint32_t>(lastWrite);
}

// The bucket count stays fixed from here on, because Lookup and Store index with the hash modulo
// kIndexBuckets.
ThumbnailTable::ThumbnailTable() : buckets_(kIndexBuckets) {}

const ThumbnailEntry* ThumbnailTable::Lookup(const char* name) const {
    for (const ThumbnailEntry& entry : buckets_[NameHash(name) % kIndexBuckets]) {
        // The pointer survives later Store calls, since list nodes do not move, though storing the
        // same name changes what it points to. Clear makes it invalid.
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

void ThumbnailTable::Store(const ThumbnailEntry& entry) {
    auto& chain = buckets_[NameHash(entry.name.c_str()) % kIndexBuckets];
    for (ThumbnailEntry& existing : chain) {
        if (existing.name == entry.name) {
            existing = entry;
            return;
        }
    }
    chain.push_front(entry);
    ++count_;
}

void ThumbnailTable::Clear() {
    for (auto& chain : buckets_) chain.clear();
    count_ = 0;
}

void ThumbnailTable::ForEach(const std::function<void(const ThumbnailEntry&)>& visit) const {
    for (const auto& chain : buckets_) {
        for (const ThumbnailEntry& entry : chain) visit(entry);
    }
}

std::vector<uint8_t> EncodeIndex(const ThumbnailTable& table) {
    size_t total = 4;
    table.ForEach([&total](const ThumbnailEntry& entry) { total += RecordSize(entry); });
    std::vector<uint8_t> out;
    out.reserve(total);
    Put32(&out, static_cast<uint32_t>(table.Count()));
    table.ForEach([&out](const ThumbnailEntry& entry) {
        Put32(&out, static_cast<uint32_t>(RecordSize(entry)));
        Put32(&out, static_cast<uint32_t>(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        Put32(&out, static_cast<uint32_t>(entry.description.size()));
        out.insert(out.end(), entry.description.begin(), entry.description.end());
        Put32(&out, entry.stamp);
        out.push_back(entry.flags);
        out.push_back(static_cast<uint8_t>(entry.kind));
        // The same condition as in RecordSize; if they differed, the reader would look for the
        // next record in the wrong place.
        if (entry.kind >= 0) {
            out.push_back(0);
            out.push_back(entry.colorClass);
            Put16(&out, entry.width);
            Put16(&out, entry.height);
        }
    });
    return out;
}

size_t DecodeIndex(const uint8_t* data, size_t size, ThumbnailTable* table) {
    if (size < 4) return 0;
    const uint32_t count = Get32(data);
    size_t at = 4;
    size_t read = 0;
    ThumbnailEntry entry;
    // The stored count is only an upper limit, so a wrong one neither reserves memory nor reads
    // past the data.
    while (read < count && size - at >= 4) {
        const uint32_t recordSize = Get32(data + at);
        // A record length under 18 is refused by DecodeRecord, so the position moves on with every
        // pass and the loop ends.
        if (recordSize > size - at || !DecodeRecord(data + at, recordSize, &entry)) break;
        // When a name occurs twice the later record wins, yet both are counted in read.
        table->Store(entry);
        at += recordSize;
        ++read;
    }
    return read;
}
