// ImageDocument: one image source (a file, an RCDATA resource, a memory block
// or a slice of an open file) with its pages or frames, its kind, the decoder
// working on it, the load's progress and the last ImageError.
//
// Loading runs in steps: BeginLoad, ContinueLoad as many times as wanted (a
// display repaints between them), EndLoad. The decoder exists only between
// BeginLoad and EndLoad; while it works it owns the bitmaps, and they pass to
// the page when the page finishes (or at EndLoad). Pages own what they hold
// unless their owns flags say otherwise. One thread at a time; documents on
// different threads may load at once, since a load reads no process-wide
// setting (all of it comes with its LoadRequest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image_decoder.h"
#include "imagelib/image_kind.h"

// What a caller asks of a load; the defaults are the usual display request.
struct LoadRequest {
    int32_t maxWidth = 0;   // fit box; 0 means the native size
    int32_t maxHeight = 0;
    int32_t ditherMode = 1;  // 0 none, 1 ordered, 2 diffusion, 3 optimized, 4 optimized + diffusion
    int32_t dither16 = 1;    // dither 24-bit rows for a 16-bit display
    double gamma = 1.0;
    int32_t bottomUp = 0;
    int32_t forceHalftone = 0;
    int32_t wantMain = 1;
    int32_t wantSource = 0;  // also keep a bitmap at the source depth
    int32_t allPages = 0;    // decode every page or frame in one load
    int32_t deviceDependent = 0;
    // The screen the load is for: its depth (0 reads the screen's when the
    // load begins) and whether it is the platform without DIB sections.
    int32_t displayBits = 0;
    int32_t legacyDisplay = 0;
    int32_t colorProfiles = 1;  // convert pictures with an embedded profile to sRGB
    int32_t autoOrient = 1;  // turn pictures upright by their recorded orientation
    BusyHook busy = nullptr;  // see BusyHook; null tells nobody
};

// One page or frame.
struct ImagePage {
    int32_t nativeWidth = 0;   // in the file
    int32_t nativeHeight = 0;
    int32_t width = 0;         // of the decoded bitmap; 0 until decoded
    int32_t height = 0;
    ColorClass colorClass = 0;
    uint8_t outputBits = 0;    // of the main bitmap
    bool grayscale = false;
    bool complete = false;     // finished during an all-pages load
    gfx::BitmapHandle mainBitmap = nullptr;    // display depth
    gfx::BitmapHandle sourceBitmap = nullptr;  // source depth
    gfx::PaletteHandle palette = nullptr;      // for the main bitmap
    bool ownsMain = true;
    bool ownsSource = true;
    bool ownsPalette = true;
    bool sharedPalette = false;  // belongs to the animation record, never deleted here
};

// A ready packed bitmap: BITMAPINFOHEADER with its colour table or masks,
// and the pixel rows (byte count given).
struct PackedBitmap {
    const void* info = nullptr;
    const void* pixels = nullptr;
    size_t size = 0;
};

class ImageDocument {
public:
    ImageDocument();
    explicit ImageDocument(const char* fileName);
    ImageDocument(gfx::ModuleHandle module, const char* resourceName);
    ImageDocument(const void* data, size_t length);                       // not owned
    ImageDocument(gfx::FileHandle file, int64_t offset, int64_t length);  // not owned
    virtual ~ImageDocument();

    ImageDocument(const ImageDocument&) = delete;
    ImageDocument& operator=(const ImageDocument&) = delete;

    // Replaces the source by a file name; the kind is found again.
    void SetFileName(const char* name);
    const char* FileName() const { return fileName_.c_str(); }

    // Finds the kind and page 0's native size and colour class. Errors: 101
    // for a file that cannot be read, 7 when no probe accepts the source.
    bool Identify();
    ImageKind Kind();  // identifies on first use

    // Page n (n < 0: the current page): the decoded size once known, else the
    // native size; 0 for a missing page.
    int Width(int n = -1);
    int Height(int n = -1);
    int NativeWidth(int n = -1) const;
    int NativeHeight(int n = -1) const;
    ColorClass ColorClassOf(int n = -1) const;
    bool IsGrayscale(int n = -1) const;

