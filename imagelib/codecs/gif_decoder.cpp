/*
 * Decodes GIF pages one after another and composes animation frames over what earlier ones left
 * behind. ReadHeader reads the screen and global table and, like SelectPage, uses ReadFrameHeader
 * to reach a frame; BeginDecode then prepares the planes and ReadLines decodes, composes and
 * delivers rows. Two planes carry the state between frames: backup_ is what a frame starts from,
 * canvas_ is that plus the frame itself. They hold palette indices until frames with different
 * tables must be visible together, then blue, green, red bytes. Pages go forward only, since each
 * depends on the one before.
 */
#include "imagelib/codecs/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imagelib/byte_order.h"
#include "imagelib/checked_size.h"

namespace {

// Interlaced rows arrive in four passes, given here by first row and step. Ten rows come as 0, 8,
// then 4, then 2, 6, then 1, 3, 5, 7, 9.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};
// Largest logical screen a canvas is made for: its two planes (three bytes a
// pixel once in colour) stay within a few hundred megabytes.
constexpr int64_t kMaxCanvasPixels = int64_t{1} << 27;
// Sub-blocks are small: the source is read 64 KB at a time.
constexpr size_t kInputBuffer = 64 * 1024;

// Null when memory runs out, so callers test the result instead of catching an exception. The
// bytes are not initialised, and a request for none still gets one.
std::unique_ptr<uint8_t[]> Allocate(size_t bytes) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
}

// Clears whole strides, padding included. A negative height marks a top-down bitmap, so its sign
// is dropped before the size is computed.
void FillBlack(gfx::BitmapHandle bitmap) {
    gfx::DibInfo info;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &info) || !info.bits) return;
    const int64_t rows = info.header.height < 0 ? -static_cast<int64_t>(info.header.height) : info.header.height;
    std::memset(info.bits, 0, static_cast<size_t>(rows * info.stride));
}

}  // namespace

GifDecoder::GifDecoder(const ImageSource& source) : ImageDecoder(source) {}

GifDecoder::~GifDecoder() = default;

// The file's bytes land directly in palette_, which relies on RgbTriple being three bytes in red,
// green, blue order. Entries past the count keep their old values.
bool GifDecoder::ReadColorTable(int entries) {
    return input_.Read(palette_, static_cast<size_t>(entries) * 3);
}

bool GifDecoder::ReadHeader() {
    record_.reset(new AnimationInfo);
    AnimationInfo* animation = Animation();
    DropCanvas();
    firstFrameShown_ = false;
    // With -1, ReadFrameHeader knows there is no earlier frame data to skip, and its increment
    // makes the first frame number 0.
    frame_ = -1;
    seen_ = false;
    pendingFresh_ = false;
    pending_ = FrameControl{};
    hasControl_ = false;
    frameDataRead_ = false;

    uint8_t head[13];
    if (!input_.Reset(this, Position(), SourceLength(), kInputBuffer) || !input_.Read(head, sizeof head)) {
        return Fail(imgerr::kBadImageHeader);
    }
    if (std::memcmp(head, "GIF", 3) != 0) return Fail(imgerr::kBadImageHeader);
    if (std::memcmp(head + 3, "87a", 3) == 0) {
        is87a_ = true;
    } else if (std::memcmp(head + 3, "89a", 3) == 0) {
        is87a_ = false;
    } else {
        return Fail(imgerr::kBadImageHeader);
    }
    LogicalScreen& screen = animation->screen;
    screen.width = Le16(head + 6);
    screen.height = Le16(head + 8);
    screen.flags = head[10];
    screen.background = head[11];
    screen.aspect = head[12];
    screenWidth_ = screen.width;
    screenHeight_ = screen.height;
    background_ = screen.background;

    globalSize_ = 0;
    globalClass_ = 8;
    if (screen.flags & 0x80) {
        // The low three bits code the size: 2 means 2 << 2 = 8 entries and 3 bits per pixel. The
        // table is read through palette_ and kept in global_, because local tables overwrite
        // palette_ later.
        globalSize_ = 2 << (screen.flags & 7);
        globalClass_ = static_cast<ColorClass>((screen.flags & 7) + 1);
        if (!ReadColorTable(globalSize_)) return Fail(imgerr::kBadImageHeader);
        std::memcpy(global_, palette_, sizeof(RgbTriple) * static_cast<size_t>(globalSize_));
    }
    paletteSize_ = globalSize_;
    colorClass_ = globalClass_;
    nativeWidth_ = screenWidth_;
    nativeHeight_ = screenHeight_;
    rowLength_ = screenWidth_;
    deliveredBits_ = colorClass_ == 1 ? 1 : 8;

    // Needs the global table in place, as a frame without its own copies it. It also replaces the
    // size, palette and depth set above with those of the first frame.
    if (ReadFrameHeader() != FrameStatus::Read) return Fail(imgerr::kBadImageHeader);
    // A zero-sized screen is taken from the first frame; nothing left to show
    // is not a picture.
    if (screenWidth_ == 0 || screenHeight_ == 0) return Fail(imgerr::kBadImageHeader);
    kind_ = kind::kGif;
    grayscale_ = false;
    return Succeed();
}

