// The loading document: identification, the step-wise load and its progress,
// page records and bitmap ownership, all-pages loads, adopted bitmaps and the
// errors each failure ends in.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagelib/image_document.h"
#include "imagelib/probes.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/gif_fixtures.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// A 24-bit bottom-up bitmap whose pixel (x, y) is red x, green y, blue 7.
Bytes Bmp24(int width, int height, bool topDown = false) {
    // Each value packs one pixel as 0xRRGGBB: x = 29, y = 11 gives 0x1D0B07. A channel holds 8
    // bits, so both sides must stay at 256 or below, or a column number would spill out of red and
    // a row number into it.
    std::vector<uint32_t> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) values.push_back((static_cast<uint32_t>(x) << 16) | (y << 8) | 7);
    BmpLayout layout;
    layout.width = width;
    // A negative height is how a bitmap header marks top-down rows. StoreRows gets the same flag,
    // so header and stored order agree and the picture comes out the same either way.
    layout.height = topDown ? -height : height;
    layout.bits = 24;
    layout.pixels = StoreRows(values, width, height, 24, topDown);
    return BuildBmp(layout);
}

// Reads pixel (x, y), counted from the top, of a 24-bit section. Loads keep
// rows top row first unless they ask for bottom-up rows; the section's own
// header does not say so reliably under every GDI.
RgbTriple Pixel24(gfx::BitmapHandle bitmap, int x, int y, bool bottomUp = false) {
    gfx::DibInfo info;
    // Without readable section bits the result is a zeroed triple. Blue is 7 in each Bmp24 pixel,
    // so zeros can't pass for one of those, but a check on red 0 or green 0 alone would not
    // notice.
    if (!gfx::GetDibInfo(bitmap, &info) || !info.bits) return {};
    const int height = info.header.height < 0 ? -info.header.height : info.header.height;
    // The last memory row is the top one in bottom-up storage: with height 10, y = 9 maps to row 0
    // and y = 0 to row 9.
    const int row = bottomUp ? height - 1 - y : y;
    // The stride includes the padding at the end of a row, so rows are stepped by it and not by 3
    // * width. Within a pixel the bytes run blue, green, red, hence p[2] for red.
    const uint8_t* p = static_cast<const uint8_t*>(info.bits) + static_cast<size_t>(row) * info.stride + 3 * x;
    return RgbTriple{p[2], p[1], p[0]};
}

// A made-up multi-page format: page n is (width + n) × height, each row a
// single colour; it can also stall (emit nothing) or fail at a row.
struct StripeFormat {
    int pages = 3;
    int width = 6;
    int height = 5;
    // A stalled decoder reports success with no rows, which is different from an error and has to
    // be noticed by the caller.
    bool stall = false;
    // Rows count from 0, so -1 matches none and the decode never fails.
    int failAtRow = -1;
};

// Makes its pixels from the format alone and ignores the source bytes. SetPage must have fixed the
// row length before BeginDecode sizes the row buffer, and BeginDecode must run before ReadLines,
// which continues from emitted_ on each call.
class StripeDecoder : public ImageDecoder {
public:
    StripeDecoder(const ImageSource& source, const StripeFormat& format) : ImageDecoder(source), format_(format) {}

    bool ReadHeader() override {
        kind_ = kind::kBmp;
        deliveredBits_ = 24;
        colorClass_ = 24;
        return SetPage(0);
    }
    bool SelectPage(int n) override {
        // A page out of range fails before any field changes, so the decoder stays on the page it
        // had.
        if (n < 0 || n >= format_.pages) return Fail(imgerr::kNoSuchPage);
        return SetPage(n);
    }
    bool BeginDecode() override {
        // All three channels start at 40 times the page number, so page 2 is filled with 80 and a
        // test can tell from red which page a bitmap came from. Page 6, at 240, is the last that
        // fits a byte.
        row_.assign(static_cast<size_t>(rowLength_) * 3, static_cast<uint8_t>(40 * currentPage_));
        emitted_ = 0;
        return Succeed();
    }
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override {
        // Asking for rows once the page is complete is an error here, not an empty success.
        if (emitted_ >= outputHeight_) return Fail(imgerr::kInvalidOperation);
        if (format_.stall) {
            if (rectCount) *rectCount = 0;
            return Succeed();
        }
        int done = 0;
        // Stops at the requested count or at the last row, whichever comes first: with 5 rows and
        // steps of 2, the calls deliver 2, 2 and 1.
        while (done < n && emitted_ < outputHeight_) {
            // Rows before the failing one have already gone through PutRow, so they survive in the
            // output. This call returns without reporting them as a rectangle.
            if (emitted_ == format_.failAtRow) return Fail(imgerr::kBadLines);
            // Only green changes from row to row, so the pixel tells its row by green and its page
            // by red.
            row_[1] = static_cast<uint8_t>(emitted_);
            if (!PutRow(row_.data(), emitted_)) return false;
            ++emitted_;
            ++done;
        }
        ReportRows(emitted_, done, false, rectCount, rects);
        return Succeed();
    }
    bool EndDecode() override {
        row_.clear();
        return Succeed();
    }

private:
    // Width grows by one with each page: 6, 7, 8 for the default format. Equal sizes would hide a
    // mix-up between page records.
    bool SetPage(int n) {
        currentPage_ = n;
        nativeWidth_ = format_.width + n;
        nativeHeight_ = format_.height;
        rowLength_ = nativeWidth_;
        return Succeed();
    }

