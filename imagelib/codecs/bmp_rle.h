// Run-length decoding of 4- and 8-bit bitmap rows into one byte per pixel.
// The row buffer persists between rows: pixels a row does not write keep the
// values of the row before, and after the end-of-bitmap escape every
// remaining row repeats the last one. Runs and literals are cut at the row
// end; only the end-of-line and end-of-bitmap escapes complete a row.
#pragma once

#include <cstdint>

#include "imagelib/byte_source.h"

class BmpRleDecoder {
public:
    // bits: 4 or 8.
    void Reset(int width, int bits);
    // Decodes the next row into row (width bytes, kept from the previous
    // call). False when the data ends before the row is complete.
    bool NextRow(ByteSource& in, uint8_t* row);

private:
    void Literal(ByteSource& in, uint8_t* row, int count, int* x);

    int width_ = 0;
    int bits_ = 8;
    bool finished_ = false;  // end-of-bitmap seen
};
