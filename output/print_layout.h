// The arithmetic of a printed page: the print dialog's page-range offer, the
// source rectangle, the printed size and place of a picture, and when a
// stacked picture moves to a new page. Plain code, device units throughout.
#pragma once

#include <cstdint>

#include "common/mul_div.h"
#include "imagelib/gfx.h"


// What a printer can do with bitmaps, from its raster capabilities: nothing
// (no BitBlt), copy them unscaled (no StretchBlt nor StretchDIBits), or scale.
enum class BitmapPrinting { None, Unscaled, Scaled };
constexpr uint32_t kRasterBitBlt = 0x0001;      // RC_BITBLT
constexpr uint32_t kRasterStretchBlt = 0x0800;  // RC_STRETCHBLT
constexpr uint32_t kRasterStretchDib = 0x2000;  // RC_STRETCHDIB
BitmapPrinting BitmapPrintingOf(uint32_t rasterCaps);

// What the system print dialog offers for a job.
struct PrintRangeOffer {
    bool offerSelection = false;  // selection shown and preselected
    bool offerPages = false;      // a page range exists (else no page numbers)
    bool preselectPages = false;  // page numbers chosen at the start
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;  // counted from 1
};
// pageCount is the single file's page count (0 when several files or not
// counted); jobPage the page the caller names (-1 for none).
PrintRangeOffer OfferPrintRange(bool hasSelection, int pageCount, int jobPage);

// Pages (from 0) of a file to print after the dialog: with the selection
// chosen only the job's page (0 when none), with pages chosen the dialog's
// range, else every page.
struct PrintPageSpan {
    int first = 0;
    int last = 0;  // inclusive; last < first prints nothing
};
PrintPageSpan PagesToPrint(bool selectionChosen, bool pagesChosen, int jobPage, int fromPage, int toPage,
                           int pageCount);

// The job's selection clipped to the picture, or the whole picture when it is
// empty or lies outside.
ImageRect PrintSourceRect(const ImageRect& selection, int width, int height);

struct PrintMetrics {
    int pageWidth = 0;  // HORZRES
    int printerDpiX = 0, printerDpiY = 0;
    int screenDpiX = 0, screenDpiY = 0;
};
struct PrintedSize {
    int width = 0;
    int height = 0;
};
// The size of an s_w × s_h source on paper: at scale percent of its screen
// size (or the page width when fitting), refitted to the page width and to
// heightLeft whenever it is larger.
PrintedSize PrintedSizeOf(int sourceWidth, int sourceHeight, const PrintMetrics& metrics, int heightLeft,
                          int scale, bool fitToPage);

// The picture's top: at position, or centred in the height left.
int PictureTop(int position, int heightLeft, int height, bool centre);

// Pictures stacked on a shared page: the next one (its texts and picture)
// goes to a new page when it would run past the page's bottom, unless the
// page is still empty.
bool NeedsNewPage(int position, int textHeight, int pictureHeight, int pageHeight);
