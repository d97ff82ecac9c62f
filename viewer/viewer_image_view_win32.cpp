/*
 * Turns mouse messages into a rubber band, and the finished band into a zoom or a stored
 * selection. A left press fixes the start in zoomed-picture pixels, mouse moves and the edge timer
 * carry the other end along, and EndBand clips the result and passes it to the host or the
 * ZoomState. DrawBand inverts the screen, so a second call with the same ends and scroll position
 * erases the band, and bandDrawn_ records which state the screen is in. The stored selection is
 * kept in 1/10000 of the picture and converted to pixels whenever it is painted or hit-tested.
 */
#include "viewer/viewer_image_view.h"

#include <algorithm>

#include "resources/resource.h"
#include "ui/handles.h"
#include "viewer/viewer_timers.h"
#include "viewer/zoom_rules.h"

namespace {
// Milliseconds between two edge scrolls.
constexpr UINT kEdgeInterval = 30;
}

void ViewerImageView::CancelSelection() {
    if (selecting_) {
        if (bandDrawn_) DrawBand();
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with selecting_
        // still set, that handler would call EndBand from inside this function.
        selecting_ = false;
        ReleaseCapture();
    }
    if (edgeTimer_) {
        KillTimer(hwnd_, timer::kEdgeTimer);
        edgeTimer_ = false;
    }
    if (selectionMode_ && GetCapture() == hwnd_) ReleaseCapture();
    selectionMode_ = false;
}

RECT ViewerImageView::NormalisedBand() const {
    RECT r = {std::min(bandStart_.x, bandEnd_.x), std::min(bandStart_.y, bandEnd_.y),
              std::max(bandStart_.x, bandEnd_.x), std::max(bandStart_.y, bandEnd_.y)};
    return r;
}

void ViewerImageView::DrawBand() {
    RECT r = NormalisedBand();
    // Both sides must be this small for the band to be skipped: 2 by 2 draws nothing, 2 by 50 is
    // drawn.
    if (r.right - r.left <= 2 && r.bottom - r.top <= 2) {
        bandDrawn_ = false;
        return;
    }
    OffsetRect(&r, -scrollX_, -scrollY_);
    ui::WindowDC dc(hwnd_);
    // DrawFocusRect is an XOR drawing, so this call either shows or erases the band and the flag
    // just flips.
    DrawFocusRect(dc.get(), &r);
    bandDrawn_ = !bandDrawn_;
}

RECT ViewerImageView::SelectionInPicture() const {
    const UnitRect& s = host_->ViewZoom().Selection();
    ImageDocument* d = document_;
    RECT r = {0, 0, 0, 0};
    if (!d || s.Empty()) return r;
    const double f = host_->ViewZoom().Factor();
    const double w = d->NativeWidth() * f, h = d->NativeHeight() * f;
    // With left = 2500, a native width of 4000 and a factor of 0.5, w is 2000 and the edge lands
    // on pixel 500; fractions are cut off.
    r.left = static_cast<LONG>(s.left * w / 10000);
    r.right = static_cast<LONG>(s.right * w / 10000);
    r.top = static_cast<LONG>(s.top * h / 10000);
    r.bottom = static_cast<LONG>(s.bottom * h / 10000);
    return r;
}

RECT ViewerImageView::SelectionOnScreen() const {
    RECT r = SelectionInPicture();
    if (!IsRectEmpty(&r)) OffsetRect(&r, -scrollX_, -scrollY_);
    return r;
}

bool ViewerImageView::InsideSelection(POINT client) const {
    RECT r = SelectionOnScreen();
    return !IsRectEmpty(&r) && PtInRect(&r, client);
}

