// Buffered byte input for the run-length formats (PCX, Targa, Photoshop, IFF,
// PIC) and the PackBits / ByteRun1 row unpacker they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ImageDecoder;

// Reads the decoder's source through a fixed buffer. Byte() answers -1 once
// the source is exhausted, so a row decoder checks for truncation in one
// place. The buffer is allocated once by Reset, never per row.
class ByteInput {
public:
    void Reset(ImageDecoder* decoder, size_t bufferBytes);
    void Release();

    int Byte() {
        if (pos_ == fill_ && !Refill()) return -1;
        return buffer_[pos_++];
    }
    // Copies count bytes; false when the source ends first.
    bool Read(uint8_t* out, size_t count);
    bool Skip(size_t count);
    // Bytes handed out so far since Reset.
    uint64_t Consumed() const { return consumed_ + pos_; }

private:
    bool Refill();

    ImageDecoder* decoder_ = nullptr;
    std::vector<uint8_t> buffer_;
    size_t fill_ = 0;
    size_t pos_ = 0;
    uint64_t consumed_ = 0;
};

// Unpacks one PackBits (ByteRun1) row of exactly outBytes from in[0..inBytes):
// control n 0..127 copies n + 1 literals, -127..-1 repeats the next byte
// 1 - n times, -128 is a no-op. False when a packet overruns the input or the
// row.
bool UnpackBitsRow(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes);

// The same, reading the packed bytes from a stream; false when the stream
// ends or a packet overruns the row or inLimit input bytes.
bool UnpackBitsRow(ByteInput& in, size_t inLimit, uint8_t* out, size_t outBytes);
