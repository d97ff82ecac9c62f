/*
 * Decodes TIFF pictures through libtiff, which reads the file by way of callbacks into the
 * decoder's own source. ReadHeader opens the file, and AnalyseDirectory turns the tags of the
 * current directory into picture properties and chooses between two paths: row by row with the
 * scanline reader, or the whole picture at once as RGBA. SelectPage repeats that analysis for
 * another directory. BeginDecode allocates for the chosen path and ReadLines converts and emits
 * rows in portions. EndDecode closes the libtiff handle, so ReadHeader must run again before
 * another decode.
 */
#include "imagelib/codecs/tiff.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/codec_messages.h"
#include "imagelib/icc_chunks.h"
#include "imagelib/codecs/tiff_wait_cursor.h"

namespace {

// Compressions read row by row through libtiff's scanline reader. Deflate
// is known by its older code 32946 only; code 8 is refused as unknown.
constexpr uint16_t kStripCompressions[] = {1,     2,     3,     4,     5,     32766, 32771, 32773, 32809, 32895,
                                           32896, 32897, 32898, 32908, 32909, 32946, 32947, 34661};
// Compressions libtiff decodes only through its RGBA image reader here.
constexpr uint16_t kRasterCompressions[] = {6, 7, 34676, 34677};

// Rows repeated for anisotropic resolutions beyond this are not pixel shapes
// but broken tags.
constexpr int kMaxRowRepeat = 16;
// Whole rasters larger than this are refused rather than allocated (512 MB),
// and so are rows longer than 256 MB.
constexpr int64_t kMaxRasterPixels = int64_t(1) << 27;
constexpr int64_t kMaxRowBytes = int64_t(1) << 28;

void TiffMessage(const char* module, const char* format, va_list args) {
    char text[512];
    int n = 0;
    if (module && *module) n = std::snprintf(text, sizeof(text), "%s: ", module);
    // A prefix that does not fit is dropped and the message written over it, which also keeps the
    // remaining size below from wrapping round.
    if (n < 0 || n >= static_cast<int>(sizeof(text))) n = 0;
    std::vsnprintf(text + n, sizeof(text) - static_cast<size_t>(n), format, args);
    CodecDebugMessage(text);
}

// libtiff's message handlers are the process's: installed once, before the
// first file is opened, rather than by every decode.
void InstallTiffMessages() {
    static const bool installed = [] {
        TIFFSetWarningHandler(TiffMessage);
        TIFFSetErrorHandler(TiffMessage);
        return true;
    }();
    (void)installed;
}

// Returning 0 tells libtiff that the file cannot be mapped, so it reads through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

template <size_t N>
bool Contains(const uint16_t (&list)[N], uint16_t v) {
    return std::find(list, list + N, v) != list + N;
}

}  // namespace

tmsize_t TiffDecoder::ReadProc(thandle_t handle, void* data, tmsize_t size) {
    if (size <= 0) return 0;
    size_t got = 0;
    static_cast<TiffDecoder*>(handle)->Read(data, static_cast<size_t>(size), &got);
    return static_cast<tmsize_t>(got);
}

tmsize_t TiffDecoder::WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t TiffDecoder::SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* self = static_cast<TiffDecoder*>(handle);
    const int64_t length = self->fileSize_;
    // toff_t is unsigned; taken as a signed value, a backward offset works. From the end of a
    // 1000-byte file, -8 gives 992.
    const int64_t off = static_cast<int64_t>(offset);
    int64_t target = off;
    if (whence == SEEK_CUR) target = self->Position() + off;
    else if (whence == SEEK_END) target = length + off;
    if (target < 0 || target > length) return static_cast<toff_t>(-1);
    // The source refuses a start-relative seek to the very end.
    const bool ok = target == length ? self->Seek(0, 2) : self->Seek(target, 0);
    return ok ? static_cast<toff_t>(target) : static_cast<toff_t>(-1);
}

