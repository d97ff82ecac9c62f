#include "ui/load_scheduler.h"

#include "ui/image_view.h"

namespace {

constexpr ULONGLONG kIdleSliceMs = 15;
constexpr ULONGLONG kLoadPaintMs = 40;

// Says whether another step fits the slice: the document still loads, the
// slice has time left and no input waits.
class SliceBudget {
public:
    SliceBudget(ImageDocument* loading, int rows) : loading_(loading), rows_(rows) {
        QueryPerformanceFrequency(&frequency_);
        askEvery_ = frequency_.QuadPart / 1000;
    }

    bool More() {
        if (!loading_->IsLoading() || GetTickCount64() >= sliceEnd_) return false;
        // Asking for the queue's state costs about as much as decoding a
        // row, so after the first step it is asked again once about 20 rows
        // (the most a step decodes) or a millisecond of decoding have
        // passed: a message waits no longer than behind one full-sized step.
        rowsSinceAsked_ += rows_;
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        if (asked_ && rowsSinceAsked_ < kRowsBetweenAsks && now.QuadPart - lastAsked_.QuadPart < askEvery_)
            return true;
        asked_ = true;
        lastAsked_ = now;
        rowsSinceAsked_ = 0;
        DWORD waiting = HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_PAINT));
        // Messages sent from other threads or programs are answered here
        // without ending the batch; only queued input ends it.
        if (waiting == QS_SENDMESSAGE) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            waiting = HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_PAINT));
        }
        return waiting == 0;
    }

private:
    static constexpr int kRowsBetweenAsks = 20;
    ImageDocument* loading_;
    int rows_;
    const ULONGLONG sliceEnd_ = GetTickCount64() + kIdleSliceMs;
    LARGE_INTEGER frequency_ = {};
    LARGE_INTEGER lastAsked_ = {};
    LONGLONG askEvery_ = 0;
    bool asked_ = false;
    int rowsSinceAsked_ = 0;
};

}  // namespace

ImageDocument* LoadScheduler::Loading(ImageDocument* shown) const {
    if (shown && shown->IsLoading()) return shown;
    return readAhead_ && readAhead_->IsLoading() ? readAhead_ : nullptr;
}

void LoadScheduler::BeginReadAhead(LoadRequest request) {
    if (!readAhead_ || readAhead_->IsLoading() || ImageView::DocumentDone(readAhead_)) return;
    request.maxWidth = readAheadMax_.cx;
    request.maxHeight = readAheadMax_.cy;
    if (readAhead_->Kind() < 0 || !readAhead_->BeginLoad(request)) {
        readAhead_->EndLoad(true);
        readAhead_ = nullptr;
    }
}

LoadScheduler::Slice LoadScheduler::RunSlice(ImageView& view, ImageDocument* shown) {
    Slice slice;
    ImageDocument* loading = Loading(shown);
    if (!loading) return slice;
    slice.document = loading;
    slice.shown = loading == shown;
    const ImagePage* page = loading->CurrentPage();
    const int full = page ? page->nativeWidth : 0;
    const int decoded = page && page->width ? page->width : full;
    const int rows = ImageView::RowsPerStep(full, decoded);
    // Steps follow each other while nothing waits in the queue, for a few
    // milliseconds at most, and are painted together: a message still waits
    // behind one step at most, but wide pictures (one row per step) are not
    // slowed down by a paint and a progress redraw for every row.
    SliceBudget budget(loading, rows);
    if (slice.shown) {
        bool ok = true;
        do {
            ok = view.LoadStep(rows, true, false);
        } while (ok && budget.More());
        // Decoded rows are painted a few times a second, not after every
        // step: when messages keep arriving (each ends a batch after one
        // step) a paint and a progress redraw per step would cost more than
        // the decoding itself.
        const ULONGLONG now = GetTickCount64();
        if (!shown->IsLoading() || now >= nextLoadPaint_) {
            view.PaintPending();
            slice.painted = true;
            nextLoadPaint_ = now + kLoadPaintMs;
        }
        // A failed step ends the load too.
        slice.ended = !shown->IsLoading();
        return slice;
    }
    bool ok = true;
    do {
        ok = loading->ContinueLoad(rows);
    } while (ok && loading->Progress() < 10000 && budget.More());
    if (!ok) {
        loading->EndLoad(true);
        readAhead_ = nullptr;
        slice.forgotten = true;
    } else if (loading->Progress() >= 10000) {
        loading->EndLoad(false);
    }
    slice.ended = !loading->IsLoading();
    return slice;
}
