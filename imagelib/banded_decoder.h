// The row loop of the formats that read stored rows in order (PCX, Targa,
// IFF, PIC, single-plane Photoshop): the vertical band rule picks which
// stored rows reach the pipeline, the others are skipped unconverted.
#pragma once

#include <cstdint>

#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

class BandedDecoder : public ImageDecoder {
public:
    using ImageDecoder::ImageDecoder;

    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;

protected:
    // Call from BeginDecode: `storedRows` rows follow in the file, emitted
    // top first, or bottom first when fromBottom.
    void StartRows(int storedRows, bool fromBottom);

    // The next stored row in the delivered format, or null when it cannot be
    // decoded (the loop then fails with error 9).
    virtual const uint8_t* NextRow() = 0;
    // Reads past the next stored row without converting it.
    virtual bool SkipRow() { return NextRow() != nullptr; }
    // Runs once after the last row is emitted, before the page completes.
    virtual void AfterLastRow() {}

    int RowsEmitted() const { return emitted_; }
    // Seeks to an absolute offset unless the source is already there (a
    // block source refuses a seek to its very end).
    bool SeekTo(int64_t offset) { return Position() == offset || Seek(offset, 0); }

private:
    VerticalBand band_;
    int storedRows_ = 0;
    int rowsRead_ = 0;
    int emitted_ = 0;
    bool fromBottom_ = false;
};
