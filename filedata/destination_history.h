// The destinations of copies and moves most recently used: at most 100
// folder paths kept oldest first (the order they are stored in), shown
// most recent first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class DestinationHistory {
public:
    static constexpr size_t kMaxEntries = 100;

    // Appends a stored entry (oldest first); beyond the limit the oldest goes.
    void Append(const std::string& path);
    // Makes path the most recent entry: an equal entry (case ignored) is
    // removed first, and with the list full the oldest is dropped.
    void Use(const std::string& path);
    // Removes the entry shown at position index (0 = most recent).
    void RemoveShown(size_t index);
    void Clear() { entries_.clear(); }

    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    // Oldest first.
    const std::vector<std::string>& Entries() const { return entries_; }
    // Position index counted from the most recent.
    const std::string& Shown(size_t index) const { return entries_[entries_.size() - 1 - index]; }

private:
    std::vector<std::string> entries_;
};
