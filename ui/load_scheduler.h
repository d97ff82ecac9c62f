// LoadScheduler: the time-sliced decoding of a shown document (through its
// ImageView, which paints the new rows) and of one read-ahead document (no
// painting) from a window's idle step. One slice runs steps of a few rows
// while no input waits, for a few milliseconds at most, so every message is
// handled behind one step at most. The documents belong to the caller; the
// scheduler only remembers which one is read ahead.
#pragma once

#include <windows.h>

#include "imagelib/image_document.h"

class ImageView;

class LoadScheduler {
public:
    ImageDocument* ReadAhead() const { return readAhead_; }
    // The read-ahead's maximum decode size (0 × 0: full size).
    SIZE ReadAheadMax() const { return readAheadMax_; }
    void SetReadAhead(ImageDocument* d) { readAhead_ = d; }
    void SetReadAheadMax(SIZE max) { readAheadMax_ = max; }
    void ForgetReadAhead() { readAhead_ = nullptr; }

    // The document a slice would decode: the shown one while it loads, else
    // the read-ahead one while that loads; null for none.
    ImageDocument* Loading(ImageDocument* shown) const;
    // Begins the read-ahead's load with request (its maximum size filled in
    // here); a file that cannot be begun is ended and forgotten.
    void BeginReadAhead(LoadRequest request);

    struct Slice {
        ImageDocument* document = nullptr;  // what was decoded; null: nothing loads
        bool shown = false;                 // it is the shown document
        bool painted = false;               // the shown document's new rows were painted
        bool ended = false;                 // its load is over (complete or failed)
        bool forgotten = false;             // the read-ahead failed and was forgotten
    };
    // One slice of decoding: the shown document's through view, or else
    // the read-ahead's.
    Slice RunSlice(ImageView& view, ImageDocument* shown);

private:
    ImageDocument* readAhead_ = nullptr;
    SIZE readAheadMax_ = {0, 0};
    ULONGLONG nextLoadPaint_ = 0;  // GetTickCount64 before which decoded rows wait unpainted
};
