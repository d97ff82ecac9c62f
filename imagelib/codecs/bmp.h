// Windows and OS/2 bitmap reader: 1, 4, 8, 15, 16, 24 and 32 bits per pixel,
// 4- and 8-bit run-length data and bit-field layouts. Rows are handed to the
// pipeline in file order (bottom-up files from the bottom), 8- and 24-bit
// rows straight from the input buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/bmp_input.h"
#include "imagelib/codecs/bmp_rle.h"
#include "imagelib/image_decoder.h"
#include "imagelib/row_convert.h"
#include "imagelib/scaling.h"

class BmpDecoder : public ImageDecoder {
public:
    using ImageDecoder::ImageDecoder;

    bool ReadHeader() override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

private:
    enum class RowReader { Bits1, Nibbles, Rle, InPlace, Mask16, Mask32 };

    // The next source row in the delivered format, or null at the end of the
    // data. A row that is not `wanted` is only consumed (RLE rows are still
    // decoded: later rows build on them).
    const uint8_t* NextRow(bool wanted);
    static size_t RefillInput(void* decoder, uint8_t* buffer, size_t capacity);

    // Header fields in Windows form.
    uint32_t headerSize_ = 0;
    uint32_t pixelOffset_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;  // negative: top row first
    int bits_ = 0;        // as the header says (15 is stored in 16 bits)
    uint32_t compression_ = 0;

    RowReader reader_ = RowReader::InPlace;
    bool topDown_ = false;
    size_t stride_ = 0;       // bytes per stored row, padded to 4
    size_t packedBytes_ = 0;  // bytes of pixels in a stored row
    BitFields fields_;
    BmpInput input_;
    BmpRleDecoder rle_;
    std::vector<uint8_t> row_;  // expanded row: width × 4 + 256 bytes
    VerticalBand band_;
    int sourceRows_ = 0;
    int emitted_ = 0;
};
