/*
 * Decodes WebP pictures along two paths that ReadHeader picks by the animated flag. For a still
 * picture ReadLines asks for rows, and DecodeStillRows reads and feeds the file in steps until
 * they exist. An animation is loaded whole while its header is read; BeginDecode then composes the
 * canvas for the selected page and ReadLines converts its rows. Both paths keep the file's bytes
 * in data_, with filled_ counting the valid ones, and hand finished rows to PutRow.
 */
#include "imagelib/codecs/webp.h"

#include <algorithm>
#include <cstring>

#include "imagelib/byte_order.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/row_convert.h"

namespace {

// The header look reads what a probe reads; every chunk header libwebp needs
// to size a picture sits in the first few dozen bytes.
constexpr size_t kHeaderBytes = 4096;
// A still picture is fed to the decoder this much at a time, so a step that
// asks for a few rows reads and decodes only about as much as they need.
constexpr size_t kFeedBytes = 64 * 1024;
// libwebp composes an animation on two canvases of four bytes a pixel; a
// canvas claimed past this (a quarter of a gigabyte) is refused rather than
// allocated.
constexpr int64_t kMaxCanvasBytes = int64_t{1} << 28;
// FrameControl keeps delays in hundredths of a second.
constexpr int kMaxDelay = 0xFFFF;

}  // namespace

// WebPGetFeatures also accepts a bare bitstream without a container, so the two tags are tested
// first; ReadHeader relies on this when it takes the container size from bytes 4 to 7.
bool ReadWebpHeader(const uint8_t* data, size_t size, WebpHeader* header) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
        return false;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return false;
    if (features.width <= 0 || features.height <= 0) return false;
    header->width = features.width;
    header->height = features.height;
    header->alpha = features.has_alpha != 0;
    header->animated = features.has_animation != 0;
    return true;
}

WebpDecoder::WebpDecoder(const ImageSource& source) : ImageDecoder(source) {}

WebpDecoder::~WebpDecoder() { FreeDecoders(); }

// The incremental decoder writes into config_.output, which outlives it and
// is freed apart.
void WebpDecoder::FreeStill() {
    if (incremental_) WebPIDelete(incremental_);
    incremental_ = nullptr;
    WebPFreeDecBuffer(&config_.output);
}

void WebpDecoder::FreeDecoders() {
    FreeStill();
    if (animation_) WebPAnimDecoderDelete(animation_);
    animation_ = nullptr;
    if (demux_) WebPDemuxDelete(demux_);
    demux_ = nullptr;
    canvas_ = nullptr;
    framesDecoded_ = 0;
}

bool WebpDecoder::ReadHeader() {
    // The demuxer and the animation decoder hold pointers into data_, so they must be gone before
    // data_ is refilled below.
    FreeDecoders();
    record_.reset();
    frameCount_ = 0;
    const int64_t length = SourceLength() - Position();
    if (length < 12) return Fail(imgerr::kBadImageHeader);
    data_.assign(static_cast<size_t>(std::min<int64_t>(length, kHeaderBytes)), 0);
    size_t got = 0;
    if (!Read(data_.data(), data_.size(), &got)) return Fail(imgerr::kBadImageHeader);
    filled_ = got;
    header_ = WebpHeader{};
    if (!ReadWebpHeader(data_.data(), filled_, &header_)) return Fail(imgerr::kBadImageHeader);
    // Bytes past the RIFF container are not the picture's.
    const int64_t container = int64_t{Le32(data_.data() + 4)} + 8;
    // The first read may already have gone past a short container: with 900 container bytes in a
    // file of 1000, fileBytes_ is 1000, not 900. The lower bound keeps fileBytes_ - filled_ from
    // wrapping in later reads.
    fileBytes_ = static_cast<size_t>(std::max<int64_t>(std::min(length, container), static_cast<int64_t>(filled_)));
    cut_ = length < container;

    kind_ = kind::kWebp;
    nativeWidth_ = header_.width;
    nativeHeight_ = header_.height;
    colorClass_ = 24;
    grayscale_ = false;
    paletteSize_ = 0;
    deliveredBits_ = 24;
    rowLength_ = nativeWidth_;
    currentPage_ = 0;
    if (!header_.animated) return Succeed();

    auto* animation = new AnimationInfo;
    record_.reset(animation);
    animation->screen.width = static_cast<uint16_t>(nativeWidth_);
    animation->screen.height = static_cast<uint16_t>(nativeHeight_);
    if (!ReadWholeFile()) return false;
    if (!OpenAnimation()) return false;
    RecordFramesUpTo(0);
    return Succeed();
}

bool WebpDecoder::ReadWholeFile() {
    size_t bytes = 0;
    if (!CheckedSize(&bytes, {static_cast<int64_t>(fileBytes_)})) return Fail(imgerr::kBadImageHeader);
    data_.resize(bytes);
    size_t got = 0;
    const bool ok = Read(data_.data() + filled_, bytes - filled_, &got);
    filled_ += got;
    return ok || Fail(LastError());
}

