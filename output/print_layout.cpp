#include "output/print_layout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

BitmapPrinting BitmapPrintingOf(uint32_t rasterCaps) {
    if (!(rasterCaps & kRasterBitBlt)) return BitmapPrinting::None;
    return (rasterCaps & (kRasterStretchBlt | kRasterStretchDib)) ? BitmapPrinting::Scaled : BitmapPrinting::Unscaled;
}

PrintRangeOffer OfferPrintRange(bool hasSelection, int pageCount, int jobPage) {
    PrintRangeOffer offer;
    offer.offerSelection = hasSelection;
    if (pageCount > 1) {
        offer.offerPages = true;
        offer.minPage = offer.fromPage = 1;
        offer.maxPage = offer.toPage = pageCount;
        if (jobPage >= 0 && jobPage < pageCount) {
            offer.fromPage = offer.toPage = jobPage + 1;
            offer.preselectPages = !hasSelection;
        }
    }
    return offer;
}

PrintPageSpan PagesToPrint(bool selectionChosen, bool pagesChosen, int jobPage, int fromPage, int toPage,
                           int pageCount) {
    if (selectionChosen) {
        const int page = jobPage >= 0 ? jobPage : 0;
        return {page, page};
    }
    if (pagesChosen) {
        // The dialog keeps its numbers within the offered range; clamp anyway.
        const int first = std::max(fromPage, 1) - 1;
        const int last = std::min(toPage, pageCount) - 1;
        return {first, last};
    }
    return {0, pageCount - 1};
}

ImageRect PrintSourceRect(const ImageRect& selection, int width, int height) {
    ImageRect whole;
    whole.right = width;
    whole.bottom = height;
    if (selection.Empty()) return whole;
    ImageRect s;
    s.left = std::max<int32_t>(selection.left, 0);
    s.top = std::max<int32_t>(selection.top, 0);
    s.right = std::min<int32_t>(selection.right, width);
    s.bottom = std::min<int32_t>(selection.bottom, height);
    return s.Empty() ? whole : s;
}

PrintedSize PrintedSizeOf(int sourceWidth, int sourceHeight, const PrintMetrics& m, int heightLeft, int scale,
                          bool fitToPage) {
    PrintedSize size;
    if (sourceWidth <= 0 || sourceHeight <= 0) return size;
    if (fitToPage) {
        size.width = m.pageWidth;
        size.height = MulDivRounded(m.pageWidth, sourceHeight, sourceWidth);
    } else {
        size.width = MulDivRounded(MulDivRounded(sourceWidth, m.printerDpiX, m.screenDpiX), scale, 100);
        size.height = MulDivRounded(MulDivRounded(sourceHeight, m.printerDpiY, m.screenDpiY), scale, 100);
    }
    // -1 from an overflow counts as too large as well.
    if (size.width < 0 || size.height < 0 || size.width > m.pageWidth || size.height > heightLeft) {
        size.width = m.pageWidth;
        size.height = MulDivRounded(m.pageWidth, sourceHeight, sourceWidth);
        if (size.height > heightLeft) {
            size.height = std::max(heightLeft, 0);
            size.width = MulDivRounded(size.height, sourceWidth, sourceHeight);
        }
    }
    return size;
}

int PictureTop(int position, int heightLeft, int height, bool centre) {
    return centre ? position + (heightLeft - height) / 2 : position;
}

bool NeedsNewPage(int position, int textHeight, int pictureHeight, int pageHeight) {
    return position > 0 && static_cast<int64_t>(position) + textHeight + pictureHeight > pageHeight;
}
