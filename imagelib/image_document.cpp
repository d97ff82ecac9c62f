/*
 * Runs the stepwise decode of one image source into a list of pages and tracks who owns the
 * bitmaps and palettes along the way. A probe finds the kind, the kind selects a decoder, and the
 * decoder's handles are first lent to the current page, then passed to it when the page finishes
 * or the load ends. BeginLoad, ContinueLoad and EndLoad share decoder_, request_ and currentPage_,
 * and a new load cannot begin until EndLoad has cleared decoder_. Palettes shared between GIF
 * frames stay with the animation record, so a replaced record is kept while a page still points to
 * its palette.
 */
#include "imagelib/image_document.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagelib/codec_table.h"
#include "imagelib/probes.h"

namespace {

// Capacity step for pages_: the constructor reserves 64 slots, and adding the 65th page reserves
// 128.
constexpr size_t kPageGrowStep = 64;
// Page indices are 16-bit in every caller's records.
constexpr int kMaxPages = 32767;
// ContinueLoad calls that move neither the progress nor the page before
// LoadAll gives up on a decoder that does not advance.
constexpr int kMaxStalls = 64;

// Uses the steady clock, so a change of the system time during a load cannot distort the measured
// duration.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// |height| without overflowing on the most negative value a file can hold.
int32_t AbsHeight(int32_t height) {
    // Negating INT32_MIN would overflow, so it is clamped to 2147483647, one below its true
    // magnitude.
    if (height == INT32_MIN) return INT32_MAX;
    return height < 0 ? -height : height;
}

// Number of colour table entries, 0 above 8 bits. A count of zero or one too large for the depth
// means a full table: at 4 bits, clrUsed 0 or 300 gives 16, while 10 gives 10. The result cannot
// exceed 256, which the fixed colour array in SectionFromPacked relies on.
int TableEntries(const BitmapInfoHeader& header) {
    if (header.bitCount > 8) return 0;
    const int full = 1 << header.bitCount;
    return header.clrUsed == 0 || header.clrUsed > static_cast<uint32_t>(full) ? full
                                                                               : static_cast<int>(header.clrUsed);
}

// A section holding a copy of a packed bitmap; for 8 bits or fewer also a
// palette of its colour table when *palette is still empty.
gfx::BitmapHandle SectionFromPacked(const PackedBitmap& packed, gfx::PaletteHandle* palette) {
    BitmapInfoHeader header;
    // Copied out because the caller's block need not be aligned for the header struct.
    std::memcpy(&header, packed.info, sizeof(header));
    // Headers longer than BITMAPINFOHEADER are accepted, since the table is located by
    // header.size. INT32_MIN is refused because its magnitude does not fit a 32-bit height.
    if (header.size < sizeof(header) || header.width <= 0 || header.height == 0 || header.height == INT32_MIN)
        return nullptr;
    const uint8_t* table = static_cast<const uint8_t*>(packed.info) + header.size;
    void* bits = nullptr;
    gfx::BitmapHandle bitmap = gfx::CreateDibSection(header, table, gfx::ColorUse::Rgb, nullptr, &bits);
    if (!bitmap || !bits) {
        if (bitmap) gfx::DeleteBitmap(bitmap);
        return nullptr;
    }
    // Computed in 64 bits: a stride of 40,000 and a height of 60,000 give 2,400,000,000 bytes, too
    // many for a 32-bit int. The height's sign only tells the row order, so its magnitude counts.
    const int64_t bytes = static_cast<int64_t>(DibStride(header.width, header.bitCount)) *
                          std::abs(static_cast<int64_t>(header.height));
    // The smaller of the two sizes bounds the copy, so a short input is not read past its end and
    // a long one does not overrun the section.
    const size_t copy = packed.size < static_cast<uint64_t>(bytes) ? packed.size : static_cast<size_t>(bytes);
    if (packed.pixels) std::memcpy(bits, packed.pixels, copy);
    const int entries = TableEntries(header);
    // A palette made by an earlier call is kept, so when two bitmaps are adopted the first one
    // with a colour table supplies it.
    if (entries > 0 && !*palette) {
        RgbTriple colors[256];
        const RgbQuad* quads = reinterpret_cast<const RgbQuad*>(table);
        for (int i = 0; i < entries; ++i) colors[i] = RgbTriple{quads[i].red, quads[i].green, quads[i].blue};
        *palette = gfx::CreatePalette(colors, entries);
    }
    return bitmap;
}

}  // namespace

