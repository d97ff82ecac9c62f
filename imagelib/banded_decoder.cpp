/*
 * StartRows sets the counters that successive ReadLines calls carry on from, so a page can be
 * fetched in several portions.
 */
#include "imagelib/banded_decoder.h"

void BandedDecoder::StartRows(int storedRows, bool fromBottom) {
    storedRows_ = storedRows;
    rowsRead_ = 0;
    emitted_ = 0;
    fromBottom_ = fromBottom;
    band_.Reset(storedRows, outputHeight_);
}

bool BandedDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (emitted_ >= outputHeight_) return Fail(imgerr::kInvalidOperation);
    int thisCall = 0;
    while (thisCall < n && emitted_ < outputHeight_) {
        const uint8_t* row = nullptr;
        while (!row) {
            if (rowsRead_ >= storedRows_) return Fail(imgerr::kBadLines);
            ++rowsRead_;
            // The band is asked once for each stored row. A row it declines must still be read
            // past, or the next NextRow would start at the wrong data.
            if (band_.Take()) {
                row = NextRow();
                if (!row) return Fail(imgerr::kBadLines);
            } else if (!SkipRow()) {
                return Fail(imgerr::kBadLines);
            }
        }
        // With an output height of 10, bottom-first rows go to 9, 8 and so on down to 0.
        const int y = fromBottom_ ? outputHeight_ - 1 - emitted_ : emitted_;
        if (!PutRow(row, y)) return false;
        ++emitted_;
        ++thisCall;
    }
    if (emitted_ >= outputHeight_) AfterLastRow();
    ReportRows(emitted_, thisCall, fromBottom_, rectCount, rects);
    return Succeed();
}
