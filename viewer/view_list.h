// ViewList: the viewer's ordered, owning list of documents, one per file.
// Room for 32 entries at first, growing by 64; nothing is decoded until a
// document is shown or read ahead.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "imagelib/image_document.h"

class ViewList {
public:
    ViewList() { items_.reserve(32); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Null for an index outside the list.
    ImageDocument* At(int index) const {
        return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
    }
    int IndexOf(const ImageDocument* d) const;
    void Insert(int index, std::unique_ptr<ImageDocument> d);
    // Removes and deletes the document at index.
    void Remove(int index);
    // Deletes every document and returns to the initial capacity.
    void Clear();

private:
    std::vector<std::unique_ptr<ImageDocument>> items_;
};