    bool IsLoading() const { return decoder_ != nullptr; }
    bool BeginLoad(const LoadRequest& request);
    // Decodes up to `rows` more rows; rectCount/rects report what changed.
    // rects must have room for `rows` rectangles (an interlaced GIF reports
    // one per row). Returns false on a decode failure (rows so far are kept).
    bool ContinueLoad(int rows, int* rectCount = nullptr, ImageRect* rects = nullptr);
    // Callers always end a load, also after a failed BeginLoad.
    void EndLoad(bool discardIfIncomplete);
    bool LoadAll(const LoadRequest& request);
    // 0..10000; an all-pages load reports 9999 between pages.
    int Progress() const;
    ImageRect UpdatedRect() const;

    ImageError LastError() const { return lastError_; }
    const char* ErrorText() const;
    // Colour text of the current page; "Unknown" when there are no pages.
    void ColorText(char* out, size_t outSize) const;

    void Release(int n = -1);
    void ReleaseAll();
    void SetCurrentPage(int n);
    // Walks every page of the source without decoding pixels.
    bool CountPages();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPageIndex() const { return currentPage_; }
    const ImagePage* CurrentPage() const { return Page(currentPage_); }
    const ImagePage* Page(int n) const;
    bool PagesKnown() const { return pagesKnown_; }
    bool AllDone() const { return allDone_; }

    // The active decoder's animation record, or the one kept after the load.
    DecoderRecord* Animation() const;

    gfx::BitmapHandle MainBitmap(int n = -1) const;
    gfx::BitmapHandle SourceBitmap(int n = -1) const;
    gfx::PaletteHandle Palette(int n = -1) const;
    // The caller takes the second bitmap; the page no longer deletes it.
    gfx::BitmapHandle TakeSourceBitmap(int n = -1);

    // Makes page 0 from one or two ready bitmaps (at least one); kind 255.
    bool AdoptBitmaps(const PackedBitmap* main, const PackedBitmap* source);

    // Milliseconds from BeginLoad to EndLoad of the last load.
    uint32_t DecodeMilliseconds() const { return decodeMs_; }

protected:
    // Builds the format decoder; tests substitute their own formats here.
    virtual std::unique_ptr<ImageDecoder> MakeDecoder(ImageKind kind, const ImageSource& source,
                                                      ImageError* error);

private:
    enum class Source { None, FileName, Resource, Memory, FileSlice };

    ImagePage* MutablePage(int n);
    ImagePage* EnsurePage(int n);
    ImageSource DecoderSource();
    const char* ResourceKey() const;
    std::unique_ptr<ImageDecoder> CreateSourceDecoder();
    bool StartPage();
    void TakeOverBitmaps(ImagePage* page);
    void ReleasePage(ImagePage* page);
    void SetNative(ImagePage* page, const DecoderInfo& info);
    void ReplaceAnimation(std::unique_ptr<DecoderRecord> record);

    Source source_ = Source::None;
    std::string fileName_;
    std::string resolvedName_;  // the shortcut's target, or the name itself
    gfx::ModuleHandle module_ = nullptr;
    std::string resourceName_;
    uintptr_t resourceId_ = 0;  // an integer resource id instead of a name
    const void* memory_ = nullptr;
    gfx::FileHandle file_{};
    int64_t offset_ = 0;
    int64_t length_ = 0;

    ImageKind kind_ = kind::kNotIdentified;
    std::vector<std::unique_ptr<ImagePage>> pages_;
    int currentPage_ = 0;
    int adoptedPages_ = 0;
    std::unique_ptr<ImageDecoder> decoder_;
    LoadRequest request_;
    bool pageTaken_ = false;  // the current page already holds its finished bitmaps
    int64_t startTick_ = 0;
    uint32_t decodeMs_ = 0;
    ImageError lastError_ = imgerr::kNone;
    std::unique_ptr<DecoderRecord> animation_;
    gfx::PaletteHandle animationPalette_ = nullptr;  // its shared palette, as pages saw it
    gfx::PaletteHandle loadSharedPalette_ = nullptr;  // shared palette handed out by this load
    // Animation records replaced by a later load while pages still point to
    // their shared palettes; dropped once no page does.
    struct RetiredAnimation {
        std::unique_ptr<DecoderRecord> record;
        gfx::PaletteHandle palette = nullptr;
    };
    std::vector<RetiredAnimation> retired_;
    bool allDone_ = false;
    bool pagesKnown_ = false;
};
