// Windows and OS/2 bitmap reader: 1, 4, 8, 15, 16, 24 and 32 bits per pixel,
// 4- and 8-bit run-length data and bit-field layouts, with the OS/2 1.x and
// 2.x headers and the Windows ones of 40, 108 and 124 bytes. Rows are handed to the
// pipeline in file order (bottom-up files from the bottom), 8- and 24-bit
// rows straight from the input buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/codecs/bmp_rle.h"
#include "imagelib/image_decoder.h"
#include "imagelib/row_convert.h"
#include "imagelib/scaling.h"

// Info header sizes read through their first 40 bytes: Windows (40), OS/2
// 2.x (64) and the Windows 4 and 5 headers (108, 124).
inline bool IsWindowsInfoHeader(uint32_t size) { return size == 40 || size == 64 || size == 108 || size == 124; }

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
    ByteSource input_;
    BmpRleDecoder rle_;
    std::vector<uint8_t> row_;  // expanded row: width × 4 + 256 bytes
    VerticalBand band_;
    int sourceRows_ = 0;
    int emitted_ = 0;
};
