// PCX writer for the conversion dialog: version 5, run-length encoded; 24-bit
// sources as three 8-bit planes, others as one plane of the source depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagelib/image_writer.h"

class PcxWriter : public ImageWriter {
protected:
    int32_t WriteHeader() override;
    int32_t WriteRows(int n) override;
    int32_t WriteTrailer() override;

private:
    int bytesPerLine_ = 0;
    int planes_ = 1;
    std::vector<uint8_t> encoded_;  // one encoded row
};

// Run-length encodes count bytes taken every `step` bytes of src into out
// (runs of at most 63; a run of 2 or more, or one byte of 0xC0 or more, as a
// count byte and the value); returns the bytes written, at most 2 × count.
size_t EncodePcxPlane(const uint8_t* src, size_t step, size_t count, uint8_t* out);
