/*
 * Serves bytes from one buffer whose unread part lies between pos_ and fill_. Reset must come
 * before reading, and pointers from Take last only until the next call that refills or releases
 * the buffer.
 */
#include "imagelib/codecs/bmp_input.h"

#include <algorithm>
#include <cstring>

void BmpInput::Reset(size_t capacity, RefillFn refill, void* context) {
    // At least one byte, so that a refill never asks for zero bytes and mistakes the answer for
    // the end.
    buffer_.assign(std::max<size_t>(capacity, 1), 0);
    pos_ = 0;
    fill_ = 0;
    refill_ = refill;
    context_ = context;
}

void BmpInput::Release() {
    std::vector<uint8_t>().swap(buffer_);
    pos_ = 0;
    fill_ = 0;
}

bool BmpInput::Refill() {
    pos_ = 0;
    fill_ = refill_ ? refill_(context_, buffer_.data(), buffer_.size()) : 0;
    fill_ = std::min(fill_, buffer_.size());
    return fill_ > 0;
}

bool BmpInput::Skip(size_t n) {
    while (n > 0) {
        if (pos_ == fill_ && !Refill()) return false;
        const size_t step = std::min(n, fill_ - pos_);
        pos_ += step;
        n -= step;
    }
    return true;
}

const uint8_t* BmpInput::Take(size_t count, size_t* got) {
    count = std::min(count, buffer_.size());
    // With 100 bytes of buffer, pos_ 90, fill_ 100 and count 20, the last 10 bytes move to the
    // front and up to 90 more are read behind them.
    if (fill_ - pos_ < count) {
        // Keep the partial row and top the buffer up behind it.
        const size_t left = fill_ - pos_;
        if (left > 0 && pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, left);
        pos_ = 0;
        fill_ = left;
        // Repeats because the callback may deliver fewer bytes than asked.
        while (fill_ < count && refill_) {
            const size_t more = refill_(context_, buffer_.data() + fill_, buffer_.size() - fill_);
            if (more == 0) break;
            fill_ += std::min(more, buffer_.size() - fill_);
        }
    }
    const size_t n = std::min(count, fill_ - pos_);
    const uint8_t* p = buffer_.data() + pos_;
    pos_ += n;
    *got = n;
    return p;
}