// Reads one sub-block into block_: a length byte, then up to 255 bytes. Length 0 is the terminator
// and still a success; false means the data ended early.
bool GifDecoder::ReadBlock(int* length) {
    uint8_t n = 0;
    if (!input_.Read(&n, 1)) return false;
    *length = n;
    return n == 0 || input_.Read(block_, n);
}

// Runs through the terminator, leaving the input just behind the chain. The contents of block_ are
// lost on the way.
bool GifDecoder::SkipBlocks() {
    int length = 0;
    do {
        if (!ReadBlock(&length)) return false;
    } while (length > 0);
    return true;
}

bool GifDecoder::ReadExtension(uint8_t label) {
    int length = 0;
    if (!ReadBlock(&length)) return false;
    // The terminator has already been read here; calling SkipBlocks would swallow whatever follows
    // the extension.
    if (length == 0) return true;
    // A graphic control extension comes before the image it describes, so its values wait in
    // pending_ while control_ still describes the previous frame, whose disposal is yet to be
    // applied. Bytes missing from a short block read as zero.
    if (label == 0xF9) {
        uint8_t values[4] = {};
        std::memcpy(values, block_, static_cast<size_t>(std::min(length, 4)));
        pending_.flags = values[0];
        pending_.unused = 0;
        pending_.delay = Le16(values + 1);
        pending_.transparentIndex = values[3];
        seen_ = true;
        pendingFresh_ = true;
    } else if (label == 0xFF && length == 11 &&
               (std::memcmp(block_, "NETSCAPE2.0", 11) == 0 || std::memcmp(block_, "ANIMEXTS1.0", 11) == 0)) {
        // The name fills the first sub-block and the loop count sits in the next: a byte 1, then
        // 16 bits, low byte first, so 1, 5, 0 means 5.
        if (!ReadBlock(&length)) return false;
        if (length == 0) return true;
        if (length >= 3 && block_[0] == 1 && Animation()) Animation()->loopCount = Le16(block_ + 1);
    }
    return SkipBlocks();
}

// The code size byte stands before the sub-block chain, so it is read separately. Starting from
// frameData_ makes this work even after a partly finished decode.
bool GifDecoder::SkipFrameData() {
    uint8_t codeSize = 0;
    if (!input_.Seek(frameData_) || !input_.Read(&codeSize, 1) || !SkipBlocks()) return false;
    frameDataRead_ = true;
    return true;
}

// Brings backup_ to the state the next frame is drawn on. Disposal 0 or 1 keeps the frame by
// copying its rectangle from canvas_, and 2 paints that rectangle with the background. The
// rectangle is clipped to the screen: left 90 and width 20 on a screen 100 wide touch columns 90
// to 99.
void GifDecoder::ApplyPreviousDisposal() {
    const int disposal = hasControl_ ? control_.Disposal() : 0;
    if (disposal >= 3) return;  // the backup already holds the state before that frame
    const int x0 = std::min(left_, screenWidth_);
    const int x1 = std::min(left_ + frameWidth_, screenWidth_);
    const int y1 = std::min(top_ + frameHeight_, screenHeight_);
    if (x1 <= x0) return;
    const size_t bytes = static_cast<size_t>(canvasBytes_);
    const size_t width = static_cast<size_t>(x1 - x0);
    for (int y = top_; y < y1; ++y) {
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(screenWidth_) + static_cast<size_t>(x0)) * bytes;
        if (disposal != 2) {
            std::memcpy(backup_.get() + at, canvas_.get() + at, width * bytes);
        } else if (bytes == 1) {
            std::memset(backup_.get() + at, background_, width);
        } else {
            for (size_t i = 0; i < width; ++i) std::memcpy(backup_.get() + at + 3 * i, backgroundColour_, 3);
        }
    }
}