ImageDocument::ImageDocument() { pages_.reserve(kPageGrowStep); }

ImageDocument::ImageDocument(const char* fileName) : ImageDocument() { SetFileName(fileName); }

ImageDocument::ImageDocument(gfx::ModuleHandle module, const char* resourceName) : ImageDocument() {
    source_ = Source::Resource;
    module_ = module;
    // Windows passes integer resource ids in the pointer itself, with values below 0x10000. Such a
    // value must not be read as a string: id 101 is stored as the number 101, and ResourceKey
    // casts it back.
    if (reinterpret_cast<uintptr_t>(resourceName) < 0x10000)
        resourceId_ = reinterpret_cast<uintptr_t>(resourceName);
    else
        resourceName_ = resourceName;
}

const char* ImageDocument::ResourceKey() const {
    return resourceId_ ? reinterpret_cast<const char*>(resourceId_) : resourceName_.c_str();
}

// Just the pointer is kept, and it is handed on again at each identification and decoder creation,
// so the block must stay valid for as long as the document may use it.
ImageDocument::ImageDocument(const void* data, size_t length) : ImageDocument() {
    source_ = Source::Memory;
    memory_ = data;
    length_ = static_cast<int64_t>(length);
}

// The handle is stored but not closed by the document; the caller keeps it open while the document
// may identify or load.
ImageDocument::ImageDocument(gfx::FileHandle file, int64_t offset, int64_t length) : ImageDocument() {
    source_ = Source::FileSlice;
    file_ = file;
    offset_ = offset;
    length_ = length;
}

ImageDocument::~ImageDocument() {
    // Ends a running load first, so bitmaps still held by the decoder pass to the page and are
    // deleted with it.
    ReleaseAll();
    pages_.clear();
    // After the pages: their shared palettes live in these.
    retired_.clear();
    animation_.reset();
}

void ImageDocument::SetFileName(const char* name) {
    source_ = Source::FileName;
    fileName_ = name ? name : "";
    // Clearing the resolved name and the kind makes the next Kind call resolve and probe the new
    // file instead of reusing the old result.
    resolvedName_.clear();
    kind_ = kind::kNotIdentified;
}

const char* ImageDocument::ErrorText() const { return ::ErrorText(lastError_); }

void ImageDocument::ColorText(char* out, size_t outSize) const {
    if (const ImagePage* page = CurrentPage()) {
        ::ColorText(page->colorClass, page->grayscale, out, outSize);
    } else if (out && outSize > 0) {
        std::snprintf(out, outSize, "%s", "Unknown");
    }
}

ImagePage* ImageDocument::MutablePage(int n) {
    if (n < 0) n = currentPage_;
    return n < PageCount() ? pages_[static_cast<size_t>(n)].get() : nullptr;
}

// Can return null even for the current page, because SetCurrentPage accepts an index before a page
// exists for it. Callers must check.
const ImagePage* ImageDocument::Page(int n) const {
    if (n < 0) n = currentPage_;
    return n < PageCount() ? pages_[static_cast<size_t>(n)].get() : nullptr;
}

// Fills any gap on the way: asking for page 5 of an empty document creates pages 0 to 5, with
// sizes of 0. Pages are held by pointer, so an ImagePage address stays valid when the vector
// grows.
ImagePage* ImageDocument::EnsurePage(int n) {
    while (PageCount() <= n) {
        if (pages_.size() == pages_.capacity()) pages_.reserve(pages_.size() + kPageGrowStep);
        pages_.push_back(std::make_unique<ImagePage>());
    }
    return pages_[static_cast<size_t>(n)].get();
}

