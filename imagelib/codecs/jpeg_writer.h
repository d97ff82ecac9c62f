// JPEG writer: baseline or progressive JFIF from 1-, 8- and 24-bit pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/jpeg.h"
#include "imagelib/image_writer.h"

// The encoder options record; the conversion options store it as five 32-bit
// integers in this order.
struct JpegOptions {
    int32_t quality = 65;         // 0..100
    int32_t progressive = 0;      // 0 or 1
    int32_t optimizeCoding = 0;   // 0 or 1
    int32_t sampling = 2;         // luminance sampling factor: 2 → 2 × 2 chroma subsampling, 1 → none
    int32_t smoothing = 0;        // 0..100
};
static_assert(sizeof(JpegOptions) == 20, "JpegOptions is stored as five 32-bit integers");

class JpegWriter : public ImageWriter {
public:
    JpegWriter() = default;
    explicit JpegWriter(const JpegOptions& options) : options_(options) {}
    ~JpegWriter() override;

    // Takes effect at the next Open.
    void SetOptions(const JpegOptions& options) { options_ = options; }
    const JpegOptions& Options() const { return options_; }

    struct Destination {
        jpeg_destination_mgr pub;
        JpegWriter* writer;
        JOCTET buffer[4096];
    };

protected:
    int32_t WriteHeader() override;
    int32_t WriteRows(int n) override;
    int32_t WriteTrailer() override;

private:
    friend boolean JpegWriterEmpty(j_compress_ptr cinfo);
    friend void JpegWriterTerm(j_compress_ptr cinfo);
    void Destroy();

    JpegOptions options_;
    jpeg_compress_struct cinfo_{};
    JpegErrorManager error_{};
    Destination destination_{};
    bool created_ = false;
    std::vector<JSAMPLE> row_;  // expanded rows of 1- and 8-bit pictures
};
