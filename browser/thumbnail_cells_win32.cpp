/*
 * Draws the cells of the thumbnail image list as 24-bit bitmaps and adds them to it. Image and
 * icon cells both go through DrawCell, which makes and fills the bitmap and lets a callback draw
 * on it; Add then copies the result into the list and frees it. Rebuild has to come first: it
 * creates the list, sets the geometry later cells are drawn with, and adds the fixed cells in the
 * order their FixedCell indexes require.
 */
#include "browser/thumbnail_cells.h"

#include <shellapi.h>

#include <algorithm>

#include "browser/file_list.h"
#include "imagelib/image.h"
#include "ui/handles.h"
#include "ui/screen.h"

namespace {

// A 24-bit DIB section for a cell.
HBITMAP CreateCellBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The brush belongs to the system, so there is nothing to delete.
void FillColour(HDC dc, const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

void HorizontalLine(HDC dc, int left, int right, int y, int colour) {
    // FillRect leaves out the right and bottom edges, so this is one pixel high and ends just
    // before right.
    const RECT line{left, y, right, y + 1};
    FillColour(dc, line, colour);
}

void VerticalLine(HDC dc, int x, int top, int bottom, int colour) {
    const RECT line{x, top, x + 1, bottom};
    FillColour(dc, line, colour);
}

void Frame(HDC dc, const RECT& rect, int colour) { FrameRect(dc, &rect, GetSysColorBrush(colour)); }

// The borders of an image cell around the picture at picture.
void DrawBorders(HDC dc, const RECT& cell, const RECT& picture, int border) {
    if (border == 1) {
        const RECT outside{picture.left - 1, picture.top - 1, picture.right + 1, picture.bottom + 1};
        Frame(dc, outside, COLOR_WINDOWFRAME);
        return;
    }
    // A border of 0 draws nothing; 2 or 3 gets the frame and the raised edge, and from 4 on the
    // sunken edge is added.
    if (border < 2) return;
    Frame(dc, cell, COLOR_WINDOWFRAME);
    // Raised: highlight along the top and left one pixel in, shadow along
    // the right and bottom two pixels in.
    HorizontalLine(dc, cell.left + 1, cell.right - 1, cell.top + 1, COLOR_BTNHIGHLIGHT);
    VerticalLine(dc, cell.left + 1, cell.top + 1, cell.bottom - 1, COLOR_BTNHIGHLIGHT);
    HorizontalLine(dc, cell.left + 1, cell.right - 1, cell.bottom - 2, COLOR_BTNSHADOW);
    VerticalLine(dc, cell.right - 2, cell.top + 1, cell.bottom - 1, COLOR_BTNSHADOW);
    if (border < 4) return;
    // Sunken just outside the picture.
    HorizontalLine(dc, picture.left - 1, picture.right + 1, picture.bottom, COLOR_BTNHIGHLIGHT);
    VerticalLine(dc, picture.right, picture.top - 1, picture.bottom + 1, COLOR_BTNHIGHLIGHT);
    HorizontalLine(dc, picture.left - 1, picture.right, picture.top - 1, COLOR_BTNSHADOW);
    VerticalLine(dc, picture.left - 1, picture.top - 1, picture.bottom, COLOR_BTNSHADOW);
}

// Centred as (right + left - size + 1) / 2.
RECT Centred(const RECT& cell, int width, int height) {
    // The added 1 puts an odd spare pixel on the left: in a cell 82 wide a picture of 70 starts at
    // 6, one of 69 at (82 - 69 + 1) / 2 = 7, with 6 pixels left on its right.
    const int left = (cell.right + cell.left - width + 1) / 2;
    const int top = (cell.bottom + cell.top - height + 1) / 2;
    return RECT{left, top, left + width, top + height};
}

void IconSize(HICON icon, int* width, int* height) {
    *width = GetSystemMetrics(SM_CXICON);
    *height = GetSystemMetrics(SM_CYICON);
    // The system metrics set above stay as the answer when the icon cannot be examined.
    // GetIconInfo makes new bitmaps that its caller must delete, hence the two wrappers.
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return;
    ui::Bitmap mask(info.hbmMask);
    ui::Bitmap colour(info.hbmColor);
    BITMAP bitmap{};
    // An icon without a colour bitmap stacks its two masks in one bitmap of double height: a 32 x
    // 64 mask means a 32 x 32 icon.
    if (GetObject(info.hbmMask, sizeof(bitmap), &bitmap)) {
        *width = bitmap.bmWidth;
        *height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
    }
}

// A cell bitmap filled with the colour, then drawn on by draw(dc, bounds).
template <typename Draw>
HBITMAP DrawCell(const CellGeometry& geometry, int colour, Draw draw) {
    HBITMAP cell = CreateCellBitmap(geometry.CellWidth(), geometry.CellHeight());
    // The null is passed on to Add, which answers it with -1.
    if (!cell) return nullptr;
    ui::MemoryDC dc(nullptr);
    dc.Select(cell);
    const RECT bounds{0, 0, geometry.CellWidth(), geometry.CellHeight()};
    FillColour(dc.get(), bounds, colour);
    draw(dc.get(), bounds);
    return cell;
}

// The picture centred in the box with the borders around it; no image: the
// borders of an empty cell.
void DrawImage(HDC dc, const RECT& bounds, const CellGeometry& geometry, const Image* image) {
    int width = geometry.width;
    int height = geometry.height;
    if (image && !image->Empty()) {
        width = image->Width();
        height = image->Height();
        // A picture larger than the box is fitted to it, keeping its shape.
        if (width > geometry.width || height > geometry.height) {
            // The smaller ratio makes both sides fit: 140 x 80 in a 70 x 50 box gives min(0.5,
            // 0.625), so 70 x 40. A very long, thin picture would come to 0 pixels on its short
            // side, which the max below prevents.
            const double scale = std::min(static_cast<double>(geometry.width) / width,
                                          static_cast<double>(geometry.height) / height);
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
    }
    const RECT picture = Centred(bounds, width, height);
    if (image && !image->Empty())
        image->Paint(dc, ImageRect{picture.left, picture.top, picture.right, picture.bottom});
    DrawBorders(dc, bounds, picture, geometry.border);
}

UINT ListDepthFlag() {
    const int bits = ScreenBitsPerPixel();
    // Screens of 24 and 32 bits share the 24-bit list; a depth not named here, such as 15, takes
    // the device's own format.
    if (bits == 8) return ILC_COLOR8;
    if (bits == 16) return ILC_COLOR16;
    if (bits >= 24) return ILC_COLOR24;
    return ILC_COLORDDB;
}

HICON ShellIcon(int index) {
    HICON large = nullptr;
    return ExtractIconExA("shell32.dll", index, &large, nullptr, 1) == 1 ? large : nullptr;
}

}  // namespace

HICON ParentFolderIcon() {
    // Extracted at the first call and kept, so that later calls share one handle.
    static HICON icon = ShellIcon(4);  // an open folder
    return icon;
}
HICON FolderIcon() {
    static HICON icon = ShellIcon(3);
    return icon;
}
HICON DriveIcon() {
    static HICON icon = ShellIcon(8);
    return icon;
}
HICON PlainFileIcon() {
    static HICON icon = ShellIcon(0);
    return icon;
}

ThumbnailCells::~ThumbnailCells() {
    if (list_) ImageList_Destroy(list_);
}

HBITMAP ThumbnailCells::MakeImageCell(const CellGeometry& geometry, const Image* image) {
    return DrawCell(geometry, COLOR_BTNFACE,
                    [&](HDC dc, const RECT& bounds) { DrawImage(dc, bounds, geometry, image); });
}

HBITMAP ThumbnailCells::MakeIconCell(const CellGeometry& geometry, HICON icon) {
    return DrawCell(geometry, COLOR_WINDOW, [&](HDC dc, const RECT& bounds) {
        // A null icon leaves a plain cell that still takes its index, so the fixed cells after it
        // keep their places.
        if (!icon) return;
        int width = 0;
        int height = 0;
        IconSize(icon, &width, &height);
        const RECT place = Centred(bounds, width, height);
        DrawIconEx(dc, place.left, place.top, icon, width, height, 0, nullptr, DI_NORMAL);
    });
}

bool ThumbnailCells::Rebuild(const CellGeometry& geometry, bool ownerDrawn, bool useSysIcons, FileList& items) {
    if (list_) ImageList_Destroy(list_);
    geometry_ = geometry;
    list_ = ImageList_Create(geometry.CellWidth(), geometry.CellHeight(), ListDepthFlag(), 4, 4);
    // The old cell indexes died with the old list, so they are cleared even when the new one could
    // not be created.
    for (FileItem* item : items) {
        if (!item->IsPlainFile() && !useSysIcons) continue;
        item->thumbIndex = -1;
        item->thumbnail.reset();
    }
    if (!list_) return false;
    ImageList_SetBkColor(list_, GetSysColor(ownerDrawn ? COLOR_BTNFACE : COLOR_WINDOW));
    // The checks run in order and stop at the first cell that does not get its fixed index.
    return Add(MakeImageCell(geometry_, nullptr)) == kEmptyCell && AddIcon(ParentFolderIcon()) == kParentCell &&
           AddIcon(FolderIcon()) == kFolderCell && AddIcon(DriveIcon()) == kDriveCell;
}

int ThumbnailCells::Add(HBITMAP cell) {
    // Takes over the cell: ImageList_Add copies the picture, so the bitmap is freed on both ways
    // out.
    ui::Bitmap owned(cell);
    if (!list_ || !cell) return -1;
    return ImageList_Add(list_, cell, nullptr);
}

int ThumbnailCells::AddImage(const Image& image) { return Add(MakeImageCell(geometry_, &image)); }

int ThumbnailCells::AddIcon(HICON icon) { return Add(MakeIconCell(geometry_, icon)); }