bool ImageDocument::Identify() {
    ImageInfo info;
    bool found = false;
    switch (source_) {
    case Source::FileName:
        // Resolved afresh at each identification, and the result is kept because DecoderSource
        // hands the same name to the decoder.
        resolvedName_ = probe_platform::ResolveShortcut(fileName_.c_str());
        if (resolvedName_.empty() || !probe_platform::IsReadable(resolvedName_.c_str())) {
            lastError_ = imgerr::kCannotAccess;
            kind_ = kind::kFailed;
            return false;
        }
        found = ProbeFile(resolvedName_.c_str(), &info);
        break;
    case Source::Resource: found = ProbeResource(module_, ResourceKey(), &info); break;
    case Source::Memory: found = ProbeMemory(memory_, static_cast<size_t>(length_), &info); break;
    case Source::FileSlice: found = ProbeFileSlice(file_, offset_, length_, &info); break;
    case Source::None:
        lastError_ = imgerr::kInvalidOperation;
        kind_ = kind::kFailed;
        return false;
    }
    if (!found) {
        lastError_ = imgerr::kBadImageHeader;
        kind_ = kind::kFailed;
        return false;
    }
    // Guarantees that page 0 exists as well as the current one. The probe describes page 0 alone:
    // with current page 2, newly created pages 1 and 2 keep size 0 until CountPages or a load
    // fills them.
    EnsurePage(currentPage_);
    ImagePage* first = pages_[0].get();
    first->nativeWidth = info.width;
    // Top-down bitmaps probe with a negative height; the picture's height is
    // what every caller shows.
    first->nativeHeight = AbsHeight(info.height);
    first->colorClass = info.colorClass;
    kind_ = info.kind;
    return true;
}

// A failed result is cached too, so repeated calls do not probe again; CreateSourceDecoder resets
// it when a retry is wanted.
ImageKind ImageDocument::Kind() {
    if (kind_ == kind::kNotIdentified) Identify();
    return kind_;
}

int ImageDocument::Width(int n) {
    // A source that failed to identify is not probed again on every call.
    if (pages_.empty() && kind_ == kind::kNotIdentified) Identify();
    const ImagePage* page = Page(n);
    if (!page) return 0;
    // With a fit box the two sizes differ: a 4000 pixel wide picture decoded to 800 reports 800.
    // BeginLoad zeroes the decoded size, so 4000 is reported until the page has started.
    return page->width ? page->width : page->nativeWidth;
}

int ImageDocument::Height(int n) {
    // A source that failed to identify is not probed again on every call.
    if (pages_.empty() && kind_ == kind::kNotIdentified) Identify();
    const ImagePage* page = Page(n);
    if (!page) return 0;
    return page->height ? page->height : page->nativeHeight;
}

int ImageDocument::NativeWidth(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->nativeWidth : 0;
}

int ImageDocument::NativeHeight(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->nativeHeight : 0;
}

ColorClass ImageDocument::ColorClassOf(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->colorClass : 0;
}

bool ImageDocument::IsGrayscale(int n) const {
    const ImagePage* page = Page(n);
    return page && page->grayscale;
}

// The result points into this document's own strings, so resolvedName_ and resourceName_ must not
// change while a decoder may still use it.
ImageSource ImageDocument::DecoderSource() {
    ImageSource source;
    switch (source_) {
    case Source::FileName:
        if (resolvedName_.empty()) resolvedName_ = probe_platform::ResolveShortcut(fileName_.c_str());
        source.type = SourceType::FileName;
        source.fileName = resolvedName_.c_str();
        break;
    case Source::Resource:
        source.type = SourceType::Resource;
        source.module = module_;
        source.resourceName = ResourceKey();
        break;
    case Source::Memory:
        source.type = SourceType::Memory;
        source.data = memory_;
        source.length = length_;
        break;
    case Source::FileSlice:
        source.type = SourceType::FileSlice;
        source.file = file_;
        source.offset = offset_;
        source.length = length_;
        break;
    case Source::None: break;
    }
    return source;
}

// Loads and CountPages both get their decoders through this virtual call, so an override serves
// both.
std::unique_ptr<ImageDecoder> ImageDocument::MakeDecoder(ImageKind kind, const ImageSource& source,
                                                         ImageError* error) {
    return CreateDecoder(kind, source, error);
}

std::unique_ptr<ImageDecoder> ImageDocument::CreateSourceDecoder() {
    ImageKind kind = Kind();
    if (kind < 0) {
        // A failed identification is tried again, so this load carries its
        // error (BeginLoad has cleared the last one) and a file that has
        // become readable since loads.
        kind_ = kind::kNotIdentified;
        kind = Kind();
        if (kind < 0) return nullptr;
    }
    ImageError error = imgerr::kNone;
    std::unique_ptr<ImageDecoder> decoder = MakeDecoder(kind, DecoderSource(), &error);
    // A factory that returns null without a reason is reported as an unknown format, so the
    // failure still carries an error.
    if (!decoder) lastError_ = error ? error : imgerr::kUnknownFormat;
    return decoder;
}

