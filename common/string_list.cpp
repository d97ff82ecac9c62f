/*
 * Changes the list's entries, with owns_ deciding whether text is copied and freed or merely
 * pointed to.
 */
#include "common/string_list.h"

#include <cstring>

void StringList::Insert(size_t index, const char* text) {
    if (!text) text = "";
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowSlots);
    char* entry;
    if (owns_) {
        size_t n = std::strlen(text) + 1;
        entry = new char[n];
        std::memcpy(entry, text, n);
    } else {
        // Only the pointer is kept, so the caller's text must outlive its entry.
        entry = const_cast<char*>(text);
    }
    // An index past the end appends.
    if (index > items_.size()) index = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), entry);
}

void StringList::Remove(size_t index) {
    if (index >= items_.size()) return;
    if (owns_) delete[] items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringList::Clear() {
    if (owns_) {
        for (char* s : items_) delete[] s;
    }
    items_.clear();
}
