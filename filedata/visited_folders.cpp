/*
 * Keeps paths in a fixed number of hash buckets; Add asks Contains first, so a path is stored and
 * counted once.
 */
#include "filedata/visited_folders.h"

#include "filedata/name_hash.h"

VisitedFolders::VisitedFolders() : buckets_(kBuckets) {}

bool VisitedFolders::Contains(const std::string& path) const {
    for (const std::string& entry : buckets_[NameHash(path.c_str()) % kBuckets]) {
        if (SameNameIgnoringCase(entry.c_str(), path.c_str())) return true;
    }
    return false;
}

bool VisitedFolders::Add(const std::string& path) {
    if (Contains(path)) return false;
    // Must pick the same bucket as Contains.
    buckets_[NameHash(path.c_str()) % kBuckets].push_front(path);
    ++count_;
    return true;
}