    StripeFormat format_;
    std::vector<uint8_t> row_;
    // Next row to deliver, counted from the top; BeginDecode sets it back to 0 for each page.
    int emitted_ = 0;
};

// A document whose decoder is the stripe format whatever the probe found.
class StripeDocument : public ImageDocument {
public:
    StripeDocument(const Bytes& bytes, const StripeFormat& format)
        : ImageDocument(bytes.data(), bytes.size()), format_(format) {}

protected:
    // The probe still works on the real bytes, so the tests pass a small valid bitmap to get
    // through identification. Its 4 × 4 size differs from the stripe sizes, which shows whose
    // numbers end up in the page.
    std::unique_ptr<ImageDecoder> MakeDecoder(ImageKind, const ImageSource& source, ImageError*) override {
        return std::make_unique<StripeDecoder>(source, format_);
    }

private:
    StripeFormat format_;
};

TEST(DocumentIdentify, KindAndNativeSizeFromTheProbe) {
    const Bytes bmp = Bmp24(40, 20, true);
    ImageDocument document(bmp.data(), bmp.size());
    // No page record exists until something triggers identification; the Width call below does.
    EXPECT_EQ(document.PageCount(), 0);
    EXPECT_EQ(document.Width(), 40);  // identifies on first use
    EXPECT_EQ(document.Kind(), kind::kBmp);
    // The probe sees a top-down file's negative height; the page keeps the picture's.
    EXPECT_EQ(document.Height(), 20);
    EXPECT_EQ(document.NativeHeight(0), 20);
    EXPECT_EQ(document.ColorClassOf(0), 24);
    // A page without a record answers 0 instead of failing.
    EXPECT_EQ(document.Width(5), 0);
    char text[32];
    document.ColorText(text, sizeof(text));
    EXPECT_STREQ(text, "Truecolor");
    ImageDocument none;
    none.ColorText(text, sizeof(text));
    EXPECT_STREQ(text, "Unknown");
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(document.Progress(), 0);
}

TEST(DocumentIdentify, UnreadableAndUnknownSources) {
    ImageDocument missing(FixturePath("no_such_picture.bmp").c_str());
    EXPECT_FALSE(missing.Identify());
    EXPECT_EQ(missing.LastError(), imgerr::kCannotAccess);
    EXPECT_STREQ(missing.ErrorText(), "Cannot access file");
    EXPECT_EQ(missing.Kind(), kind::kFailed);

    ImageDocument folder(FixturePath("").c_str());
    EXPECT_FALSE(folder.Identify());
    EXPECT_EQ(folder.LastError(), imgerr::kCannotAccess);

    const std::string junkPath = FixturePath("junk.bmp");
    // A bitmap starts with the letters BM. This file is all 0x42, the letter B, so the first
    // signature byte matches and the second does not.
    ASSERT_TRUE(WriteFileBytes(junkPath, Bytes(500, 0x42)));
    ImageDocument junk(junkPath.c_str());
    // Identify was not called first, so this also covers LoadAll doing the identification and
    // passing on its error.
    EXPECT_FALSE(junk.LoadAll(LoadRequest()));
    EXPECT_EQ(junk.LastError(), imgerr::kBadImageHeader);
    EXPECT_STREQ(junk.ErrorText(), "Bad or unrecognized image header");
    EXPECT_FALSE(junk.IsLoading());
    junk.ReleaseAll();  // a file that is no picture stays failed
    EXPECT_EQ(junk.LastError(), imgerr::kBadImageHeader);

    // A load after a failed identification carries that error.
    EXPECT_EQ(missing.Kind(), kind::kFailed);
    EXPECT_FALSE(missing.BeginLoad(LoadRequest()));
    // EndLoad after a refused BeginLoad must leave the error text in place.
    missing.EndLoad(false);
    EXPECT_STREQ(missing.ErrorText(), "Cannot access file");

    ImageDocument empty;
    EXPECT_FALSE(empty.Identify());
}

