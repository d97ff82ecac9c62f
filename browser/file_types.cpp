/*
 * Keeps one entry per key in a fixed array of singly linked chains: KeyOf makes the key, Hash
 * picks the chain, Find walks it and Get adds what Find misses. Entries stay where they were
 * allocated, so references from Get hold for the cache's life.
 */
#include "browser/file_types.h"

#include "browser/file_item.h"

const char kFolderTypeName[] = "File Folder";

namespace {

std::string UpperAscii(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string FileTypeCache::KeyOf(const std::string& name) { return UpperAscii(NameExtension(name)); }

uint32_t FileTypeCache::Hash(const std::string& key) {
    uint32_t h = 0;
    // "AB" gives 65, then 66 × 66 = 4356, so bucket 352. Bytes above 127 are sign-extended and the
    // product wraps.
    for (char c : key) h = (h + 1) * static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return h;
}

FileTypeEntry* FileTypeCache::Find(const std::string& key) const {
    for (FileTypeEntry* e = buckets_[BucketOf(key)].get(); e; e = e->next.get())
        if (e->key == key) return e;
    return nullptr;
}

FileTypeEntry& FileTypeCache::Get(const std::string& key) {
    if (FileTypeEntry* found = Find(key)) return *found;
    auto entry = std::make_unique<FileTypeEntry>();
    entry->key = key;
    std::unique_ptr<FileTypeEntry>& head = buckets_[BucketOf(key)];
    // Must precede the next line: overwriting head first would destroy the whole chain.
    entry->next = std::move(head);
    head = std::move(entry);
    ++count_;
    return *head;
}

std::string UnregisteredTypeName(const char* extension) {
    if (!*extension) return std::string();
    return UpperAscii(extension) + " File";
}
