/*
 * Shows one ImageDocument in a child window, scrolled and zoomed, and drives its decoding and its
 * animation. A load advances through LoadStep, called directly or by a thread that posts one step
 * message and waits until the window has handled it; the decoding itself stays on the window's
 * thread. Decoded rows become client rectangles, painted at once or gathered in pending_ until
 * PaintPending. Zoom, size and document changes recompute the scroll limits before the offsets are
 * clamped. An animation that catches up with the decoder stops its timer and sets
 * animationWaiting_, and a later LoadStep sets it going again.
 */
#include "ui/image_view.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "imagelib/animation_info.h"
#include "imagelib/codecs/wmf.h"
#include "ui/screen.h"
#include "ui/window_helpers.h"

namespace {

// Rounds up for a >= 0 and b > 0: CeilDiv(100, 100) is 199 / 100 = 1 and CeilDiv(101, 100) is 200
// / 100 = 2. Integer division truncates toward zero, so a negative a does not get its ceiling.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Zoomed extents are kept to this, so that sums with client sizes and
// scroll offsets, and their products with 100, stay in range.
constexpr int64_t kMaxZoomedExtent = int64_t{1} << 30;

// Narrows a 64-bit result to int by saturating, so a huge picture at a high zoom gives a large
// coordinate and not a wrapped one.
int Clamped(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, -kMaxZoomedExtent, kMaxZoomedExtent));
}

}  // namespace

ImageView::ImageView() = default;

ImageView::~ImageView() { Destroy(); }

// Returns true at once when the window already exists, so a repeated call neither replaces the
// events nor starts a second window.
bool ImageView::Create(HINSTANCE instance, HWND parent, int id) {
    if (hwnd_) return true;
    WNDCLASSA wc = {};
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style; without it OnClickNotice
    // would never see a double click.
    wc.style = CS_DBLCLKS;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!RegisterWindowClass(wc)) return false;
    // Both events reset themselves when a wait is satisfied. This one starts signalled, so a
    // pacing thread can post its first step without waiting for an earlier one.
    readyEvent_.reset(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    stopEvent_.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    handCursor_.reset(LoadCursorA(instance, "HandCursor"));
    closedHandCursor_.reset(LoadCursorA(instance, "HandClosedCursor"));
    // Without the program's cursors (a test program) the system hand stands in.
    if (!handCursor_) handCursor_.reset(CopyCursor(LoadCursorA(nullptr, IDC_HAND)));
    // The copy gives the view a handle of its own to release; the cursors LoadCursorA returns are
    // shared with the system.
    if (!closedHandCursor_) closedHandCursor_.reset(CopyCursor(LoadCursorA(nullptr, IDC_SIZEALL)));
    // These two stay plain shared handles, which is why Destroy does not release them.
    arrowCursor_ = LoadCursorA(nullptr, IDC_ARROW);
    busyCursor_ = LoadCursorA(nullptr, IDC_APPSTARTING);
    background_.reset(CreateSolidBrush(RGB(0, 0, 0)));
    parent_ = parent;
    RECT client = {};
    GetClientRect(parent, &client);
    return CreateHandle(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance);
}

// The order matters: the pacing thread uses the events and the window handle, so it is stopped
// before they go, and StopPacing needs the window to clear its queue. The document goes after the
// window that paints it. ReleaseAll runs on a borrowed document too; only the delete depends on
// ownsDocument_.
void ImageView::Destroy() {
    StopPacing();
    readyEvent_.reset();
    stopEvent_.reset();
    handCursor_.reset();
    closedHandCursor_.reset();
    if (hwnd_) KillTimer(hwnd_, kAnimationTimer);
    DestroyHandle();
    if (document_) {
        document_->ReleaseAll();
        if (ownsDocument_) delete document_;
        document_ = nullptr;
    }
    background_.reset();
}

// True once a load is over, whether it left a bitmap or an error. A document whose load was never
// begun is neither loading nor done, and LoadStep relies on that to know that it must begin it.
bool ImageView::DocumentDone(ImageDocument* d) {
    if (!d || d->IsLoading()) return false;
    return d->MainBitmap() || d->SourceBitmap() || d->LastError() != imgerr::kNone;
}

// While loading, the index of the page being decoded, so the pages before it are finished.
// Otherwise the page count, one past the last index, which makes comparisons with a frame index
// treat all pages as finished.
int ImageView::DecodingFrame(ImageDocument* d) {
    if (!d) return 0;
    return d->IsLoading() ? d->CurrentPageIndex() : d->PageCount();
}

