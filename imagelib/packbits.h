// The PackBits (ByteRun1) row unpacker of Photoshop and IFF: control n
// 0..127 copies n + 1 literals, -127..-1 repeats the next byte 1 - n times,
// -128 is a no-op.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteSource;

// Unpacks one row of exactly outBytes from in[0..inBytes). False when a
// packet overruns the input or the row.
bool UnpackBitsRow(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes);

// The same, reading the packed bytes from a source; false when the source
// ends first or a packet overruns the row.
bool UnpackBitsRow(ByteSource& in, uint8_t* out, size_t outBytes);