// Closing the libtiff handle must leave the source usable, since ReadHeader closes an old handle
// and then reads the same source again.
int TiffDecoder::CloseProc(thandle_t) { return 0; }

toff_t TiffDecoder::SizeProc(thandle_t handle) { return static_cast<toff_t>(static_cast<TiffDecoder*>(handle)->fileSize_); }

TiffDecoder::~TiffDecoder() { CloseTiff(); }

void TiffDecoder::CloseTiff() {
    if (tiff_) TIFFClose(tiff_);
    tiff_ = nullptr;
}

bool TiffDecoder::ReadHeader() {
    CloseTiff();
    InstallTiffMessages();
    int64_t end = 0;
    if (!Seek(0, 2, &end) || !Seek(0, 0)) return Fail(imgerr::kBadImageHeader);
    // Set before the open, because libtiff may call SeekProc and SizeProc while opening.
    fileSize_ = end;
    tiff_ = TIFFClientOpen("", "rb", static_cast<thandle_t>(this), ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                           MapProc, UnmapProc);
    if (!tiff_) return Fail(imgerr::kBadImageHeader);
    directory_ = 0;
    currentPage_ = 0;
    if (!AnalyseDirectory()) return Fail(imgerr::kBadImageHeader);
    return Succeed();
}

bool TiffDecoder::SelectPage(int n) {
    if (!tiff_) return Fail(imgerr::kNoSuchPage);
    if (n == directory_ && valid_) return Succeed();
    if (n < 0 || n > 0xFFFF) return Fail(imgerr::kNoSuchPage);
    const auto dir = static_cast<tdir_t>(n);
    if (!TIFFSetDirectory(tiff_, dir)) {
        // Walk the chain again from the start once before giving up.
        TIFFSetDirectory(tiff_, 0);
        if (!TIFFSetDirectory(tiff_, dir)) {
            // The handle goes back to the page that was current and its fields are filled in
            // again, so a request for a missing page does not lose it. A page that was already
            // invalid stays invalid.
            if (TIFFSetDirectory(tiff_, static_cast<tdir_t>(directory_))) valid_ = valid_ && AnalyseDirectory();
            return Fail(imgerr::kNoSuchPage);
        }
    }
    directory_ = n;
    currentPage_ = n;
    if (!AnalyseDirectory()) return Fail(imgerr::kBadImageHeader);
    return Succeed();
}

