// ImageDecoder: the base of every format decoder. It owns the source I/O
// (file name, slice of an open file, memory block, RCDATA resource), the
// decode settings and the output pipeline that fits, gamma-corrects and
// colour-reduces decoded rows into the main and second bitmaps. A format
// class only parses its data and hands rows to PutRow (or PutColumn).
//
// Lifetime: constructed → Open (+ReadHeader) → SelectPage → Begin →
// ReadRows… → RowsComplete → Finish. Bitmaps made by Begin belong to the
// decoder until a caller takes them with TakeMainBitmap and friends; whatever
// is still owned is deleted with the decoder. One thread at a time; decoders
// on different threads share no state of their own making.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imagelib/color_profile.h"
#include "imagelib/gamma_table.h"
#include "imagelib/gfx.h"
#include "imagelib/image_kind.h"

class ColorQuantizer;
class PaletteOptimizer;

// A format's side data that outlives the decode and passes to the document:
// the GIF animation record, the Targa side record, the metafile record.
class DecoderRecord {
public:
    virtual ~DecoderRecord() = default;
};

enum class SourceType { None = 0, FileName = 1, FileSlice = 2, Memory = 3, Resource = 4 };

#ifndef _WIN32
// Without Windows a module is a table of named RCDATA blocks; a
// gfx::ModuleHandle then points to a NativeModule.
struct NativeResource {
    const char* name;
    const void* data;
    size_t size;
};
struct NativeModule {
    const NativeResource* resources;
    size_t count;
};
#endif

// Where a decoder reads from; the document and the probes hand one of these
// to a format's factory function.
struct ImageSource {
    SourceType type = SourceType::None;
    const char* fileName = nullptr;  // FileName
    gfx::FileHandle file{};          // FileSlice: the caller's open handle
    int64_t offset = 0;              // FileSlice
    int64_t length = 0;              // FileSlice, Memory, Resource (set on open)
    const void* data = nullptr;      // Memory (not owned)
    gfx::ModuleHandle module = nullptr;  // Resource
    const char* resourceName = nullptr;  // Resource (RCDATA)
};

// Told around a decode step that takes long in one go (a whole TIFF raster
// read at once): busy(true) before it, busy(false) after, on the decoding
// thread. The library calls no window function itself; the viewer shows the
// wait cursor from here.
using BusyHook = void (*)(bool busy);

// Everything a decode depends on comes in here, the screen it is for
// included: no decode reads or changes process-wide state.
struct DecodeSettings {
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    int32_t ditherMode = 1;
    int32_t dither16 = 1;
    int32_t displayBits = 24;  // 25 or more count as 24, 15 counts as 16
    double gamma = 1.0;
    bool bottomUp = false;
    bool forceHalftone = false;
    bool wantMain = true;
    bool wantSource = false;
    bool deviceDependent = false;
    // The platform without DIB sections (device-dependent bitmaps forced on,
    // no error diffusion for optimized palettes, 24-bit rows for 16-bit
    // screens). No supported Windows is one; tests ask for it.
    bool legacyDisplay = false;
    // Pictures with an embedded colour profile are converted to sRGB.
    bool colorProfiles = true;
    // Turn pictures upright by the orientation their file records (Exif or
    // TIFF); off, the rows are placed as stored.
    bool autoOrient = true;
    BusyHook busy = nullptr;

    // The request defaults with displayBits read from the screen.
    static DecodeSettings Defaults();
};

// Normalises a screen depth the way the pipeline counts it: 25 or more count
// as 24, 9..16 as 16, and anything below 8 as 8 (the program needs at least
// 256 colours, and a bitmap of fewer bits could never be filled).
int NormalizeDisplayBits(int bits);

struct DecoderInfo {
    ImageKind kind = kind::kNotIdentified;
    ColorClass colorClass = 0;
    int nativeWidth = 0;
    int nativeHeight = 0;
    bool grayscale = false;
    int outputWidth = 0;
    int outputHeight = 0;
    int outputBits = 0;
    int orientation = 1;  // as the file records it, 1..8
};