// Fewer rows for wider pictures, so that a step stays short. Width 1000 fully decoded gives 1000 *
// (20 - 5) / 1000 = 15 rows; width 2000 decoded at 1000 gives 1000 * 10 / 2000 = 5. From width
// 4000 on the factor is zero or negative, and the floor of 1 keeps the load advancing.
int ImageView::RowsPerStep(int fullWidth, int decodedWidth) {
    if (fullWidth <= 0) return 1;
    const int r = decodedWidth * (20 - fullWidth / 200) / fullWidth;
    return std::max(1, r);
}

bool ImageView::IsAnimation() const { return document_ && IsAnimationKind(document_->Kind()); }

// Takes the larger of the animation's own count and the pages present, as the two can differ
// during a load.
int ImageView::FrameCount() const {
    if (!document_) return 0;
    const auto* animation = dynamic_cast<const AnimationInfo*>(document_->Animation());
    if (animation) return std::max(animation->FrameCount(), document_->PageCount());
    return document_->PageCount();
}

// A decoded extent of 0 falls back to the native one, so layout has a size to work with before
// decoding has set it. No document or no such page gives 0 x 0.
SIZE ImageView::FrameSize() const {
    SIZE size = {0, 0};
    if (!document_) return size;
    const ImagePage* page = document_->Page(currentFrame_);
    if (!page) return size;
    size.cx = page->width ? page->width : page->nativeWidth;
    size.cy = page->height ? page->height : page->nativeHeight;
    return size;
}

// Multiplies in 64 bits and rounds down: 333 pixels at 50 percent give 166. Paint rounds the right
// and bottom edges of its clip the same way.
SIZE ImageView::ZoomedSize() const {
    SIZE frame = FrameSize();
    return {Clamped(int64_t{frame.cx} * zoom_ / 100), Clamped(int64_t{frame.cy} * zoom_ / 100)};
}

// Both limits must be 0 or more, as std::clamp needs its low bound not above its high one; the
// places that set them apply a max with 0.
void ImageView::ClampScroll() {
    scrollX_ = std::clamp(scrollX_, 0, limitX_);
    scrollY_ = std::clamp(scrollY_, 0, limitY_);
}

// Call this after zoom_, document_ or the frame's size has changed, since it reads them all
// through ZoomedSize. A picture smaller than the client gets limit 0, which pulls the offset back
// to 0. Without a window the client counts as 0 x 0.
void ImageView::RecomputeLimitsAfterChange() {
    RECT client = {};
    if (hwnd_) GetClientRect(hwnd_, &client);
    SIZE zoomed = ZoomedSize();
    limitX_ = std::max<int>(0, zoomed.cx - client.right - 2);
    limitY_ = std::max<int>(0, zoomed.cy - client.bottom - 2);
    ClampScroll();
}