// Leaves the decoded size and the bitmaps alone, which lets CountPages refresh a page that already
// holds a picture.
void ImageDocument::SetNative(ImagePage* page, const DecoderInfo& info) {
    page->nativeWidth = info.nativeWidth;
    page->nativeHeight = info.nativeHeight;
    page->colorClass = info.colorClass;
    page->grayscale = info.grayscale;
}

bool ImageDocument::BeginLoad(const LoadRequest& request) {
    if (decoder_) return false;  // the running load keeps its state and error
    request_ = request;
    // Settled once here, because StartPage reads it again for later pages and they should all be
    // decoded for the same depth.
    if (request_.displayBits <= 0) request_.displayBits = gfx::ScreenBitsPerPixel();
    // The pages this load concerns lose their old pictures; their decoded
    // size is known again once each page starts.
    for (int i = 0; i < PageCount(); ++i) {
        // A single-page load leaves the pictures of the other pages in place.
        if (!request_.allPages && i != currentPage_) continue;
        ImagePage* page = pages_[static_cast<size_t>(i)].get();
        ReleasePage(page);
        page->width = page->height = 0;
    }
    allDone_ = false;
    pageTaken_ = false;
    loadSharedPalette_ = nullptr;
    lastError_ = imgerr::kNone;
    startTick_ = NowMs();
    decoder_ = CreateSourceDecoder();
    if (!decoder_) return false;
    // The decoder stays set on failure here or in StartPage, so IsLoading remains true and another
    // BeginLoad is refused until EndLoad is called.
    if (!decoder_->Open()) {
        lastError_ = decoder_->LastError();
        return false;
    }
    return StartPage();
}

// Readies the current page for decoding. BeginLoad calls it for the first page, and ContinueLoad
// for later ones in an all-pages load. On failure no page is added and pageTaken_ is left as it
// was.
bool ImageDocument::StartPage() {
    if (!decoder_->SelectPage(currentPage_)) {
        lastError_ = decoder_->LastError();
        return false;
    }
    DecodeSettings settings;
    settings.displayBits = NormalizeDisplayBits(request_.displayBits);
    settings.legacyDisplay = request_.legacyDisplay != 0;
    settings.busy = request_.busy;
    settings.maxWidth = request_.maxWidth;
    settings.maxHeight = request_.maxHeight;
    settings.ditherMode = request_.ditherMode;
    settings.dither16 = request_.dither16;
    settings.gamma = request_.gamma;
    settings.bottomUp = request_.bottomUp != 0;
    settings.forceHalftone = request_.forceHalftone != 0;
    settings.wantMain = request_.wantMain != 0;
    settings.wantSource = request_.wantSource != 0;
    settings.deviceDependent = request_.deviceDependent != 0;
    settings.colorProfiles = request_.colorProfiles != 0;
    settings.autoOrient = request_.autoOrient != 0;
    if (!decoder_->Begin(settings)) {
        lastError_ = decoder_->LastError();
        return false;
    }
    // Created after SelectPage and Begin have succeeded, so trying index 3 of a three-frame file
    // fails above and the page count stays 3.
    ImagePage* page = EnsurePage(currentPage_);
    const DecoderInfo info = decoder_->Info();
    SetNative(page, info);
    page->width = info.outputWidth;
    page->height = info.outputHeight;
    page->outputBits = static_cast<uint8_t>(info.outputBits);
    page->complete = false;
    // The decoder owns these until the page finishes.
    page->mainBitmap = decoder_->MainBitmap();
    page->sourceBitmap = decoder_->SourceBitmap();
    page->palette = decoder_->Palette();
    // With the flags cleared, releasing the page in mid-load forgets the handles without deleting
    // what the decoder still owns.
    page->ownsMain = page->ownsSource = page->ownsPalette = false;
    page->sharedPalette = false;
    // The frames of a GIF may use one palette that belongs to the animation record. Marking it
    // shared keeps ReleasePage from deleting it, and loadSharedPalette_ lets ReplaceAnimation link
    // it to its record.
    if (kind_ == kind::kGif && !request_.forceHalftone && decoder_->SharedPalette()) {
        page->palette = decoder_->SharedPalette();
        page->sharedPalette = true;
        loadSharedPalette_ = page->palette;
    }
    pageTaken_ = false;
    return true;
}