class ImageDecoder {
public:
    explicit ImageDecoder(const char* fileName);
    ImageDecoder(gfx::FileHandle file, int64_t offset, int64_t length);
    ImageDecoder(const void* data, size_t length);
    ImageDecoder(gfx::ModuleHandle module, const char* resourceName);
    explicit ImageDecoder(const ImageSource& source);
    virtual ~ImageDecoder();

    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Format operations, in slot order after the destructor.
    // Parse the header at the current position (the source is open and at its
    // start); fill the header info and the row format. Error 7 if not ours.
    virtual bool ReadHeader() = 0;
    // Position on page n; the base accepts page 0 only.
    virtual bool SelectPage(int n);
    // Reserved: error 19.
    virtual bool ExtraOperation();
    // Called at the end of Begin once the bitmaps exist.
    virtual bool BeginDecode() = 0;
    // Decode and emit up to n more output rows (see ReportRows).
    virtual bool ReadLines(int n, int* rectCount, ImageRect* rects) = 0;
    virtual bool EndDecode() = 0;

    // Source I/O. Every failure stores its error and returns false. Open
    // opens the source (error 3 when it cannot, 6 when a slice's start cannot
    // be reached, 1 for a source of unknown type) and calls ReadHeader. For a
    // file, SourceLength() is the file's size once open.
    bool Open();
    void Close();
    bool Read(void* buffer, size_t count, size_t* got = nullptr);
    bool Seek(int64_t offset, int origin, int64_t* newPosition = nullptr);  // origin 0 start, 1 current, 2 end

    DecoderInfo Info() const;

    // Output pipeline. Delivered rows of 2..7 bits are one byte per pixel
    // (handled as 8), 15 and 16 bits are 5-5-5 pixels (handled as 16; widened
    // to 24 bits wherever the pipeline needs full colour), 17 or more bits
    // are blue, green, red. Rows shorter than the output are padded with 0.
    // A grayscale source of 8 bits or fewer gets a gray ramp as its palette.
    bool Begin(const DecodeSettings& settings);
    // ReadLines of the format; in the second pass of an optimized palette it
    // remaps rows from the second bitmap instead (each call reports its rows,
    // the last one the whole picture). Error 1 once the page is done.
    bool ReadRows(int n, int* rectCount, ImageRect* rects);
    bool Finish();  // EndDecode, then Close
    bool PutRow(const uint8_t* row, int y);
    bool PutColumn(const uint8_t* column, int x);
    int Progress() const;
    void RowsComplete();

    ImageError LastError() const { return lastError_; }
    ImageRect UpdatedRect() const { return updated_; }
    int CurrentPage() const { return currentPage_; }
    SourceType Source() const { return sourceType_; }
    const char* FileName() const { return fileName_.c_str(); }

    // The bitmaps and palette made by Begin. Take… hands ownership to the
    // caller (the decoder no longer deletes it) and returns the handle.
    gfx::BitmapHandle MainBitmap() const { return mainBitmap_; }
    gfx::BitmapHandle SourceBitmap() const { return sourceBitmap_; }
    gfx::PaletteHandle Palette() const { return paletteHandle_; }
    // Palette() is the palette the main bitmap refers to, the GIF shared one
    // included. The GIF animation's shared palette (set by the GIF decoder
    // when the frame has no local colour table) is never owned here, and
    // TakePalette answers null for it.
    gfx::PaletteHandle SharedPalette() const { return sharedPalette_; }
    bool PaletteIsShared() const { return paletteHandle_ && !ownsPalette_ && paletteHandle_ == sharedPalette_; }
    gfx::BitmapHandle TakeMainBitmap();
    gfx::BitmapHandle TakeSourceBitmap();
    gfx::PaletteHandle TakePalette();

    // The format's side record (GIF animation, Targa, metafile), or null.
    DecoderRecord* Record() const { return record_.get(); }
    std::unique_ptr<DecoderRecord> TakeRecord() { return std::move(record_); }

protected:
    bool Fail(ImageError code) {
        lastError_ = code;
        return false;
    }
    bool Succeed() {
        lastError_ = imgerr::kNone;
        return true;
    }
    int64_t SourceLength() const { return length_; }
    int64_t Position() const { return position_; }
    // True when this decode runs the two-pass palette optimizer.
    bool HasOptimizer() const;
    // This decode's gamma table, set by Begin before the output palette.
    const GammaTable& Gamma() const { return gamma_; }
    // Called by Begin once the settings and the gamma table are in place and
    // before the output palette is chosen: a format whose pages share one
    // palette (GIF) makes it here, with this decode's gamma.
    virtual void PrepareSharedPalette() {}
    // Called by Begin once it is settled whether the picture's colour
    // profile converts its colours (ProfileConverts) and before the palette
    // is used: a format whose own colour handling depends on it sets it up
    // here. False fails Begin with the error stored.
    virtual bool PrepareColors() { return true; }
    // True from Begin on when rows (or the palette) go through the profile's
    // transform; then a CMYK format delivers its samples unconverted.
    bool ProfileConverts() const;