// Moves to the next image and sets up all that describes it, without decoding pixels. Missing
// means no further frame was found, Broken that an extension, descriptor or colour table was cut
// short.
GifDecoder::FrameStatus GifDecoder::ReadFrameHeader() {
    // If the last frame was not decoded to its end, the input may still stand inside its data,
    // which must be passed before looking for the next block.
    if (frame_ >= 0 && !frameDataRead_ && !SkipFrameData()) return FrameStatus::Missing;
    for (;;) {
        uint8_t introducer = 0;
        if (!input_.Read(&introducer, 1)) return FrameStatus::Missing;
        if (introducer == ',') break;
        if (introducer != '!') return FrameStatus::Missing;  // the trailer, or anything that is no frame
        uint8_t label = 0;
        if (!input_.Read(&label, 1) || !ReadExtension(label)) return FrameStatus::Broken;
    }
    // Must run before the lines below replace the previous frame's position, size and control, and
    // before the screen can grow, because the planes are laid out for the old width.
    if (canvas_) ApplyPreviousDisposal();

    uint8_t d[9];
    // Four 16-bit numbers, low byte first, for left, top, width and height, then the flags.
    if (!input_.Read(d, sizeof d)) return FrameStatus::Broken;
    FrameDescriptor descriptor{Le16(d), Le16(d + 2), Le16(d + 4), Le16(d + 6), d[8]};
    ++frame_;
    currentPage_ = frame_;
    left_ = descriptor.left;
    top_ = descriptor.top;
    frameWidth_ = descriptor.width;
    frameHeight_ = descriptor.height;
    interlaced_ = descriptor.Interlaced();
    localTable_ = descriptor.HasLocalTable();
    if (is87a_) {
        // 87a pictures are never composed: each image is its own page.
        left_ = 0;
        top_ = 0;
        if (frameWidth_ != screenWidth_ || frameHeight_ != screenHeight_) {
            screenWidth_ = frameWidth_;
            screenHeight_ = frameHeight_;
            DropCanvas();
        }
    } else if (frameWidth_ > screenWidth_ || frameHeight_ > screenHeight_) {
        // Only a frame larger than the screen enlarges it: 120 × 80 on 100 × 100 gives 120 × 100.
        // One that merely sticks out because of its offset is clipped later. Afterwards no frame
        // is wider than the screen, which the row buffer relies on. The planes have the old size
        // and are dropped.
        screenWidth_ = std::max(screenWidth_, frameWidth_);
        screenHeight_ = std::max(screenHeight_, frameHeight_);
        DropCanvas();
        firstFrameShown_ = false;  // it no longer covers the screen
    }
    nativeWidth_ = screenWidth_;
    nativeHeight_ = screenHeight_;
    rowLength_ = screenWidth_;

    AnimationInfo* animation = Animation();
    if (seen_) {
        // Once an extension has been seen, later frames have a control too; pendingFresh_ tells
        // whether it was given for this very frame.
        control_ = pending_;
        // A frame without its own extension keeps the timing and disposal
        // before it, but not the transparent colour: that was the other
        // frame's.
        if (!pendingFresh_) control_.flags &= static_cast<uint8_t>(~1u);
        pendingFresh_ = false;
        hasControl_ = true;
        if (animation) animation->controls.push_back(control_);
    }
    if (animation) animation->frames.push_back(descriptor);

    if (localTable_) {
        paletteSize_ = 2 << (descriptor.flags & 7);
        colorClass_ = static_cast<ColorClass>((descriptor.flags & 7) + 1);
        if (!ReadColorTable(paletteSize_)) return FrameStatus::Broken;
    } else {
        std::memcpy(palette_, global_, sizeof palette_);
        paletteSize_ = globalSize_;
        colorClass_ = globalClass_;
    }
    // Kept apart from paletteSize_, which becomes 0 for colour pages while the table is still
    // needed for comparing and converting.
    frameTableSize_ = paletteSize_;
    // Needs the position, control and table set above, and must come before deliveredBits_, which
    // depends on its choice.
    ChooseCanvasDepth();
    deliveredBits_ = colourCanvas_ ? 24 : colorClass_ == 1 ? 1 : 8;
    // Colour pages need no palette; the frame's table stays in palette_.
    if (colourCanvas_) paletteSize_ = 0;
    sharedPalette_ = nullptr;  // chosen by PrepareSharedPalette
    // The position of the code size byte. Both skipping and decoding seek back here, so a frame
    // can be decoded more than once.
    frameData_ = input_.Position();
    frameDataRead_ = false;
    return FrameStatus::Read;
}

