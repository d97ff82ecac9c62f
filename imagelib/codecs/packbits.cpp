/*
 * Turns a decoder's source into a byte stream and expands PackBits rows from that stream or from a
 * memory block. Byte, Read and Skip all draw on one buffer and call Refill when it runs dry, so
 * they can be mixed and share a single position. Reset has to come first, because Refill fails
 * without a decoder or a buffer. Both row unpackers run the same packet loop and differ in where
 * the next byte comes from.
 */
#include "imagelib/codecs/packbits.h"

#include <algorithm>
#include <cstring>

#include "imagelib/image_decoder.h"

void ByteInput::Reset(ImageDecoder* decoder, size_t bufferBytes) {
    decoder_ = decoder;
    // A size of 0 becomes 1, since Refill takes an empty buffer as released.
    buffer_.assign(bufferBytes ? bufferBytes : 1, 0);
    fill_ = pos_ = 0;
    consumed_ = 0;
}

void ByteInput::Release() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    fill_ = pos_ = 0;
}

bool ByteInput::Refill() {
    if (!decoder_ || buffer_.empty()) return false;
    // The old fill is added before pos_ returns to 0, so Consumed() does not jump.
    consumed_ += fill_;
    pos_ = fill_ = 0;
    size_t got = 0;
    decoder_->Read(buffer_.data(), buffer_.size(), &got);  // a short read is fine here
    fill_ = std::min(got, buffer_.size());
    return fill_ > 0;
}

bool ByteInput::Read(uint8_t* out, size_t count) {
    while (count > 0) {
        if (pos_ == fill_ && !Refill()) return false;
        const size_t n = std::min(count, fill_ - pos_);
        std::memcpy(out, buffer_.data() + pos_, n);
        pos_ += n;
        out += n;
        count -= n;
    }
    return true;
}

bool ByteInput::Skip(size_t count) {
    while (count > 0) {
        if (pos_ == fill_ && !Refill()) return false;
        const size_t n = std::min(count, fill_ - pos_);
        pos_ += n;
        count -= n;
    }
    return true;
}

namespace {

// Shared body of both unpackers; Next() answers the next packed byte or -1.
template <typename Next>
bool Unpack(Next next, uint8_t* out, size_t outBytes) {
    size_t done = 0;
    while (done < outBytes) {
        const int control = next();
        if (control < 0) return false;
        // The cast supplies the sign: 0xFE becomes -2 and repeats the next byte 3 times, while
        // 0x02 copies 3 literals.
        const int n = static_cast<int8_t>(control);
        if (n >= 0) {
            const size_t count = static_cast<size_t>(n) + 1;
            if (count > outBytes - done) return false;
            for (size_t i = 0; i < count; ++i) {
                const int v = next();
                if (v < 0) return false;
                out[done++] = static_cast<uint8_t>(v);
            }
        } else if (n != -128) {
            const size_t count = static_cast<size_t>(1 - n);
            const int v = next();
            if (v < 0 || count > outBytes - done) return false;
            std::memset(out + done, v, count);
            done += count;
        }
    }
    return true;
}

}  // namespace

bool UnpackBitsRow(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes) {
    size_t pos = 0;
    return Unpack([&]() -> int { return pos < inBytes ? in[pos++] : -1; }, out, outBytes);
}

bool UnpackBitsRow(ByteInput& in, size_t inLimit, uint8_t* out, size_t outBytes) {
    size_t used = 0;
    return Unpack(
        [&]() -> int {
            // Unpack stops once the row is full, so unused bytes stay in the stream.
            if (used >= inLimit) return -1;
            ++used;
            return in.Byte();
        },
        out, outBytes);
}