    // Bookkeeping shared by every ReadLines: after a call that emitted
    // `thisCall` rows (`total` so far), sets progress to total × 10000 /
    // DeliveredHeight and the updated rectangle to the rows done so far
    // (grown from the bottom when fromBottom), and reports this call's rows
    // as one rectangle when asked. Progress is rounded but stays below 10000
    // until the last row. Calls RowsComplete when total reaches the height.
    void ReportRows(int total, int thisCall, bool fromBottom, int* rectCount, ImageRect* rects);
    // The bitmap rectangle holding delivered rows [first, last), counted from
    // the top (or the bottom when fromBottom) of the delivered picture.
    ImageRect DeliveredRect(int first, int last, bool fromBottom) const;

    // The orientation the file records; values outside 1..8 count as 1.
    void SetFileOrientation(int orientation) {
        fileOrientation_ = orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    // The orientation this decode applies: the file's, unless turned off.
    int AppliedOrientation() const { return settings_.autoOrient ? fileOrientation_ : 1; }
    // The output size in the file's own orientation: rows handed to PutRow
    // are DeliveredWidth pixels (after scaling) and DeliveredHeight of them
    // make the picture. nativeWidth_ and nativeHeight_ are stored sizes too.
    int DeliveredWidth() const;
    int DeliveredHeight() const;

    // Header info, set by ReadHeader.
    ImageKind kind_ = kind::kNotIdentified;
    int nativeWidth_ = 0;
    int nativeHeight_ = 0;
    ColorClass colorClass_ = 0;
    bool grayscale_ = false;
    // A grayscale source whose palette already holds its gray levels (not
    // the linear ramp the pipeline would make).
    bool grayLevelsGiven_ = false;
    int paletteSize_ = 0;
    RgbTriple palette_[256] = {};
    int currentPage_ = 0;
    std::unique_ptr<DecoderRecord> record_;
    gfx::PaletteHandle sharedPalette_ = nullptr;

    // Row format the format code delivers: 1 (packed, high bit first), 8
    // (indices or gray levels), 16 (5-5-5) or 24 (blue, green, red); rotation
    // 1 or 2 means the format delivers columns through PutColumn.
    int deliveredBits_ = 8;
    int rowLength_ = 0;
    int rotation_ = 0;
    // The page's embedded ICC profile (empty: none) and the layout of the
    // samples it describes. With a CMYK profile in use, rows are delivered
    // as 4-byte CMYK pixels though deliveredBits_ stays 24.
    std::vector<uint8_t> colorProfile_;
    ProfilePixels profilePixels_ = ProfilePixels::Bgr;
    int fileOrientation_ = 1;

    // Output state visible to formats.
    DecodeSettings settings_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int outputBits_ = 0;
    int sourceBits_ = 0;
    int progress_ = 0;
    ImageRect updated_;

private:
    struct Pipeline;
    void FreeOutput();
    bool SliceSeekTo(int64_t position);
    bool PrepareColorProfile();
    bool CreateOutputPalette();
    bool CreateBitmaps();
    bool ApplyOptimizedPalette();
    bool RemapRows(int n, int* rectCount, ImageRect* rects);
    // The main-bitmap pixels of a full-colour or index row at the pipeline's
    // working depth (gamma, quantizer or 5-5-5 packing applied).
    const uint8_t* MainPixels(const uint8_t* work);
    const uint8_t* PrepareLine(const uint8_t* line, int length);
    bool PlaceColumn(const uint8_t* work, int x);

    ImageError lastError_ = imgerr::kNone;
    GammaTable gamma_;

    // Source.
    SourceType sourceType_ = SourceType::None;
    std::string fileName_;
    gfx::FileHandle file_;
    bool fileOpen_ = false;
    gfx::ModuleHandle module_ = nullptr;
    std::string resourceName_;
    uintptr_t resourceId_ = 0;  // an integer resource id instead of a name
    void* resource_ = nullptr;
    const uint8_t* memory_ = nullptr;
    int64_t base_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0;

    // Bitmaps.
    gfx::BitmapHandle mainBitmap_ = nullptr;
    gfx::BitmapHandle sourceBitmap_ = nullptr;
    gfx::PaletteHandle paletteHandle_ = nullptr;
    bool ownsMain_ = false;
    bool ownsSource_ = false;
    bool ownsPalette_ = false;

    std::unique_ptr<Pipeline> pipeline_;
};
