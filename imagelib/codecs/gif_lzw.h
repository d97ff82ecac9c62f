// GIF's variable-length LZW: codes packed least significant bit first into a
// chain of data sub-blocks, each preceded by its length byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ImageDecoder;

// The GIF decoder's buffered view of its source: sub-blocks are small, so
// reading them one by one from a file would cost a system call each.
class GifInput {
public:
    // Starts at `position` of a source of `length` bytes; drops what is buffered.
    bool Reset(ImageDecoder* source, int64_t position, int64_t length);
    // Copies up to count bytes; answers how many there were.
    size_t Read(void* out, size_t count);
    bool ReadAll(void* out, size_t count) { return Read(out, count) == count; }
    int64_t Position() const { return sourcePos_ - static_cast<int64_t>(end_ - pos_); }
    bool Seek(int64_t position);

private:
    bool Refill();

    static constexpr size_t kBufferSize = 64 * 1024;
    ImageDecoder* source_ = nullptr;
    int64_t sourcePos_ = 0;  // where the source stands: just past the buffered bytes
    int64_t length_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
};

// Decodes a frame's pixel data straight from the decoder's source. Damaged
// data never fails: a code past the next free one gives a 0 pixel, and after
// the end code or the last sub-block every further pixel is 0.
class GifLzwDecoder {
public:
    // Code size 2..11; false for anything else.
    bool Start(GifInput* input, int minCodeSize);
    void Decode(uint8_t* out, int count);
    // Reads and drops the frame's remaining sub-blocks up to its terminator.
    void SkipRest();
    // The block chain has been read to its end (terminator or end of source).
    bool Finished() const { return terminated_; }

private:
    void ResetTable();
    bool NextBlock();
    int NextCode();

    GifInput* input_ = nullptr;
    int clear_ = 0;
    int end_ = 0;
    int nextFree_ = 0;
    int codeBits_ = 0;
    int codeSize_ = 0;
    int limit_ = 0;
    int prev_ = -1;
    bool endOfData_ = true;
    bool terminated_ = true;

    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    uint8_t block_[256] = {};
    int blockLength_ = 0;
    int blockPos_ = 0;

    // String table: each code is its prefix code plus one suffix pixel; its
    // first pixel and length are kept so strings can be written back to front.
    uint16_t prefix_[4096] = {};
    uint8_t suffix_[4096] = {};
    uint8_t first_[4096] = {};
    uint16_t length_[4096] = {};
    // A string that did not fit in the caller's row waits here.
    uint8_t stack_[4096] = {};
    int stackPos_ = 0;
    int stackEnd_ = 0;
};

// The hashed LZW compressor of the GIF writer. Finished sub-blocks (length
// byte + up to 255 data bytes) collect in Output() for the writer to drain.
class GifLzwEncoder {
public:
    // Starts with code width codeSize + 1 and emits a clear code.
    void Start(int codeSize);
    void Add(const uint8_t* pixels, int count, uint8_t mask);
    // Emits the pending code and the end code and flushes the last bits and
    // the last sub-block (without the zero-length terminator).
    void Finish();
    std::vector<uint8_t>& Output() { return output_; }

private:
    static constexpr int kHashSize = 5003;
    void ClearTable();
    void EmitCode(int code);
    void EmitByte(uint8_t b);

    int initBits_ = 0;
    int codeBits_ = 0;
    int maxCode_ = 0;
    int clear_ = 0;
    int end_ = 0;
    int freeCode_ = 0;
    int current_ = -1;  // the prefix being extended
    bool clearPending_ = false;
    uint32_t accumulator_ = 0;
    int accumulatedBits_ = 0;
    int32_t keys_[kHashSize] = {};
    uint16_t codes_[kHashSize] = {};
    uint8_t packet_[255] = {};
    int packetLength_ = 0;
    std::vector<uint8_t> output_;
};
