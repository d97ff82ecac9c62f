/*
 * Unpacks and packs the variable-width LZW codes of GIF pixel data. The decoder is started once
 * per frame and then asked for pixels in portions of any size; bits, sub-block position and the
 * unread tail of a long string carry over between calls. The encoder takes rows through Add,
 * gathers codes into bytes and bytes into length-prefixed sub-blocks, and needs Finish to push out
 * what is still pending. Both sides must widen, and reset, their codes at the same point of the
 * stream, or all later codes are misread.
 */
#include "imagelib/codecs/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagelib/byte_source.h"

namespace {
constexpr int kMaxCodes = 4096;
constexpr int kMaxBits = 12;
}  // namespace

bool GifLzwDecoder::Start(ByteSource* input, int minCodeSize) {
    // At 11 the first codes are already 12 bits wide, the format's maximum; a size of 12 would
    // need 13.
    if (minCodeSize < 2 || minCodeSize > 11) return false;
    input_ = input;
    codeSize_ = minCodeSize;
    clear_ = 1 << minCodeSize;
    end_ = clear_ + 1;
    for (int i = 0; i < clear_; ++i) {
        suffix_[i] = static_cast<uint8_t>(i);
        first_[i] = static_cast<uint8_t>(i);
        length_[i] = 1;
        prefix_[i] = 0;
    }
    ResetTable();
    bitBuffer_ = 0;
    bitCount_ = 0;
    blockLength_ = 0;
    blockPos_ = 0;
    stackPos_ = 0;
    stackEnd_ = 0;
    endOfData_ = false;
    terminated_ = false;
    return true;
}

// Old strings stay in the arrays but cannot be reached, since codes are checked against nextFree_.
// For code size 8: clear 256, end 257, first free code 258, width 9, limit 512.
void GifLzwDecoder::ResetTable() {
    nextFree_ = end_ + 1;
    codeBits_ = codeSize_ + 1;
    limit_ = 1 << codeBits_;
    prev_ = -1;
}

bool GifLzwDecoder::NextBlock() {
    if (terminated_) return false;
    uint8_t length = 0;
    // A zero length byte and the end of the source both end the chain. terminated_ then blocks
    // further reads, so the source stays just past the terminator.
    if (input_->ReadUpTo(&length, 1) != 1 || length == 0) {
        terminated_ = true;
        return false;
    }
    const size_t got = input_->ReadUpTo(block_, length);
    if (got == 0) {
        terminated_ = true;
        return false;
    }
    // A short block means the source ended; the next read reports that.
    blockLength_ = static_cast<int>(got);
    blockPos_ = 0;
    return true;
}

// New bytes go above the bits still held, so a code may straddle bytes and sub-blocks. With width
// 9, bytes 0x00 0x03 give 0x300: the code is 0x100 and 7 bits holding 1 remain. Returns -1 when
// the chain ends before a full code.
int GifLzwDecoder::NextCode() {
    while (bitCount_ < codeBits_) {
        if (blockPos_ == blockLength_ && !NextBlock()) return -1;
        bitBuffer_ |= static_cast<uint32_t>(block_[blockPos_++]) << bitCount_;
        bitCount_ += 8;
    }
    const int code = static_cast<int>(bitBuffer_ & ((1u << codeBits_) - 1));
    bitBuffer_ >>= codeBits_;
    bitCount_ -= codeBits_;
    return code;
}

void GifLzwDecoder::SkipRest() {
    blockPos_ = blockLength_;
    while (NextBlock()) {
    }
    endOfData_ = true;
}

void GifLzwDecoder::Decode(uint8_t* out, int count) {
    while (count > 0) {
        // The rest of the last string goes out before another code is read, because the next long
        // string overwrites stack_.
        if (stackPos_ < stackEnd_) {
            const int n = count < stackEnd_ - stackPos_ ? count : stackEnd_ - stackPos_;
            std::memcpy(out, stack_ + stackPos_, static_cast<size_t>(n));
            stackPos_ += n;
            out += n;
            count -= n;
            continue;
        }
        if (endOfData_) {
            std::memset(out, 0, static_cast<size_t>(count));
            return;
        }
        const int code = NextCode();
        if (code < 0 || code == end_) {
            SkipRest();
            continue;
        }
        if (code == clear_) {
            ResetTable();
            continue;
        }
        // No table entry is added here: after a clear there is no previous string to extend. A
        // code that names no string leaves prev_ as it was.
        if (prev_ < 0 || code > nextFree_) {
            // The first code after a clear is a literal; anything that names
            // no string yet stands for a 0 pixel.
            *out++ = code < clear_ ? static_cast<uint8_t>(code) : 0;
            --count;
            if (code < clear_) prev_ = code;
            continue;
        }

        // code == nextFree_ is the string of prev plus its own first pixel.
        const bool known = code < nextFree_;
        const int stringCode = known ? code : prev_;
        const int length = length_[stringCode] + (known ? 0 : 1);
        // A string that fits is built in place. The longest possible one is shorter than 4096
        // pixels, since each entry adds one pixel to an earlier one, so stack_ holds it.
        uint8_t* dst = length <= count ? out : stack_;
        uint8_t* p = dst + length - 1;
        if (!known) *p-- = first_[prev_];
        int c = stringCode;
        // The prefix chain yields pixels last to first, hence the backward pointer. A prefix is
        // smaller than the code it belongs to, so the walk reaches a literal.
        while (c >= clear_) {
            *p-- = suffix_[c];
            c = prefix_[c];
        }
        *p = static_cast<uint8_t>(c);

        // The new entry is the previous string plus the first pixel of this one. A full table
        // stays in use unchanged until a clear code arrives.
        if (nextFree_ < kMaxCodes) {
            prefix_[nextFree_] = static_cast<uint16_t>(prev_);
            suffix_[nextFree_] = dst[0];
            first_[nextFree_] = first_[prev_];
            length_[nextFree_] = static_cast<uint16_t>(length_[prev_] + 1);
            ++nextFree_;
            // For code size 8, adding entry 511 makes nextFree_ 512, and the next code is read
            // with 10 bits.
            if (nextFree_ >= limit_ && codeBits_ < kMaxBits) {
                ++codeBits_;
                limit_ <<= 1;
            }
        }
        prev_ = code;

        if (dst == out) {
            out += length;
            count -= length;
        } else {
            stackPos_ = 0;
            stackEnd_ = length;
        }
    }
}

