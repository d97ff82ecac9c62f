/*
 * The unread bytes are those of buffer_ from pos_ up to fill_, and sourcePos_ stands just past
 * them. ReadSource is the only caller of the decoder's Read and applies the end bound; Refill
 * discards the buffer before loading, while Take keeps its unread tail. After Release or a failed
 * Reset the capacity is 0, so reads find nothing.
 */
#include "imagelib/byte_source.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagelib/image_decoder.h"

bool ByteSource::Reset(ImageDecoder* decoder, int64_t position, int64_t end, size_t capacity) {
    capacity = std::max<size_t>(capacity, 1);
    if (!buffer_ || capacity_ < capacity) {
        buffer_.reset(new (std::nothrow) uint8_t[capacity]);
        capacity_ = buffer_ ? capacity : 0;
    }
    decoder_ = decoder;
    sourcePos_ = position;
    end_ = end;
    pos_ = fill_ = 0;
    truncated_ = false;
    return buffer_ != nullptr;
}

void ByteSource::Release() {
    buffer_.reset();
    capacity_ = 0;
    pos_ = fill_ = 0;
    decoder_ = nullptr;
}

size_t ByteSource::ReadSource(uint8_t* out, size_t capacity) {
    if (!decoder_ || capacity == 0) return 0;
    if (end_ > 0) {
        // With the end at 100 and the source at 90, a request for 64 bytes is cut to 10.
        const int64_t left = end_ - sourcePos_;
        if (left <= 0) return 0;
        capacity = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(capacity)));
    }
    size_t got = 0;
    decoder_->Read(out, capacity, &got);  // a short read only means the data ends
    // Keeps fill_ inside the buffer whatever count the decoder reports.
    got = std::min(got, capacity);
    sourcePos_ += static_cast<int64_t>(got);
    return got;
}

bool ByteSource::Refill() {
    pos_ = fill_ = 0;
    fill_ = ReadSource(buffer_.get(), capacity_);
    return fill_ > 0;
}

uint8_t ByteSource::RefillByte() {
    if (!Refill()) {
        truncated_ = true;
        return 0;
    }
    return buffer_[pos_++];
}

size_t ByteSource::ReadUpTo(void* out, size_t count) {
    uint8_t* dst = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < count) {
        // Reloading only once the buffer is used up means no unread byte is lost, as Refill resets
        // both positions.
        if (pos_ == fill_ && !Refill()) {
            truncated_ = true;
            break;
        }
        const size_t n = std::min(count - done, fill_ - pos_);
        std::memcpy(dst + done, buffer_.get() + pos_, n);
        pos_ += n;
        done += n;
    }
    return done;
}

bool ByteSource::Read(void* out, size_t count) {
    const size_t done = ReadUpTo(out, count);
    if (done == count) return true;
    std::memset(static_cast<uint8_t*>(out) + done, 0, count - done);
    return false;
}

bool ByteSource::Skip(size_t count) {
    while (count > 0) {
        if (pos_ == fill_ && !Refill()) {
            truncated_ = true;
            return false;
        }
        const size_t n = std::min(count, fill_ - pos_);
        pos_ += n;
        count -= n;
    }
    return true;
}

const uint8_t* ByteSource::Take(size_t count, size_t* got) {
    count = std::min(count, capacity_);
    if (fill_ - pos_ < count) {
        // Keep the partial run and top the buffer up behind it.
        const size_t left = fill_ - pos_;
        // With capacity 8, pos_ 6, fill_ 8 and count 5, the two unread bytes move to the front and
        // up to six more are read behind them. The regions can overlap, hence memmove.
        if (left > 0 && pos_ > 0) std::memmove(buffer_.get(), buffer_.get() + pos_, left);
        pos_ = 0;
        fill_ = left;
        // One read may bring less than asked, so only a read of nothing counts as the end.
        while (fill_ < count) {
            const size_t more = ReadSource(buffer_.get() + fill_, capacity_ - fill_);
            if (more == 0) break;
            fill_ += more;
        }
    }
    const size_t n = std::min(count, fill_ - pos_);
    // The count was already cut to the capacity, so asking for more than the buffer holds does not
    // by itself raise truncation.
    if (n < count) truncated_ = true;
    // The pointer leads into the buffer, so the bytes must be used before the next call that
    // refills it.
    const uint8_t* p = buffer_.get() + pos_;
    pos_ += n;
    *got = n;
    return p;
}

bool ByteSource::Seek(int64_t position) {
    if (position == Position()) return true;
    pos_ = fill_ = 0;
    if (!decoder_ || !decoder_->Seek(position, 0)) return false;
    sourcePos_ = position;
    truncated_ = false;
    return true;
}
