/*
 * Compresses pictures to JPEG through libjpeg. WriteHeader sets up the compressor, WriteRows
 * passes rows on after expanding 1- and 8-bit pixels to samples, and WriteTrailer finishes the
 * stream. The library's output gathers in the destination's buffer, and the callbacks below hand
 * it to Put when the buffer is full or the stream ends. A failed Put becomes a library error that
 * jumps back into the running method; this destroys the compressor, so later rows fail at once.
 */
#include "imagelib/codecs/jpeg_writer.h"

#include <algorithm>

#include <jerror.h>

void JpegWriterInit(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegWriter::Destination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof(dest->buffer);
}

boolean JpegWriterEmpty(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegWriter::Destination*>(cinfo->dest);
    // libjpeg expects the entire buffer to be written here, whatever free_in_buffer says.
    if (dest->writer->Put(dest->buffer, sizeof(dest->buffer)) != 0) ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof(dest->buffer);
    return TRUE;
}

void JpegWriterTerm(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegWriter::Destination*>(cinfo->dest);
    // Only the used part goes out: with 3996 of 4096 bytes free, 100 are written.
    const size_t count = sizeof(dest->buffer) - dest->pub.free_in_buffer;
    if (count > 0 && dest->writer->Put(dest->buffer, count) != 0) ERREXIT(cinfo, JERR_FILE_WRITE);
}

JpegWriter::~JpegWriter() { Destroy(); }

void JpegWriter::Destroy() {
    if (!created_) return;
    if (setjmp(error_.jump) == 0) jpeg_destroy_compress(&cinfo_);
    created_ = false;
}

int32_t JpegWriter::WriteHeader() {
    Destroy();
    if (bits_ != 1 && bits_ != 8 && bits_ != 24) return kWriteFailed;
    if (width_ <= 0 || height_ <= 0 || width_ > JPEG_MAX_DIMENSION || height_ > JPEG_MAX_DIMENSION) return kWriteFailed;
    if (bits_ <= 8) row_.assign(static_cast<size_t>(width_) * 3, 0);
    rowsWritten_ = 0;

    cinfo_.err = InitJpegErrorManager(&error_);
    if (setjmp(error_.jump)) {
        Destroy();
        return kWriteFailed;
    }
    jpeg_create_compress(&cinfo_);
    created_ = true;
    destination_.writer = this;
    destination_.pub.init_destination = JpegWriterInit;
    destination_.pub.empty_output_buffer = JpegWriterEmpty;
    destination_.pub.term_destination = JpegWriterTerm;
    cinfo_.dest = &destination_.pub;

    cinfo_.image_width = static_cast<JDIMENSION>(width_);
    cinfo_.image_height = static_cast<JDIMENSION>(height_);
    const bool gray = bits_ == 1;
    // A 1-bit picture is stored as grayscale; an 8-bit one is expanded to colour even if its
    // palette is gray.
    cinfo_.input_components = gray ? 1 : 3;
    cinfo_.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Needs in_color_space, and overwrites the settings made below, so it has to stand between
    // them.
    jpeg_set_defaults(&cinfo_);
    if (!gray) {
        // Factors above 2 would exceed the blocks an interleaved MCU may hold.
        const int factor = std::min(std::max(static_cast<int>(options_.sampling), 1), 2);
        // Factor 2 makes 4 luminance and 2 chroma blocks, 6 of the 10 an MCU may hold; factor 3
        // would make 11.
        cinfo_.comp_info[0].h_samp_factor = cinfo_.comp_info[0].v_samp_factor = factor;
        for (int i = 1; i < 3; ++i) cinfo_.comp_info[i].h_samp_factor = cinfo_.comp_info[i].v_samp_factor = 1;
    }
    jpeg_set_quality(&cinfo_, std::min(std::max(static_cast<int>(options_.quality), 0), 100), TRUE);
    if (options_.progressive) jpeg_simple_progression(&cinfo_);
    cinfo_.optimize_coding = options_.optimizeCoding ? TRUE : FALSE;
    cinfo_.smoothing_factor = std::min(std::max(static_cast<int>(options_.smoothing), 0), 100);
    jpeg_start_compress(&cinfo_, TRUE);
    return 0;
}

int32_t JpegWriter::WriteRows(int n) {
    if (!created_) return kWriteFailed;
    if (setjmp(error_.jump)) {
        Destroy();
        return kWriteFailed;
    }
    for (int i = 0; i < n && rowsWritten_ < height_; ++i) {
        const uint8_t* src = SourceRow(rowsWritten_);
        // 24-bit rows go to the library without a copy; the cast is needed because its row type is
        // not const.
        JSAMPROW row = const_cast<JSAMPROW>(src);
        if (bits_ == 8) {
            JSAMPLE* out = row_.data();
            for (int x = 0; x < width_; ++x, out += 3) {
                const RgbQuad& c = colors_[src[x]];
                out[0] = c.blue;
                out[1] = c.green;
                out[2] = c.red;
            }
            row = row_.data();
        } else if (bits_ == 1) {
            // The green component serves as the gray level of each of the two colours.
            const JSAMPLE zero = colors_[0].green, one = colors_[1].green;
            // The leftmost pixel is the top bit: x = 10 tests 0x20 in byte 1.
            for (int x = 0; x < width_; ++x) row_[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? one : zero;
            row = row_.data();
        }
        jpeg_write_scanlines(&cinfo_, &row, 1);
        ++rowsWritten_;
    }
    progress_ = static_cast<int>(static_cast<int64_t>(rowsWritten_) * 10000 / height_);
    return 0;
}

int32_t JpegWriter::WriteTrailer() {
    if (!created_) return kWriteFailed;
    if (setjmp(error_.jump)) {
        Destroy();
        return kWriteFailed;
    }
    // Flushes the rest through JpegWriterTerm, so it must precede Destroy. If fewer than height_
    // rows were written, the library raises an error and the call fails.
    jpeg_finish_compress(&cinfo_);
    Destroy();
    return 0;
}