// Moves ownership of the finished handles from the decoder to the page. Each handle is read before
// the matching Take call, whose result is not used. A second call for the same page does nothing,
// since pageTaken_ is set.
void ImageDocument::TakeOverBitmaps(ImagePage* page) {
    if (pageTaken_ || !page) return;
    if (gfx::BitmapHandle main = decoder_->MainBitmap()) {
        decoder_->TakeMainBitmap();
        page->mainBitmap = main;
        page->ownsMain = true;
    }
    if (gfx::BitmapHandle source = decoder_->SourceBitmap()) {
        decoder_->TakeSourceBitmap();
        page->sourceBitmap = source;
        page->ownsSource = true;
    }
    // A shared palette stays with its present owner; taking it would make the page delete a
    // palette that other frames still use.
    if (!page->sharedPalette && !decoder_->PaletteIsShared()) {
        if (gfx::PaletteHandle palette = decoder_->Palette()) {
            decoder_->TakePalette();
            page->palette = palette;
            page->ownsPalette = true;
        }
    }
    pageTaken_ = true;
}

bool ImageDocument::ContinueLoad(int rows, int* rectCount, ImageRect* rects) {
    if (!decoder_) return false;
    // The finished page is handed over on the call after its last rows. A single-page load stops
    // here, while an all-pages load uses this call to start the next page and decodes no rows.
    if (decoder_->Progress() >= 10000) {
        if (rectCount) *rectCount = 0;  // no rows decoded by this call
        TakeOverBitmaps(MutablePage(currentPage_));
        if (!request_.allPages || allDone_) return true;
        if (ImagePage* page = MutablePage(currentPage_)) page->complete = true;
        ++currentPage_;
        // A next page that will not start ends the load instead of failing the call. The index
        // steps back to the last good page, whose pageTaken_ is still true, so EndLoad does not
        // take its bitmaps twice. An error other than kNoSuchPage remains in lastError_.
        if (!StartPage()) {
            --currentPage_;
            allDone_ = true;
            pagesKnown_ = true;
            // Running out of pages is how every all-pages load ends.
            if (lastError_ == imgerr::kNoSuchPage) lastError_ = imgerr::kNone;
        }
        return true;
    }
    const bool ok = decoder_->ReadRows(rows, rectCount, rects);
    if (!ok) lastError_ = decoder_->LastError();
    // Rectangles from the decoder are replaced for frames after the first: none while the frame is
    // incomplete, then one covering the whole page.
    if (request_.allPages && currentPage_ > 0 && rectCount) {
        // Later frames are shown whole once they are complete.
        if (decoder_->Progress() > 9999) {
            const ImagePage* page = Page(currentPage_);
            *rectCount = 1;
            if (rects) rects[0] = ImageRect{0, 0, page->width, page->height};
        } else {
            *rectCount = 0;
        }
    }
    return ok;
}

// Does nothing without a decoder, so it may be called after any BeginLoad result or twice in a
// row. The page takes its bitmaps and the animation record is taken out before the decoder is
// destroyed.
void ImageDocument::EndLoad(bool discardIfIncomplete) {
    if (!decoder_) return;
    // Read now because the decoder is gone by the time the discard test needs it.
    const int progress = decoder_->Progress();
    if (ImagePage* page = MutablePage(currentPage_)) {
        TakeOverBitmaps(page);
        page->complete = true;
    }
    // Must come before request_ is reset below, which clears allPages.
    if (request_.allPages) currentPage_ = 0;
    ReplaceAnimation(decoder_->TakeRecord());
    decoder_->Finish();
    decoder_.reset();
    request_ = LoadRequest();
    // Discarding empties all pages, not just the current one: a load stopped at 4200 leaves no
    // pictures behind.
    if (progress < 10000 && discardIfIncomplete) {
        for (auto& page : pages_) ReleasePage(page.get());
        allDone_ = false;
    }
    decodeMs_ = static_cast<uint32_t>(NowMs() - startTick_);
}

