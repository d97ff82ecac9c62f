// WebP decoder over libwebp. A still picture (lossy or lossless) is decoded
// as its data arrives, delivered as blue-green-red rows with any alpha
// composited on black, and a reduced-size load is scaled by libwebp itself.
// The frames of an animation are pages, composed on the canvas by libwebp's
// animation decoder; their delays go into the same animation record as a
// GIF's, so the display plays both alike. Frames are visited in any order
// (a page before the last one decoded starts the animation again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "imagelib/animation_info.h"
#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

// What the first bytes of a WebP file tell: its size (the canvas of an
// animation) and whether it is animated. False when the bytes are not the
// start of a WebP file or too short to tell.
struct WebpHeader {
    int width = 0;
    int height = 0;
    bool alpha = false;
    bool animated = false;
};
bool ReadWebpHeader(const uint8_t* data, size_t size, WebpHeader* header);

class WebpDecoder : public ImageDecoder {
public:
    explicit WebpDecoder(const ImageSource& source);
    ~WebpDecoder() override;

    bool ReadHeader() override;
    bool SelectPage(int n) override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

private:
    AnimationInfo* Animation() const { return static_cast<AnimationInfo*>(Record()); }
    bool ReadWholeFile();
    bool OpenAnimation();
    void RecordFramesUpTo(int n);
    bool BeginStill();
    bool BeginFrame();
    // Feeds the incremental decoder until `rows` output rows exist or the
    // data ends; the rows decoded so far in *available.
    ImageError DecodeStillRows(int rows, int* available);
    bool EmitRows(int n, int* rectCount, ImageRect* rects);
    void FreeStill();
    void FreeDecoders();

    WebpHeader header_;
    // The file's bytes: the whole file for an animation, as far as read for
    // a still picture.
    std::vector<uint8_t> data_;
    size_t filled_ = 0;
    size_t fed_ = 0;  // bytes the incremental decoder has seen
    size_t fileBytes_ = 0;  // what the file holds of the RIFF container
    bool cut_ = false;      // the file ends before the container does

    // Still pictures.
    WebPDecoderConfig config_{};
    WebPIDecoder* incremental_ = nullptr;

    // Animations.
    WebPDemuxer* demux_ = nullptr;
    WebPAnimDecoder* animation_ = nullptr;
    int frameCount_ = 0;
    int framesDecoded_ = 0;  // by animation_ since its last reset
    const uint8_t* canvas_ = nullptr;  // the composed frame, premultiplied blue-green-red-alpha

    std::vector<uint8_t> row_;
    int rowsEmitted_ = 0;
    int sourceRow_ = 0;
    VerticalBand band_;
};
