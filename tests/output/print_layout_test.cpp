/*
 * Runs the page arithmetic of printing on literal numbers, so no printer is needed. The checks
 * follow a print job: rounding and raster capabilities first, then the printed size, the place on
 * the page, the part of the picture taken and the pages chosen. Each test feeds a table or a few
 * direct calls to pure functions and compares the results exactly. Page numbers change base on the
 * way: offers and dialog ranges count from 1, while page indexes and the resulting span count from
 * 0.
 */
#include <gtest/gtest.h>

#include "output/print_layout.h"

namespace {

// The ties show the rounding: 5 * 1 / 2 is 2.5 and gives 3, and -2.5 gives -3. The answer -1
// stands for both a zero divisor and a quotient too large for 32 bits, as with 0x7fffffff * 4.
TEST(PrintLayout, MulDivRoundsHalfAwayFromZeroAndFlagsFailure) {
    struct Case {
        int32_t a, b, c, expected;
    } cases[] = {
        {640, 600, 96, 4000}, {5, 1, 2, 3},  {-5, 1, 2, -3}, {7, 1, 3, 2},
        {8, 1, 3, 3},         {1, 1, 0, -1}, {0x7fffffff, 4, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// BitBlt is the precondition. With it, either stretch flag alone is enough for scaling.
TEST(PrintLayout, BitmapSupportFromRasterCapabilities) {
    struct Case {
        uint32_t caps;
        BitmapPrinting expected;
    } cases[] = {
        {0, BitmapPrinting::None},
        {kRasterStretchBlt | kRasterStretchDib, BitmapPrinting::None},  // scaling without BitBlt is no use
        {kRasterBitBlt, BitmapPrinting::Unscaled},
        {kRasterBitBlt | kRasterStretchBlt, BitmapPrinting::Scaled},
        {kRasterBitBlt | kRasterStretchDib, BitmapPrinting::Scaled},
        {0x2a19, BitmapPrinting::Scaled},  // Wine's PostScript driver
    };
    for (const Case& c : cases) EXPECT_EQ(BitmapPrintingOf(c.caps), c.expected) << std::hex << c.caps;
}

TEST(PrintLayout, PrintedSizeFollowsDpiAndScaleAndRefitsToThePage) {
    // Page width in printer pixels, then the printer's horizontal and vertical dpi, then the
    // picture's dpi. The first case is 640 * 600 / 96 = 4000 wide.
    const PrintMetrics a4At600 = {4658, 600, 600, 96, 96};
    // Fitting keeps the proportions. At 600 dpi 1000x750 would be 6250 wide, so the width becomes
    // 4658 and the height 750 * 4658 / 1000 = 3493.5, rounded to 3494. The height limit comes
    // after the width: 100x200 is first widened to 4658x9316, then cut to 3000 high, which leaves
    // 1500 wide.
    struct Case {
        const char* what;
        int w, h, heightLeft, scale;
        bool fit;
        int width, height;
    } cases[] = {
        {"640x480 at 100 from 96 to 600 dpi", 640, 480, 6716, 100, false, 4000, 3000},
        {"scale 50", 640, 480, 6716, 50, false, 2000, 1500},
        {"wider than the page: fitted to its width", 1000, 750, 6716, 100, false, 4658, 3494},
        {"fit to page widens a small picture", 64, 48, 6716, 100, true, 4658, 3494},
        {"tall: fitted to the height left", 480, 1280, 6000, 100, false, 2250, 6000},
        {"fit to page, then the height left rules", 100, 200, 3000, 100, true, 1500, 3000},
        {"absurd scale overflows and is refitted", 640, 480, 6716, 0x7fffffff, false, 4658, 3494},
        {"no height left", 640, 480, 0, 100, false, 0, 0},
        {"empty source", 0, 480, 6716, 100, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintedSize s = PrintedSizeOf(c.w, c.h, a4At600, c.heightLeft, c.scale, c.fit);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    // Unequal resolutions scale each side on its own.
    const PrintMetrics wide = {5000, 600, 300, 96, 96};
    // 96 * 600 / 96 is 600 across, but 96 * 300 / 96 is only 300 down, so a square source gets
    // unequal pixel counts and still prints square.
    const PrintedSize s = PrintedSizeOf(96, 96, wide, 5000, 100, false);
    EXPECT_EQ(s.width, 600);
    EXPECT_EQ(s.height, 300);
}

TEST(PrintLayout, PictureTopAndStackedPages) {
    EXPECT_EQ(PictureTop(300, 1000, 400, false), 300);
    EXPECT_EQ(PictureTop(300, 1000, 400, true), 600);
    // Position, text and picture are added up: 3000 + 100 + 3616 is exactly 6716 and stays, one
    // more moves on. At position 0 a new page would offer no more room, so even 9100 is accepted.
    struct Case {
        int position, text, picture, page;
        bool newPage;
    } cases[] = {
        {0, 100, 9000, 6716, false},  // an empty page takes anything
        {3000, 100, 3000, 6716, false},
        {3000, 100, 3616, 6716, false},  // ends exactly at the bottom
        {3000, 100, 3617, 6716, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsNewPage(c.position, c.text, c.picture, c.page), c.newPage) << c.position << "+" << c.picture;
}

TEST(PrintLayout, SourceRectIsTheSelectionClippedOrTheWholePicture) {
    // Right and bottom are exclusive here: the whole 640x480 picture is {0, 0, 640, 480}. An empty
    // selection and one that misses the picture both fall back to the whole picture.
    struct Case {
        const char* what;
        ImageRect selection;
        ImageRect expected;
    } cases[] = {
        {"none", {}, {0, 0, 640, 480}},
        {"inside", {10, 20, 110, 220}, {10, 20, 110, 220}},
        {"past the edges", {-5, -5, 700, 500}, {0, 0, 640, 480}},
        {"outside altogether", {700, 500, 800, 600}, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageRect r = PrintSourceRect(c.selection, 640, 480);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(PrintLayout, RangeOfferAndPagesPrinted) {
    // A 3-page file shown at page 2 (index 1).
    PrintRangeOffer o = OfferPrintRange(false, 3, 1);
    // The page is passed as a zero-based index and offered as a one-based number, so index 1 fills
    // both from and to with 2.
    EXPECT_TRUE(o.offerPages);
    EXPECT_TRUE(o.preselectPages);
    EXPECT_EQ(o.minPage, 1);
    EXPECT_EQ(o.maxPage, 3);
    EXPECT_EQ(o.fromPage, 2);
    EXPECT_EQ(o.toPage, 2);
    // With a selection the pages are offered but not preselected.
    o = OfferPrintRange(true, 3, 1);
    EXPECT_TRUE(o.offerSelection);
    EXPECT_FALSE(o.preselectPages);
    // No page named: the whole range.
    o = OfferPrintRange(false, 3, -1);
    EXPECT_FALSE(o.preselectPages);
    EXPECT_EQ(o.fromPage, 1);
    EXPECT_EQ(o.toPage, 3);
    // One page, or several files: no page numbers.
    EXPECT_FALSE(OfferPrintRange(false, 1, 0).offerPages);
    EXPECT_FALSE(OfferPrintRange(false, 0, -1).offerPages);

    // jobPage, first and last count from 0, from and to count from 1, and a jobPage of -1 means no
    // page. Pages 2 to 3 thus become the span 1 to 2. The range is read only when pages is set: in
    // the last case from and to are both 2, yet 0 to 2 is printed.
    struct Case {
        const char* what;
        bool selection, pages;
        int jobPage, from, to, count, first, last;
    } cases[] = {
        {"selection prints the job's page", true, false, 1, 1, 3, 3, 1, 1},
        {"selection without a page: page 1", true, false, -1, 1, 3, 3, 0, 0},
        {"page range", false, true, 1, 2, 3, 3, 1, 2},
        {"range past the end is clamped", false, true, -1, 1, 9, 3, 0, 2},
        {"all pages", false, false, 1, 2, 2, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintPageSpan span = PagesToPrint(c.selection, c.pages, c.jobPage, c.from, c.to, c.count);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
}

}  // namespace
