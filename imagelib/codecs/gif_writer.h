// GifWriter: single-image GIF87a files from 8-bit pictures (the thumbnail
// database stores its thumbnails this way). Any other depth fails.
#pragma once

#include "imagelib/codecs/gif_lzw.h"
#include "imagelib/image_writer.h"

class GifWriter : public ImageWriter {
protected:
    int32_t WriteHeader() override;
    int32_t WriteRows(int n) override;
    int32_t WriteTrailer() override;

private:
    int32_t Drain();

    uint8_t mask_ = 0xFF;  // pixels beyond the written table are cut to it
    GifLzwEncoder encoder_;
};
