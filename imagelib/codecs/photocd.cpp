/*
 * Decodes Photo CD pictures into 24-bit rows, or into columns when the picture is stored on its
 * side. Reading the header finds the rotation and the largest resolution on offer; starting the
 * decode picks one of them for the output size. Codes 1 to 3 are read from the source as pairs of
 * luminance rows with shared chrominance and converted here, while codes 4 and 5 come from the
 * library in blocks of finished pixels. ReadLines takes stored lines in order from whichever
 * buffer is in use, drops those the scaling does not need and places the rest according to the
 * rotation.
 */
#include "imagelib/codecs/photocd.h"

#include <algorithm>
#include <cstring>

#include "imagelib/codecs/photocd_library.h"

namespace {

constexpr int kHeaderBytes = 6144;
constexpr int kSignatureOffset = 2048;
constexpr int kRotationOffset = 3586;
constexpr int kBaseResolutions = 3;
constexpr int kBlockLines = 16;
// An upper bound that BeginDecode rounds down to whole row pairs.
constexpr int kMaxInputBytes = 65000;

struct Resolution {
    int width;
    int height;
    int64_t offset;  // base resolutions only
};
// Indexed by resolution code, 1 to 5; entry 0 is a filler so that codes need no adjustment. Sizes
// are those of the stored, unturned picture.
constexpr Resolution kResolutions[6] = {
    {0, 0, 0}, {192, 128, 0x2000}, {384, 256, 0xB800}, {768, 512, 0x30000}, {1536, 1024, 0}, {3072, 2048, 0},
};

// The conversion sums do leave the byte range: luminance 255 alone maps to 345.
uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

PhotoCdDecoder::~PhotoCdDecoder() { CloseLibrary(); }

// The handle is closed while the library is still held, and both are cleared, so repeated calls do
// nothing more.
void PhotoCdDecoder::CloseLibrary() {
    if (libraryHandle_ && library_) library_->Close(libraryHandle_);
    libraryHandle_ = nullptr;
    library_.reset();
}

bool PhotoCdDecoder::ReadHeader() {
    std::vector<uint8_t> header(kHeaderBytes);
    if (!Read(header.data(), header.size()) ||
        std::memcmp(header.data() + kSignatureOffset, "PCD", 3) != 0)
        return Fail(imgerr::kBadImageHeader);
    fileRotation_ = header[kRotationOffset] & 3;
    kind_ = kind::kPhotoCd;
    colorClass_ = 24;
    grayscale_ = false;
    deliveredBits_ = 24;
    available_ = kBaseResolutions;

    // Reading the header again must not leave an earlier handle open.
    CloseLibrary();
    // The library opens pictures by file name, so other kinds of source stay with the three base
    // resolutions, as does a file the library cannot open.
    if (Source() == SourceType::FileName) {
        if (std::shared_ptr<PhotoCdLibrary> library = PhotoCdLibrary::Get()) {
            void* handle = nullptr;
            if (library->Open(FileName(), &handle)) {
                library_ = library;
                libraryHandle_ = handle;
                uint32_t mask = 0;
                library->ResolutionMask(handle, &mask);
                // Bit n of the mask stands for code n, and the highest one set wins: 0x1E has bits
                // 1 to 4 set and gives code 4. With none of these bits set the base limit stays.
                for (int code = 5; code >= 1; --code) {
                    if (mask & (1u << code)) {
                        available_ = code;
                        break;
                    }
                }
            }
        }
    }
    nativeWidth_ = kResolutions[available_].width;
    nativeHeight_ = kResolutions[available_].height;
    rowLength_ = nativeWidth_;
    // Quarter turns deliver columns; a half turn keeps the shape and delivers
    // its rows from the bottom, each reversed.
    rotation_ = Turned() ? (fileRotation_ == 1 ? 1 : 2) : 0;
    // The swap comes after rowLength_ is set, so a turned 768 × 512 picture reports 512 × 768 but
    // keeps lines of 768 pixels.
    if (Turned()) std::swap(nativeWidth_, nativeHeight_);
    return Succeed();
}

bool PhotoCdDecoder::BeginDecode() {
    const bool turned = Turned();
    resolution_ = available_;
    // Codes run from small to large, and the first whose width or height reaches the output's is
    // taken; if none does, the largest available stays. An unturned 400 × 300 output passes over
    // 192 × 128 and 384 × 256 and takes 768 × 512.
    for (int code = 1; code <= available_; ++code) {
        const Resolution& r = kResolutions[code];
        int w = turned ? r.height : r.width;
        int h = turned ? r.width : r.height;
        if (w >= outputWidth_ || h >= outputHeight_) {
            resolution_ = code;
            break;
        }
    }
    lineWidth_ = kResolutions[resolution_].width;
    lineCount_ = kResolutions[resolution_].height;
    rowLength_ = lineWidth_;
    // In a quarter turn each stored line becomes an output column, so the number of lines wanted
    // is the output width.
    linesNeeded_ = turned ? outputWidth_ : outputHeight_;
    line_.assign(static_cast<size_t>(lineWidth_) * 3, 0);

    if (resolution_ > kBaseResolutions) {
        if (!library_ || !libraryHandle_ || !library_->SetResolution(libraryHandle_, resolution_))
            return Fail(imgerr::kCannotStart);
        input_.assign(static_cast<size_t>(kBlockLines) * lineWidth_ * 3, 0);
    } else {
        if (!Seek(kResolutions[resolution_].offset, 0)) return Fail(imgerr::kCannotStart);
        // The tables spare the pixel loop its floating-point products. C1 at 156 and C2 at 137 add
        // nothing, which leaves gray. With luminance 100, C1 200 and C2 137, the terms are 135,
        // +97 for blue and -18 for green, giving blue 232, green 117, red 135.
        for (int v = 0; v < 256; ++v) {
            yTable_[v] = static_cast<int>(1.35638 * v);
            redC2_[v] = static_cast<int>(1.82153 * (v - 137));
            greenC1_[v] = static_cast<int>(-0.43018 * (v - 156));
            greenC2_[v] = static_cast<int>(-0.92725 * (v - 137));
            blueC1_[v] = static_cast<int>(2.21802 * (v - 156));
        }
        // A pair is two full luminance rows and two half-width chrominance rows, three widths in
        // all. At 768 pixels that is 2304 bytes, so 28 pairs, or 56 lines, fit the limit.
        const int pairBytes = 3 * lineWidth_;
        input_.assign(static_cast<size_t>(std::max(1, kMaxInputBytes / pairBytes)) * pairBytes, 0);
    }
    sourceLine_ = 0;
    emitted_ = 0;
    bufferFirst_ = 0;
    bufferLines_ = 0;
    band_.Reset(lineCount_, linesNeeded_);
    return Succeed();
}

// Reads as many whole row pairs as the input buffer holds (and the image has).
bool PhotoCdDecoder::FillPairs() {
    const size_t pairBytes = static_cast<size_t>(3) * lineWidth_;
    // Buffers hold whole pairs, so a refill starts on an even line. The read carries on from where
    // the previous one stopped; only BeginDecode seeks.
    const int pairsLeft = (lineCount_ - sourceLine_ + 1) / 2;
    const int pairs = std::min(static_cast<int>(input_.size() / pairBytes), pairsLeft);
    if (pairs <= 0 || !Read(input_.data(), pairs * pairBytes)) return false;
    bufferFirst_ = sourceLine_;
    bufferLines_ = pairs * 2;
    return true;
}

bool PhotoCdDecoder::FillBlock() {
    const int lines = std::min(kBlockLines, lineCount_ - sourceLine_);
    ImageRect block;
    block.left = 0;
    block.top = sourceLine_;
    block.right = lineWidth_;
    block.bottom = sourceLine_ + lines;
    if (lines <= 0 ||
        !library_->GetBlock(libraryHandle_, block, input_.data(), static_cast<uint32_t>(input_.size())))
        return false;
    bufferFirst_ = sourceLine_;
    bufferLines_ = lines;
    return true;
}

// Row `lineInPair` (0 or 1) of a stored pair: two luminance rows, then the
// C1 and C2 rows at half width; each chrominance sample serves two pixels.
void PhotoCdDecoder::ConvertLine(int lineInPair, const uint8_t* pair, uint8_t* out) const {
    const uint8_t* y = pair + static_cast<size_t>(lineInPair) * lineWidth_;
    const uint8_t* c1 = pair + 2 * static_cast<size_t>(lineWidth_);
    // C2 follows C1 directly, half a line width further on.
    const uint8_t* c2 = c1 + lineWidth_ / 2;
    for (int x = 0; x < lineWidth_; ++x) {
        const int luma = yTable_[y[x]];
        const int a = c1[x >> 1];
        const int b = c2[x >> 1];
        out[0] = Clamp(luma + blueC1_[a]);
        out[1] = Clamp(luma + greenC1_[a] + greenC2_[b]);
        out[2] = Clamp(luma + redC2_[b]);
        out += 3;
    }
}

// Makes line sourceLine_ available and returns it, or null when it cannot be read.
const uint8_t* PhotoCdDecoder::NextLine() {
    const bool library = resolution_ > kBaseResolutions;
    // Refills happen when sourceLine_ passes the buffered range, so lines must be taken in
    // ascending order. A returned pointer lasts until the next refill.
    if (sourceLine_ >= bufferFirst_ + bufferLines_ && !(library ? FillBlock() : FillPairs())) return nullptr;
    const int offset = sourceLine_ - bufferFirst_;
    if (library) return input_.data() + static_cast<size_t>(offset) * lineWidth_ * 3;
    // The start of the pair is returned, not of the line, because both lines need its chrominance
    // rows. Line offset 5 at width 768 lies in pair 2, at byte 4608, and is that pair's second
    // row.
    return input_.data() + static_cast<size_t>(offset / 2) * 3 * lineWidth_;  // the pair
}

bool PhotoCdDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (emitted_ >= linesNeeded_) return Fail(imgerr::kInvalidOperation);
    const bool turned = Turned();
    const bool halfTurn = fileRotation_ == 2;
    const bool library = resolution_ > kBaseResolutions;
    int thisCall = 0;
    while (thisCall < n && emitted_ < linesNeeded_ && sourceLine_ < lineCount_) {
        const uint8_t* data = NextLine();
        if (!data) return Fail(imgerr::kBadLines);
        // This must be worked out before sourceLine_ moves on, or the wrong luminance row would be
        // converted.
        const int lineInPair = (sourceLine_ - bufferFirst_) & 1;
        ++sourceLine_;
        // Lines dropped by the scaling are passed over before the colour conversion and do not
        // count towards n.
        if (!band_.Take()) continue;
        const uint8_t* line = data;
        if (!library) {
            ConvertLine(lineInPair, data, line_.data());
            line = line_.data();
        }
        bool ok;
        if (fileRotation_ == 0) {
            ok = PutRow(line, emitted_);
        } else if (fileRotation_ == 1 || halfTurn) {
            // The line runs backwards: code 1 fills columns from the left, a
            // half turn fills rows from the bottom.
            ReverseLine(line);
            ok = halfTurn ? PutRow(line_.data(), outputHeight_ - 1 - emitted_) : PutColumn(line_.data(), emitted_);
        } else {
            // Code 3 keeps the pixel order of the line and fills columns from the right edge.
            ok = PutColumn(line, outputWidth_ - 1 - emitted_);
        }
        if (!ok) return false;
        ++emitted_;
        ++thisCall;
    }
    // The stored lines ran out with output still missing and nothing delivered, so the call fails
    // instead of reporting an empty success.
    if (thisCall == 0 && n > 0 && emitted_ < linesNeeded_) return Fail(imgerr::kBadLines);