bool WebpDecoder::OpenAnimation() {
    const WebPData whole{data_.data(), filled_};
    demux_ = WebPDemux(&whole);
    if (!demux_) return Fail(cut_ ? imgerr::kTruncated : imgerr::kBadImageHeader);
    frameCount_ = static_cast<int>(WebPDemuxGetI(demux_, WEBP_FF_FRAME_COUNT));
    if (frameCount_ <= 0) return Fail(imgerr::kBadImageHeader);
    if (AnimationInfo* animation = Animation())
        animation->loopCount = static_cast<int>(WebPDemuxGetI(demux_, WEBP_FF_LOOP_COUNT));
    return true;
}

// The record lists the frames reached so far, as the GIF decoder's does.
void WebpDecoder::RecordFramesUpTo(int n) {
    AnimationInfo* animation = Animation();
    if (!animation || !demux_) return;
    // The record grows in order without gaps: asking for page 3 with one frame listed adds pages
    // 1, 2 and 3. libwebp counts frames from 1, hence the + 1.
    while (animation->FrameCount() <= n) {
        WebPIterator frame;
        if (!WebPDemuxGetFrame(demux_, animation->FrameCount() + 1, &frame)) break;
        animation->frames.push_back(FrameDescriptor{
            static_cast<uint16_t>(frame.x_offset), static_cast<uint16_t>(frame.y_offset),
            static_cast<uint16_t>(frame.width), static_cast<uint16_t>(frame.height), 0});
        FrameControl control{};
        // Durations come in milliseconds and are rounded to the nearest hundredth of a second: 44
        // gives 4, 45 gives 5, and 4 or less gives 0.
        control.delay = static_cast<uint16_t>(std::clamp((frame.duration + 5) / 10, 0, kMaxDelay));
        animation->controls.push_back(control);
        WebPDemuxReleaseIterator(&frame);
    }
}

bool WebpDecoder::SelectPage(int n) {
    if (!header_.animated) return ImageDecoder::SelectPage(n);
    if (n < 0 || n >= frameCount_) return Fail(imgerr::kNoSuchPage);
    currentPage_ = n;
    RecordFramesUpTo(n);
    return Succeed();
}

bool WebpDecoder::BeginDecode() {
    rowsEmitted_ = 0;
    sourceRow_ = 0;
    // Both branches set rowLength_, from which row_ is sized next, so this call has to stay before
    // CheckedSize.
    if (!(header_.animated ? BeginFrame() : BeginStill())) return false;
    size_t rowBytes = 0;
    if (!CheckedSize(&rowBytes, {rowLength_, 3})) return Fail(imgerr::kCannotStart);
    row_.assign(rowBytes, 0);
    return Succeed();
}

bool WebpDecoder::BeginStill() {
    FreeStill();
    if (!WebPInitDecoderConfig(&config_)) return Fail(imgerr::kCannotStart);
    // Premultiplied samples are the picture composited on black.
    config_.output.colorspace = header_.alpha ? MODE_bgrA : MODE_BGR;
    if (outputWidth_ != nativeWidth_ || outputHeight_ != nativeHeight_) {
        config_.options.use_scaling = 1;
        config_.options.scaled_width = outputWidth_;
        config_.options.scaled_height = outputHeight_;
    }
    // The rows arrive at the output size: the pipeline has no scaling left.
    rowLength_ = outputWidth_;
    // The decoder starts without data and keeps using config_ until it is deleted, so config_ must
    // not be reset while incremental_ lives.
    incremental_ = WebPIDecode(nullptr, 0, &config_);
    if (!incremental_) return Fail(imgerr::kCannotStart);
    fed_ = 0;  // what was read before goes in with the first rows
    return true;
}

// Brings the canvas to currentPage_. framesDecoded_ is one more than the index of the page last
// composed: after page 2 it is 3, so page 5 takes three more steps, page 2 is ready as it stands,
// and page 1 needs a reset and two steps.
bool WebpDecoder::BeginFrame() {
    if (!animation_) {
        size_t canvasBytes = 0;
        if (!CheckedSize(&canvasBytes, {nativeWidth_, nativeHeight_, 4}, 0, kMaxCanvasBytes))
            return Fail(imgerr::kCannotStart);
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return Fail(imgerr::kCannotStart);
        options.color_mode = MODE_bgrA;
        options.use_threads = 0;
        const WebPData whole{data_.data(), filled_};
        animation_ = WebPAnimDecoderNew(&whole, &options);
        if (!animation_) return Fail(imgerr::kCannotStart);
        framesDecoded_ = 0;
    }
    // Frames build on the ones before them: going back starts again.
    if (framesDecoded_ > currentPage_ + 1 || (framesDecoded_ == currentPage_ + 1 && !canvas_)) {
        // The second case follows a failed step: if page 5 breaks, framesDecoded_ stays 5 but
        // canvas_ is null, so page 4 must be composed again from the start.
        WebPAnimDecoderReset(animation_);
        framesDecoded_ = 0;
        canvas_ = nullptr;
    }
    while (framesDecoded_ <= currentPage_) {
        uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(animation_, &canvas, &timestamp) || !canvas) {
            canvas_ = nullptr;
            return Fail(imgerr::kBadLines);
        }
        canvas_ = canvas;
        ++framesDecoded_;
    }
    rowLength_ = nativeWidth_;
    band_.Reset(nativeHeight_, outputHeight_);
    return true;
}