bool TiffDecoder::AnalyseDirectory() {
    // Stays false on each early return, which makes BeginDecode refuse a directory whose fields
    // were filled in halfway.
    valid_ = false;
    // TIFFGetField leaves the variable alone when a tag is absent, so the initial values here and
    // below act as defaults.
    uint16_t compression = 1;
    TIFFGetField(tiff_, TIFFTAG_COMPRESSION, &compression);
    compression_ = compression;
    fullImage_ = false;
    if (Contains(kRasterCompressions, compression)) {
        fullImage_ = true;
    } else if (!Contains(kStripCompressions, compression)) {
        return false;
    }

    uint16_t bits = 1, samples = 1, photometric = 0, planar = 1, orientation = 1;
    TIFFGetField(tiff_, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff_, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff_, TIFFTAG_PLANARCONFIG, &planar);
    bits_ = bits;
    samples_ = samples;
    photometric_ = photometric;
    planar_ = planar;
    // The scanline path handles one to four interleaved samples of these depths. Separate planes
    // and other depths go to the RGBA reader.
    if ((bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) || samples == 0 || samples > 4 || planar != 1)
        fullImage_ = true;
    // Packed sub-byte pixels of several samples have no row routine here.
    if (bits < 8 && samples > 1) fullImage_ = true;

    int c = std::min<int>(samples, 3);
    int d = std::min<int>(bits, 8);
    // Two- and four-bit samples are spread to a byte each; one-bit rows stay packed.
    if (d >= 2 && d <= 7) d = 8;
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_PALETTE:
            // Additional samples of a gray or indexed picture are not delivered; ConvertRow takes
            // the first of each pixel.
            if (c >= 2) c = 1;
            if (photometric == PHOTOMETRIC_PALETTE && bits > 8) fullImage_ = true;
            break;
        case PHOTOMETRIC_RGB:
            if (samples < 3) fullImage_ = true;
            break;
        case PHOTOMETRIC_SEPARATED:
            if (samples != 4 || bits < 8) fullImage_ = true;
            break;
        case PHOTOMETRIC_MASK:
        case PHOTOMETRIC_YCBCR:
        case PHOTOMETRIC_CIELAB:
        case PHOTOMETRIC_LOGL:
        case PHOTOMETRIC_LOGLUV:
            fullImage_ = true;
            break;
        default:
            return false;
    }

    if (!TIFFGetField(tiff_, TIFFTAG_ORIENTATION, &orientation)) {
        // libtiff keeps its default for a stored value outside 1..8 (and
        // only warns): look at what the directory holds.
        int stored = 1;
        if (StoredTagValue(TIFFTAG_ORIENTATION, &stored) && (stored < 1 || stored > 8)) return false;
    }
    if (orientation < 1 || orientation > 8) return false;
    orientation_ = orientation;
    SetFileOrientation(orientation);

    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &height))
        return false;
    // The limits leave room in an int for nativeHeight_, which is the height times a repeat of up
    // to 16.
    if (width == 0 || height == 0 || width > INT_MAX / 8 || height > INT_MAX / (2 * kMaxRowRepeat)) return false;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);

    repeat_ = 1;
    float xres = 0, yres = 0;
    if (TIFFGetField(tiff_, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tiff_, TIFFTAG_YRESOLUTION, &yres) &&
        std::isfinite(xres) && std::isfinite(yres) && yres > 0 && xres > 0) {
        // Resolutions of 204 by 98 give 2.08, rounded to 2, so each row is repeated once. A ratio
        // that rounds to 1 or 0 leaves the rows single.
        const double r = std::round(static_cast<double>(xres) / yres);
        if (r > 1 && r <= kMaxRowRepeat) repeat_ = static_cast<int>(r);
    }
    if (TIFFIsTiled(tiff_)) fullImage_ = true;

    // The whole-raster reader hands out 8-bit RGBA.
    if (fullImage_) {
        const bool gray = (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
        c = gray ? 1 : 3;
        d = 8;
    }

    paletteSize_ = 0;
    colorMap_ = false;
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!fullImage_ && bits <= 8 && TIFFGetField(tiff_, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue) {
        const int count = 1 << bits;
        // Some writers store 8-bit maps; use the low bytes when no entry exceeds 255.
        bool eightBit = true;
        for (int i = 0; i < count; ++i)
            if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eightBit = false;
        // A 16-bit entry of 0xFFFF becomes 255; in an 8-bit map the shift would turn 200 into 0.
        const int shift = eightBit ? 0 : 8;
        for (int i = 0; i < count; ++i)
            palette_[i] = RgbTriple{static_cast<uint8_t>(red[i] >> shift), static_cast<uint8_t>(green[i] >> shift),
                                    static_cast<uint8_t>(blue[i] >> shift)};
        paletteSize_ = count;
        colorMap_ = photometric == PHOTOMETRIC_PALETTE;
        if (!colorMap_) paletteSize_ = 0;
    }
    grayscale_ = c == 1 && !colorMap_;
    if (!fullImage_ && !colorMap_ && bits == 1 && c == 1) {
        // Bits are delivered as stored and the palette gives them meaning: with white as zero,
        // entry 0 is 255 and entry 1 is 0. ConvertRow therefore does not invert one-bit rows.
        grayscale_ = false;
        paletteSize_ = 2;
        const uint8_t first = photometric == PHOTOMETRIC_MINISWHITE ? 255 : 0;
        palette_[0] = RgbTriple{first, first, first};
        palette_[1] = RgbTriple{static_cast<uint8_t>(255 - first), static_cast<uint8_t>(255 - first),
                                static_cast<uint8_t>(255 - first)};
    }

    ReadProfile();
    deliveredSamples_ = c;
    deliveredDepth_ = d;
    kind_ = kind::kTiff;
    nativeWidth_ = width_;
    nativeHeight_ = height_ * repeat_;
    // Describes the file, not the rows delivered: 16-bit RGB has 48 bits and is capped at 32.
    colorClass_ = static_cast<ColorClass>(std::min<int64_t>(int64_t(bits_) * samples_, 32));
    deliveredBits_ = c * d;
    rowLength_ = width_;
    valid_ = true;
    return true;
}

