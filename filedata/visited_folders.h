// The folders one search has entered, so that a folder reached again — through
// a shortcut, or through a link that loops back on the file system — is
// searched once. Keys are final paths, compared ignoring ASCII letter case.
#pragma once

#include <cstddef>
#include <forward_list>
#include <string>
#include <vector>

class VisitedFolders {
public:
    static constexpr size_t kBuckets = 5003;

    VisitedFolders();
    // Adds path; false when it was there already.
    bool Add(const std::string& path);
    bool Contains(const std::string& path) const;
    size_t Count() const { return count_; }

private:
    std::vector<std::forward_list<std::string>> buckets_;
    size_t count_ = 0;
};