// Each round first asks how many rows are decoded and feeds more only when they are too few. The
// first round after BeginStill feeds what data_ already holds without reading. With full reads of
// a 100000-byte file, filled_ runs 4096, 69632, 100000.
ImageError WebpDecoder::DecodeStillRows(int rows, int* available) {
    for (;;) {
        int lastY = 0;
        if (WebPIDecGetRGB(incremental_, &lastY, nullptr, nullptr, nullptr)) *available = lastY;
        if (*available >= rows) return imgerr::kNone;
        if (fed_ == filled_) {
            if (filled_ >= fileBytes_) return imgerr::kTruncated;
            const size_t chunk = std::min(kFeedBytes, fileBytes_ - filled_);
            if (data_.size() < filled_ + chunk) data_.resize(filled_ + chunk);
            size_t got = 0;
            const bool read = Read(data_.data() + filled_, chunk, &got);
            filled_ += got;
            if (!read) {
                // Lowering the total to what arrived stops later calls from reading again: they
                // feed the remaining bytes and report truncation if rows are still missing.
                fileBytes_ = filled_;
                return LastError();
            }
        }
        fed_ = filled_;
        // WebPIUpdate wants the data from its first byte each time and allows the buffer to have
        // moved, which the resize above can cause. SUSPENDED only means that it needs more bytes.
        const VP8StatusCode status = WebPIUpdate(incremental_, data_.data(), filled_);
        if (status == VP8_STATUS_OUT_OF_MEMORY) return imgerr::kCannotStart;
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) return imgerr::kBadLines;
    }
}

bool WebpDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (rectCount) *rectCount = 0;
    if (rowsEmitted_ >= outputHeight_ || !(incremental_ || canvas_)) return Fail(imgerr::kInvalidOperation);
    const int target = std::min(outputHeight_, rowsEmitted_ + std::max(n, 0));
    int emitted = 0;
    ImageError error = imgerr::kNone;
    if (header_.animated) {
        const size_t stride = static_cast<size_t>(nativeWidth_) * 4;
        while (rowsEmitted_ < target && sourceRow_ < nativeHeight_) {
            const uint8_t* row = canvas_ + stride * static_cast<size_t>(sourceRow_++);
            // Dropped rows are offered to band_ too, because sourceRow_ and the band have to
            // advance together.
            if (!band_.Take()) continue;
            Bgrx32ToBgr(row, row_.data(), nativeWidth_);
            if (!PutRow(row_.data(), rowsEmitted_)) return Fail(imgerr::kBadLines);
            ++rowsEmitted_;
            ++emitted;
        }
    } else {
        int available = 0;
        // The error is held back so that rows decoded before a break are still delivered and
        // reported; only then does the call fail.
        error = DecodeStillRows(target, &available);
        int stride = 0;
        const uint8_t* pixels = WebPIDecGetRGB(incremental_, &available, nullptr, nullptr, &stride);
        const int last = pixels ? std::min(available, target) : 0;
        for (; rowsEmitted_ < last; ++rowsEmitted_, ++emitted) {
            const uint8_t* row = pixels + static_cast<size_t>(stride) * static_cast<size_t>(rowsEmitted_);
            // With alpha the samples are premultiplied, so dropping the fourth byte is enough;
            // without it the row is already in the delivered format and goes out uncopied.
            if (header_.alpha) {
                Bgrx32ToBgr(row, row_.data(), outputWidth_);
                row = row_.data();
            }
            if (!PutRow(row, rowsEmitted_)) return Fail(imgerr::kBadLines);
        }
    }
    ReportRows(rowsEmitted_, emitted, false, rectCount, rects);
    if (error != imgerr::kNone) return Fail(error);
    return Succeed();
}

// animation_, canvas_ and framesDecoded_ stay, so the next page can build on the frames composed
// so far; the next ReadHeader or the destructor frees them.
bool WebpDecoder::EndDecode() {
    FreeStill();
    row_.clear();
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreateWebpDecoder(const ImageSource& source) {
    return std::make_unique<WebpDecoder>(source);
}
