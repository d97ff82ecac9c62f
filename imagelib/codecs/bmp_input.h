// Buffered reading of a decoder's pixel data: one buffer allocated per
// decode, refilled from the decoder's source by a callback. Rows are taken in
// place whenever they lie whole in the buffer, so uncompressed data is never
// copied twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BmpInput {
public:
    // Reads up to `capacity` bytes into `buffer` and answers how many; 0 ends the data.
    using RefillFn = size_t (*)(void* context, uint8_t* buffer, size_t capacity);

    void Reset(size_t capacity, RefillFn refill, void* context);
    void Release();

    // The next byte; false at the end of the data.
    bool Next(uint8_t* out) {
        if (pos_ == fill_ && !Refill()) return false;
        *out = buffer_[pos_++];
        return true;
    }
    // Skips n bytes; false when the data ends first.
    bool Skip(size_t n);
    // `count` (at most the capacity) contiguous bytes at the read position, or
    // what is left at the end of the data; *got says how many were consumed.
    const uint8_t* Take(size_t count, size_t* got);

private:
    bool Refill();  // read position at the fill level: starts a new buffer load

    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    size_t fill_ = 0;
    RefillFn refill_ = nullptr;
    void* context_ = nullptr;
};