// RGB rows and palettes use an RGB profile; CMYK rows read scanline by
// scanline a CMYK one. The whole-raster reader has converted CMYK already.
void TiffDecoder::ReadProfile() {
    // Cleared first so that a page without a profile does not keep the one of the page before.
    colorProfile_.clear();
    profilePixels_ = ProfilePixels::Bgr;
    const bool separated = photometric_ == PHOTOMETRIC_SEPARATED;
    if (separated && fullImage_) return;
    uint32_t length = 0;
    void* data = nullptr;
    if (!TIFFGetField(tiff_, TIFFTAG_ICCPROFILE, &length, &data) || !data) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied, because the memory belongs to libtiff and goes with the directory.
    colorProfile_.assign(bytes, bytes + length);
    CheckIccProfile(&colorProfile_);
    if (separated) profilePixels_ = ProfilePixels::Cmyk;
}

// Looks the tag up in the directory's raw bytes, for values libtiff rejects. Returns false and
// leaves *value alone when the tag is absent or of a type other than SHORT or LONG.
bool TiffDecoder::StoredTagValue(uint16_t tag, int* value) {
    const int64_t directory = static_cast<int64_t>(TIFFCurrentDirOffset(tiff_));
    // The position may be the very end, which needs the end-relative seek at the bottom, as in
    // SeekProc.
    const int64_t restore = Position();
    const bool big = TIFFIsBigTIFF(tiff_) != 0;
    // A classic directory has a 2-byte count and 12-byte entries with the value at offset 8;
    // BigTIFF has 8 and 20 bytes, with the value at 12.
    const size_t countBytes = big ? 8 : 2;
    const size_t entryBytes = big ? 20 : 12;
    bool found = false;
    uint8_t order[2] = {};
    ByteSource in;
    if (directory > 0 && Seek(0, 0) && Read(order, sizeof order) && Seek(directory, 0) &&
        in.Reset(this, directory, SourceLength(), 4096)) {
        const bool le = order[0] == 'I';
        auto u16 = [le](const uint8_t* p) { return le ? Le16(p) : Be16(p); };
        auto u32 = [le](const uint8_t* p) { return le ? Le32(p) : Be32(p); };
        uint8_t count[8] = {};
        in.Read(count, countBytes);
        // Entries past 65535 exist only in broken BigTIFF directories.
        const uint64_t entries = big ? (le ? Le32(count) : Be32(count + 4)) : u16(count);
        uint8_t e[20];
        for (uint64_t i = 0; i < entries && i < 65536 && !found && in.Read(e, entryBytes); ++i) {
            if (u16(e) != tag) continue;
            const uint16_t type = u16(e + 2);
            const uint8_t* v = e + (big ? 12 : 8);
            if (type == TIFF_SHORT) {
                *value = u16(v);
                found = true;
            } else if (type == TIFF_LONG) {
                *value = static_cast<int>(std::min<uint32_t>(u32(v), INT_MAX));
                found = true;
            }
        }
    }
    // libtiff seeks before it reads, but leave the source where it was.
    if (restore == fileSize_) Seek(0, 2);
    else Seek(restore, 0);
    return found;
}