// With keep false the band is only taken down, as when the capture is lost; with keep true it also
// becomes a zoom or a selection.
void ViewerImageView::EndBand(bool keep) {
    if (bandDrawn_) DrawBand();
    // As in CancelSelection, this comes before ReleaseCapture so that the capture message does not
    // end the band a second time.
    selecting_ = false;
    if (edgeTimer_) {
        KillTimer(hwnd_, timer::kEdgeTimer);
        edgeTimer_ = false;
    }
    ReleaseCapture();
    selectionMode_ = false;
    if (!keep) return;
    RECT r = NormalisedBand();
    const SIZE zoomed = ZoomedSize();
    // Under capture the mouse can leave the picture, so the band is cut to it: at a zoomed width
    // of 800, a band from 700 to 950 ends at 800.
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>(r.right, zoomed.cx);
    r.bottom = std::min<LONG>(r.bottom, zoomed.cy);
    // A plain click ends here, leaving an earlier selection and an armed zoom as they were.
    if (r.right - r.left <= 2 && r.bottom - r.top <= 2) return;
    ImageDocument* d = document_;
    if (!d) return;
    ZoomState& zoom = host_->ViewZoom();
    // Arming lasts for one band: it is switched off before the host zooms, and this band is not
    // stored as a selection.
    if (zoom.ZoomToSelectionArmed()) {
        zoom.SetZoomToSelectionArmed(false);
        host_->ZoomToSelection(r);
        return;
    }
    // Zoomed-picture pixels are full-image pixels times the zoom factor.
    const double f = zoom.Factor();
    const UnitRect units = {SelectionUnits(r.left, d->NativeWidth(), f), SelectionUnits(r.top, d->NativeHeight(), f),
                  SelectionUnits(r.right, d->NativeWidth(), f), SelectionUnits(r.bottom, d->NativeHeight(), f)};
    zoom.SetSelection(units);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ViewerImageView::EdgeScroll() {
    POINT p;
    // The timer message carries no mouse position, and a mouse resting at the edge sends no moves,
    // so the cursor is read here.
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    RECT client;
    GetClientRect(hwnd_, &client);
    int dx = 0, dy = 0;
    if (p.x <= 1) dx = -client.right / 20;
    // One step is a twentieth of the client: 40 pixels in a client 800 wide, once the mouse is at
    // x = 798 or beyond.
    if (p.x >= client.right - 2) dx = client.right / 20;
    if (p.y <= 1) dy = -client.bottom / 20;
    if (p.y >= client.bottom - 2) dy = client.bottom / 20;
    if (dx == 0 && dy == 0) {
        KillTimer(hwnd_, timer::kEdgeTimer);
        edgeTimer_ = false;
        return;
    }
    // Erased before ScrollBy, because DrawBand places the band by the scroll position and could
    // not find the old outline afterwards.
    if (bandDrawn_) DrawBand();
    ScrollBy(dx, dy);
    // The mouse may rest, but the picture has moved under it: at p.x = 799, scrollX_ going from
    // 100 to 140 moves the end from 899 to 939.
    bandEnd_ = {p.x + scrollX_, p.y + scrollY_};
    DrawBand();
}

void ViewerImageView::Paint(HDC dc, const RECT& update) {
    ImageView::Paint(dc, update);
    RECT r = SelectionOnScreen();
    if (IsRectEmpty(&r)) return;
    {
        ui::Pen pen(CreatePen(PS_DOT, 1, RGB(255, 255, 255)));
        ui::Selection penSelected(dc, pen.get());
        ui::Selection brushSelected(dc, GetStockObject(NULL_BRUSH));
        const int oldBk = SetBkColor(dc, RGB(0, 0, 0));
        // OPAQUE fills the gaps of the white dotted pen with black, so the frame stands out on
        // light and dark pictures alike.
        const int oldMode = SetBkMode(dc, OPAQUE);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SetBkMode(dc, oldMode);
        SetBkColor(dc, oldBk);
    }
    if (bandDrawn_) {
        bandDrawn_ = false;
        DrawBand();
    }
}

void ViewerImageView::MouseMove(int x, int y, UINT keys) {
    POINT p = {x, y};
    if (selecting_) {
        if (bandDrawn_) DrawBand();
        bandEnd_ = {x + scrollX_, y + scrollY_};
        DrawBand();
        SetCursor(host_->SelectCursor());
        RECT client;
        GetClientRect(hwnd_, &client);
        const bool edge = x <= 1 || y <= 1 || x >= client.right - 2 || y >= client.bottom - 2;
        // SetTimer on a running id starts its period afresh, so without the edgeTimer_ test steady
        // movement along the edge could keep putting off the tick.
        if (edge && !edgeTimer_) {
            SetTimer(hwnd_, timer::kEdgeTimer, kEdgeInterval, nullptr);
            edgeTimer_ = true;
        } else if (!edge && edgeTimer_) {
            KillTimer(hwnd_, timer::kEdgeTimer);
            edgeTimer_ = false;
        }
        return;
    }
    // A pan goes on wherever the mouse goes and whatever keys are down.
    if (dragging_) {
        ImageView::MouseMove(x, y, keys);
        return;
    }
    if (!CursorAllowed(p)) return;
    if (selectionMode_ || (keys & MK_SHIFT)) {
        SetCursor(host_->SelectCursor());
    } else if (InsideSelection(p)) {
        SetCursor(host_->OverSelectionCursor());
    } else if (host_->CursorBlanked() && host_->ViewZoom().Selection().Empty() &&
               !(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        SetCursor(nullptr);
    } else {
        ImageView::MouseMove(x, y, keys);
    }
}

LRESULT ViewerImageView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts keep the sign: under capture a point left of the client arrives as 0xFFFF and must
    // become -1, not 65535.
    const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd_, &client);
        // A press outside the client reaches this window only while it holds the capture; it drops
        // the capture, the selection and selection mode.
        if (!PtInRect(&client, p)) {
            ReleaseCapture();
            host_->ViewZoom().ClearSelection();
            selectionMode_ = false;
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        }
        // A picture that fits has nothing to pan, so a plain drag selects; a scrollable one needs
        // Shift or selection mode.
        if (selectionMode_ || (wParam & MK_SHIFT) || !Scrollable()) {
            selecting_ = true;
            bandDrawn_ = false;
            bandStart_ = bandEnd_ = {p.x + scrollX_, p.y + scrollY_};
            SetCapture(hwnd_);
            SetCursor(host_->SelectCursor());
            return 0;
        }
        // Kept from ImageView so that no pan starts; the release then zooms to the selection.
        if (InsideSelection(p)) return 0;
        break;
    }
    case WM_LBUTTONUP:
        if (selecting_) {
            bandEnd_ = {p.x + scrollX_, p.y + scrollY_};
            EndBand(true);
            return 0;
        }
        if (InsideSelection(p) && !dragging_) {
            host_->ZoomToSelection(SelectionInPicture());
            return 0;
        }
        if (!dragging_ && ((wParam & MK_SHIFT) || !Scrollable()) && !host_->ViewZoom().Selection().Empty()) {
            host_->ViewZoom().ClearSelection();
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        break;
    case WM_MBUTTONDOWN:
        host_->ToggleFullScreenFromView();
        return 0;
    case WM_RBUTTONDOWN:
        chordPressed_ = (wParam & MK_LBUTTON) != 0;
        if (chordPressed_) {
            host_->ViewZoom().ClearSelection();
            if (selecting_) EndBand(false);
            host_->ToggleFullScreenFromView();
            return 0;
        }
        break;
    case WM_RBUTTONUP:
        // The chord's release opens no context menu.
        if (chordPressed_) {
            chordPressed_ = false;
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == timer::kEdgeTimer) {
            EdgeScroll();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; when another window takes it, the button
        // release may never arrive, so the band is dropped.
        if (selecting_ && reinterpret_cast<HWND>(lParam) != hwnd_) EndBand(false);
        break;
    }
    return ImageView::HandleMessage(message, wParam, lParam);
}
