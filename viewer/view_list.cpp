/*
 * Keeps the documents in order and finds, adds and deletes them. The list owns them, so a raw
 * pointer taken from At dangles once Remove or Clear has deleted its document.
 */
#include "viewer/view_list.h"

int ViewList::IndexOf(const ImageDocument* d) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<size_t>(i)].get() == d) return i;
    }
    return -1;
}

void ViewList::Insert(int index, std::unique_ptr<ImageDocument> d) {
    if (index < 0 || index > Count()) index = Count();
    // Sets the growth step in place of the vector's own: a full list of 32 gets room for 96.
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + 64);
    items_.insert(items_.begin() + index, std::move(d));
}

void ViewList::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
}

void ViewList::Clear() {
    items_.clear();
    items_.shrink_to_fit();
    items_.reserve(32);
}
