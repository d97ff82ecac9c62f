// JPEG/JFIF decoder over libjpeg-turbo: the program's own data source over
// the decoder's Read, an error exit that jumps back to the operation that was
// running, DCT scaling for reduced-size loads and buffered-image display of
// progressive files in up to three passes.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "imagelib/cmyk_converter.h"
#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

// libjpeg's error manager with the jump back into the running operation.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
// Installs the standard manager with the exit replaced and the library's
// messages sent to the debugger output.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager* manager);

class JpegDecoder : public ImageDecoder {
public:
    using ImageDecoder::ImageDecoder;
    ~JpegDecoder() override;

    bool ReadHeader() override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

    // The chosen DCT scale denominator (1, 2, 4 or 8) and display passes.
    int ScaleDenominator() const { return scale_; }
    int DisplayPasses() const { return passes_; }
    // The scan shown by the current pass (1000: everything read so far).
    int CurrentScan() const;

    struct Source {
        jpeg_source_mgr pub;
        JpegDecoder* decoder;
        bool started;
        JOCTET buffer[4096];
    };

private:
    bool DecodeLines(int n, int* rectCount, ImageRect* rects);
    // The APP2 profile and the layout its samples arrive in.
    void ReadProfile();
    bool StartPass();
    bool FinishPass();
    void StartOutput();
    void Destroy();

    jpeg_decompress_struct cinfo_{};
    JpegErrorManager error_{};
    Source source_{};
    jpeg_progress_mgr scanLimit_{};  // refuses streams with too many scans
    bool created_ = false;

    int scale_ = 1;
    int scaledWidth_ = 0;
    int scaledHeight_ = 0;
    int passes_ = 1;
    int pass_ = 0;
    bool fullRect_ = false;
    bool passStartedComplete_ = false;  // the whole file was read when this pass started
    bool inverted_ = false;
    int components_ = 3;

    std::vector<JSAMPLE> group_;
    JSAMPROW groupRows_[8] = {};
    int groupHeight_ = 1;
    int groupFill_ = 0;  // rows in the group from the last read
    int groupNext_ = 0;  // next row of the group to use
    int sourceRow_ = 0;  // scaled rows consumed this pass
    int rowsEmitted_ = 0;
    VerticalBand band_;
    std::unique_ptr<CmykConverter> cmyk_;
};