TEST(DocumentIdentify, MetafileFromMemoryHasNoDecoder) {
    ByteWriter w;
    // A placeable metafile header: key, handle, the box from 0 to 1439, 1440 units per inch and a
    // reserved field, 20 bytes in all. The box is one inch wide, for which 96 pixels are expected.
    w.U32le(0x9AC6CDD7u).U16le(0).U16le(0).U16le(0).U16le(1439).U16le(1439).U16le(1440).U32le(0);
    const Bytes head = w.Data();
    uint16_t sum = 0;
    // The checksum is the XOR of the ten little-endian 16-bit words before it, so it can be worked
    // out only after those 20 bytes are written.
    for (int i = 0; i < 10; ++i) sum ^= static_cast<uint16_t>(head[2 * i] | (head[2 * i + 1] << 8));
    w.U16le(sum).PadTo(200);
    const Bytes wmf = w.Take();
    ImageDocument document(wmf.data(), wmf.size());
    ASSERT_TRUE(document.Identify());
    EXPECT_EQ(document.Kind(), kind::kMetafile);
    EXPECT_EQ(document.Width(), 96);
    // Being identified is not enough to load: the kind is known and the size is read, yet the load
    // ends in the unknown-format error.
    EXPECT_FALSE(document.LoadAll(LoadRequest()));
    EXPECT_EQ(document.LastError(), imgerr::kUnknownFormat);
    EXPECT_STREQ(document.ErrorText(), "Unknown format");
}

TEST(DocumentLoad, LoadAllGivesOwnedBitmapsOfTheWholePicture) {
    const std::string path = FixturePath("document_load.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Bmp24(30, 12)));
    ImageDocument document(path.c_str());
    ASSERT_TRUE(document.LoadAll(LoadRequest())) << document.ErrorText();
    EXPECT_EQ(document.LastError(), imgerr::kNone);
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(document.Progress(), 10000);
    const ImagePage* page = document.CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 30);
    EXPECT_EQ(page->height, 12);
    EXPECT_EQ(page->outputBits, 24);
    EXPECT_TRUE(page->complete);
    ASSERT_NE(page->mainBitmap, nullptr);
    EXPECT_TRUE(page->ownsMain);
    // The default request does not ask for a source bitmap, so only the main one exists.
    EXPECT_EQ(page->sourceBitmap, nullptr);
    EXPECT_EQ(document.MainBitmap(), page->mainBitmap);
    const ImageRect all = document.UpdatedRect();
    EXPECT_EQ(all.right, 30);
    EXPECT_EQ(all.bottom, 12);
    // The corner farthest from the origin has the largest red and green, so flipped rows, swapped
    // channels or a missing last row would all show here.
    const RgbTriple p = Pixel24(page->mainBitmap, 29, 11);
    EXPECT_EQ(p.red, 29);
    EXPECT_EQ(p.green, 11);
    EXPECT_EQ(p.blue, 7);

    document.Release();
    EXPECT_EQ(document.MainBitmap(), nullptr);
    EXPECT_EQ(document.Progress(), 0);
    EXPECT_TRUE(document.UpdatedRect().Empty());
}

TEST(DocumentLoad, StepsReportProgressAndTheRowsDone) {
    const Bytes bmp = Bmp24(8, 10);
    ImageDocument document(bmp.data(), bmp.size());
    ASSERT_TRUE(document.BeginLoad(LoadRequest()));
    EXPECT_TRUE(document.IsLoading());
    EXPECT_FALSE(document.BeginLoad(LoadRequest()));  // one load at a time
    int last = document.Progress();
    EXPECT_EQ(last, 0);
    // Starts at a value no step would report, so the check for 1 proves that the call wrote it.
    int rectCount = -1;
    ImageRect rect;
    ASSERT_TRUE(document.ContinueLoad(3, &rectCount, &rect));
    EXPECT_EQ(rectCount, 1);
    // A bottom-up file fills from the bottom.
    const ImageRect updated = document.UpdatedRect();
    // Three of ten rows are done, and they are the lowest ones, 7 to 9. The rectangle's bottom
    // edge is exclusive, so it runs from 7 to 10.
    EXPECT_EQ(updated.top, 7);
    EXPECT_EQ(updated.bottom, 10);
    int calls = 0;
    // Seven rows are left, which needs three steps of 3. The cap of 20 ends the loop if progress
    // stops rising, so a fault shows as a failed check and not as a hang.
    while (document.Progress() < 10000 && calls++ < 20) {
        ASSERT_TRUE(document.ContinueLoad(3, &rectCount, &rect));
        EXPECT_GT(document.Progress(), last);
        last = document.Progress();
    }
    EXPECT_EQ(document.Progress(), 10000);
    // The finished page holds its bitmaps before EndLoad.
    ASSERT_TRUE(document.ContinueLoad(3, &rectCount, &rect));
    EXPECT_TRUE(document.CurrentPage()->ownsMain);
    document.EndLoad(true);
    EXPECT_FALSE(document.IsLoading());
    EXPECT_NE(document.MainBitmap(), nullptr);
    // The load is over, so a further step is refused even though the page keeps its bitmap.
    EXPECT_FALSE(document.ContinueLoad(3));
}

