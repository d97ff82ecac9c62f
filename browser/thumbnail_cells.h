// The thumbnail image list of the thumbnail view when the list view does not
// draw thumbnails itself: cells of (W + 2B) x (H + 2B) pixels for a ThumbSize
// of W x H and a ThumbBorderSize of B, holding an image centred in its
// borders or an icon. The first four are fixed: 0 an empty image cell, 1 the
// parent folder, 2 a folder, 3 a drive. Windows only; the worker adds cells
// while a pass runs, the GUI thread rebuilds the list only when none does.
#pragma once

#include <windows.h>
#include <commctrl.h>

class FileList;
class Image;

struct CellGeometry {
    int width = 70;  // ThumbSize
    int height = 50;
    int border = 6;  // ThumbBorderSize
    int CellWidth() const { return width + 2 * border; }
    int CellHeight() const { return height + 2 * border; }
};

enum FixedCell { kEmptyCell = 0, kParentCell = 1, kFolderCell = 2, kDriveCell = 3, kFixedCells = 4 };

class ThumbnailCells {
public:
    ThumbnailCells() = default;
    ~ThumbnailCells();
    ThumbnailCells(const ThumbnailCells&) = delete;
    ThumbnailCells& operator=(const ThumbnailCells&) = delete;

    // A new list of the geometry's cells at the screen's depth, its background
    // the button face when the list view draws thumbnails itself, else the
    // window colour, holding the four fixed cells. Every plain file (with
    // system icons every item) loses its thumbIndex and thumbnail.
    bool Rebuild(const CellGeometry& geometry, bool ownerDrawn, bool useSysIcons, FileList& items);
    HIMAGELIST List() const { return list_; }
    const CellGeometry& Geometry() const { return geometry_; }

    // Adds the image as a cell; its index, or -1.
    int AddImage(const Image& image);
    // Adds an icon centred at its own size on the window colour; -1 on failure.
    int AddIcon(HICON icon);

    // The cell bitmap of an image (null image: the empty cell), 24-bit.
    static HBITMAP MakeImageCell(const CellGeometry& geometry, const Image* image);
    static HBITMAP MakeIconCell(const CellGeometry& geometry, HICON icon);

private:
    int Add(HBITMAP cell);

    HIMAGELIST list_ = nullptr;
    CellGeometry geometry_;
};

// The icons of the fixed cells and of non-image files without system icons
// (shared, never destroyed).
HICON ParentFolderIcon();
HICON FolderIcon();
HICON DriveIcon();
HICON PlainFileIcon();
