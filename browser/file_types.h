// FileTypeCache: type texts and system icon indexes by extension, so that a
// folder of 10 000 JPEGs asks the shell once. Lives as long as its FileList
// and is never emptied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern const char kFolderTypeName[];  // "File Folder"

// The icon slots of an extension whose icons differ from file to file.
constexpr int32_t kIconPerFile = -2;

struct FileTypeEntry {
    std::string key;  // upper-cased extension without its dot; "" for none
    std::string typeName;
    int32_t smallIcon = -1;  // -1 until known, kIconPerFile in both: never cached
    int32_t largeIcon = -1;
    bool typeKnown = false;  // the type text has been looked up
    std::unique_ptr<FileTypeEntry> next;
};

class FileTypeCache {
public:
    static constexpr size_t kBuckets = 1001;

    FileTypeCache() : buckets_(kBuckets) {}
    FileTypeCache(const FileTypeCache&) = delete;
    FileTypeCache& operator=(const FileTypeCache&) = delete;

    // The key of a file name: its extension upper-cased (ASCII), without the dot.
    static std::string KeyOf(const std::string& name);
    // (h + 1) × c over the key's bytes as signed 8-bit values, from 0, 32-bit.
    static uint32_t Hash(const std::string& key);
    static size_t BucketOf(const std::string& key) { return Hash(key) % kBuckets; }

    // The entry of key, null when there is none yet.
    FileTypeEntry* Find(const std::string& key) const;
    // The entry of key, made (empty, icons -1) when missing.
    FileTypeEntry& Get(const std::string& key);
    size_t Count() const { return count_; }

private:
    std::vector<std::unique_ptr<FileTypeEntry>> buckets_;
    size_t count_ = 0;
};

// "%s File" with the upper-cased extension; "" for an empty extension.
std::string UnregisteredTypeName(const char* extension);
