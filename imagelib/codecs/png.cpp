#include "imagelib/codecs/png.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/codec_messages.h"
#include "imagelib/icc_chunks.h"
#include "imagelib/scaling.h"

namespace {

// Adam7 geometry of passes 1..7.
constexpr int kColumnStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kRowStart[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};

// Deflate expands one byte to at most about 1032; with sub-byte pixels
// widened to bytes a picture cannot honestly hold more pixels than this per
// byte of file. Larger claims are refused rather than allocated.
constexpr int64_t kMaxPixelsPerByte = 1032 * 8;
constexpr int64_t kMaxImageBytes = int64_t(1) << 30;
// Metadata chunks that never change the pixels. libpng would allocate each
// one's claimed length before reading it; discarded chunks are only skipped.
constexpr png_byte kIgnoredChunks[] = "tEXt\0zTXt\0iTXt\0eXIf\0sCAL\0pCAL\0sPLT\0hIST\0tIME";
constexpr double kScreenGamma = 2.2;
// Files without a gAMA chunk are taken to be encoded for that screen.
constexpr double kDefaultFileGamma = 0.45;
// libpng leaves gamma alone when file gamma × screen gamma is this close to 1.
constexpr double kGammaThreshold = 0.05;

// libpng does not expect its error handler to return; the jump lands at the setjmp made last.
void PngError(png_structp png, png_const_charp message) {
    CodecDebugMessage(message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message) { CodecDebugMessage(message); }

void PngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    size_t got = 0;
    decoder->Read(data, length, &got);
    // png_error does not return, so libpng never goes on with a partly filled buffer.
    if (got < length) png_error(png, "Read error: file truncated");
}

}  // namespace

PngDecoder::~PngDecoder() { Destroy(); }

// Clearing both pointers lets this run again, as it does when the destructor follows EndDecode.
void PngDecoder::Destroy() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    png_ = nullptr;
    info_ = nullptr;
}