TEST(DocumentLoad, WidthIsNativeUntilThePageStarts) {
    const Bytes bmp = Bmp24(40, 20);
    ImageDocument document(bmp.data(), bmp.size());
    EXPECT_EQ(document.Width(), 40);
    LoadRequest fit;
    fit.maxWidth = 20;
    fit.maxHeight = 20;
    ASSERT_TRUE(document.BeginLoad(fit));
    // The width ratio 20 / 40 is smaller than the height ratio 20 / 20, so both sides are halved:
    // 40 × 20 becomes 20 × 10. The fitted size is known once the load begins, before any row is
    // read.
    EXPECT_EQ(document.Width(), 20);
    EXPECT_EQ(document.Height(), 10);
    EXPECT_EQ(document.NativeWidth(), 40);
    document.EndLoad(false);
    // Keeping the unfinished page keeps its fitted size too; it does not fall back to the native
    // 40.
    EXPECT_EQ(document.Width(), 20);
}

TEST(DocumentLoad, InterruptedLoadIsDiscardedOrKept) {
    const Bytes bmp = Bmp24(8, 10);
    for (bool discard : {true, false}) {
        ImageDocument document(bmp.data(), bmp.size());
        ASSERT_TRUE(document.BeginLoad(LoadRequest()));
        ASSERT_TRUE(document.ContinueLoad(4));
        document.EndLoad(discard);
        if (discard) {
            EXPECT_EQ(document.MainBitmap(), nullptr);
            EXPECT_EQ(document.Progress(), 0);
        } else {
            ASSERT_NE(document.MainBitmap(), nullptr);
            EXPECT_TRUE(document.CurrentPage()->ownsMain);
            // The four rows read so far are 6 to 9 from the top, so row 9 holds real pixels while
            // the upper ones were never delivered.
            EXPECT_EQ(Pixel24(document.MainBitmap(), 3, 9).green, 9);  // bottom rows are there
        }
    }
}

TEST(DocumentLoad, ChangingPageOrReleasingEndsTheLoad) {
    const Bytes bmp = Bmp24(8, 10);
    ImageDocument document(bmp.data(), bmp.size());
    ASSERT_TRUE(document.BeginLoad(LoadRequest()));
    ASSERT_TRUE(document.ContinueLoad(4));
    document.SetCurrentPage(0);  // same page: nothing happens
    EXPECT_TRUE(document.IsLoading());
    // Selecting a page that the file lacks is accepted; whether it exists is only found out when a
    // load begins. The change itself ends the running load and drops the partial bitmap of page 0.
    document.SetCurrentPage(1);
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(document.CurrentPageIndex(), 1);
    EXPECT_EQ(document.MainBitmap(0), nullptr);

    document.SetCurrentPage(0);
    ASSERT_TRUE(document.BeginLoad(LoadRequest()));
    ASSERT_TRUE(document.ContinueLoad(4));
    document.ReleaseAll();
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(document.MainBitmap(), nullptr);
}

TEST(DocumentLoad, MissingPageOfASinglePageFile) {
    const Bytes bmp = Bmp24(8, 10);
    ImageDocument document(bmp.data(), bmp.size());
    // Nothing is checked at this point, so the error appears in BeginLoad.
    document.SetCurrentPage(3);
    EXPECT_FALSE(document.BeginLoad(LoadRequest()));
    EXPECT_STREQ(document.ErrorText(), "The specified page does not exist");
    // A failed begin keeps its decoder until the caller ends the load.
    EXPECT_TRUE(document.IsLoading());
    document.EndLoad(true);
    EXPECT_FALSE(document.IsLoading());
    // Page 3 is still selected, so LoadAll meets the same missing page.
    EXPECT_FALSE(document.LoadAll(LoadRequest()));
    EXPECT_EQ(document.LastError(), imgerr::kNoSuchPage);
}

