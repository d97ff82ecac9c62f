/*
 * Shows one picture inside a frame of the overwrite dialog and passes its drags on to a partner
 * view. Show creates the window, attaches a document this class owns and runs one load step before
 * placing the window, because the size comes from that step. Close undoes this and also runs
 * before each new Show and on destruction.
 */
#include "filedata/overwrite_preview.h"

#include <algorithm>

OverwritePreview::~OverwritePreview() { Close(); }

bool OverwritePreview::Show(HINSTANCE instance, HWND dialog, const RECT& frame, const std::string& path,
                            bool fitted) {
    Close();
    if (!Create(instance, dialog)) return false;
    frame_ = frame;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    picture_ = std::make_unique<ImageDocument>(path.c_str());
    SetDocument(picture_.get(), false, false, false);
    // A maximum of 0 × 0 decodes at full size.
    SetMaximumSize(fitted ? frame.right - frame.left : 0, fitted ? frame.bottom - frame.top : 0);
    // The first step reads the header, which gives the size to place.
    LoadStep(1, false);
    PlaceInFrame();
    if (Document()) StartPacing(THREAD_PRIORITY_NORMAL);
    return true;
}

void OverwritePreview::Close() {
    if (Handle()) {
        // The view was given a raw pointer, so it is detached before picture_ frees the document.
        SetDocument(nullptr, false, false, false);
        Destroy();
    }
    picture_.reset();
}

void OverwritePreview::PlaceInFrame() {
    const SIZE shown = ZoomedSize();
    const int frameWidth = frame_.right - frame_.left;
    const int frameHeight = frame_.bottom - frame_.top;
    // In a frame 200 wide, a shown width of 120 is placed 40 from the left; a size still unknown
    // (0) fills the frame.
    const int width = shown.cx > 0 ? std::min<int>(shown.cx, frameWidth) : frameWidth;
    const int height = shown.cy > 0 ? std::min<int>(shown.cy, frameHeight) : frameHeight;
    Place(frame_.left + (frameWidth - width) / 2, frame_.top + (frameHeight - height) / 2, width, height);
}

void OverwritePreview::MouseMove(int x, int y, UINT keys) {
    const int fromX = ScrollX(), fromY = ScrollY();
    ImageView::MouseMove(x, y, keys);
    // The partner moves by the change in scroll position, not by the mouse distance.
    if (partner_ && unison_ && *unison_) partner_->ScrollBy(ScrollX() - fromX, ScrollY() - fromY);
}
