// Thumbnail cells as the list view gets them: the picture centred, and the
// borders of each ThumbBorderSize; icon cells on the window colour.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "browser/thumbnail_cells.h"
#include "imagelib/image.h"

namespace {

// Takes ownership of the cell bitmap and keeps it selected into a memory DC, since GetPixel reads
// through a DC. Pass it a bitmap nobody else deletes.
class CellPixels {
public:
    explicit CellPixels(HBITMAP cell) : cell_(cell), dc_(CreateCompatibleDC(nullptr)) {
        old_ = SelectObject(dc_, cell_);
    }
    ~CellPixels() {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // old one goes back first.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(cell_);
    }
    // Outside the bitmap GetPixel gives CLR_INVALID, which equals no RGB colour, so a wrong
    // position fails the comparison.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    SIZE Size() const {
        BITMAP bitmap{};
        GetObject(cell_, sizeof(bitmap), &bitmap);
        return SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }

private:
    HBITMAP cell_;
    HDC dc_;
    HGDIOBJ old_;
};

Image SolidRed(int width, int height) {
    // Rows lie DibStride bytes apart and pixels are stored blue, green, red, so offset 2 of each
    // three is red: pixel 1 of row 0 has it at byte 5.
    std::vector<uint8_t> rows(static_cast<size_t>(DibStride(width, 24)) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[static_cast<size_t>(y) * DibStride(width, 24) + x * 3 + 2] = 255;
    Image image;
    image.FromPixels(width, height, 24, rows.data(), 1.0, nullptr);
    return image;
}

TEST(ThumbnailCells, BordersOfEveryThickness) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const Image picture = SolidRed(20, 10);
    for (int border : {0, 1, 2, 3, 4, 6, 10}) {
        SCOPED_TRACE(border);
        CellGeometry geometry;
        geometry.width = 40;
        geometry.height = 30;
        geometry.border = border;
        CellPixels cell(ThumbnailCells::MakeImageCell(geometry, &picture));
        const int w = 40 + 2 * border;
        const int h = 30 + 2 * border;
        ASSERT_EQ(cell.Size().cx, w);
        ASSERT_EQ(cell.Size().cy, h);
        // With border 4 the cell is 48 x 38, so the picture starts at 14, 14 and ends at 33, 23.
        // The +1 would round an odd remainder up; the remainders here are even.
        const int left = (w - 20 + 1) / 2;
        const int top = (h - 10 + 1) / 2;
        EXPECT_EQ(cell.At(left, top), red);
        EXPECT_EQ(cell.At(left + 19, top + 9), red);
        // Outside the picture's corners: the ring of 1, the sunken bevel of 4 and more.
        const COLORREF topLeft = border == 1 ? frame : border >= 4 ? shadow : face;
        const COLORREF bottomRight = border == 1 ? frame : border >= 4 ? light : face;
        // These two pixels touch the picture's corners diagonally. Dark above and light below
        // makes the inner bevel look sunken, the reverse of the raised one checked at the cell's
        // edge.
        EXPECT_EQ(cell.At(left - 1, top - 1), topLeft);
        EXPECT_EQ(cell.At(left + 20, top + 10), bottomRight);
        if (border >= 2) {
            EXPECT_EQ(cell.At(0, 0), frame);
            EXPECT_EQ(cell.At(w - 1, h - 1), frame);
            EXPECT_EQ(cell.At(1, 1), light);
            EXPECT_EQ(cell.At(w / 2, 1), light);
            EXPECT_EQ(cell.At(w - 2, h - 2), shadow);
            EXPECT_EQ(cell.At(w / 2, h - 2), shadow);
        } else if (border == 0) {
            EXPECT_EQ(cell.At(0, 0), face);
        }
    }
}

TEST(ThumbnailCells, LargePicturesAreFittedAndEmptyCellsShowOnlyBorders) {
    CellGeometry geometry;
    geometry.width = 40;
    geometry.height = 30;
    geometry.border = 1;
    const Image wide = SolidRed(80, 20);  // fitted to 40 x 10
    CellPixels fitted(ThumbnailCells::MakeImageCell(geometry, &wide));
    // The cell is 42 x 32, so the fitted picture covers columns 1 to 40 and rows 11 to 20. Row 16
    // is tested at both ends; row 5 lies above the picture.
    EXPECT_EQ(fitted.At(1, 11 + 5), RGB(255, 0, 0));
    EXPECT_EQ(fitted.At(40, 16), RGB(255, 0, 0));
    EXPECT_EQ(fitted.At(20, 5), GetSysColor(COLOR_BTNFACE));

    CellPixels empty(ThumbnailCells::MakeImageCell(geometry, nullptr));
    EXPECT_EQ(empty.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));  // the ring around the whole box
    EXPECT_EQ(empty.At(21, 16), GetSysColor(COLOR_BTNFACE));

    // The geometry still has border 1, yet the corner shows the window colour: an icon cell gets
    // no ring there.
    CellPixels icon(ThumbnailCells::MakeIconCell(geometry, FolderIcon()));
    EXPECT_EQ(icon.At(0, 0), GetSysColor(COLOR_WINDOW));
}

}  // namespace