TEST(DocumentLoad, SecondBitmapCanBeTakenByTheCaller) {
    const Bytes bmp = Bmp24(8, 4);
    ImageDocument document(bmp.data(), bmp.size());
    LoadRequest request;
    // Eight display bits make the main bitmap a palette image, while wantSource keeps the 24-bit
    // picture next to it.
    request.displayBits = 8;
    request.wantSource = 1;
    ASSERT_TRUE(document.LoadAll(request));
    EXPECT_EQ(document.CurrentPage()->outputBits, 8);
    EXPECT_NE(document.Palette(), nullptr);
    // Ownership passes to the caller: the page clears its ownsSource flag, later releases leave
    // the bitmap alone, and the test has to delete it.
    gfx::BitmapHandle source = document.TakeSourceBitmap();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(document.CurrentPage()->ownsSource);
    EXPECT_EQ(Pixel24(source, 5, 2).red, 5);
    document.ReleaseAll();  // must not delete the taken bitmap
    EXPECT_EQ(Pixel24(source, 5, 2).green, 2);
    gfx::DeleteBitmap(source);
}

TEST(DocumentLoad, BrokenBitmapsEndInTheirErrors) {
    for (const BrokenBmpCase& c : BrokenBmpCases()) {
        SCOPED_TRACE(c.name);
        ImageDocument document(c.file.data(), c.file.size());
        EXPECT_FALSE(document.LoadAll(LoadRequest()));
        ImageInfo info;
        // Some broken files are already refused by the probe and never reach a decoder. Those end
        // in the general header error; the rest must give the error listed for the case.
        const bool probed = ProbeMemory(c.file.data(), c.file.size(), &info);
        EXPECT_EQ(document.LastError(), probed ? c.error : imgerr::kBadImageHeader);
        EXPECT_FALSE(document.IsLoading());
    }
}

TEST(DocumentLoad, FileSliceAndResourceSources) {
    const Bytes bmp = Bmp24(5, 3);
    const std::string path = FixturePath("document_slice.bin");
    ByteWriter w;
    // Filler on both sides of the bitmap means the load works only if it starts at offset 333. The
    // ten bytes at the end lie outside the length passed in.
    w.Fill(0xEE, 333).Bytes(bmp).Fill(0xEE, 10);
    ASSERT_TRUE(WriteFileBytes(path, w.Data()));
#ifdef _WIN32
    gfx::FileHandle file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
#else
    gfx::FileHandle file = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
#endif
    {
        // The document lives in its own block so that it is destroyed before the test closes the
        // handle it reads from.
        ImageDocument document(file, 333, static_cast<int64_t>(bmp.size()));
        ASSERT_TRUE(document.LoadAll(LoadRequest())) << document.ErrorText();
        EXPECT_EQ(document.Kind(), kind::kBmp);
        EXPECT_EQ(Pixel24(document.MainBitmap(), 4, 2).red, 4);
    }
#ifdef _WIN32
    ::CloseHandle(file);
#else
    ::close(file);
    const NativeResource resources[] = {{"PICTURE", bmp.data(), bmp.size()}};
    NativeModule module{resources, 1};
    ImageDocument resource(&module, "PICTURE");
    ASSERT_TRUE(resource.LoadAll(LoadRequest())) << resource.ErrorText();
    EXPECT_EQ(resource.Width(), 5);
#endif
}

