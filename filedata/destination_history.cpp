/*
 * Edits a bounded list stored oldest first, where using a path again moves it to the back instead
 * of storing it twice.
 */
#include "filedata/destination_history.h"

#include <algorithm>

#include "filedata/transfer_rules.h"

void DestinationHistory::Append(const std::string& path) {
    if (path.empty()) return;
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(path);
}

void DestinationHistory::Use(const std::string& path) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::string& e) { return SamePath(e, path); }),
                   entries_.end());
    Append(path);
}

void DestinationHistory::RemoveShown(size_t index) {
    if (index >= entries_.size()) return;
    // Shown positions count from the back: with 5 entries, index 0 erases element 4 and index 4
    // erases element 0.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - 1 - index));
}