void ImageView::SetBackgroundColor(COLORREF color) {
    background_.reset(CreateSolidBrush(color));
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Replaces the shown document and returns 1 in each case. Passing the current document changes
// only its ownership, but pacing has been stopped by then, so a caller that wants it must start it
// again. owns says whether the view deletes d later.
int ImageView::SetDocument(ImageDocument* d, bool freeOldBitmaps, bool redraw, bool owns) {
    StopPacing();
    if (d == document_) {
        ownsDocument_ = owns;
        return 1;
    }
    ImageDocument* old = document_;
    if (animationRunning_) {
        StopAnimation();
        // Rewinds the old document, which may live on with its owner, so that it is not left at
        // whichever frame was playing.
        if (old && !old->IsLoading()) old->SetCurrentPage(0);
    }
    animationWaiting_ = false;
    SetRectEmpty(&pending_);
    if (redraw && hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    limitX_ = limitY_ = scrollX_ = scrollY_ = 0;
    dragging_ = false;
    document_ = d;
    currentFrame_ = 0;
    // A document not yet begun keeps limits of 0 here; LoadStep computes them once its load has
    // begun.
    if (d && (d->IsLoading() || DocumentDone(d))) RecomputeLimitsAfterChange();
    // The old palette is taken out of use before ReleaseAll or the delete below can free it, so
    // this has to come first.
    if (old && old->Palette() && lastPalette_) {
        ui::WindowDC screen(nullptr);
        SelectPalette(screen.get(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        RealizePalette(screen.get());
    }
    lastPalette_ = nullptr;
    // ownsDocument_ still describes the old document here; it takes the new value only after this
    // block.
    if (old) {
        if (freeOldBitmaps) old->ReleaseAll();
        if (ownsDocument_) delete old;
    }
    ownsDocument_ = owns;
    RefreshCursor();
    if (redraw && hwnd_) UpdateWindow(hwnd_);
    // Only animations (GIF, WebP) play: the frames of other files are pages
    // the user picks.
    if (animate_ && d && IsAnimation()) {
        // With the load unfinished, the flag leaves the start to LoadStep.
        if (DocumentDone(d))
            StartAnimation();
        else
            animationWaiting_ = true;
    }
    return 1;
}

// An index out of range is ignored. During a load only the view's own index moves: DecodingFrame
// reads the document's current page as the decoder's position, so that page is left alone.
void ImageView::SetFrame(int index) {
    if (!document_ || index < 0 || index >= FrameCount()) return;
    currentFrame_ = index;
    if (!document_->IsLoading()) document_->SetCurrentPage(index);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        UpdateWindow(hwnd_);
    }
}

// Zooms about the middle of the client. A percentage below 1 becomes 1, because zoom_ is used as a
// divisor.
void ImageView::SetZoom(int percent) {
    if (percent == zoom_) return;
    RECT client = {};
    if (hwnd_) GetClientRect(hwnd_, &client);
    const int q = zoom_;
    const int p = std::max(1, percent);
    // The picture point at the client's centre stays there. From 100 to 200 percent with a client
    // 400 wide and scrollX_ 100, the centre lies at 300, moves to 200 * 300 / 100 = 600, and the
    // offset becomes 600 - 200 = 400. The new limits are applied afterwards.
    scrollX_ = Clamped(int64_t{p} * (scrollX_ + client.right / 2) / q - client.right / 2);
    scrollY_ = Clamped(int64_t{p} * (scrollY_ + client.bottom / 2) / q - client.bottom / 2);
    zoom_ = p;
    RecomputeLimitsAfterChange();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ImageView::Place(int x, int y, int width, int height) {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    InvalidateRect(hwnd_, nullptr, FALSE);
    SIZE zoomed = ZoomedSize();
    // Set after SetWindowPos, so these replace whatever a WM_SIZE sent during that call made
    // OnSize compute. A picture 800 wide in a view 600 wide can scroll by 200.
    limitX_ = std::max<int>(0, zoomed.cx - width);
    limitY_ = std::max<int>(0, zoomed.cy - height);
    ClampScroll();
}

// The view takes the zoomed size, cut to the parent's client. In a parent 1000 wide, a picture 600
// wide is placed at x = 200, while one 1500 wide fills the width at x = 0 and can scroll by 500.
// With nothing to show, the view shrinks to 0 x 0.
void ImageView::CentreInParent() {
    SIZE frame = FrameSize();
    if (!document_ || frame.cx == 0) {
        Place(0, 0, 0, 0);
        return;
    }
    RECT client = {};
    GetClientRect(parent_, &client);
    SIZE zoomed = ZoomedSize();
    const int w = std::min<int>(zoomed.cx, client.right);
    const int h = std::min<int>(zoomed.cy, client.bottom);
    Place((client.right - w) / 2, (client.bottom - h) / 2, w, h);
}

// Positive dx and dy move the view right and down over the picture, so the pixels move the other
// way by mx and my. Only the distance left after clamping is scrolled, and none at all ends the
// call early.
void ImageView::ScrollBy(int dx, int dy) {
    const int nx = std::clamp(scrollX_ + dx, 0, limitX_);
    const int ny = std::clamp(scrollY_ + dy, 0, limitY_);
    if (nx == scrollX_ && ny == scrollY_) return;
    const int mx = scrollX_ - nx;
    const int my = scrollY_ - ny;
    scrollX_ = nx;
    scrollY_ = ny;
    // Rows decoded but not yet painted move with the picture.
    if (!IsRectEmpty(&pending_)) OffsetRect(&pending_, mx, my);
    if (!hwnd_) return;
    ui::Region system(CreateRectRgn(0, 0, 0, 0));
    // Without SW_INVALIDATE the call reports the uncovered region in system but marks nothing for
    // painting; the code below decides what to invalidate.
    ScrollWindowEx(hwnd_, mx, my, nullptr, nullptr, system.get(), nullptr, 0);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The strips the move uncovered; anything else in the system's region
    // (an overlapping window, say) means repainting all of it.
    RECT stripX = client, stripY = client;
    bool hasX = mx != 0, hasY = my != 0;
    // Pixels moving right by 30 (mx = 30) uncover columns 0 to 30. With mx = -30 and a client 400
    // wide, the strip runs from 370 to 400.
    if (mx > 0) stripX.right = mx;
    if (mx < 0) stripX.left = client.right + mx;
    if (my > 0) stripY.bottom = my;
    if (my < 0) stripY.top = client.bottom + my;
    ui::Region strips(CreateRectRgn(0, 0, 0, 0));
    for (const RECT* strip : {hasX ? &stripX : nullptr, hasY ? &stripY : nullptr}) {
        if (!strip) continue;
        ui::Region r(CreateRectRgnIndirect(strip));
        CombineRgn(strips.get(), strips.get(), r.get(), RGN_OR);
    }
    ui::Region beyond(CreateRectRgn(0, 0, 0, 0));
    const int kind = CombineRgn(beyond.get(), system.get(), strips.get(), RGN_DIFF);
    if (kind != NULLREGION && kind != ERROR) {
        InvalidateRgn(hwnd_, system.get(), FALSE);
        UpdateWindow(hwnd_);
    } else {
        // Each strip gets its own paint. After a diagonal move, a single update holding both
        // strips would have the whole client as its bounding rectangle, and Paint works from one
        // rectangle.
        if (hasX) {
            InvalidateRect(hwnd_, &stripX, FALSE);
            UpdateWindow(hwnd_);
        }
        if (hasY) {
            InvalidateRect(hwnd_, &stripY, FALSE);
            UpdateWindow(hwnd_);
        }
    }
}

// Runs one decoding step, beginning the load first if needed. True means the step went well or
// there was nothing to do; false means the load failed. After a failed begin document_ is null and
// a document the view owned has been deleted, so callers must look at document_ again.
bool ImageView::LoadStep(int rows, bool invalidate, bool paintNow) {
    ImageDocument* d = document_;
    if (!d || DocumentDone(d)) return true;
    if (!d->IsLoading()) {
        // The setters fill the fit box, dithering, gamma, halftone and device
        // bitmaps; the rest is the load's own.
        LoadRequest request = request_;
        request.busy = ShowWaitCursorWhileBusy;
        // All pages are asked for only when they will be played.
        request.allPages = (animate_ && IsAnimationKind(d->Kind())) ? 1 : 0;
        // A file that cannot be identified is not begun: its identification
        // error stays with it (a begin would clear it).
        if (d->Kind() < 0 || !d->BeginLoad(request)) {
            d->EndLoad(false);
            // The error stays with the document for the owner's status text.
            SetDocument(nullptr, false, true, false);
            return false;
        }
        RecomputeLimitsAfterChange();
        if (animate_) StartAnimation();
    }
    // Read before the step, since the current page may be another one afterwards; the changed rows
    // belong to this page.
    const int decodingFrame = d->CurrentPageIndex();
    int count = 0;
    bool ok;
    // Too many rows for the changed_ list: the whole client is invalidated instead, and count
    // stays 0 so that InvalidateChanged adds nothing further down.
    if (rows > kMaxChangedRects) {
        ok = d->ContinueLoad(rows, nullptr, nullptr);
        if (invalidate && decodingFrame == currentFrame_ && hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
    } else {
        ok = d->ContinueLoad(rows, &count, changed_);
    }
    if (!ok) {
        d->EndLoad(false);
        RefreshCursor();
        if (invalidate && hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
        return false;
    }
    // Any of the three tests ends the work. Under the last two the document may still count as
    // loading, so the block below closes the load itself.
    const bool complete = !d->IsLoading() || d->AllDone() || d->Progress() >= 10000;
    if (complete && d->IsLoading()) {
        d->EndLoad(false);
        RecomputeLimitsAfterChange();
        RefreshCursor();
        // A complete single picture has nothing to play.
        if (FrameCount() <= 1) {
            StopAnimation();
            animationWaiting_ = false;
        }
    }
    if (invalidate && decodingFrame == currentFrame_) InvalidateChanged(changed_, count, paintNow);
    if (animationWaiting_) {
        // The next frame must be finished, not just started. With frame 2 showing, frame 3 is
        // ready once the decoder is at page 4, and 4 > 2 + 1 holds. The timer was stopped when the
        // animation ran dry, so the tick is sent by hand and handled before SendMessageA returns.
        const bool nextExists = DecodingFrame(d) > currentFrame_ + 1 || !d->IsLoading();
        if (nextExists && !(!d->IsLoading() && FrameCount() <= 1)) SendMessageA(hwnd_, WM_TIMER, kAnimationTimer, 0);
    }
    if (invalidate && paintNow && hwnd_) UpdateWindow(hwnd_);
    return true;
}

// Turns picture rectangles into client ones, widened so that rounding leaves no edge unpainted. At
// 150 percent, columns 10 to 21 become 15 - 1 = 14 and CeilDiv(3150, 100) + 1 = 33, before the
// scroll offset is taken off. At 100 percent they are exact. Unless now is set, they are merged
// into pending_ for PaintPending.
void ImageView::InvalidateChanged(const ImageRect* rects, int count, bool now) {
    if (!hwnd_) return;
    const int64_t z = zoom_;
    for (int i = 0; i < count; ++i) {
        const ImageRect& r = rects[i];
        RECT s;
        s.left = Clamped(std::max<int64_t>(0, z * r.left / 100 - (z != 100 ? 1 : 0)) - scrollX_);
        s.top = Clamped(std::max<int64_t>(0, z * r.top / 100 - (z != 100 ? 1 : 0)) - scrollY_);
        s.right = Clamped(CeilDiv(z * r.right, 100) + (z > 100 ? 1 : 0) - scrollX_);
        s.bottom = Clamped(CeilDiv(z * r.bottom, 100) + (z > 100 ? 1 : 0) - scrollY_);
        if (now)
            InvalidateRect(hwnd_, &s, FALSE);
        else
            UnionRect(&pending_, &pending_, &s);
    }
}

void ImageView::PaintPending() {
    if (!hwnd_) return;
    if (!IsRectEmpty(&pending_)) InvalidateRect(hwnd_, &pending_, FALSE);
    SetRectEmpty(&pending_);
    UpdateWindow(hwnd_);
}

// The stored delay is multiplied by 10 to give milliseconds: 4 becomes 40 ms. A delay of 0, or a
// frame without control data, counts as 10 and so lasts 100 ms.
int ImageView::FrameDelayMs(int frame) const {
    int delay = 0;
    const auto* animation = document_ ? dynamic_cast<const AnimationInfo*>(document_->Animation()) : nullptr;
    if (animation) {
        if (const FrameControl* control = animation->ControlOf(frame)) delay = control->delay;
    }
    if (delay == 0) delay = 10;
    return delay * 10;
}

// SetTimer with an id already in use replaces that timer, so each call restarts the wait with the
// given frame's own delay.
void ImageView::ArmAnimationTimer(int frame) {
    if (!hwnd_) return;
    SetTimer(hwnd_, kAnimationTimer, static_cast<UINT>(FrameDelayMs(frame)), nullptr);
    animationRunning_ = true;
}

// Playback starts at frame 0. If the animation information has no frames yet, animationWaiting_ is
// set instead and LoadStep supplies the first tick.
void ImageView::StartAnimation() {
    if (!IsAnimation()) return;
    currentFrame_ = 0;
    const auto* animation = dynamic_cast<const AnimationInfo*>(document_->Animation());
    if (!animation || animation->FrameCount() == 0) {
        animationWaiting_ = true;
        return;
    }
    // A complete single-frame picture has nothing to play.
    if (DocumentDone(document_) && FrameCount() <= 1) {
        animationWaiting_ = false;
        return;
    }
    ArmAnimationTimer(0);
    animationWaiting_ = false;
}

// animationWaiting_ is left as it is: stopped but waiting is the state from which LoadStep
// resumes.
void ImageView::StopAnimation() {
    if (hwnd_) KillTimer(hwnd_, kAnimationTimer);
    animationRunning_ = false;
}

// Assumes at first that the next frame is missing and clears the flag only when it can advance.
// Otherwise the timer stops instead of ticking idly until the decoder catches up.
void ImageView::OnAnimationTick() {
    animationWaiting_ = true;
    ImageDocument* d = document_;
    const int count = IsAnimation() ? FrameCount() : 0;
    if (d && count > 1 && (!d->IsLoading() || DecodingFrame(d) > currentFrame_ + 1)) {
        // Wraps to the start after the last frame: with 5 frames, (4 + 1) % 5 = 0. The timer is
        // armed with the delay of the frame about to appear.
        const int next = (currentFrame_ + 1) % count;
        ArmAnimationTimer(next);
        animationWaiting_ = false;
        currentFrame_ = next;
        if (!d->IsLoading()) d->SetCurrentPage(next);
        InvalidateRect(hwnd_, nullptr, FALSE);
        UpdateWindow(hwnd_);
    } else {
        StopAnimation();
    }
}

// Posts one step message for each time readyEvent_ is set. OnPacedStep sets it again after its
// step, so steps do not pile up in the queue when decoding is slower than posting.
DWORD WINAPI ImageView::PacingThread(void* param) {
    auto* view = static_cast<ImageView*>(param);
    HANDLE events[2] = {view->readyEvent_.get(), view->stopEvent_.get()};
    while (!view->pacingDone_ && !view->stopRequested_) {
        const DWORD r = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        // When both events are signalled, the wait reports the lower index, the ready event; the
        // flags are therefore tested as well, or a stop could be missed for a round.
        if (r != WAIT_OBJECT_0 || view->stopRequested_ || view->pacingDone_) break;
        PostMessageA(view->pacingWindow_, kImageViewStepMessage, static_cast<WPARAM>(view->pacingRows_), 0);
    }
    view->threadRunning_ = false;
    return 0;
}

// All that the thread reads is set before it is created. pacingRows_ is worked out once and holds
// for the whole run. Does nothing while a thread runs or without a window.
void ImageView::StartPacing(int priority) {
    if (threadRunning_ || !hwnd_) return;
    // What the thread needs is worked out here: it never reads the document.
    pacingDone_ = !document_ || DocumentDone(document_);
    pacingRows_ = 1;
    if (document_) {
        const ImagePage* page = document_->CurrentPage();
        const int decoded = page ? page->width : 0;
        const int full = page ? page->nativeWidth : 0;
        // Before the first step nothing is decoded yet: count the full width.
        pacingRows_ = RowsPerStep(full, decoded ? decoded : full);
    }
    pacingWindow_ = hwnd_;
    threadRunning_ = true;
    stopRequested_ = false;
    // A stop signal left over from an earlier run would end the new thread at once, so it is
    // cleared; the ready signal lets the first step go out immediately.
    ResetEvent(stopEvent_.get());
    SetEvent(readyEvent_.get());
    DWORD id;
    // Created suspended so that the priority is in force before the thread runs its first
    // instruction.
    thread_.reset(CreateThread(nullptr, 0, PacingThread, this, CREATE_SUSPENDED, &id));
    if (!thread_) {
        threadRunning_ = false;
        return;
    }
    SetThreadPriority(thread_.get(), priority);
    ResumeThread(thread_.get());
}

// Waits up to 3 seconds for the thread to end. The thread only posts messages and never sends
// them, so it does not depend on the window's thread, which is blocked here.
void ImageView::StopPacing() {
    if (thread_) {
        stopRequested_ = true;
        SetEvent(stopEvent_.get());
        if (WaitForSingleObject(thread_.get(), 3000) == WAIT_TIMEOUT) MessageBeep(MB_ICONINFORMATION);
        thread_.reset();
    }
    threadRunning_ = false;
    if (hwnd_) {
        MSG msg;
        // Removes steps already posted, which would otherwise run after the stop and, from
        // SetDocument, against the next document.
        while (PeekMessageA(&msg, hwnd_, kImageViewStepMessage, kImageViewStepMessage, PM_REMOVE)) {
        }
    }
}

// pacingDone_ is set before the event, so the thread that wakes sees it and leaves rather than
// posting again. A failed begin empties document_ inside LoadStep, which also counts as done.
void ImageView::OnPacedStep(int rows) {
    LoadStep(rows, true);
    if (!document_ || DocumentDone(document_)) pacingDone_ = true;
    if (readyEvent_) SetEvent(readyEvent_.get());
}

HCURSOR ImageView::BaseCursor() const {
    return document_ && document_->IsLoading() ? busyCursor_ : arrowCursor_;
}

// The cursor may be set only when the focus is on the view, its parent or another child of that
// parent, and the point lies in the client; elsewhere the cursor belongs to another window.
bool ImageView::CursorAllowed(POINT client) const {
    HWND focus = GetFocus();
    const bool focusOk =
        focus == hwnd_ || focus == parent_ || (focus && GetParent(focus) == parent_ && parent_ != nullptr);
    RECT rc;
    GetClientRect(hwnd_, &rc);
    return focusOk && PtInRect(&rc, client);
}

// Replays a mouse move at the pointer's present position, so that the cursor follows a change of
// state, such as the end of a load, without the mouse moving. A negative GetKeyState means the key
// is down.
void ImageView::RefreshCursor() {
    if (!hwnd_) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    UINT keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
    // The keys count as they do in a real mouse move (Shift selects in the viewer).
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    MouseMove(p.x, p.y, keys);
}

// A drag scrolls before the CursorAllowed test, so it goes on when the captured mouse leaves the
// client. The picture follows the pointer: from x = 100 to 90, ScrollBy gets 10 and the pixels
// move left by 10.
void ImageView::MouseMove(int x, int y, UINT keys) {
    HCURSOR cursor = BaseCursor();
    const bool loading = document_ && document_->IsLoading();
    if (Scrollable()) {
        if (dragging_) {
            ScrollBy(dragPoint_.x - x, dragPoint_.y - y);
            dragPoint_ = {x, y};
            cursor = closedHandCursor_.get();
        } else if (!loading) {
            cursor = handCursor_.get();
        }
    }
    POINT p = {x, y};
    if (!CursorAllowed(p)) return;
    // Hiding applies only with no mouse button held; SetCursor(nullptr) removes the cursor from
    // the screen.
    if (hideCursor_ && !(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) cursor = nullptr;
    SetCursor(cursor);
}

void ImageView::PaintDefault(HDC dc, const RECT& update) { FillRect(dc, &update, background_.get()); }

// Draws the current frame within update, then fills the rest of update with the background. The
// main bitmap is preferred to the source bitmap; a metafile is played instead of copied.
void ImageView::Paint(HDC dc, const RECT& update) {
    ImageDocument* d = document_;
    HBITMAP bitmap = nullptr;
    if (d) {
        bitmap = static_cast<HBITMAP>(d->MainBitmap(currentFrame_));
        if (!bitmap) bitmap = static_cast<HBITMAP>(d->SourceBitmap(currentFrame_));
    }
    const bool metafile = d && d->Kind() == kind::kMetafile && MetafileHandle(d->Animation());
    if (!d || (!bitmap && !metafile)) {
        PaintDefault(dc, update);
        return;
    }
    HPALETTE palette = static_cast<HPALETTE>(d->Palette(currentFrame_));
    HPALETTE oldPalette = nullptr;
    if (palette) {
        // On an 8-bit screen, realizing another palette can recolour pixels already shown, so the
        // whole client is blanked first, through its own DC because dc may be clipped to the
        // update region. Multi-frame animations skip this, as blanking between frames would
        // flicker.
        if (palette != lastPalette_ && ScreenBitsPerPixel() == 8 && !(IsAnimation() && FrameCount() > 1)) {
            ui::WindowDC own(hwnd_);
            RECT all;
            GetClientRect(hwnd_, &all);
            FillRect(own.get(), &all, background_.get());
        }
        oldPalette = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        lastPalette_ = palette;
    }
    const SIZE frame = FrameSize();
    // 64 bits: a picture's extent times the zoom, or times 100, overflows an int.
    const int64_t w = frame.cx, h = frame.cy, z = zoom_;
    if (metafile) {
        FillRect(dc, &update, GetSysColorBrush(COLOR_WINDOW));
        PlayMetafileRecord(dc, d->Animation(), -scrollX_, -scrollY_, Clamped(CeilDiv(w * z, 100)),
                           Clamped(CeilDiv(h * z, 100)));
        if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
        return;
    }
    // What may be drawn: the whole frame, or the rows decoded so far.
    RECT drawable = {0, 0, frame.cx, frame.cy};
    if (d->IsLoading() && DecodingFrame(d) == currentFrame_) {
        const ImageRect done = d->UpdatedRect();
        drawable = {done.left, done.top, done.right, done.bottom};
    }
    ui::MemoryDC memory(dc);
    HDC source = memory.get();
    memory.Select(bitmap);
    if (palette) {
        SelectPalette(source, palette, FALSE);
        RealizePalette(source);
    }
    // Rounds inward, so that no client pixel touching an undecoded row is drawn. At 150 percent
    // with rows 0 to 11 decoded, the bottom is 1650 / 100 = 16: client row 16 would reach into
    // source row 11.
    RECT clip = {Clamped(CeilDiv(drawable.left * z, 100) - scrollX_), Clamped(CeilDiv(drawable.top * z, 100) - scrollY_),
                 Clamped(drawable.right * z / 100 - scrollX_), Clamped(drawable.bottom * z / 100 - scrollY_)};
    // The clip applies to the picture alone; it must be undone before the background is filled
    // outside it.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (z == 100) {
        RECT s = {std::max(0L, update.left + scrollX_), std::max(0L, update.top + scrollY_),
                  std::min<LONG>(frame.cx, update.right + scrollX_), std::min<LONG>(frame.cy, update.bottom + scrollY_)};
        if (s.right > s.left && s.bottom > s.top)
            BitBlt(dc, s.left - scrollX_, s.top - scrollY_, s.right - s.left, s.bottom - s.top, source, s.left, s.top,
                   SRCCOPY);
    } else {
        int64_t left = update.left, top = update.top, right = update.right, bottom = update.bottom;
        if (z > 100) {
            // Above 100 percent, rounding there and back moves the edges outward by a pixel at
            // most. At 150, a left of 5 gives 7 and then 4, and a right of 5 gives 8 and then 6.
            left = (z * left / 100) * 100 / z;
            right = CeilDiv(CeilDiv(z * right, 100) * 100, z);
            top = (z * top / 100) * 100 / z;
            bottom = CeilDiv(CeilDiv(z * bottom, 100) * 100, z);
        }
        // Takes in each source pixel that the update touches, left rounded down and right rounded
        // up. At 200 percent with scrollX_ 10, columns 5 to 8 need source 7 to 9, drawn from 7 * 2
        // - 10 = 4 with width 4. Copying whole source pixels keeps partial repaints in line with
        // their surroundings.
        const int64_t sl = std::max<int64_t>(0, (left + scrollX_) * 100 / z);
        const int64_t st = std::max<int64_t>(0, (top + scrollY_) * 100 / z);
        const int64_t sr = std::min(w, CeilDiv((right + scrollX_) * 100, z));
        const int64_t sb = std::min(h, CeilDiv((bottom + scrollY_) * 100, z));
        if (sr > sl && sb > st) {
            const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, Clamped(sl * z / 100 - scrollX_), Clamped(st * z / 100 - scrollY_),
                       Clamped(CeilDiv((sr - sl) * z, 100)), Clamped(CeilDiv((sb - st) * z, 100)), source,
                       static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr - sl), static_cast<int>(sb - st),
                       SRCCOPY);
            SetStretchBltMode(dc, oldMode);
        }
    }
    RestoreDC(dc, saved);
    memory.reset();
    // Outside the drawable area the background shows (rows not yet decoded).
    ui::Region all(CreateRectRgnIndirect(&update));
    ui::Region inside(CreateRectRgnIndirect(&clip));
    CombineRgn(all.get(), all.get(), inside.get(), RGN_DIFF);
    FillRgn(dc, all.get(), background_.get());
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

LRESULT ImageView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        OnPrintClient(reinterpret_cast<HDC>(wParam));
        return 0;
    // Claims the erase as done, which avoids a flash before each paint; Paint therefore has to
    // cover the whole update rectangle itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // The casts to short keep the sign: during a captured drag, coordinates left of or above
        // the client are negative.
        MouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), static_cast<UINT>(wParam));
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(LOWORD(lParam))) return TRUE;
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnClickNotice(message, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam == kAnimationTimer) {
            OnAnimationTick();
            return 0;
        }
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        OnPaletteChange();
        return message == WM_QUERYNEWPALETTE ? TRUE : 0;
    case kImageViewStepMessage:
        OnPacedStep(static_cast<int>(wParam));
        return 0;
    }
    return DefaultProc(message, wParam, lParam);
}