bool TiffDecoder::BeginDecode() {
    if (!tiff_ || !valid_) return Fail(imgerr::kCannotStart);
    cmyk_.reset();
    raster_.clear();
    // Turned upright by the pipeline, rows go out as stored. Otherwise rows
    // of the orientations that start at the bottom go out from the bottom,
    // and the raster reader turns its picture as far as it can.
    const bool upright = AppliedOrientation() != 1;
    const int o = orientation_;
    // With orientation 4 and no turning by the pipeline, the first stored row goes to the bottom.
    // Raster rows are turned in ConvertRasterRow instead, so that path goes top down.
    topDown_ = fullImage_ || upright || !(o == 3 || o == 4 || o == 7 || o == 8);
    rasterAsStored_ = upright;
    const int64_t packed = (int64_t(samples_) * bits_ * width_ + 7) / 8;
    size_t rowBytes = 0;
    if (!CheckedSize(&rowBytes, {width_, 4}, 8, kMaxRowBytes) || packed > kMaxRowBytes)
        return Fail(imgerr::kCannotStart);
    row_.assign(rowBytes, 0);
    if (fullImage_) {
        size_t pixels = 0;
        if (!CheckedSize(&pixels, {width_, height_}, 0, kMaxRasterPixels)) return Fail(imgerr::kCannotStart);
        raster_.assign(pixels, 0);
        // The whole picture is decoded here, so the wait falls in this call and ReadLines merely
        // converts rows.
        TiffWaitCursor wait(settings_.busy);
        // Asking for the file's own orientation keeps the rows as stored; ORIENTATION_BOTLEFT puts
        // the bottom row first in memory. The final 0 lets libtiff go on after a decoding error.
        if (!TIFFReadRGBAImageOriented(tiff_, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                                       raster_.data(), rasterAsStored_ ? orientation_ : ORIENTATION_BOTLEFT, 0))
            return Fail(imgerr::kCannotStart);
    } else {
        const int64_t libraryRow = static_cast<int64_t>(TIFFScanlineSize64(tiff_));
        if (libraryRow <= 0 || libraryRow > packed + 64 * 1024) return Fail(imgerr::kCannotStart);
        // The larger of the two sizes covers both what libtiff writes and what ConvertRow reads.
        scanline_.assign(static_cast<size_t>(std::max(packed, libraryRow)), 0);
        // A CMYK profile replaces the plain conversion; its rows go out as CMYK.
        if (photometric_ == PHOTOMETRIC_SEPARATED && !ProfileConverts()) cmyk_ = std::make_unique<CmykConverter>();
    }
    sourceRow_ = 0;
    repeatLeft_ = 0;
    rowsEmitted_ = 0;
    pending_ = false;
    band_.Reset(nativeHeight_, DeliveredHeight());
    return Succeed();
}

