// The viewer's geometry: zoom factor and steps, the fit rule, the maximum
// decode size, window auto-sizing, full-screen display and zooming to a
// selection.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/file_system.h"
#include "common/options.h"
#include "resources/resource.h"
#include "ui/window_helpers.h"
#include "viewer/viewer_window.h"
#include "viewer/zoom_rules.h"

namespace {

// A bar takes its room when it is shown itself, also while the frame is
// still hidden (the first file is sized before the window appears).
int BarHeight(HWND bar) {
    // The style bit is read because IsWindowVisible also needs the parents to be visible, so it
    // would report a shown bar in a hidden frame as absent. A missing or hidden bar counts as 0.
    if (!bar || !(GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT r;
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

// This platform id covers the whole 9x line, so Windows 98 and Me get the same lower zoom limits
// as 95.
bool Windows95() { return GetPlatformId() == VER_PLATFORM_WIN32_WINDOWS; }

}  // namespace

// Picks one of three areas: the whole screen in full-screen mode, an estimate of a maximised
// window's client, or the present client less its bars. Both windowed results are held to at least
// 1 × 1, since a tiny window minus its bars could otherwise go to zero or below.
SIZE ViewerWindow::AvailableArea(bool maximisedWhenAutoSized) const {
    if (IsFullScreen()) return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // An auto-sized window grows to the picture, up to a maximised window's client.
    if (maximisedWhenAutoSized && options_.AutoSizeWindow && !IsZoomed(hwnd_)) {
        const int frameW = GetSystemMetrics(SM_CXFRAME);
        const int frameH = GetSystemMetrics(SM_CYFRAME);
        // For example, a maximised width of 1928 with a frame of 4 gives 1928 - 16 - 3 = 1909.
        const int width = GetSystemMetrics(SM_CXMAXIMIZED) - 4 * frameW - 3;
        const int height = GetSystemMetrics(SM_CYMAXIMIZED) - 4 * frameH - BarHeight(statusBar_) -
                           GetSystemMetrics(SM_CYCAPTION) - (options_.ViewerMenu ? GetSystemMetrics(SM_CYMENU) : 0) -
                           BarHeight(toolBar_) - 3;
        return {std::max(1, width), std::max(1, height)};
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    return {std::max<LONG>(1, client.right - 2),
            std::max<LONG>(1, client.bottom - 2 - BarHeight(toolBar_) - BarHeight(statusBar_))};
}

// 0 × 0 stands for full size. An unlocked auto-shrink first limits the decode to the area, then a
// factor below 1 replaces that limit: 0.25 on a 4000 × 3000 picture asks for 1000 × 750.
void ViewerWindow::ComputeMaximumDecodeSize() {
    ImageDocument* d = CurrentDocument();
    SIZE max = {0, 0};
    if (options_.AutoShrink && !zoom_.Locked()) max = AvailableArea();
    if (d && zoom_.Factor() < 1.0) {
        const ZoomSize reduced = ReducedDecodeSize(zoom_.Factor(), {d->NativeWidth(), d->NativeHeight()});
        max = {reduced.width, reduced.height};
    }
    view_.SetMaximumSize(max.cx, max.cy);
}

// Turns the stored factor, which refers to the full size, into the view's percentage, which refers
// to the decoded size. With 4000 × 3000 decoded at 1000 × 750, factor 0.5 is 200 % in the view; if
// a larger decode is needed, 2000 × 1500 is requested and the percentage becomes 100. The layout
// and status are refreshed even without a document.
void ViewerWindow::ApplyZoom() {
    ImageDocument* d = CurrentDocument();
    if (d) {
        const ZoomSize full{d->NativeWidth(), d->NativeHeight()};
        const ZoomSize decoded{d->Width(), d->Height()};
        view_.SetZoom(ViewPercent(zoom_.Factor(), full, decoded));
        ZoomSize needed;
        // Comparing with the last request prevents a reload on every call when that size was
        // already asked for.
        if (NeedsLargerDecode(zoom_.Factor(), full, decoded, &needed) &&
            (needed.width != view_.Request().maxWidth || needed.height != view_.Request().maxHeight)) {
            view_.SetMaximumSize(needed.width, needed.height);
            ReloadCurrent();
            view_.SetZoom(ViewPercent(zoom_.Factor(), full, {d->Width(), d->Height()}));
        }
    }
    Layout();
    RefreshStates();
    RefreshStatus();
}

void ViewerWindow::ApplyFit(bool causedByUserResize, bool command) {
    ImageDocument* d = CurrentDocument();
    if (!d) return;
    const ZoomSize full{d->NativeWidth(), d->NativeHeight()};
    if (full.width == 0 || full.height == 0) return;
    // After the user sized the window the picture fits the window as it is:
    // auto-sizing to a larger area would undo the user's size.
    const SIZE area = AvailableArea(!causedByUserResize);
    // The Fit command shrinks and enlarges; otherwise the options decide.
    zoom_.SetFactor(BoundedFactor(FitFactor(zoom_.Factor(), full, {area.cx, area.cy}, command || options_.AutoShrink,
                                          command || options_.AutoZoom, Windows95()),
                                full));
    // This fit answers the user's sizing; the sizes that follow (a zoom
    // step's auto-size) are the program's own.
    zoom_.SetUserResized(false);
    ApplyZoom();
    // AutoSize would itself leave full screen and restore a maximised window, so both states are
    // excluded here.
    if (command && options_.AutoSizeWindow && !IsFullScreen() && !IsZoomed(hwnd_)) AutoSize();
}

// Steps from the rounded percentage, so a fitted factor lying between two table entries moves to
// the neighbouring entry.
void ViewerWindow::ZoomStep(bool in) {
    const int percent = ShownPercent(zoom_.Factor());
    SetZoomPercent(in ? ZoomInPercent(percent) : ZoomOutPercent(percent));
}

void ViewerWindow::SetZoomPercent(int percent) {
    ImageDocument* d = CurrentDocument();
    zoom_.SetFactor(d ? BoundedFactor(percent / 100.0, {d->NativeWidth(), d->NativeHeight()}) : percent / 100.0);
    // Must come before AutoSize, which takes its window size from the view's zoomed size.
    ApplyZoom();
    if (options_.AutoSizeWindow && !IsFullScreen() && !IsZoomed(hwnd_))
        AutoSize();
    else
        zoom_.SetAutoSized(false);
}

void ViewerWindow::AutoSize() {
    if (!hwnd_) return;
    if (IsFullScreen()) LeaveFullScreen();
    if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    const SIZE zoomed = view_.ZoomedSize();
    const int toolBar = toolBarShown_ ? BarHeight(toolBar_) + 2 : 0;
    const int status = statusBarShown_ ? BarHeight(statusBar_) : 0;
    RECT r = {0, 0, std::min<LONG>(32000, zoomed.cx + 2), std::min<LONG>(32000, zoomed.cy + toolBar + status + 2)};
    // Grows the client rectangle to the outer window. Left and top become negative, so the size
    // below is right minus left and bottom minus top.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, options_.ViewerMenu ? TRUE : FALSE);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int minWidth = (toolBarShown_ || statusBarShown_) ? 455 : 330;
    int width = std::max<int>(minWidth, r.right - r.left);
    int height = std::max<int>(200, r.bottom - r.top);
    // The work area is applied after the minimum and therefore wins on a small screen.
    width = std::min<int>(width, work.right - work.left);
    height = std::min<int>(height, work.bottom - work.top);
    WINDOWPLACEMENT saved;
    const bool haveSaved = LoadWindowPlacement(kOptionsKeyPath, kPlacementValue, &saved);
    int x, y;
    if (options_.AutoCenterWindow) {
        // Keeps the centre of the saved window, or else of the work area: saved edges 100 and 900
        // with a new width of 600 give x = 500 - 300 = 200.
        const RECT& c = haveSaved ? saved.rcNormalPosition : work;
        x = (c.left + c.right) / 2 - width / 2;
        y = (c.top + c.bottom) / 2 - height / 2;
    } else if (haveSaved) {
        x = saved.rcNormalPosition.left;
        y = saved.rcNormalPosition.top;
    } else {
        WINDOWPLACEMENT now = {};
        now.length = sizeof(now);
        GetWindowPlacement(hwnd_, &now);
        x = now.rcNormalPosition.left;
        y = now.rcNormalPosition.top;
    }
    // The size already fits the work area, so this brings the whole window inside it: with a work
    // area of 0 to 1920 and a width of 800, x = 1500 becomes 1120.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOWNA);
    // EnterFullScreen reads this flag to decide whether a placement is worth saving.
    zoom_.SetAutoSized(true);
    Layout();
}

void ViewerWindow::EnterFullScreen() {
    if (IsFullScreen()) return;
    // The placement has to be taken before the style and size change below. An auto-sized window
    // saves none, because its size can be worked out again from the picture.
    if (!(zoom_.AutoSized() && !IsZoomed(hwnd_))) {
        fullScreenPlacement_.length = sizeof(fullScreenPlacement_);
        fullScreenPlacementSaved_ = GetWindowPlacement(hwnd_, &fullScreenPlacement_) != FALSE;
    } else {
        fullScreenPlacementSaved_ = false;
    }
    SetMenu(hwnd_, nullptr);
    LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    style &= ~(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    SetWindowLongA(hwnd_, GWL_STYLE, style);
    // Hiding clears the visible style, so BarHeight then counts these bars as 0.
    if (toolBar_) ShowWindow(toolBar_, SW_HIDE);
    if (statusBar_) ShowWindow(statusBar_, SW_HIDE);
    view_.SetHideCursor(options_.BlankCursor != 0);
    // The window overlaps the screen by one frame width on each side: a 1920 screen with a frame
    // of 4 gives x = -4 and width 1928.
    const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    SetWindowPos(hwnd_, nullptr, -fx, -fy, GetSystemMetrics(SM_CXSCREEN) + 2 * fx,
                 GetSystemMetrics(SM_CYSCREEN) + 2 * fy, SWP_NOZORDER | SWP_FRAMECHANGED);
    options_.FullScreenMode = 1;
    Layout();
    RefreshStates();
}

// Restores the style, bars and menu first, then the position, from the saved placement, by
// auto-sizing, or from the stored options. With keepMode the full-screen option stays set.
void ViewerWindow::LeaveFullScreen(bool keepMode) {
    if (!IsFullScreen()) return;
    LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    SetWindowLongA(hwnd_, GWL_STYLE, style);
    if (toolBar_) ShowWindow(toolBar_, options_.ViewerToolBar ? SW_SHOW : SW_HIDE);
    if (statusBar_) ShowWindow(statusBar_, options_.ViewerStatBar ? SW_SHOW : SW_HIDE);
    view_.SetHideCursor(false);
    if (options_.ViewerMenu) SetMenu(hwnd_, menuBar_);
    if (fullScreenPlacementSaved_) {
        WINDOWPLACEMENT p = fullScreenPlacement_;
        // A maximised placement goes back untouched. Any other is shrunk and moved into the
        // present work area, which may have changed meanwhile, and shown as a normal window.
        if (p.showCmd != SW_SHOWMAXIMIZED) {
            RECT work;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            RECT& n = p.rcNormalPosition;
            const LONG w = std::min(n.right - n.left, work.right - work.left);
            const LONG h = std::min(n.bottom - n.top, work.bottom - work.top);
            n.left = std::max(work.left, std::min(n.left, work.right - w));
            n.top = std::max(work.top, std::min(n.top, work.bottom - h));
            n.right = n.left + w;
            n.bottom = n.top + h;
            p.showCmd = SW_SHOWNORMAL;
        }
        SetWindowPlacement(hwnd_, &p);
    } else if (options_.AutoSizeWindow) {
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        AutoSize();
    } else {
        RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_, SW_SHOWNORMAL);
    }
    // Moves and sizes nothing; SWP_FRAMECHANGED makes Windows recalculate the frame after the
    // style change.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetTopmost(options_.AlwaysOnTop != 0);
    if (!keepMode) options_.FullScreenMode = 0;
    Layout();
    RefreshStates();
}

void ViewerWindow::ToggleFullScreen() {
    if (IsFullScreen())
        LeaveFullScreen();
    else
        EnterFullScreen();
    // The available area has changed, so an unlocked zoom is fitted again, while a locked one
    // keeps its factor.
    if (!zoom_.Locked()) ApplyFit(false);
}

void ViewerWindow::ZoomToSelection(const RECT& r) {
    ImageDocument* d = CurrentDocument();
    if (!d) return;
    const SIZE area = AvailableArea();
    // R's centre as a share of the zoomed picture, which a reload at another
    // decode size keeps; the view shows whole percents of the decoded size,
    // so its own zoomed width and height are what R was measured in.
    auto zoomedSize = [&] {
        // Reads the view at each call, so the same lambda gives the size before and after
        // ApplyZoom.
        const double scale = view_.Zoom() / 100.0;
        return std::pair<double, double>(view_.FrameSize().cx * scale, view_.FrameSize().cy * scale);
    };
    const auto [oldWidth, oldHeight] = zoomedSize();
    // Guards the divisions below against an empty view.
    if (oldWidth <= 0 || oldHeight <= 0) return;
    // A selection from 200 to 400 in a picture 800 wide has its centre at 300, a share of 0.375.
    const double shareX = (r.left + r.right) / 2.0 / oldWidth;
    const double shareY = (r.top + r.bottom) / 2.0 / oldHeight;
    zoom_.SetFactor(SelectionZoomFactor(zoom_.Factor(), {d->NativeWidth(), d->NativeHeight()}, {area.cx, area.cy},
                                      {r.right - r.left, r.bottom - r.top}, Windows95()));
    // The view's percentage follows from the factor (and the decoded size).
    ApplyZoom();
    RECT client;
    GetClientRect(view_.Handle(), &client);
    const auto [newWidth, newHeight] = zoomedSize();
    const int cx = static_cast<int>(shareX * newWidth);
    const int cy = static_cast<int>(shareY * newHeight);
    // ScrollBy takes a distance, so the present offset is subtracted. With share 0.375 and a new
    // width of 3200 the centre is at 1200; a client 1000 wide then needs offset 700.
    view_.ScrollBy(cx - client.right / 2 - view_.ScrollX(), cy - client.bottom / 2 - view_.ScrollY());
    zoom_.ClearSelection();
    Layout();
    RefreshStatus();
}