void GifLzwEncoder::Start(int codeSize) {
    initBits_ = codeSize + 1;
    clear_ = 1 << codeSize;
    end_ = clear_ + 1;
    accumulator_ = 0;
    accumulatedBits_ = 0;
    packetLength_ = 0;
    current_ = -1;
    output_.clear();
    output_.reserve(64 * 256);
    codeBits_ = initBits_;
    maxCode_ = (1 << codeBits_) - 1;
    ClearTable();
    clearPending_ = true;
    EmitCode(clear_);
}

// -1 marks an empty slot; real keys are never negative.
void GifLzwEncoder::ClearTable() {
    for (int32_t& key : keys_) key = -1;
    freeCode_ = clear_ + 2;
}

// current_ survives between calls, so strings run on across row boundaries.
void GifLzwEncoder::Add(const uint8_t* pixels, int count, uint8_t mask) {
    int i = 0;
    if (current_ < 0 && count > 0) current_ = pixels[i++] & mask;
    for (; i < count; ++i) {
        const int pixel = pixels[i] & mask;
        const int32_t key = pixel | (current_ << 8);
        // The sum is at most 4095 + 16 * 255 = 8175, so one subtraction brings it into the table.
        int probe = current_ + 16 * pixel;
        if (probe > kHashSize - 1) probe -= kHashSize;
        if (keys_[probe] == key) {
            current_ = codes_[probe];
            continue;
        }
        bool found = false;
        if (keys_[probe] >= 0) {
            // kHashSize is prime, so this step can reach every slot. Fewer than 4096 of the 5003
            // are filled, so the search ends at the key or at an empty slot, where the new string
            // is stored below.
            const int step = probe == 0 ? 1 : kHashSize - probe;
            do {
                probe -= step;
                if (probe < 0) probe += kHashSize;
                if (keys_[probe] == key) {
                    current_ = codes_[probe];
                    found = true;
                    break;
                }
            } while (keys_[probe] >= 0);
        }
        if (found) continue;
        // The code goes out before its new entry is counted, because EmitCode compares freeCode_
        // with the width limit and the decoder adds that entry one code later.
        EmitCode(current_);
        current_ = pixel;
        if (freeCode_ < kMaxCodes) {
            codes_[probe] = static_cast<uint16_t>(freeCode_++);
            keys_[probe] = key;
        } else {
            // The clear code still goes out at the old width. current_ keeps the pixel just read,
            // which becomes the first literal after the clear.
            ClearTable();
            clearPending_ = true;
            EmitCode(clear_);
        }
    }
}

void GifLzwEncoder::Finish() {
    if (current_ >= 0) EmitCode(current_);
    EmitCode(end_);
    // EmitCode leaves at most 7 bits, which go out as one byte padded with zeros.
    while (accumulatedBits_ > 0) {
        EmitByte(static_cast<uint8_t>(accumulator_));
        accumulator_ >>= 8;
        accumulatedBits_ = accumulatedBits_ > 8 ? accumulatedBits_ - 8 : 0;
    }
    if (packetLength_ > 0) {
        output_.push_back(static_cast<uint8_t>(packetLength_));
        output_.insert(output_.end(), packet_, packet_ + packetLength_);
        packetLength_ = 0;
    }
    current_ = -1;
}

void GifLzwEncoder::EmitCode(int code) {
    accumulator_ |= static_cast<uint32_t>(code) << accumulatedBits_;
    accumulatedBits_ += codeBits_;
    while (accumulatedBits_ >= 8) {
        EmitByte(static_cast<uint8_t>(accumulator_));
        accumulator_ >>= 8;
        accumulatedBits_ -= 8;
    }
    // The width follows the decoder: it grows once the next code no longer
    // fits, and drops back after a clear.
    if (clearPending_) {
        codeBits_ = initBits_;
        maxCode_ = (1 << codeBits_) - 1;
        clearPending_ = false;
    } else if (freeCode_ > maxCode_) {
        ++codeBits_;
        // At 12 bits the limit is 4096, which freeCode_ never exceeds, so the width stops growing.
        maxCode_ = codeBits_ == kMaxBits ? kMaxCodes : (1 << codeBits_) - 1;
    }
}

void GifLzwEncoder::EmitByte(uint8_t b) {
    packet_[packetLength_++] = b;
    if (packetLength_ == 255) {
        output_.push_back(255);
        output_.insert(output_.end(), packet_, packet_ + 255);
        packetLength_ = 0;
    }
}
