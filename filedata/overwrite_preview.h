// The overwrite confirmation's picture of one file: the image display
// control inside the file's frame, fitted (never enlarged) or at full size,
// centred where it is smaller than the frame. At full size it is dragged
// with the mouse and, scrolling in unison, drags its partner along.
// Windows only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "imagelib/image_document.h"
#include "ui/image_view.h"

class OverwritePreview : public ImageView {
public:
    OverwritePreview() = default;
    ~OverwritePreview() override;

    // Starts showing path in frame (the dialog's client coordinates).
    bool Show(HINSTANCE instance, HWND dialog, const RECT& frame, const std::string& path, bool fitted);
    // Ends the load and the window.
    void Close();
    // While *unison is non-zero, a drag here scrolls partner by as much.
    void ScrollWith(OverwritePreview* partner, const int* unison) {
        partner_ = partner;
        unison_ = unison;
    }

protected:
    void MouseMove(int x, int y, UINT keys) override;

private:
    // Centres the shown size in the frame (once the picture's size is known).
    void PlaceInFrame();

    std::unique_ptr<ImageDocument> picture_;
    RECT frame_ = {0, 0, 0, 0};
    OverwritePreview* partner_ = nullptr;
    const int* unison_ = nullptr;
};
