// The bounded, buffered byte source every codec parses its data through. It
// reads the decoder's source a buffer at a time (one allocation per decode,
// never per row) and never past a given end. Its readers answer 0 bytes past
// the end and raise a truncation flag, so a parser loop checks for truncation
// once rather than after every byte; only loops whose progress depends on the
// bytes themselves need to look at the flag on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ImageDecoder;

class ByteSource {
public:
    // An end for sources read until a read brings nothing; any end of 0 or
    // less means the same (a decoder's SourceLength() when it is unknown).
    static constexpr int64_t kNoEnd = 0;

    // Starts reading `decoder`'s source at `position` (where the source now
    // stands) and never beyond `end` (kNoEnd: no bound); drops what is
    // buffered and clears the truncation flag. The buffer of `capacity`
    // bytes is kept from an earlier Reset when large enough. False only
    // when it cannot be allocated.
    bool Reset(ImageDecoder* decoder, int64_t position, int64_t end, size_t capacity);
    // Frees the buffer; the source reads nothing until the next Reset.
    void Release();

    // The next byte, or 0 once the data has ended (truncation is raised).
    uint8_t Byte() {
        if (pos_ < fill_) return buffer_[pos_++];
        return RefillByte();
    }
    // Copies count bytes; past the end the rest of `out` is zeroed and the
    // answer is false (truncation is raised).
    bool Read(void* out, size_t count);
    // Copies up to count bytes and answers how many there were; a short
    // answer raises truncation but nothing is zeroed.
    size_t ReadUpTo(void* out, size_t count);
    // Skips count bytes; false (truncation raised) when the data ends first.
    bool Skip(size_t count);
    // `count` contiguous bytes at the read position, read in place where
    // they lie whole in the buffer (count is cut to the capacity); fewer at
    // the end of the data, *got says how many were consumed.
    const uint8_t* Take(size_t count, size_t* got);

    // The position in the source of the next byte handed out.
    int64_t Position() const { return sourcePos_ - static_cast<int64_t>(fill_ - pos_); }
    // Moves to an absolute source position, dropping the buffer and clearing
    // truncation; nothing happens when already there. False when the source
    // refuses the seek.
    bool Seek(int64_t position);

    // Some read has met the end of the data since the last Reset or Seek.
    bool Truncated() const { return truncated_; }

private:
    uint8_t RefillByte();
    // Starts a new buffer load behind what is kept from pos_; false when the
    // source gives nothing more.
    bool Refill();
    size_t ReadSource(uint8_t* out, size_t capacity);

    ImageDecoder* decoder_ = nullptr;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t capacity_ = 0;
    size_t pos_ = 0;
    size_t fill_ = 0;
    int64_t sourcePos_ = 0;  // where the source stands: just past the buffered bytes
    int64_t end_ = kNoEnd;
    bool truncated_ = false;
};
