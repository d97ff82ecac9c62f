// ImageDecoder: construction, ownership of the bitmaps and the bookkeeping
// shared by every format's ReadLines. Source I/O is in
// image_decoder_source.cpp, the output pipeline in image_decoder_pipeline.cpp.
#include "imagelib/image_decoder.h"

#include <algorithm>

#include "imagelib/exif_orientation.h"
#include "imagelib/image_decoder_io.h"
#include "imagelib/pipeline_state.h"

int NormalizeDisplayBits(int bits) {
    if (bits <= 8) return 8;
    if (bits <= 16) return 16;
    return 24;
}

DecodeSettings DecodeSettings::Defaults() {
    DecodeSettings settings;
    settings.displayBits = NormalizeDisplayBits(gfx::ScreenBitsPerPixel());
    return settings;
}

// Only records where to read from; nothing is opened or read until Open. Names are copied into
// strings, while file handles and memory pointers are kept as given.
ImageDecoder::ImageDecoder(const ImageSource& source) : file_(decoder_io::InvalidFile()) {
    sourceType_ = source.type;
    switch (source.type) {
        case SourceType::FileName:
            fileName_ = source.fileName ? source.fileName : "";
            break;
        case SourceType::FileSlice:
            file_ = source.file;
            base_ = source.offset;
            length_ = source.length;
            break;
        case SourceType::Memory:
            // The block is not copied, so it has to stay valid for as long as the decoder reads
            // from it.
            memory_ = static_cast<const uint8_t*>(source.data);
            length_ = source.length;
            break;
        case SourceType::Resource: {
            module_ = source.module;
            // A resource name may be a small integer in pointer form. It must be told apart before
            // being treated as text: 101 is stored as an id, since reading a string at address 101
            // would crash.
            const auto value = reinterpret_cast<uintptr_t>(source.resourceName);
            if (value > 0 && value < 0x10000) {
                resourceId_ = value;  // MAKEINTRESOURCE
            } else if (source.resourceName) {
                resourceName_ = source.resourceName;
            }
            break;
        }
        default:
            sourceType_ = SourceType::None;
            break;
    }
}

namespace {

ImageSource FileNameSource(const char* name) {
    ImageSource s;
    s.type = SourceType::FileName;
    s.fileName = name;
    return s;
}

ImageSource SliceSource(gfx::FileHandle file, int64_t offset, int64_t length) {
    ImageSource s;
    s.type = SourceType::FileSlice;
    s.file = file;
    s.offset = offset;
    s.length = length;
    return s;
}

ImageSource MemorySource(const void* data, size_t length) {
    ImageSource s;
    s.type = SourceType::Memory;
    s.data = data;
    s.length = static_cast<int64_t>(length);
    return s;
}

ImageSource ResourceSource(gfx::ModuleHandle module, const char* name) {
    ImageSource s;
    s.type = SourceType::Resource;
    s.module = module;
    s.resourceName = name;
    return s;
}

}  // namespace

ImageDecoder::ImageDecoder(const char* fileName) : ImageDecoder(FileNameSource(fileName)) {}
ImageDecoder::ImageDecoder(gfx::FileHandle file, int64_t offset, int64_t length)
    : ImageDecoder(SliceSource(file, offset, length)) {}
ImageDecoder::ImageDecoder(const void* data, size_t length) : ImageDecoder(MemorySource(data, length)) {}
ImageDecoder::ImageDecoder(gfx::ModuleHandle module, const char* resourceName)
    : ImageDecoder(ResourceSource(module, resourceName)) {}

// EndDecode is not called here: the derived part is already destroyed when a base destructor runs,
// so ending a decode is left to Finish.
ImageDecoder::~ImageDecoder() {
    FreeOutput();
    Close();
}

bool ImageDecoder::SelectPage(int n) {
    if (n != 0) return Fail(imgerr::kNoSuchPage);
    currentPage_ = 0;
    return Succeed();
}

bool ImageDecoder::ExtraOperation() { return Fail(imgerr::kNotImplemented); }

DecoderInfo ImageDecoder::Info() const {
    DecoderInfo info;
    info.kind = kind_;
    info.colorClass = colorClass_;
    // Native sizes are stored in the file's orientation and swapped for the caller: 4000 × 3000
    // turned a quarter is reported as 3000 × 4000. The output sizes already describe the turned
    // picture and are passed on unchanged.
    const bool swap = SwapsAxes(AppliedOrientation());
    info.nativeWidth = swap ? nativeHeight_ : nativeWidth_;
    info.nativeHeight = swap ? nativeWidth_ : nativeHeight_;
    info.orientation = fileOrientation_;
    info.grayscale = grayscale_;
    info.outputWidth = outputWidth_;
    info.outputHeight = outputHeight_;
    info.outputBits = outputBits_;
    return info;
}