// Accepts the current page or the one right after it; going back or jumping ahead fails with
// kNoSuchPage.
bool GifDecoder::SelectPage(int n) {
    if (n == frame_) return Succeed();
    if (n != frame_ + 1) return Fail(imgerr::kNoSuchPage);
    switch (ReadFrameHeader()) {
    case FrameStatus::Read: return Succeed();
    case FrameStatus::Missing: return Fail(imgerr::kNoSuchPage);
    case FrameStatus::Broken: break;
    }
    return Fail(imgerr::kBadImageHeader);
}

void GifDecoder::PrepareSharedPalette() {
    AnimationInfo* animation = Animation();
    sharedPalette_ = nullptr;
    if (!animation || globalSize_ == 0) return;
    // Made by the first decode that shows a frame, with its gamma: every
    // page of one load shares it.
    if (!animation->sharedPalette) {
        RgbTriple corrected[256];
        const GammaTable& gamma = Gamma();
        for (int i = 0; i < globalSize_; ++i)
            corrected[i] = {gamma.Map8(global_[i].red), gamma.Map8(global_[i].green), gamma.Map8(global_[i].blue)};
        animation->sharedPalette = gfx::CreatePalette(corrected, globalSize_);
    }
    // A page with its own table or with colour rows does not use the global colours, so it gets no
    // shared palette.
    if (!localTable_ && !colourCanvas_) sharedPalette_ = animation->sharedPalette;
}

// The entry counts must match as well: a table of 2 differs from one of 4 that begins with the
// same colours.
bool GifDecoder::SameTableAsCanvas() const {
    return frameTableSize_ == canvasTableSize_ &&
           std::memcmp(palette_, canvasTable_, sizeof(RgbTriple) * static_cast<size_t>(frameTableSize_)) == 0;
}

void GifDecoder::TakeFrameTableForCanvas() {
    // Cleared first, so entries of an earlier, longer table do not survive behind a shorter one.
    std::memset(canvasTable_, 0, sizeof canvasTable_);
    std::memcpy(canvasTable_, palette_, sizeof(RgbTriple) * static_cast<size_t>(frameTableSize_));
    canvasTableSize_ = frameTableSize_;
    canvasTableKnown_ = true;
}

// Decided when the frame's header is read, before its pipeline is set up.
void GifDecoder::ChooseCanvasDepth() {
    // Indices can share a plane only while they refer to one table. Once colour is chosen it stays
    // until DropCanvas. This only sets the flag; BeginDecode converts the planes.
    if (colourCanvas_ || !canvasTableKnown_ || !NeedsCanvas() || SameTableAsCanvas()) return;
    // A frame that paints every pixel of the screen leaves nothing of the
    // other table visible, and the next frame starts from it (unless it is
    // to be restored away again).
    const bool coversScreen = left_ == 0 && top_ == 0 && frameWidth_ >= screenWidth_ &&
                              frameHeight_ >= screenHeight_ && !(hasControl_ && control_.Transparent()) &&
                              !(hasControl_ && control_.Disposal() >= 3);
    if (coversScreen) {
        TakeFrameTableForCanvas();
        return;
    }
    colourCanvas_ = true;
}

