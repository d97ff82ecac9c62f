// StringList: an ordered list of NUL-terminated strings that either owns
// copies of them or only points to them. Room for 32 entries at first,
// growing by 64 at a time.
#pragma once

#include <cstddef>
#include <vector>

class StringList {
public:
    static constexpr size_t kInitialSlots = 32;
    static constexpr size_t kGrowSlots = 64;

    explicit StringList(bool ownsStrings = true) : owns_(ownsStrings) { items_.reserve(kInitialSlots); }
    ~StringList() { Clear(); }
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;
    StringList(StringList&& other) noexcept : items_(std::move(other.items_)), owns_(other.owns_) {
        other.items_.clear();
    }
    StringList& operator=(StringList&& other) noexcept {
        if (this != &other) {
            Clear();
            items_ = std::move(other.items_);
            owns_ = other.owns_;
            other.items_.clear();
        }
        return *this;
    }

    // Appends (a copy when the list owns its strings); null counts as "".
    void Add(const char* text) { Insert(items_.size(), text); }
    void Insert(size_t index, const char* text);
    void Remove(size_t index);
    void Clear();

    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const char* At(size_t index) const { return items_[index]; }
    const char* operator[](size_t index) const { return items_[index]; }
    bool OwnsStrings() const { return owns_; }

private:
    std::vector<char*> items_;
    bool owns_;
};