TEST(DocumentPages, AllPagesLoadPlaysEveryFrame) {
    const Bytes bmp = Bmp24(4, 4);
    StripeDocument document(bmp, StripeFormat{});
    LoadRequest request;
    request.allPages = 1;
    ASSERT_TRUE(document.BeginLoad(request));
    bool sawBetweenFrames = false;
    int wholeFrameReports = 0;
    int calls = 0;
    // Progress reaches 10000 only after the last frame, not after each one, so it can end the
    // loop. The call limit guards against a load that stops advancing.
    while (document.Progress() < 10000 && calls++ < 100) {
        // Taken before the step, because ContinueLoad may move on to the next page.
        const int page = document.CurrentPageIndex();
        int rectCount = -1;
        ImageRect rect;
        ASSERT_TRUE(document.ContinueLoad(2, &rectCount, &rect));
        // 9999 marks the gap after a finished frame while others are still to come.
        if (document.Progress() == 9999) sawBetweenFrames = true;
        // Page 0 is left out because its rows are reported as they arrive, and so are steps that
        // changed the page, whose report can't be matched to one frame.
        if (page > 0 && document.CurrentPageIndex() == page) {
            // Later frames are reported once, whole, when complete.
            if (rectCount == 1) {
                ++wholeFrameReports;
                EXPECT_EQ(rect.right, 6 + page);
                EXPECT_EQ(rect.bottom, 5);
            } else {
                EXPECT_EQ(rectCount, 0);
            }
        }
    }
    EXPECT_TRUE(sawBetweenFrames);
    // One report each for pages 1 and 2; the first page is not counted.
    EXPECT_EQ(wholeFrameReports, 2);
    EXPECT_EQ(document.Progress(), 10000);
    EXPECT_TRUE(document.AllDone());
    // The last frame played stays current until EndLoad, which goes back to the page the load
    // started from, here 0.
    EXPECT_EQ(document.CurrentPageIndex(), 2);
    document.EndLoad(false);
    EXPECT_EQ(document.CurrentPageIndex(), 0);
    EXPECT_EQ(document.LastError(), imgerr::kNone);
    EXPECT_TRUE(document.PagesKnown());
    ASSERT_EQ(document.PageCount(), 3);
    for (int n = 0; n < 3; ++n) {
        const ImagePage* page = document.Page(n);
        SCOPED_TRACE(n);
        EXPECT_TRUE(page->complete);
        EXPECT_EQ(page->width, 6 + n);
        ASSERT_NE(page->mainBitmap, nullptr);
        EXPECT_TRUE(page->ownsMain);
        // Row 4 is the last of the five, so its green value shows that the page was filled to the
        // end.
        EXPECT_EQ(Pixel24(page->mainBitmap, 0, 4).green, 4);
        EXPECT_EQ(Pixel24(page->mainBitmap, 0, 4).red, 40 * n);
    }
    // Bitmaps of distinct pages are distinct objects.
    EXPECT_NE(document.MainBitmap(0), document.MainBitmap(1));
    EXPECT_NE(document.MainBitmap(1), document.MainBitmap(2));
}

TEST(DocumentPages, LoadAllWithAllPagesAndCountPages) {
    const Bytes bmp = Bmp24(4, 4);
    StripeFormat format;
    format.pages = 4;
    StripeDocument document(bmp, format);
    // Counting creates a record with native sizes for each page but decodes no pictures, so page 3
    // has its width of 6 + 3 = 9 and no bitmap.
    ASSERT_TRUE(document.CountPages());
    EXPECT_TRUE(document.PagesKnown());
    ASSERT_EQ(document.PageCount(), 4);
    EXPECT_EQ(document.NativeWidth(3), 9);
    EXPECT_EQ(document.MainBitmap(3), nullptr);

    LoadRequest request;
    request.allPages = 1;
    ASSERT_TRUE(document.LoadAll(request));
    EXPECT_EQ(document.CurrentPageIndex(), 0);
    for (int n = 0; n < 4; ++n) EXPECT_NE(document.MainBitmap(n), nullptr) << n;

    // A single-page load of page 2 replaces only that page's pictures.
    document.SetCurrentPage(2);
    ASSERT_TRUE(document.LoadAll(LoadRequest()));
    EXPECT_NE(document.MainBitmap(2), nullptr);
    EXPECT_EQ(document.MainBitmap(0), nullptr);  // LoadAll starts from ReleaseAll
}

TEST(DocumentPages, CountPagesOfARealBitmap) {
    const Bytes bmp = Bmp24(4, 4);
    ImageDocument document(bmp.data(), bmp.size());
    ASSERT_TRUE(document.CountPages());
    EXPECT_EQ(document.PageCount(), 1);
    EXPECT_EQ(document.NativeWidth(0), 4);
}

TEST(DocumentLoad, FailuresKeepTheRowsDone) {
    const Bytes bmp = Bmp24(4, 4);
    StripeFormat format;
    format.pages = 1;
    // Rows 0 to 2 succeed and row 3 fails, within a single step that asks for ten rows.
    format.failAtRow = 3;
    StripeDocument document(bmp, format);
    ASSERT_TRUE(document.BeginLoad(LoadRequest()));
    EXPECT_FALSE(document.ContinueLoad(10));
    EXPECT_EQ(document.LastError(), imgerr::kBadLines);
    document.EndLoad(false);
    ASSERT_NE(document.MainBitmap(), nullptr);
    // Row 2 is the last one delivered before the failure, and EndLoad(false) keeps it.
    EXPECT_EQ(Pixel24(document.MainBitmap(), 0, 2).green, 2);
    // Released, the failure goes with the rows: a reload decodes again and
    // meets it again.
    document.ReleaseAll();
    EXPECT_EQ(document.LastError(), imgerr::kNone);
    ASSERT_TRUE(document.BeginLoad(LoadRequest()));
    EXPECT_FALSE(document.ContinueLoad(10));
    EXPECT_EQ(document.LastError(), imgerr::kBadLines);
}

