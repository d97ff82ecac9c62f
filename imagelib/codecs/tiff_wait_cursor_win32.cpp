/*
 * Swaps in the wait cursor on construction and restores the former one on destruction.
 */
#include <windows.h>

#include "imagelib/codecs/tiff.h"

TiffWaitCursor::TiffWaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}

TiffWaitCursor::~TiffWaitCursor() { SetCursor(static_cast<HCURSOR>(previous_)); }