void ImageDocument::ReplaceAnimation(std::unique_ptr<DecoderRecord> record) {
    // Pages that this load did not touch may still show the old record's
    // shared palette; keep that record until none does.
    if (animation_) retired_.push_back(RetiredAnimation{std::move(animation_), animationPalette_});
    animation_ = std::move(record);
    animationPalette_ = loadSharedPalette_;
    loadSharedPalette_ = nullptr;
    // Runs from the end so that erasing an entry does not shift those still to be visited; an
    // empty list skips the loop. A record without a shared palette matches no page and is dropped
    // at once.
    for (size_t i = retired_.size(); i-- > 0;) {
        bool used = false;
        for (const auto& page : pages_)
            used = used || (page->sharedPalette && page->palette && page->palette == retired_[i].palette);
        if (!used) retired_.erase(retired_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ImageDocument::LoadAll(const LoadRequest& request) {
    // Also ends a load in progress, which BeginLoad would otherwise refuse to replace.
    ReleaseAll();
    if (!BeginLoad(request)) {
        EndLoad(false);
        return false;
    }
    bool ok = true;
    int stalls = 0;
    int lastProgress = -1, lastPage = -1;
    // In an all-pages load Progress stays at 9999 or below until no further page starts, so the
    // loop also makes the calls that move from page to page.
    while (Progress() < 10000) {
        const ImagePage* page = CurrentPage();
        // Asks for the whole page in one call; one row is the fallback when the height is not
        // known.
        const int rows = page && page->height > 0 ? page->height : 1;
        ok = ContinueLoad(rows);
        if (!ok) break;
        const int progress = Progress();
        // A change of page counts as movement even at equal progress. The first call cannot match
        // the initial -1, and the 64th repeat in a row ends the load with kBadLines.
        if (progress == lastProgress && currentPage_ == lastPage) {
            if (++stalls >= kMaxStalls) {
                lastError_ = imgerr::kBadLines;
                ok = false;
                break;
            }
        } else {
            stalls = 0;
        }
        lastProgress = progress;
        lastPage = currentPage_;
    }
    // Rows decoded before a failure are kept, since nothing is discarded here.
    EndLoad(false);
    return ok;
}

int ImageDocument::Progress() const {
    if (decoder_) {
        const int progress = decoder_->Progress();
        if (!request_.allPages) return progress;
        if (allDone_) return 10000;
        // A page at 10000 is not the end of an all-pages load, so 9999 is reported until allDone_
        // is set.
        return progress >= 10000 ? 9999 : progress;
    }
    const ImagePage* page = CurrentPage();
    // Without a decoder, holding either bitmap counts as fully loaded, even if the load was ended
    // early and its rows were kept.
    return page && (page->mainBitmap || page->sourceBitmap) ? 10000 : 0;
}

ImageRect ImageDocument::UpdatedRect() const {
    if (decoder_) return decoder_->UpdatedRect();
    const ImagePage* page = CurrentPage();
    if (page && (page->mainBitmap || page->sourceBitmap)) return ImageRect{0, 0, page->width, page->height};
    return ImageRect{};
}

// Deletes what the page owns and forgets the rest. The handles are nulled and the flags return to
// their defaults, so a second call is harmless. Sizes and colour class stay, and BeginLoad clears
// the decoded size itself.
void ImageDocument::ReleasePage(ImagePage* page) {
    if (page->mainBitmap && page->ownsMain) gfx::DeleteBitmap(page->mainBitmap);
    if (page->sourceBitmap && page->ownsSource) gfx::DeleteBitmap(page->sourceBitmap);
    if (page->palette && page->ownsPalette && !page->sharedPalette) gfx::DeletePalette(page->palette);
    page->mainBitmap = nullptr;
    page->sourceBitmap = nullptr;
    page->palette = nullptr;
    page->ownsMain = page->ownsSource = page->ownsPalette = true;
    page->sharedPalette = false;
}

void ImageDocument::Release(int n) {
    if (ImagePage* page = MutablePage(n)) ReleasePage(page);
    allDone_ = false;
}

void ImageDocument::ReleaseAll() {
    // Must run before the loop, so bitmaps the decoder hands over are deleted with the others. The
    // record in animation_ survives, and Animation still returns it.
    EndLoad(true);
    for (auto& page : pages_) ReleasePage(page.get());
    retired_.clear();  // no page refers to them any more
    allDone_ = false;
    // The decode's outcome goes with its pictures, so a reload or another
    // page decodes afresh; a file that could not be identified stays failed.
    if (kind_ >= 0) lastError_ = imgerr::kNone;
}

void ImageDocument::SetCurrentPage(int n) {
    if (n < 0 || n > kMaxPages || n == currentPage_) return;
    // Ending an all-pages load sets currentPage_ to 0, so the new index has to be stored
    // afterwards. Out-of-range or unchanged indices return above without disturbing a running
    // load.
    EndLoad(true);
    currentPage_ = n;
}

// Works with a decoder of its own, leaving decoder_ and its position untouched.
bool ImageDocument::CountPages() {
    std::unique_ptr<ImageDecoder> decoder = CreateSourceDecoder();
    if (!decoder) return false;
    if (!decoder->Open()) {
        lastError_ = decoder->LastError();
        decoder->Close();
        return false;
    }
    // The first index that cannot be selected ends the count: with three pages, 0 to 2 succeed and
    // 3 stops the loop. Pages are added but not removed, and the failed selection is not recorded
    // as an error.
    for (int i = 0; i <= kMaxPages && decoder->SelectPage(i); ++i) SetNative(EnsurePage(i), decoder->Info());
    decoder->Close();
    pagesKnown_ = true;
    return true;
}

// The pointer is borrowed; a later load may replace the record and free it.
DecoderRecord* ImageDocument::Animation() const {
    if (decoder_ && decoder_->Record()) return decoder_->Record();
    return animation_.get();
}

gfx::BitmapHandle ImageDocument::MainBitmap(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->mainBitmap : nullptr;
}

gfx::BitmapHandle ImageDocument::SourceBitmap(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->sourceBitmap : nullptr;
}

gfx::PaletteHandle ImageDocument::Palette(int n) const {
    const ImagePage* page = Page(n);
    return page ? page->palette : nullptr;
}

// Only the ownership flag changes. The page still lists the handle, so SourceBitmap keeps
// returning it after the caller has taken over.
gfx::BitmapHandle ImageDocument::TakeSourceBitmap(int n) {
    ImagePage* page = MutablePage(n);
    if (!page) return nullptr;
    page->ownsSource = false;
    return page->sourceBitmap;
}

bool ImageDocument::AdoptBitmaps(const PackedBitmap* main, const PackedBitmap* source) {
    if (main && !main->info) main = nullptr;
    if (source && !source->info) source = nullptr;
    if (!main && !source) {
        lastError_ = imgerr::kInvalidOutput;
        return false;
    }
    // Comes before currentPage_ is set and page 0 is emptied, because it may still hand the
    // decoder's bitmaps to a page.
    EndLoad(true);
    currentPage_ = 0;
    ImagePage* page = EnsurePage(0);
    ReleasePage(page);
    BitmapInfoHeader mainHeader{}, sourceHeader{};
    if (main) std::memcpy(&mainHeader, main->info, sizeof(mainHeader));
    if (source) std::memcpy(&sourceHeader, source->info, sizeof(sourceHeader));
    // The main bitmap gives the shown size and the source bitmap the native one, each standing in
    // for the other when absent. A 100 by 50 main with a 400 by 200 source gives width 100 and
    // native width 400.
    const BitmapInfoHeader& sizes = main ? mainHeader : sourceHeader;
    const BitmapInfoHeader& native = source ? sourceHeader : mainHeader;
    page->width = sizes.width;
    page->height = AbsHeight(sizes.height);
    page->nativeWidth = native.width;
    page->nativeHeight = AbsHeight(native.height);
    page->colorClass = static_cast<ColorClass>(native.bitCount);
    page->outputBits = static_cast<uint8_t>(sizes.bitCount);
    page->grayscale = false;
    page->complete = true;
    gfx::PaletteHandle palette = nullptr;
    if (main) page->mainBitmap = SectionFromPacked(*main, &palette);
    if (source) page->sourceBitmap = SectionFromPacked(*source, &palette);
    // ReleasePage has set the owns flags, so the page will delete this palette and both sections.
    page->palette = palette;
    kind_ = kind::kAdopted;
    adoptedPages_ = 1;
    allDone_ = true;
    pagesKnown_ = true;
    // A section that could be made stays on the page although the call reports failure, and the
    // kind remains adopted.
    if ((main && !page->mainBitmap) || (source && !page->sourceBitmap)) {
        lastError_ = imgerr::kNoBitmap;
        return false;
    }
    lastError_ = imgerr::kNone;
    return true;
}