// One row of the file (8-bit after reduction, or packed sub-byte samples) to
// the delivered format.
void TiffDecoder::ConvertRow(uint8_t* src, uint8_t* dst) const {
    const int w = width_;
    const bool whiteIsZero = photometric_ == PHOTOMETRIC_MINISWHITE;
    if (bits_ == 16) {
        // Rounded high bytes, in place (each byte lands at or before its source).
        const int count = w * samples_;
        for (int i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, src + 2 * i, 2);
            // 0x12FF gives (4863 + 128) >> 8 = 19. The minimum is for values from 0xFF80 up, which
            // would round to 256.
            src[i] = static_cast<uint8_t>(std::min(255, (v + 128) >> 8));
        }
    }
    if (deliveredSamples_ == 1) {
        if (bits_ == 1) {
            std::memcpy(dst, src, static_cast<size_t>((w + 7) / 8));
            return;
        }
        if (bits_ == 2 || bits_ == 4) {
            const int perByte = 8 / bits_;
            const int mask = (1 << bits_) - 1;
            const int invert = whiteIsZero ? mask : 0;
            for (int x = 0; x < w; ++x) {
                // The first pixel is in the high bits: with 4 bits, pixel 0 has shift 4 and pixel
                // 1 shift 0. Values keep their range, 0 to 15, and are not stretched to 255.
                const int shift = 8 - bits_ * (x % perByte + 1);
                dst[x] = static_cast<uint8_t>(((src[x / perByte] >> shift) & mask) ^ invert);
            }
            return;
        }
        const uint8_t invert = whiteIsZero ? 0xFF : 0;
        for (int x = 0; x < w; ++x) dst[x] = src[x * samples_] ^ invert;
        return;
    }
    if (photometric_ == PHOTOMETRIC_SEPARATED) {
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
        if (cmyk_) cmyk_->Convert(dst, w, false);
        return;
    }
    // Red, green, blue in the file becomes blue, green, red; stepping by samples_ passes over a
    // fourth sample.
    for (int x = 0; x < w; ++x, src += samples_, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

void TiffDecoder::ConvertRasterRow(int r, uint8_t* dst) const {
    // In a bottom-first raster of 100 rows, picture row 0 is memory row 99.
    const int memoryRow = rasterAsStored_ ? r : height_ - 1 - r;
    const uint32_t* p = raster_.data() + static_cast<size_t>(memoryRow) * static_cast<size_t>(width_);
    if (deliveredSamples_ == 1) {
        // Gray levels within the source's range, which the gray palette spans.
        const int levels = (1 << std::min<int>(colorClass_, 8)) - 1;
        for (int x = 0; x < width_; ++x) dst[x] = static_cast<uint8_t>((TIFFGetB(p[x]) * levels + 127) / 255);
        return;
    }
    for (int x = 0; x < width_; ++x, dst += 3) {
        dst[0] = static_cast<uint8_t>(TIFFGetB(p[x]));
        dst[1] = static_cast<uint8_t>(TIFFGetG(p[x]));
        dst[2] = static_cast<uint8_t>(TIFFGetR(p[x]));
    }
}

bool TiffDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (rectCount) *rectCount = 0;
    const int rows = DeliveredHeight();
    if (!tiff_ || rowsEmitted_ >= rows) return Fail(imgerr::kInvalidOperation);
    int emitted = 0;
    while (emitted < n && rowsEmitted_ < rows) {
        // Each file row is read once and then offered to the band repeat_ times. Rows the band
        // drops are still read, in order.
        if (repeatLeft_ == 0) {
            // Rows past the file's height repeat the last row read.
            if (sourceRow_ < height_) {
                if (fullImage_) {
                    pending_ = true;
                } else if (TIFFReadScanline(tiff_, scanline_.data(), static_cast<uint32_t>(sourceRow_), 0) == 1) {
                    pending_ = true;
                }
                // Advances after a failed read too, so reading goes on with the next row instead
                // of stopping at a damaged one.
                ++sourceRow_;
            }
            repeatLeft_ = repeat_;
        }
        --repeatLeft_;
        if (!band_.Take()) continue;
        if (pending_) {
            // Converted only when shown; a failed read keeps the previous row.
            if (fullImage_) ConvertRasterRow(sourceRow_ - 1, row_.data());
            else ConvertRow(scanline_.data(), row_.data());
            // Further repeats reuse row_. Converting again would reduce 16-bit samples that are
            // already reduced.
            pending_ = false;
        }
        const int y = topDown_ ? rowsEmitted_ : rows - 1 - rowsEmitted_;
        if (!PutRow(row_.data(), y)) return Fail(imgerr::kBadLines);
        ++rowsEmitted_;
        ++emitted;
    }
    ReportRows(rowsEmitted_, emitted, !topDown_, rectCount, rects);
    return Succeed();
}

bool TiffDecoder::EndDecode() {
    // The handle is gone after this, so SelectPage and BeginDecode fail until ReadHeader opens the
    // file again.
    CloseTiff();
    valid_ = false;
    scanline_.clear();
    row_.clear();
    raster_.clear();
    // clear() keeps the capacity, which for a raster can be as much as 512 MB.
    raster_.shrink_to_fit();
    cmyk_.reset();
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreateTiffDecoder(const ImageSource& source) {
    return std::make_unique<TiffDecoder>(source);
}
