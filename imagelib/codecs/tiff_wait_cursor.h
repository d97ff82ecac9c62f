// Tells the decode's busy hook while a whole TIFF raster is read in one go;
// what the caller shows meanwhile (the viewer's wait cursor) is its own.
#pragma once

#include "imagelib/image_decoder.h"

class TiffWaitCursor {
public:
    explicit TiffWaitCursor(BusyHook busy) : busy_(busy) {
        if (busy_) busy_(true);
    }
    ~TiffWaitCursor() {
        if (busy_) busy_(false);
    }
    TiffWaitCursor(const TiffWaitCursor&) = delete;
    TiffWaitCursor& operator=(const TiffWaitCursor&) = delete;

private:
    BusyHook busy_;
};
