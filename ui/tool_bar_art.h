// Draws tool-bar buttons from a strip of 16 x 16 images, answering the tool
// bar's custom-draw notification. The control's own drawing goes through
// image lists and masks for every button and costs several times more than
// one copy per button from prepared strips.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/handles.h"

class ToolBarArt {
public:
    ToolBarArt() = default;
    ToolBarArt(const ToolBarArt&) = delete;
    ToolBarArt& operator=(const ToolBarArt&) = delete;

    // Loads the strip (a bitmap resource whose light grey background and
    // greys become the button colours, as a tool bar maps them) and makes
    // its greyed twin for disabled buttons. False leaves the control to
    // draw by itself.
    bool Load(HINSTANCE instance, int bitmapId, int imageCount);
    // The answer to NM_CUSTOMDRAW from a tool bar whose buttons' image
    // indexes point into the strip.
    LRESULT Draw(NMTBCUSTOMDRAW* draw) const;

private:
    void Free();

    // The strips before the contexts they are selected into: the contexts
    // go first and put their own bitmaps back.
    ui::Bitmap normalBitmap_;
    ui::Bitmap disabledBitmap_;
    ui::MemoryDC normal_;
    ui::MemoryDC disabled_;
    ui::Brush checkedBrush_;
    int count_ = 0;
};

// One button of a tool bar drawn from a strip; image -1 is a separator.
struct ToolButton {
    int image;
    int command;
    BYTE style;  // BTNS_BUTTON, BTNS_CHECK, BTNS_CHECKGROUP (separators: ignored)
};

// A flat tool bar with tool tips at the top of parent (child id), its
// buttons' images from the bitmap strip bitmapId of imageCount 16 x 16
// images, which art loads to draw them. Null when the control cannot be made.
HWND CreateStripToolBar(HWND parent, int id, HINSTANCE instance, int bitmapId, int imageCount,
                        const ToolButton* buttons, size_t count, bool visible, ToolBarArt* art);
