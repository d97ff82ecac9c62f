// ViewerImageView: the viewer's display control. Adds the rubber-band
// selection (with edge auto-scroll), the selection cursors and the viewer's
// mouse commands to ImageView.
#pragma once

#include "ui/image_view.h"
#include "viewer/zoom_state.h"

class ViewerImageView : public ImageView {
public:
    // What the view needs of the frame that owns it.
    class Host {
    public:
        // The zoom factor and the selection the view draws and makes.
        virtual ZoomState& ViewZoom() = 0;
        // Zooms so that zoomedRect (zoomed-picture pixels) fills the view.
        virtual void ZoomToSelection(const RECT& zoomedRect) = 0;
        virtual void ToggleFullScreenFromView() = 0;
        // Full screen with the cursor hidden while the mouse rests.
        virtual bool CursorBlanked() const = 0;
        virtual HCURSOR SelectCursor() const = 0;
        virtual HCURSOR OverSelectionCursor() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ViewerImageView(Host* host) : host_(host) {}

    bool Selecting() const { return selecting_; }
    bool SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(bool on) { selectionMode_ = on; }
    // Ends a band being made and selection mode.
    void CancelSelection();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& update) override;
    void MouseMove(int x, int y, UINT keys) override;

private:
    void DrawBand();
    RECT NormalisedBand() const;
    void EndBand(bool keep);
    void EdgeScroll();
    bool InsideSelection(POINT client) const;
    // The stored selection in zoomed-picture pixels, and shifted into the client.
    RECT SelectionInPicture() const;
    RECT SelectionOnScreen() const;

    Host* host_;
    POINT bandStart_ = {0, 0};  // zoomed-picture pixels
    POINT bandEnd_ = {0, 0};
    bool selecting_ = false;
    bool selectionMode_ = false;
    bool bandDrawn_ = false;
    bool edgeTimer_ = false;
    bool chordPressed_ = false;  // a right press with the left button held, until its release
};
