// PNG decoder over libpng: every colour type and depth delivered as 8-bit
// indices or gray levels or blue-green-red, transparency composited on the
// file's background (black without one), Adam7 files shown pass by pass.
#pragma once

#include <csetjmp>
#include <vector>

#include <png.h>

#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

class PngDecoder : public ImageDecoder {
public:
    using ImageDecoder::ImageDecoder;
    ~PngDecoder() override;

    bool ReadHeader() override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;
    bool PrepareColors() override;

    bool Interlaced() const { return interlaced_; }

private:
    bool DecodeRows(int n, int* rectCount, ImageRect* rects);
    bool DecodeInterlaced(int n, int* rectCount, ImageRect* rects);
    bool NextPass();
    void Destroy();

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int channels_ = 1;
    double fileGamma_ = 0.45;
    bool colorsPrepared_ = false;  // gamma set and libpng's row format settled
    bool interlaced_ = false;
    int width_ = 0;
    int height_ = 0;

    std::vector<uint8_t> row_;
    std::vector<uint8_t> image_;     // interlaced: the picture as far as it is known
    std::vector<int> outputRowOf_;   // interlaced: output row of a band's last row, or −1
    int pass_ = 0;                   // Adam7 pass 0..6, 7 when done
    int passRow_ = 0;
    int passRows_ = 0;
    int passColumns_ = 0;
    int64_t rowsRead_ = 0;
    int sourceRow_ = 0;
    int rowsEmitted_ = 0;
    VerticalBand band_;
    bool done_ = false;
};