TEST(DocumentLoad, DecoderThatNeverAdvancesDoesNotHangLoadAll) {
    const Bytes bmp = Bmp24(4, 4);
    StripeFormat format;
    format.stall = true;
    StripeDocument document(bmp, format);
    // Each step succeeds without a row, so LoadAll can't wait for an error from the decoder. It
    // has to notice the lack of progress and end the load with its own error.
    EXPECT_FALSE(document.LoadAll(LoadRequest()));
    EXPECT_EQ(document.LastError(), imgerr::kBadLines);
    EXPECT_FALSE(document.IsLoading());
}

// Three 6 × 4 frames; the middle one brings its own colour table.
Bytes ThreeFrameGif() {
    GifSpec spec;
    spec.width = 6;
    spec.height = 4;
    spec.globalTable = GifTestTable(16);
    for (int i = 0; i < 3; ++i) {
        GifFrameSpec frame;
        frame.width = 6;
        frame.height = 4;
        frame.pixels = GifPattern(6, 4, 16, i);
        frame.control = true;
        frame.delay = 10;
        if (i == 1) frame.localTable = GifTestTable(4);
        // The local table has 4 entries, so the pattern is made again for 4 colours; the 16-colour
        // one could hold indexes beyond that table.
        if (i == 1) frame.pixels = GifPattern(6, 4, 4, i);
        spec.frames.push_back(frame);
    }
    return MakeGif(spec);
}

TEST(DocumentGif, AllPagesShareTheGlobalPaletteWhereFramesHaveNoTable) {
    const Bytes gif = ThreeFrameGif();
    ImageDocument document(gif.data(), gif.size());
    ASSERT_EQ(document.Kind(), kind::kGif);
    LoadRequest request;
    request.allPages = 1;
    ASSERT_TRUE(document.BeginLoad(request)) << document.ErrorText();
    bool sawBetweenFrames = false;
    int calls = 0;
    while (document.Progress() < 10000 && calls++ < 100) {
        ASSERT_TRUE(document.ContinueLoad(3)) << document.ErrorText();
        if (document.Progress() == 9999) sawBetweenFrames = true;
    }
    EXPECT_TRUE(sawBetweenFrames);
    ASSERT_EQ(document.Progress(), 10000);
    // The animation record is there before EndLoad and must outlast it, since the shared palette
    // belongs to it.
    EXPECT_NE(document.Animation(), nullptr);
    document.EndLoad(false);
    EXPECT_EQ(document.CurrentPageIndex(), 0);
    EXPECT_NE(document.Animation(), nullptr);
    ASSERT_EQ(document.PageCount(), 3);
    const ImagePage* first = document.Page(0);
    const ImagePage* middle = document.Page(1);
    const ImagePage* last = document.Page(2);
    ASSERT_NE(first->palette, nullptr);
    EXPECT_TRUE(first->sharedPalette);
    EXPECT_TRUE(last->sharedPalette);
    // The same handle, not just equal colours: frames 0 and 2 have no table of their own and use
    // the palette built from the global one.
    EXPECT_EQ(first->palette, last->palette);
    EXPECT_FALSE(middle->sharedPalette);
    ASSERT_NE(middle->palette, nullptr);
    EXPECT_TRUE(middle->ownsPalette);
    EXPECT_NE(middle->palette, first->palette);
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(document.Page(n)->ownsMain) << n;
    // Releasing pages leaves the shared palette to the animation record.
    document.ReleaseAll();
    // The page must forget the handle as well as leave it undeleted, or it would keep pointing at
    // a palette it does not own.
    EXPECT_EQ(document.Palette(0), nullptr);
}

TEST(DocumentGif, ReloadingOneFrameKeepsTheOtherFramesPalettesAlive) {
    const Bytes gif = ThreeFrameGif();
    ImageDocument document(gif.data(), gif.size());
    LoadRequest all;
    all.allPages = 1;
    ASSERT_TRUE(document.LoadAll(all)) << document.ErrorText();
    const gfx::PaletteHandle shared = document.Palette(0);
    ASSERT_NE(shared, nullptr);
    // A load of frame 1 alone brings a new animation record.
    document.SetCurrentPage(1);
    // The load is stepped by hand because LoadAll begins with ReleaseAll, which would drop frames
    // 0 and 2 and leave nothing to check.
    ASSERT_TRUE(document.BeginLoad(LoadRequest())) << document.ErrorText();
    while (document.Progress() < 10000) ASSERT_TRUE(document.ContinueLoad(4));
    document.EndLoad(false);
    ASSERT_EQ(document.Palette(0), shared);
    RgbTriple entry{};
    // An equal handle does not prove that the palette still exists, so an entry is read back and
    // compared with the global table.
    ASSERT_EQ(gfx::GetPaletteEntries(document.Palette(0), 1, 1, &entry), 1);
    const RgbTriple expected = GifTestTable(16)[1];
    EXPECT_EQ(entry.red, expected.red);
    EXPECT_EQ(entry.green, expected.green);
    EXPECT_EQ(entry.blue, expected.blue);
    // With a count of 0 and no buffer the call returns the number of entries, which is the 16 of
    // the global table.
    EXPECT_EQ(gfx::GetPaletteEntries(document.Palette(2), 0, 0, nullptr), 16);
}