void ImageView::OnPaint() {
    ui::PaintContext paint(hwnd_);
    Paint(paint.get(), paint.Update());
}

void ImageView::OnPrintClient(HDC dc) {
    // The same drawing into someone else's context (captures, tests).
    RECT client;
    GetClientRect(hwnd_, &client);
    Paint(dc, client);
}

void ImageView::OnSize(WPARAM type, int width, int height) {
    // A minimized window reports no useful size, so the limits and the scroll position are kept
    // for its return.
    if (type == SIZE_MINIMIZED) return;
    SIZE zoomed = ZoomedSize();
    limitX_ = std::max<int>(0, zoomed.cx - width - 1);
    limitY_ = std::max<int>(0, zoomed.cy - height - 1);
    ClampScroll();
}

bool ImageView::OnSetCursor(int hitTest) {
    if (hitTest != HTCLIENT) return false;
    RefreshCursor();
    return true;
}

void ImageView::OnLButtonDown(WPARAM keys, LPARAM point) {
    if (Scrollable()) {
        dragging_ = true;
        dragPoint_ = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
        // With the capture, the moves and the release reach this window even when the pointer
        // leaves it, so dragging_ does not stay set.
        SetCapture(hwnd_);
        SetCursor(closedHandCursor_.get());
    }
    // dragPoint_ already equals this point, so the move scrolls by nothing and just updates the
    // cursor.
    SendMessageA(hwnd_, WM_MOUSEMOVE, keys, point);
}