bool ImageDecoder::Finish() {
    const bool ended = EndDecode();
    // Kept across Close so that LastError still gives the outcome of EndDecode, whatever Close
    // stores.
    const ImageError error = lastError_;
    Close();
    lastError_ = error;
    return ended;
}

// Only the ownership flag is dropped. The handle stays readable through MainBitmap until
// FreeOutput forgets it, and a second call returns it again.
gfx::BitmapHandle ImageDecoder::TakeMainBitmap() {
    ownsMain_ = false;
    return mainBitmap_;
}

gfx::BitmapHandle ImageDecoder::TakeSourceBitmap() {
    ownsSource_ = false;
    return sourceBitmap_;
}

gfx::PaletteHandle ImageDecoder::TakePalette() {
    if (!ownsPalette_) return nullptr;
    ownsPalette_ = false;
    return paletteHandle_;
}

// Deletes what is still owned and merely forgets handles that were taken or shared. Handles and
// flags are reset together, so repeated calls delete nothing twice.
void ImageDecoder::FreeOutput() {
    if (ownsMain_) gfx::DeleteBitmap(mainBitmap_);
    if (ownsSource_) gfx::DeleteBitmap(sourceBitmap_);
    if (ownsPalette_) gfx::DeletePalette(paletteHandle_);
    mainBitmap_ = nullptr;
    sourceBitmap_ = nullptr;
    paletteHandle_ = nullptr;
    ownsMain_ = ownsSource_ = ownsPalette_ = false;
    // This palette is tracked only by the pipeline, so it must be deleted before the reset below
    // loses the handle.
    if (pipeline_ && pipeline_->retiredPalette) gfx::DeletePalette(pipeline_->retiredPalette);
    pipeline_.reset();
}

bool ImageDecoder::HasOptimizer() const { return pipeline_ && pipeline_->optimizer; }

int ImageDecoder::DeliveredWidth() const { return SwapsAxes(AppliedOrientation()) ? outputHeight_ : outputWidth_; }

int ImageDecoder::DeliveredHeight() const { return SwapsAxes(AppliedOrientation()) ? outputWidth_ : outputHeight_; }

// Turns a range of delivered rows into bitmap coordinates in up to three steps. From the bottom,
// rows 0 to 10 of 100 become 90 to 100; a flipping orientation mirrors the range again, back to 0
// to 10. When the axes are swapped, delivered rows are bitmap columns, so the range becomes left
// and right and spans the full height.
ImageRect ImageDecoder::DeliveredRect(int first, int last, bool fromBottom) const {
    const int lines = DeliveredHeight();
    if (fromBottom) {
        const int top = lines - last;
        last = lines - first;
        first = top;
    }
    const OrientationPlacement place = PlacementOf(AppliedOrientation());
    if (place.flipLines) {
        const int top = lines - last;
        last = lines - first;
        first = top;
    }
    if (place.transpose) return ImageRect{first, 0, last, outputHeight_};
    return ImageRect{0, first, outputWidth_, last};
}

void ImageDecoder::ReportRows(int total, int thisCall, bool fromBottom, int* rectCount, ImageRect* rects) {
    // At least 1, since it divides below.
    const int height = std::max(DeliveredHeight(), 1);
    total = std::clamp(total, 0, height);
    // Bounded by total, so the first row of this call, total - thisCall, cannot go negative.
    thisCall = std::clamp(thisCall, 0, total);
    // Rounded like MulDiv, but never 10000 before the last row: a finished
    // progress would stop the caller one row short.
    int progress = static_cast<int>((static_cast<int64_t>(total) * 10000 + height / 2) / height);
    // With 29999 of 30000 rows the rounded value is already 10000, and this holds it at 9999.
    if (total < height) progress = std::min(progress, 9999);
    progress_ = progress;

    // updated_ covers all rows so far, while the rectangle handed back below covers only this
    // call's. A caller may pass rectCount without rects to get just the count.
    updated_ = DeliveredRect(0, total, fromBottom);
    if (rectCount) {
        *rectCount = 1;
        if (rects) rects[0] = DeliveredRect(total - thisCall, total, fromBottom);
    }
    // Comes last, so RowsComplete finds progress_ at 10000 and updated_ already set.
    if (total >= height) RowsComplete();
}