TEST(DocumentGif, ForcedHalftoneGivesEveryFrameItsOwnPalette) {
    const Bytes gif = ThreeFrameGif();
    ImageDocument document(gif.data(), gif.size());
    LoadRequest request;
    request.allPages = 1;
    request.forceHalftone = 1;
    ASSERT_TRUE(document.LoadAll(request)) << document.ErrorText();
    ASSERT_EQ(document.PageCount(), 3);
    for (int n = 0; n < 3; ++n) {
        // With a forced halftone the frames no longer use the file's global colours, so none of
        // them may be marked as sharing that palette.
        EXPECT_FALSE(document.Page(n)->sharedPalette) << n;
        EXPECT_NE(document.Page(n)->mainBitmap, nullptr) << n;
    }
}

TEST(DocumentAdopt, PackedBitmapsBecomePageZero) {
    // An 8-bit 4 × 2 main bitmap with a grey ramp and a 24-bit source.
    struct Packed8 {
        BitmapInfoHeader header;
        RgbQuad colors[256];
    } main8{};
    // The fields in order are size 40, width 4, height 2, one plane and 8 bits, with 256 colours
    // used. The colour table must follow the header directly, as the struct lays it out.
    main8.header = BitmapInfoHeader{40, 4, 2, 1, 8, 0, 0, 0, 0, 256, 0};
    // Entry i is grey level i, so reading entry 150 back must give 150; a shifted table would show
    // at once.
    for (int i = 0; i < 256; ++i) main8.colors[i] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    const uint8_t pixels8[8] = {0, 50, 100, 150, 200, 250, 255, 1};
    BitmapInfoHeader header24{40, 6, 3, 1, 24, 0, 0, 0, 0, 0, 0};
    // Six pixels take 18 bytes, padded to a stride of 20, so three rows need 60 bytes.
    std::vector<uint8_t> pixels24(static_cast<size_t>(DibStride(6, 24)) * 3, 0x33);

    ImageDocument document;
    PackedBitmap main{&main8, pixels8, sizeof(pixels8)};
    PackedBitmap source{&header24, pixels24.data(), pixels24.size()};
    ASSERT_TRUE(document.AdoptBitmaps(&main, &source));
    EXPECT_EQ(document.Kind(), kind::kAdopted);
    EXPECT_EQ(document.CurrentPageIndex(), 0);
    EXPECT_TRUE(document.AllDone());
    EXPECT_TRUE(document.PagesKnown());
    const ImagePage* page = document.CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 4);
    // The shown size comes from the main bitmap, 4 × 2, while the native size and colour class
    // come from the source bitmap, 6 × 3 with 24 bits.
    EXPECT_EQ(page->nativeWidth, 6);
    EXPECT_EQ(page->nativeHeight, 3);
    EXPECT_EQ(page->colorClass, 24);
    EXPECT_EQ(page->outputBits, 8);
    ASSERT_NE(page->mainBitmap, nullptr);
    ASSERT_NE(page->sourceBitmap, nullptr);
    ASSERT_NE(page->palette, nullptr);
    RgbTriple entry{};
    ASSERT_EQ(gfx::GetPaletteEntries(page->palette, 150, 1, &entry), 1);
    EXPECT_EQ(entry.red, 150);
    gfx::DibInfo info;
    ASSERT_TRUE(gfx::GetDibInfo(page->mainBitmap, &info));
    EXPECT_EQ(static_cast<const uint8_t*>(info.bits)[1], 50);
    EXPECT_EQ(document.Progress(), 10000);

    // A short pixel block is copied only as far as it goes.
    PackedBitmap shortSource{&header24, pixels24.data(), 5};
    // This replaces the earlier page 0. With no main bitmap the size comes from the source, 6
    // wide, and the palette of the previous 8-bit bitmap is gone.
    ASSERT_TRUE(document.AdoptBitmaps(nullptr, &shortSource));
    EXPECT_EQ(document.CurrentPage()->width, 6);
    EXPECT_EQ(document.Palette(), nullptr);

    EXPECT_FALSE(document.AdoptBitmaps(nullptr, nullptr));
}

}  // namespace