bool PngDecoder::ReadHeader() {
    Destroy();
    // The library's own version string: an older one makes libpng refuse.
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, PngError, PngWarning);
    if (!png_) return Fail(imgerr::kBadImageHeader);
    info_ = png_create_info_struct(png_);
    if (!info_) return Fail(imgerr::kBadImageHeader);
    if (setjmp(png_jmpbuf(png_))) return Fail(imgerr::kBadImageHeader);
    png_set_read_fn(png_, static_cast<ImageDecoder*>(this), PngRead);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, sizeof(kIgnoredChunks) / 5);
    png_read_info(png_, info_);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png_, info_, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    kind_ = kind::kPng;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    nativeWidth_ = width_;
    nativeHeight_ = height_;
    interlaced_ = interlace == PNG_INTERLACE_ADAM7;
    // Gray with alpha composites to gray: it needs the gray palette too.
    grayscale_ = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool color = colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA;
    const int d = std::min(depth, 8);
    colorClass_ = static_cast<ColorClass>(color ? 3 * d : d);
    channels_ = color ? 3 : 1;

    png_color_16p fileBackground = nullptr;
    if (png_get_bKGD(png_, info_, &fileBackground) && fileBackground) {
        png_set_background(png_, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else {
        png_color_16 black{};
        png_set_background(png_, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
    fileGamma_ = kDefaultFileGamma;
    if (!png_get_gAMA(png_, info_, &fileGamma_) || !(fileGamma_ > 0)) fileGamma_ = kDefaultFileGamma;
    // libpng corrects 2- and 4-bit gray at the file's depth and cuts the
    // result back to it, merging neighbouring levels; their levels are
    // corrected at 8 bits in a palette of grays instead.
    const double correction = fileGamma_ * kScreenGamma;
    const bool grayLevels = colorType == PNG_COLOR_TYPE_GRAY && (depth == 2 || depth == 4) &&
                            std::fabs(correction - 1.0) > kGammaThreshold;
    if (color) png_set_bgr(png_);
    if (depth == 16) png_set_strip_16(png_);
    if (depth < 8) png_set_packing(png_);

    // Colour pictures (palette ones included) may carry a profile; libpng
    // has checked that it fits the colour type.
    colorProfile_.clear();
    profilePixels_ = ProfilePixels::Bgr;
    png_charp profileName = nullptr;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    int compression = 0;
    if (!grayscale_ && png_get_iCCP(png_, info_, &profileName, &compression, &profile, &profileLength) && profile) {
        colorProfile_.assign(profile, profile + profileLength);
        CheckIccProfile(&colorProfile_);
    }
    colorsPrepared_ = false;

    paletteSize_ = 0;
    grayLevelsGiven_ = grayLevels;
    if (grayLevels) {
        // The corrected levels replace the pipeline's linear gray ramp.
        paletteSize_ = 1 << depth;
        const double top = paletteSize_ - 1;
        for (int i = 0; i < paletteSize_; ++i) {
            const auto v = static_cast<uint8_t>(std::lround(255 * std::pow(i / top, 1 / correction)));
            palette_[i] = RgbTriple{v, v, v};
        }
    }
    rowLength_ = width_;
    deliveredBits_ = colorClass_ <= 8 ? 8 : 24;
    return Succeed();
}

// The profile, when it converts, stands for the file's gamma; the palette
// is read once libpng has applied its corrections to it.
bool PngDecoder::PrepareColors() {
    if (!png_) return Fail(imgerr::kCannotStart);
    if (colorsPrepared_) return true;
    if (setjmp(png_jmpbuf(png_))) return Fail(imgerr::kCannotStart);
    if (!grayLevelsGiven_) png_set_gamma(png_, kScreenGamma, ProfileConverts() ? kDefaultFileGamma : fileGamma_);
    png_read_update_info(png_, info_);
    colorsPrepared_ = true;
    png_colorp palette = nullptr;
    int count = 0;
    if (!grayLevelsGiven_ && png_get_PLTE(png_, info_, &palette, &count) && palette) {
        paletteSize_ = std::min(count, 256);
        for (int i = 0; i < paletteSize_; ++i) palette_[i] = RgbTriple{palette[i].red, palette[i].green, palette[i].blue};
    }
    return true;
}

bool PngDecoder::BeginDecode() {
    if (!png_) return Fail(imgerr::kCannotStart);
    size_t rowBytes = 0;
    if (!CheckedSize(&rowBytes, {width_, channels_}) || png_get_rowbytes(png_, info_) > rowBytes)
        return Fail(imgerr::kCannotStart);
    row_.assign(rowBytes, 0);
    rowsRead_ = 0;
    sourceRow_ = 0;
    rowsEmitted_ = 0;
    done_ = false;
    band_.Reset(height_, outputHeight_);
    if (interlaced_) {
        size_t bytes = 0;
        const int64_t pixels = int64_t(width_) * height_;
        if (!CheckedSize(&bytes, {static_cast<int64_t>(rowBytes), height_}, 0, kMaxImageBytes) ||
            pixels > std::max<int64_t>(SourceLength(), 4096) * kMaxPixelsPerByte)
            return Fail(imgerr::kCannotStart);
        image_.assign(bytes, 0);
        // The sparse picture starts on black.
        for (gfx::BitmapHandle bitmap : {MainBitmap(), SourceBitmap()}) {
            gfx::DibInfo dib;
            if (bitmap && gfx::GetDibInfo(bitmap, &dib) && dib.bits)
                std::memset(dib.bits, 0, static_cast<size_t>(dib.stride) * std::abs(dib.header.height));
        }
        updated_ = ImageRect{0, 0, outputWidth_, outputHeight_};
        outputRowOf_.assign(static_cast<size_t>(height_), -1);
        VerticalBand band;
        band.Reset(height_, outputHeight_);
        int out = 0;
        for (int y = 0; y < height_; ++y)
            if (band.Take() && out < outputHeight_) outputRowOf_[static_cast<size_t>(y)] = out++;
        pass_ = -1;
        if (!NextPass()) return Fail(imgerr::kCannotStart);
    }
    return Succeed();
}

// Moves to the next Adam7 pass that has pixels for this size.
bool PngDecoder::NextPass() {
    while (++pass_ < 7) {
        // Rounds up the columns from the pass's start: in pass 1, which starts at column 4 with
        // step 8, a width of 5 gives (5 - 4 + 7) / 8 = 1 column. A width of 4 gives none, and the
        // pass is left out.
        passColumns_ = width_ > kColumnStart[pass_] ? (width_ - kColumnStart[pass_] + kColumnStep[pass_] - 1) / kColumnStep[pass_] : 0;
        passRows_ = height_ > kRowStart[pass_] ? (height_ - kRowStart[pass_] + kRowStep[pass_] - 1) / kRowStep[pass_] : 0;
        passRow_ = 0;
        if (passColumns_ > 0 && passRows_ > 0) return true;
    }
    return false;
}

bool PngDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (rectCount) *rectCount = 0;
    if (!png_ || done_ || (rowsEmitted_ >= outputHeight_ && !interlaced_)) return Fail(imgerr::kInvalidOperation);
    // The landing point set in ReadHeader died when that function returned, so each call needs its
    // own.
    if (setjmp(png_jmpbuf(png_))) return Fail(imgerr::kBadLines);
    return interlaced_ ? DecodeInterlaced(n, rectCount, rects) : DecodeRows(n, rectCount, rects);
}

bool PngDecoder::DecodeRows(int n, int* rectCount, ImageRect* rects) {
    int emitted = 0;
    while (emitted < n && rowsEmitted_ < outputHeight_ && sourceRow_ < height_) {
        // Rows left out of the output are still read, since the compressed data can only be
        // unpacked in order.
        png_read_row(png_, row_.data(), nullptr);
        ++sourceRow_;
        if (!band_.Take()) continue;
        if (!PutRow(row_.data(), rowsEmitted_)) return Fail(imgerr::kBadLines);
        ++rowsEmitted_;
        ++emitted;
    }
    if (rowsEmitted_ >= outputHeight_) done_ = true;
    ReportRows(rowsEmitted_, emitted, false, rectCount, rects);
    return Succeed();
}

bool PngDecoder::DecodeInterlaced(int n, int* rectCount, ImageRect* rects) {
    const size_t rowBytes = static_cast<size_t>(width_) * channels_;
    // The seven passes together read 15 rows for every 8 of the picture: 1 + 1 + 1 + 2 + 2 + 4 +
    // 4.
    const int64_t expected = std::max<int64_t>(int64_t(height_) * 15 / 8, 1);
    int emitted = 0;
    int reads = 0;
    // Bounded work per call even when few rows of a pass are shown.
    const int maxReads = std::max(n, 1) * 8;
    while (emitted < n && reads < maxReads && pass_ < 7) {
        png_read_row(png_, row_.data(), nullptr);
        ++reads;
        ++rowsRead_;
        // In pass 2, which starts at row 4 with step 8, the fourth row (passRow_ 3) is picture row
        // 4 + 3 × 8 = 28.
        const int y = kRowStart[pass_] + passRow_ * kRowStep[pass_];
        uint8_t* dst = image_.data() + rowBytes * static_cast<size_t>(y);
        const uint8_t* src = row_.data();
        const size_t step = static_cast<size_t>(kColumnStep[pass_]) * channels_;
        dst += static_cast<size_t>(kColumnStart[pass_]) * channels_;
        // libpng delivers only the pixels of this pass, side by side. They are spread out to their
        // own columns, and pixels from earlier passes stay in place between them.
        for (int i = 0; i < passColumns_; ++i, src += channels_, dst += step) std::memcpy(dst, src, channels_);
        const int out = outputRowOf_[static_cast<size_t>(y)];
        if (out >= 0) {
            // Takes the row from image_, not row_, so that the pixels of earlier passes are shown
            // with the new ones.
            if (!PutRow(image_.data() + rowBytes * static_cast<size_t>(y), out)) return Fail(imgerr::kBadLines);
            // One rectangle per shown row: the caller's array needs room for n entries. The same
            // row can be reported again in a later pass.
            if (rects) rects[emitted] = ImageRect{0, out, outputWidth_, out + 1};
            ++emitted;
        }
        if (++passRow_ >= passRows_) NextPass();
    }
    if (rectCount) *rectCount = emitted;
    updated_ = ImageRect{0, 0, outputWidth_, outputHeight_};
    if (pass_ >= 7) {
        done_ = true;
        rowsEmitted_ = outputHeight_;
        RowsComplete();
    } else {
        // `expected` is rounded down and can be exceeded: a picture one row high expects 1 row but
        // may read 4, one each in passes 0, 1, 3 and 5. The cap keeps the value below 10000 until
        // the last pass is finished.
        progress_ = static_cast<int>(std::min<int64_t>(rowsRead_ * 10000 / expected, 9999));
    }
    return Succeed();
}

bool PngDecoder::EndDecode() {
    Destroy();
    row_.clear();
    image_.clear();
    image_.shrink_to_fit();
    outputRowOf_.clear();
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreatePngDecoder(const ImageSource& source) {
    return std::make_unique<PngDecoder>(source);
}