    if (!turned) {
        ReportRows(emitted_, thisCall, halfTurn, rectCount, rects);
        return Succeed();
    }
    // Columns: the updated area grows from the left (code 1) or the right.
    progress_ = static_cast<int>(static_cast<int64_t>(emitted_) * 10000 / linesNeeded_);
    const bool fromLeft = fileRotation_ == 1;
    updated_.top = 0;
    updated_.bottom = outputHeight_;
    updated_.left = fromLeft ? 0 : outputWidth_ - emitted_;
    updated_.right = fromLeft ? emitted_ : outputWidth_;
    // updated_ covers all columns so far, the rectangle just this call's. At output width 512,
    // with 40 columns done and 8 of them new, it spans 32 to 40 from the left or 472 to 480 from
    // the right.
    if (rectCount) {
        *rectCount = 1;
        if (rects) {
            rects[0] = updated_;
            if (fromLeft) rects[0].left = emitted_ - thisCall;
            else rects[0].right = outputWidth_ - emitted_ + thisCall;
        }
    }
    if (emitted_ >= linesNeeded_) RowsComplete();
    return Succeed();
}

// Leaves the line in line_ with its pixels in reverse order (the line may
// already be line_).
void PhotoCdDecoder::ReverseLine(const uint8_t* line) {
    uint8_t* out = line_.data();
    // Base resolution lines are already in line_, and memcpy must not be given overlapping
    // buffers. Library lines are copied first, which leaves the block buffer unchanged.
    if (line != out) std::memcpy(out, line, line_.size());
    // Whole three-byte pixels are exchanged from both ends inwards, so the colour order within
    // each pixel survives.
    for (int i = 0, j = lineWidth_ - 1; i < j; ++i, --j)
        std::swap_ranges(out + 3 * static_cast<size_t>(i), out + 3 * static_cast<size_t>(i) + 3,
                         out + 3 * static_cast<size_t>(j));
}

// This also closes the library handle, so another decode at code 4 or 5 needs ReadHeader first to
// open it again.
bool PhotoCdDecoder::EndDecode() {
    input_.clear();
    input_.shrink_to_fit();
    line_.clear();
    CloseLibrary();
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreatePhotoCdDecoder(const ImageSource& source) {
    return std::make_unique<PhotoCdDecoder>(source);
}
