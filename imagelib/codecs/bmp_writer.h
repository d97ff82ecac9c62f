// Writes the source picture as an uncompressed Windows bitmap: bottom row
// first, the source depth unchanged (1, 4, 8, 16, 24 or 32 bits), the colour
// table for 8 bits or fewer.
#pragma once

#include <vector>

#include "imagelib/image_writer.h"

class BmpWriter : public ImageWriter {
protected:
    int32_t WriteHeader() override;
    int32_t WriteRows(int n) override;
    int32_t WriteTrailer() override;

private:
    // Rows go out in large blocks: straight from the source when it is stored
    // bottom row first, else gathered here (allocated once per file).
    std::vector<uint8_t> block_;
};