// The backup's indices become the colours of canvasTable_, and the canvas a
// copy of it; from here on both hold blue, green, red.
bool GifDecoder::CanvasToColour() {
    size_t pixels = 0;
    if (!CheckedSize(&pixels, {screenWidth_, screenHeight_}, 0, kMaxCanvasPixels)) return false;
    // Both new planes are allocated before either old one is replaced, so a failure leaves the old
    // pair whole. The pixel limit keeps the size within 3 × 2^27 = 402653184 bytes.
    std::unique_ptr<uint8_t[]> backup = Allocate(pixels * 3);
    std::unique_ptr<uint8_t[]> canvas = Allocate(pixels * 3);
    if (!backup || !canvas) return false;
    // All 256 indices have a place here, and those past the end of the table come out black.
    uint8_t colours[256 * 3] = {};
    for (int i = 0; i < canvasTableSize_; ++i) {
        colours[3 * i] = canvasTable_[i].blue;
        colours[3 * i + 1] = canvasTable_[i].green;
        colours[3 * i + 2] = canvasTable_[i].red;
    }
    // Saved because ApplyPreviousDisposal needs the background as a colour once the planes no
    // longer hold indices.
    std::memcpy(backgroundColour_, colours + 3 * background_, 3);
    const uint8_t* from = backup_.get();
    uint8_t* to = backup.get();
    for (size_t i = 0; i < pixels; ++i) std::memcpy(to + 3 * i, colours + 3 * from[i], 3);
    std::memcpy(canvas.get(), backup.get(), pixels * 3);
    backup_ = std::move(backup);
    canvas_ = std::move(canvas);
    canvasBytes_ = 3;
    return true;
}

// A first frame that fills the screen exactly, with no delay or disposal, goes straight from the
// row buffer and saves the memory of two planes. Frames after the first need them, except in 87a
// files.
bool GifDecoder::NeedsCanvas() const {
    if (is87a_) return false;
    if (frame_ > 0 || frameWidth_ != screenWidth_ || frameHeight_ != screenHeight_ || left_ != 0 || top_ != 0) {
        return true;
    }
    return hasControl_ && (control_.delay != 0 || control_.Disposal() != 0);
}

// Fills backup_ with the background, draws the first frame into it if that one was shown without a
// canvas, and then makes canvas_ an equal copy.
bool GifDecoder::CreateCanvas() {
    size_t bytes = 0;
    if (!CheckedSize(&bytes, {screenWidth_, screenHeight_}, 0, kMaxCanvasPixels)) return false;
    canvasBytes_ = 1;
    // Redrawn, the first frame's table is the canvas's; a fresh canvas of
    // background indices shows them in this frame's.
    if (!(firstFrameShown_ && frame_ > 0)) TakeFrameTableForCanvas();
    canvas_ = Allocate(bytes);
    backup_ = Allocate(bytes);
    if (!canvas_ || !backup_) {
        DropCanvas();
        return false;
    }
    std::memset(backup_.get(), background_, bytes);
    if (firstFrameShown_ && frame_ > 0) RedrawFirstFrame();
    std::memcpy(canvas_.get(), backup_.get(), bytes);
    return true;
}

// Decodes the first frame again, now into backup_. It covered the whole screen, so its rows go in
// at full width with no offset. Its disposal was 0, or it would have had a canvas, so it stays
// visible. If its data cannot be started, the background remains.
void GifDecoder::RedrawFirstFrame() {
    firstFrameShown_ = false;
    uint8_t codeSize = 0;
    if (!input_.Seek(firstFrameData_) || !input_.Read(&codeSize, 1) || !lzw_.Start(&input_, codeSize)) return;
    int pass = 0;
    int row = 0;
    for (int i = 0; i < screenHeight_; ++i) {
        lzw_.Decode(backup_.get() + static_cast<size_t>(row) * static_cast<size_t>(screenWidth_), screenWidth_);
        if (!firstFrameInterlaced_) {
            ++row;
            continue;
        }
        row += kPassStep[pass];
        while (row >= screenHeight_ && pass < 3) row = kPassStart[++pass];
    }
}

// firstFrameShown_ is left alone, so a canvas made later can still redraw the first frame.
void GifDecoder::DropCanvas() {
    canvas_.reset();
    backup_.reset();
    canvasBytes_ = 1;
    colourCanvas_ = false;
    canvasTableKnown_ = false;
}