void ImageView::OnLButtonUp(WPARAM keys, LPARAM point) {
    if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
    }
    // With dragging_ cleared, this move changes the closed hand back to the cursor for the present
    // state.
    SendMessageA(hwnd_, WM_MOUSEMOVE, keys, point);
}

// A double click or a right press tells the parent (NM_DBLCLK, NM_RCLICK).
void ImageView::OnClickNotice(UINT message, WPARAM keys, LPARAM point) {
    NMHDR header = {};
    header.hwndFrom = hwnd_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    header.code = message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RCLICK;
    // WM_NOTIFY is sent, not posted, so the header on the stack stays valid until the parent has
    // handled it.
    SendMessageA(parent_, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    SendMessageA(hwnd_, WM_MOUSEMOVE, keys, point);
}

void ImageView::OnRButtonUp(WPARAM keys, LPARAM point) {
    POINT p = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(hwnd_, &p);
    // WM_CONTEXTMENU carries screen coordinates, packed into 16 bits each; the parent must read
    // them as signed, as monitors left of or above the primary one give negative values.
    SendMessageA(parent_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(p.x, p.y));
    SendMessageA(hwnd_, WM_MOUSEMOVE, keys, point);
}

void ImageView::OnPaletteChange() { InvalidateRect(hwnd_, nullptr, FALSE); }
