// GIF's variable-length LZW: codes packed least significant bit first into a
// chain of data sub-blocks, each preceded by its length byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ByteSource;

// Decodes a frame's pixel data straight from the decoder's source. Damaged
// data never fails: a code past the next free one gives a 0 pixel, and after
// the end code or the last sub-block every further pixel is 0.
class GifLzwDecoder {
public:
    // Code size 2..11; false for anything else.
    bool Start(ByteSource* input, int minCodeSize);
    void Decode(uint8_t* out, int count);
    // Reads and drops the frame's remaining sub-blocks up to its terminator.
    void SkipRest();
    // The block chain has been read to its end (terminator or end of source).
    bool Finished() const { return terminated_; }

private:
    void ResetTable();
    bool NextBlock();
    int NextCode();

    ByteSource* input_ = nullptr;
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
