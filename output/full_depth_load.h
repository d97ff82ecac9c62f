// The load a conversion writes from: the current page complete, at full size
// and at the file's own colour depth, with no display bitmap.
#pragma once

#include <functional>

#include "imagelib/image_document.h"

// The defaults with ditherMode 4, bottomUp 1, wantMain 0 and wantSource 1.
LoadRequest FullDepthRequest();

// Rows decoded per step for a picture of that full width: 20 less one for
// every 200 pixels, at least 1.
int FullDepthRowsPerStep(int fullWidth);

enum class LoadOutcome { Complete, Failed, Cancelled };

// Called after each step with the load's progress (0..10000); true stops it.
using LoadStep = std::function<bool(int progress)>;

// Loads document's current page. With a step the load runs in steps of
// rowsPerStep rows (0: FullDepthRowsPerStep), else in one go. The load is always ended; a
// page counts as complete only when every row arrived and its source-depth
// bitmap exists.
LoadOutcome LoadFullDepth(ImageDocument& document, const LoadStep* step, int rowsPerStep = 0);
