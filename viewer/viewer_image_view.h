// ViewerImageView: the viewer's display control. Adds the rubber-band
// selection (with edge auto-scroll), the selection cursors and the viewer's
// mouse commands to ImageView.
#pragma once

#include "ui/image_view.h"

class ViewerWindow;

class ViewerImageView : public ImageView {
public:
    explicit ViewerImageView(ViewerWindow* viewer) : viewer_(viewer) {}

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

    ViewerWindow* viewer_;
    POINT bandStart_ = {0, 0};  // zoomed-picture pixels
    POINT bandEnd_ = {0, 0};
    bool selecting_ = false;
    bool selectionMode_ = false;
    bool bandDrawn_ = false;
    bool edgeTimer_ = false;
    bool chordPressed_ = false;  // a right press with the left button held, until its release
};
