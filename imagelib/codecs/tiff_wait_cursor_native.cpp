#include "imagelib/codecs/tiff.h"

// No cursor outside Windows.
TiffWaitCursor::TiffWaitCursor() = default;

TiffWaitCursor::~TiffWaitCursor() = default;
