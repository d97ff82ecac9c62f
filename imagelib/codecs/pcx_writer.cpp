/*
 * Writes an image as run-length encoded PCX. WriteHeader must run first, since it sets the plane
 * layout and sizes encoded_ for WriteRows. WriteRows continues from rowsWritten_ on each call, and
 * WriteTrailer adds the palette of 8-bit images. Rows and planes are encoded separately, so no run
 * crosses from one to the next.
 */
#include "imagelib/codecs/pcx_writer.h"

#include <cstring>

size_t EncodePcxPlane(const uint8_t* src, size_t step, size_t count, uint8_t* out) {
    size_t written = 0;
    size_t i = 0;
    while (i < count) {
        const uint8_t v = src[i * step];
        size_t run = 1;
        while (i + run < count && run < 63 && src[(i + run) * step] == v) ++run;
        // A lone byte of 0xC0 or more would read back as a run code, so 0xC8 goes out as 0xC1
        // 0xC8, while a lone 0x41 stays one byte.
        if (run >= 2 || v >= 0xC0) out[written++] = static_cast<uint8_t>(0xC0 | run);
        out[written++] = v;
        i += run;
    }
    return written;
}

int32_t PcxWriter::WriteHeader() {
    if (bits_ <= 0 || bits_ > 24 || width_ <= 0 || width_ > 65535 || height_ <= 0 || height_ > 65535)
        return kWriteFailed;
    const bool rgb = bits_ == 24;
    bytesPerLine_ = rgb ? width_ : (bits_ * width_ + 7) / 8;
    if (bytesPerLine_ > 65535) return kWriteFailed;
    planes_ = rgb ? 3 : 1;

    uint8_t h[128] = {};
    auto put16 = [&](int at, int v) {
        h[at] = static_cast<uint8_t>(v);
        h[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<uint8_t>(rgb ? 8 : bits_);
    put16(8, width_ - 1);
    put16(10, height_ - 1);
    put16(12, width_);
    put16(14, height_);
    // The first 16 source colours, so 16-colour files keep their palette.
    for (int i = 0; i < 16 && i < colorCount_ && bits_ <= 8; ++i) {
        h[16 + 3 * i] = colors_[i].red;
        h[17 + 3 * i] = colors_[i].green;
        h[18 + 3 * i] = colors_[i].blue;
    }
    h[64] = 1;
    h[65] = static_cast<uint8_t>(planes_);
    put16(66, bytesPerLine_);
    put16(68, 1);
    // Encoding can at most double a plane, so three planes need up to 6 bytes per pixel and a
    // single plane twice bytesPerLine_.
    encoded_.assign(static_cast<size_t>(width_ + 1) * 6 + static_cast<size_t>(bytesPerLine_) * 2, 0);
    return Put(h, sizeof(h));
}

int32_t PcxWriter::WriteRows(int n) {
    for (int i = 0; i < n && rowsWritten_ < height_; ++i) {
        const uint8_t* row = SourceRow(rowsWritten_);
        size_t len = 0;
        if (planes_ == 3) {
            // Takes byte 2 of each pixel first, then 1, then 0, the order PcxDecoder reverses.
            for (int p = 0; p < 3; ++p) len += EncodePcxPlane(row + 2 - p, 3, width_, encoded_.data() + len);
        } else {
            len = EncodePcxPlane(row, 1, bytesPerLine_, encoded_.data());
        }
        if (int32_t status = Put(encoded_.data(), len)) return status;
        ++rowsWritten_;
    }
    return 0;
}

int32_t PcxWriter::WriteTrailer() {
    if (bits_ != 8) return 0;
    uint8_t trailer[769] = {};
    // One marker byte precedes the 256 entries; colours beyond colorCount_ stay zero.
    trailer[0] = 12;
    for (int i = 0; i < 256 && i < colorCount_; ++i) {
        trailer[1 + 3 * i] = colors_[i].red;
        trailer[2 + 3 * i] = colors_[i].green;
        trailer[3 + 3 * i] = colors_[i].blue;
    }
    return Put(trailer, sizeof(trailer));
}