bool GifDecoder::BeginDecode() {
    rowBuffer_.reset();
    packed_.reset();
    const size_t width = static_cast<size_t>(screenWidth_);
    const size_t bytes = width * static_cast<size_t>(screenHeight_);
    // The canvas first: making one may decode the first frame again.
    if (canvas_) {
        // The frame's header asked for colour, but the planes were made with indices and are
        // converted now.
        if (colourCanvas_ && canvasBytes_ == 1 && !CanvasToColour()) {
            DropCanvas();
            return Fail(imgerr::kBadLines);
        }
        // Starting from backup_ each time removes what an earlier decode of this frame drew, so
        // repeating it gives the same picture.
        std::memcpy(canvas_.get(), backup_.get(), bytes * static_cast<size_t>(canvasBytes_));
    } else if (NeedsCanvas()) {
        if (!CreateCanvas() || (colourCanvas_ && !CanvasToColour())) {
            DropCanvas();
            return Fail(imgerr::kBadLines);
        }
    } else if (!is87a_ && frame_ == 0) {
        // Shown without a canvas; its place, interlacing and table are remembered in case a second
        // frame has to be drawn over it.
        firstFrameShown_ = true;
        firstFrameData_ = frameData_;
        firstFrameInterlaced_ = interlaced_;
        TakeFrameTableForCanvas();
    }
    std::memset(frameColours_, 0, sizeof frameColours_);
    for (int i = 0; i < frameTableSize_; ++i) {
        frameColours_[3 * i] = palette_[i].blue;
        frameColours_[3 * i + 1] = palette_[i].green;
        frameColours_[3 * i + 2] = palette_[i].red;
    }

    uint8_t codeSize = 0;
    // Redrawing the first frame may have moved the input, so the seek cannot be left out.
    if (!input_.Seek(frameData_) || !input_.Read(&codeSize, 1) || !lzw_.Start(&input_, codeSize)) {
        return Fail(imgerr::kBadImageHeader);
    }
    frameDataRead_ = false;
    // As wide as the screen, because without a canvas OutputRow hands out this buffer as a
    // complete row.
    rowBuffer_ = Allocate(width);
    packed_ = Allocate((width + 7) / 8);
    if (!rowBuffer_ || !packed_) return Fail(imgerr::kBadLines);
    std::memset(rowBuffer_.get(), 0, width);

    FillBlack(MainBitmap());
    FillBlack(SourceBitmap());
    updated_ = ImageRect{0, 0, outputWidth_, outputHeight_};

    aboveRows_ = std::min(top_, screenHeight_);
    // One step for each row above the frame, in it and below it. On a screen of 100 rows, top 20
    // and height 30 give 20 + 30 + 50 = 100; top 90 and height 20 give 110, the last 10 lying off
    // the screen.
    steps_ = aboveRows_ + frameHeight_ + std::max(0, screenHeight_ - top_ - frameHeight_);
    step_ = 0;
    pass_ = 0;
    frameRow_ = 0;
    emitted_ = 0;
    // An empty span, top below bottom, which the first interlaced row shown turns into a real one.
    shownTop_ = outputHeight_;
    shownBottom_ = 0;
    return Succeed();
}

void GifDecoder::AdvanceFrameRow() {
    if (!interlaced_) {
        ++frameRow_;
        return;
    }
    frameRow_ += kPassStep[pass_];
    // A loop rather than a single test, because short frames have empty passes. With 3 rows, row 0
    // is followed by 8, then start 4, both too far, then start 2; the order is 0, 2, 1.
    while (frameRow_ >= frameHeight_ && pass_ < 3) {
        ++pass_;
        frameRow_ = kPassStart[pass_];
    }
}

// Lays the decoded frame row over canvas row r, cut at the right edge of the screen. Transparent
// pixels are left out, so what backup_ supplied shows through.
void GifDecoder::ComposeRow(int r) {
    const uint8_t* src = rowBuffer_.get();
    const size_t at = static_cast<size_t>(r) * static_cast<size_t>(screenWidth_);
    if (!canvas_ || left_ >= screenWidth_) return;
    const int count = std::min(frameWidth_, screenWidth_ - left_);
    const bool transparent = hasControl_ && control_.Transparent();
    if (canvasBytes_ == 3) {
        uint8_t* dst = canvas_.get() + (at + static_cast<size_t>(left_)) * 3;
        // No byte equals 256, so an opaque frame passes the test below at every pixel.
        const unsigned skip = transparent ? control_.transparentIndex : 256u;
        for (int i = 0; i < count; ++i) {
            if (src[i] != skip) std::memcpy(dst + 3 * i, frameColours_ + 3 * src[i], 3);
        }
        return;
    }
    uint8_t* dst = canvas_.get() + at + left_;
    if (transparent) {
        const uint8_t key = static_cast<uint8_t>(control_.transparentIndex);
        for (int i = 0; i < count; ++i) {
            if (src[i] != key) dst[i] = src[i];
        }
    } else {
        std::memcpy(dst, src, static_cast<size_t>(count));
    }
}

