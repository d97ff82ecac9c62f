/*
 * Loads a page completely at its source depth, in one call or in steps between which a callback
 * can stop it. The stepped path clears the document, begins the load, decodes a batch of rows at a
 * time and watches the progress value for an end or a standstill. The outcome is settled from that
 * progress before the load is ended.
 */
#include "output/full_depth_load.h"

namespace {

// A decoder that reports no progress this many steps in a row is stuck.
constexpr int kMaxStalls = 64;

}  // namespace

LoadRequest FullDepthRequest() {
    LoadRequest request;
    request.ditherMode = 4;
    request.bottomUp = 1;
    request.wantMain = 0;
    request.wantSource = 1;
    return request;
}

int FullDepthRowsPerStep(int fullWidth) {
    // A width of 1000 gives 5, so 15 rows; from 3800 on (19) the result is 1.
    const int hundreds = fullWidth / 200;
    return hundreds < 20 ? 20 - hundreds : 1;
}

LoadOutcome LoadFullDepth(ImageDocument& document, const LoadStep* step, int rowsPerStep) {
    if (!step) {
        const bool loaded = document.LoadAll(FullDepthRequest());
        return loaded && document.SourceBitmap() ? LoadOutcome::Complete : LoadOutcome::Failed;
    }
    document.ReleaseAll();
    if (!document.BeginLoad(FullDepthRequest())) {
        document.EndLoad(false);
        return LoadOutcome::Failed;
    }
    const int rows = rowsPerStep > 0 ? rowsPerStep : FullDepthRowsPerStep(document.NativeWidth());
    bool ok = true;
    bool cancelled = false;
    int stalls = 0;
    int last = -1;
    while (document.Progress() < 10000) {
        ok = document.ContinueLoad(rows);
        if (!ok) break;
        const int progress = document.Progress();
        // A change in progress clears the count, so only unbroken repeats reach the limit.
        stalls = progress == last ? stalls + 1 : 0;
        last = progress;
        if (stalls >= kMaxStalls) {
            ok = false;
            break;
        }
        if ((*step)(progress)) {
            cancelled = true;
            break;
        }
    }
    // Ending an unfinished load keeps its rows as if complete: decide first.
    const bool reached = ok && !cancelled && document.Progress() >= 10000;
    document.EndLoad(false);
    if (cancelled) return LoadOutcome::Cancelled;
    return reached && document.SourceBitmap() ? LoadOutcome::Complete : LoadOutcome::Failed;
}
