// ImageView: the child window that shows one ImageDocument at an integer
// zoom, pans it with the mouse, plays GIF and WebP animations and drives the document's
// incremental decoding on the GUI thread, band by band. Who asks for the
// next step differs: the owner's idle processing (the viewer) or the
// control's own pacing thread, which only posts one step request at a time.
// The pacing thread never touches the document: it waits for the GUI
// thread's ready event and posts; the GUI thread tells it when the document
// is done.
#pragma once

#include <windows.h>

#include <atomic>

#include "imagelib/image_document.h"
#include "ui/handles.h"
#include "ui/window.h"
#include "ui/window_messages.h"

class ImageView : public ui::Window {
public:
    static constexpr const char* kClassName = "ImageViewWndClass";
    static constexpr UINT_PTR kAnimationTimer = 1;
    static constexpr int kMaxChangedRects = 100;

    ImageView();
    ~ImageView() override;
    ImageView(const ImageView&) = delete;
    ImageView& operator=(const ImageView&) = delete;

    // Creates the visible child window as large as the parent's client area.
    bool Create(HINSTANCE instance, HWND parent, int id = 0);
    void Destroy();

    // Shows d (or nothing); see the class comment for loading.
    int SetDocument(ImageDocument* d, bool freeOldBitmaps, bool redraw, bool owns);
    void SetFrame(int index);
    // Keeps the centre of the view fixed; values below 1 count as 1.
    void SetZoom(int percent);
    void SetMaximumSize(int width, int height) {
        request_.maxWidth = width;
        request_.maxHeight = height;
    }
    void SetHalftone(bool on) { request_.forceHalftone = on ? 1 : 0; }
    void SetDither(int ditherMode, int dither16) {
        request_.ditherMode = ditherMode;
        request_.dither16 = dither16;
    }
    void SetGamma(double gamma) { request_.gamma = gamma; }
    void SetColorProfiles(bool on) { request_.colorProfiles = on ? 1 : 0; }
    void SetAutoOrient(bool on) { request_.autoOrient = on ? 1 : 0; }
    void SetDeviceDependent(bool on) { request_.deviceDependent = on ? 1 : 0; }
    void SetAnimate(bool on) { animate_ = on; }
    void SetHideCursor(bool on) { hideCursor_ = on; }
    void SetBackgroundColor(COLORREF color);

    // Moves and sizes the window without copying bits and repaints.
    void Place(int x, int y, int width, int height);
    // As large as the zoomed picture but not larger than the parent, centred.
    void CentreInParent();
    void ScrollBy(int dx, int dy);

    // One decoding step of `rows` rows; false when loading failed. With
    // invalidate the changed parts are invalidated and, with paintNow,
    // painted at once (a caller running several steps paints after them).
    bool LoadStep(int rows, bool invalidate, bool paintNow = true);
    // Invalidates what steps without paintNow changed, and paints it.
    void PaintPending();
    void StartPacing(int priority);
    void StopPacing();
    void StartAnimation();
    void StopAnimation();

    // The rows-per-step rule: about 20 rows for small pictures, fewer for
    // wide ones, scaled down when decoding at a reduced size.
    static int RowsPerStep(int fullWidth, int decodedWidth);

    ImageDocument* Document() const { return document_; }
    int Zoom() const { return zoom_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int LimitX() const { return limitX_; }
    int LimitY() const { return limitY_; }
    int CurrentFrame() const { return currentFrame_; }
    bool AnimationWaiting() const { return animationWaiting_; }
    bool AnimationRunning() const { return animationRunning_; }
    bool PacingRunning() const { return threadRunning_; }
    const LoadRequest& Request() const { return request_; }
    bool Scrollable() const { return limitX_ > 0 || limitY_ > 0; }
    // The decoded size of the shown frame (0 × 0 without a document).
    SIZE FrameSize() const;
    // Zoomed picture size in client pixels.
    SIZE ZoomedSize() const;

    // Not loading, and either decoded or failed for good.
    static bool DocumentDone(ImageDocument* d);
    // The frame the document is decoding, or its frame count when idle.
    static int DecodingFrame(ImageDocument* d);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void Paint(HDC dc, const RECT& update);
    virtual void MouseMove(int x, int y, UINT keys);

    void RefreshCursor();
    void RecomputeLimitsAfterChange();
    void ClampScroll();
    HCURSOR BaseCursor() const;
    bool CursorAllowed(POINT client) const;

    HWND parent_ = nullptr;
    ImageDocument* document_ = nullptr;
    bool ownsDocument_ = false;
    int zoom_ = 100;
    int scrollX_ = 0, scrollY_ = 0;
    int limitX_ = 0, limitY_ = 0;
    bool dragging_ = false;
    POINT dragPoint_ = {0, 0};
    bool hideCursor_ = false;
    bool animate_ = true;
    int currentFrame_ = 0;
    ui::Cursor handCursor_;
    ui::Cursor closedHandCursor_;
    HCURSOR arrowCursor_ = nullptr;
    HCURSOR busyCursor_ = nullptr;

private:
    static DWORD WINAPI PacingThread(void* param);
    void OnPaint();
    void OnPrintClient(HDC dc);
    void OnSize(WPARAM type, int width, int height);
    bool OnSetCursor(int hitTest);
    void OnLButtonDown(WPARAM keys, LPARAM point);
    void OnLButtonUp(WPARAM keys, LPARAM point);
    void OnClickNotice(UINT message, WPARAM keys, LPARAM point);
    void OnRButtonUp(WPARAM keys, LPARAM point);
    void OnPaletteChange();
    void OnPacedStep(int rows);
    void OnAnimationTick();
    void ArmAnimationTimer(int frame);
    int FrameDelayMs(int frame) const;
    int FrameCount() const;
    bool IsAnimation() const;  // a GIF or WebP document: its pages are frames
    // Invalidates the screen rectangles of changed picture rectangles now,
    // or collects them for PaintPending.
    void InvalidateChanged(const ImageRect* rects, int count, bool now);
    void PaintDefault(HDC dc, const RECT& update);

    HPALETTE lastPalette_ = nullptr;
    ui::Brush background_;
    LoadRequest request_;
    ImageRect changed_[kMaxChangedRects];
    RECT pending_ = {0, 0, 0, 0};
    bool animationWaiting_ = false;
    bool animationRunning_ = false;
    // The pacing thread reads only what follows, set before it starts.
    ui::KernelHandle thread_;
    ui::KernelHandle readyEvent_;  // auto-reset: one step request at a time
    ui::KernelHandle stopEvent_;
    HWND pacingWindow_ = nullptr;
    int pacingRows_ = 1;
    std::atomic<bool> threadRunning_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> pacingDone_{false};  // the document is done: the thread ends
};