const uint8_t* GifDecoder::OutputRow(int r) {
    const uint8_t* row = canvas_ ? canvas_.get() + static_cast<size_t>(r) * static_cast<size_t>(screenWidth_) *
                                                    static_cast<size_t>(canvasBytes_)
                                 : rowBuffer_.get();
    // Two-colour rows are packed eight pixels to a byte, leftmost in the highest bit: pixel 10
    // sets 0x80 >> 2 = 0x20 in byte 1.
    if (deliveredBits_ != 1) return row;
    uint8_t* out = packed_.get();
    std::memset(out, 0, static_cast<size_t>((screenWidth_ + 7) / 8));
    for (int x = 0; x < screenWidth_; ++x) {
        if (row[x] & 1) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    return out;
}

// Each step handles one screen row: those above and below the frame come from the canvas as they
// are, those inside are decoded and composed first. Steps continue across calls until n output
// rows are done or the frame ends.
bool GifDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (rectCount) *rectCount = 0;
    if (!rowBuffer_ || emitted_ >= outputHeight_) return Fail(imgerr::kInvalidOperation);
    const int64_t sh = screenHeight_;
    const int64_t oh = outputHeight_;
    int done = 0;
    while (done < n && emitted_ < outputHeight_ && step_ < steps_) {
        int r;
        if (step_ < aboveRows_) {
            r = step_;
        } else if (step_ < aboveRows_ + frameHeight_) {
            // Taken before AdvanceFrameRow moves on, since r is where the row about to be decoded
            // belongs.
            r = top_ + frameRow_;
            lzw_.Decode(rowBuffer_.get(), frameWidth_);
            AdvanceFrameRow();
            if (r < screenHeight_) ComposeRow(r);
        } else {
            r = top_ + frameHeight_ + (step_ - aboveRows_ - frameHeight_);
        }
        ++step_;
        if (r >= screenHeight_) continue;  // frame rows below the screen are decoded and dropped
        // Each output row shows the last source row of its band.
        const int64_t band = (r + 1) * oh / sh;
        // With 4 source and 2 output rows, row 0 gives 0 and 0 and is passed over, row 1 gives 1
        // and 0 and becomes output row 0, and row 3 becomes output row 1. Rows passed over are
        // already on the canvas by now.
        if (band == r * oh / sh) continue;
        const int y = static_cast<int>(band - 1);
        if (!PutRow(OutputRow(r), y)) return false;
        ++emitted_;
        ++done;
        if (interlaced_) {
            // Interlaced rows are scattered over the picture, so each gets its own rectangle;
            // rects needs room for n of them.
            if (rects) rects[done - 1] = ImageRect{0, y, outputWidth_, y + 1};
            shownTop_ = std::min(shownTop_, y);
            shownBottom_ = std::max(shownBottom_, y + 1);
        }
    }
    if (emitted_ >= outputHeight_ || step_ >= steps_) {
        // Takes the input past the unread rest of the frame, so ReadFrameHeader can go on from
        // there. Setting emitted_ to the full height makes a further ReadLines call fail.
        lzw_.SkipRest();
        frameDataRead_ = true;
        emitted_ = outputHeight_;
    }
    if (interlaced_) {
        ReportRows(emitted_, done, false, nullptr, nullptr);
        // One span from the topmost to the bottommost row shown since BeginDecode; rows between
        // them may still be to come.
        updated_ = shownBottom_ > shownTop_ ? ImageRect{0, shownTop_, outputWidth_, shownBottom_} : ImageRect{};
        if (rectCount) *rectCount = done;
    } else {
        ReportRows(emitted_, done, false, rectCount, rects);
    }
    return Succeed();
}

// With rowBuffer_ gone, ReadLines refuses to run until the next BeginDecode.
bool GifDecoder::EndDecode() {
    DropCanvas();
    rowBuffer_.reset();
    packed_.reset();
    return Succeed();
}
