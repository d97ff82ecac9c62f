// The file list's texts, images and info tips on request, its own icon lists
// and the custom drawing of highlighted rows and thumbnail cells.
#include "browser/window/file_list_view.h"

#include <shellapi.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "browser/column_text.h"
#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "browser/list_texts.h"
#include "browser/window/blended_icons.h"
#include "browser/window/file_list_rules.h"
#include "common/locale_format.h"
#include "common/options.h"
#include "imagelib/image.h"
#include "imagelib/image_kind.h"
#include "resources/resource.h"
#include "ui/screen.h"

namespace {

// Entries 0 to 3 follow FileItemType, 4 to 16 the image kinds 0 to 12.
constexpr int kFirstKindIcon = 4;
// Indexed by image kind, so the order must follow the kinds' numbers: a name put in the middle
// would shift the icons of those after it.
const char* const kKindIcons[] = {"ICON-JPG", "ICON-GIF", "ICON-BMP", "ICON-TGA", "ICON-PCX",
                                  "ICON-TIF", "ICON-PCD", "ICON-PNG", "APPLICATIONICON", "ICON-WMF",
                                  "ICON-IFF", "ICON-PSD", "ICON-PIC"};
constexpr int kTypeIcons[] = {IDI_LIST_FILE, IDI_LIST_FOLDER, IDI_LIST_PARENT, IDI_LIST_DRIVE};

// Builds one list holding the type icons, the kind icons and the shortcut arrow: 4 + 13 + 1 = 18
// entries, the initial size. The caller owns the list, and gets null when it cannot be created.
HIMAGELIST MakeIconList(HINSTANCE instance, int size, int* overlay) {
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 18, 4);
    if (!list) return nullptr;
    auto add = [&](const char* name) {
        HICON icon = static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, size, size, 0));
        ImageList_AddIcon(list, icon);
        // The image list keeps its own copy, so the loaded icon can go at once.
        if (icon) DestroyIcon(icon);
    };
    // The order of the two loops fixes the numbers OwnIconOf returns: the types come first, then
    // the kinds from kFirstKindIcon on.
    for (int id : kTypeIcons) add(MAKEINTRESOURCEA(id));
    for (const char* name : kKindIcons) add(name);
    // The shell's shortcut arrow, overlay 2 as the system lists have it.
    SHSTOCKICONINFO stock{};
    stock.cbSize = sizeof(stock);
    const UINT which = size > GetSystemMetrics(SM_CXSMICON) ? SHGSI_LARGEICON : SHGSI_SMALLICON;
    HICON arrow = nullptr;
    if (SUCCEEDED(SHGetStockIconInfo(SIID_LINK, SHGSI_ICON | which, &stock))) arrow = stock.hIcon;
    // Older shells: the arrow is shell32's icon resource 30.
    if (!arrow) ExtractIconExA("shell32.dll", -30, size == GetSystemMetrics(SM_CXICON) ? &arrow : nullptr,
                               size == GetSystemMetrics(SM_CXICON) ? nullptr : &arrow, 1);
    // Without an arrow from either source *overlay keeps the caller's value, which BuildOwnIcons
    // sets to -1 beforehand.
    if (arrow) {
        *overlay = ImageList_AddIcon(list, arrow);
        DestroyIcon(arrow);
        if (*overlay >= 0) ImageList_SetOverlayImage(list, *overlay, 2);
    }
    return list;
}

// Between 0 and 100 a width of 40 gives 30 to 70. A size larger than the surrounding rectangle
// sticks out evenly on both sides.
RECT CentredRect(const RECT& around, int width, int height) {
    RECT rect;
    rect.left = (around.left + around.right - width) / 2;
    rect.top = (around.top + around.bottom - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

// Drawing no text with ETO_OPAQUE fills the rectangle with the background colour, so no brush has
// to be made. The device context keeps that background colour afterwards.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The list's cells are drawn on the GUI thread only.
BlendedIcons& CellIcons() {
    static BlendedIcons icons;
    return icons;
}

// *colour is written only when the result is true; on false, callers must not use it.
bool HighlightOf(const Options& options, const FileItem& item, int screenBits, COLORREF* colour) {
    HighlightSettings settings;
    settings.mode = options.HiliteImageFiles;
    settings.colour = options.ImageHiliteClr;
    settings.colour8 = options.ImageHiliteClr8;
    uint32_t value = 0;
    if (!HighlightColour(item.kind, settings, screenBits, &value)) return false;
    *colour = value;
    return true;
}

// Selected is a marked cell while the list has the focus, Inactive a marked cell while the focus
// is elsewhere. Plain is an unmarked one.
enum class Look { Plain, Selected, Inactive };

}  // namespace

HIMAGELIST FileListView::SystemImageList(bool large) {
    // The shell's two lists live as long as the process. Asking for one
    // costs Wine over a millisecond, which every cell drawn with a system
    // icon paid: each is asked for until the shell gives it.
    static HIMAGELIST lists[2] = {nullptr, nullptr};
    HIMAGELIST& list = lists[large ? 1 : 0];
    if (!list) {
        SHFILEINFOA info{};
        const UINT size = large ? SHGFI_LARGEICON : SHGFI_SMALLICON;
        // The path only serves to ask: with SHGFI_SYSICONINDEX the return value is the system's
        // image list itself. It belongs to the shell and must not be destroyed.
        list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | size));
    }
    return list;
}

void FileListView::BuildOwnIcons() {
    int overlay = -1;
    ownLarge_ = MakeIconList(context_.Instance(), GetSystemMetrics(SM_CXICON), &overlay);
    // Taken from the large list before the second call overwrites the variable, because DrawCell
    // draws the arrow out of ownLarge_.
    shortcutOverlay_ = overlay;
    ownSmall_ = MakeIconList(context_.Instance(), GetSystemMetrics(SM_CXSMICON), &overlay);
}

// The number is an index into the image list for the current view: the thumbnails, the system's
// icons or the program's own. View style 0 is the large icon view. A row without a thumbnail index
// uses image 0.
int FileListView::ImageOf(FileItem& item) {
    if (viewStyle_ == kThumbnailViewStyle) return item.thumbIndex >= 0 ? item.thumbIndex : 0;
    if (context_.Settings().UseSysIcons) {
        FileList& list = context_.Folder().Items();
        return viewStyle_ == 0 ? list.LargeIconIndex(item) : list.SmallIconIndex(item);
    }
    return OwnIconOf(item);
}

int FileListView::OwnIconOf(const FileItem& item) {
    // Kind 7 gives 4 + 7 = 11, the entry loaded from "ICON-PNG".
    if (IsIdentifiedImageKind(item.kind)) return kFirstKindIcon + item.kind;
    // Images not probed yet show as plain files until their header is read.
    return static_cast<int>(item.type);
}

// Answers only the parts named in the mask, and leaves the request untouched when the row has no
// item.
void FileListView::OnGetDispInfo(NMLVDISPINFOA* info) {
    FileItem* item = ItemAt(info->item.iItem);
    if (!item) return;
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
        ColumnText(*item, ColumnAt(info->item.iSubItem), *formats_, info->item.pszText,
                   static_cast<size_t>(info->item.cchTextMax));
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = ImageOf(*item);
    // Only the bits in stateMask are replaced by those rows_ holds; the others stay as the control
    // passed them. The states belong to the row, so requests for other columns are not answered.
    if ((info->item.mask & LVIF_STATE) && info->item.iSubItem == 0)
        info->item.state = (info->item.state & ~info->item.stateMask) |
                           (rows_.StatesOf(info->item.iItem) & info->item.stateMask);
}

// Without LVFI_PARTIAL the whole label has to match. The label is fetched through the callback, so
// the search works on the same display names the rows use.
int FileListView::OnFindItem(int start, const std::string& text, UINT flags) const {
    const std::vector<FileItem*>& items = rows_.Items();
    auto label = [&](int row) -> const std::string& { return items[static_cast<size_t>(row)]->DisplayName(); };
    return FindRowByLabel(static_cast<int>(items.size()), start, text, !(flags & LVFI_PARTIAL),
                          (flags & LVFI_WRAP) != 0, label);
}

std::string FileListView::InfoTipText(FileItem& item) const {
    std::string tip = item.DisplayName();
    // Anything but a plain file, such as a folder, shows its name alone, with no size.
    if (!item.IsPlainFile()) return tip;
    if (item.kind >= 0) {
        tip += ' ';
        char described[256] = "";
        // Until the dimensions are known the description stays empty, and the tip goes on with the
        // size in bytes.
        if (item.width > 0 && item.height > 0)
            DescribeImage(described, sizeof(described), nullptr, static_cast<ImageKind>(item.kind), item.width,
                          item.height, static_cast<ColorClass>(item.colourClass), true, false);
        tip += described;
    }
    char number[64];
    FormatNumber(static_cast<int64_t>(item.size), number, sizeof(number));
    tip += " - ";
    tip += number;
    tip += " bytes";
    return tip;
}

void FileListView::OnGetInfoTip(NMLVGETINFOTIPA* tip) {
    if (!context_.Settings().InfoTips || !tip->pszText || tip->cchTextMax <= 0) return;
    FileItem* item = ItemAt(tip->iItem);
    if (!item) return;
    std::string text = item->DisplayName();
    const std::string full = InfoTipText(*item);
    // The size goes in only when the whole of it fits.
    if (full.size() < static_cast<size_t>(tip->cchTextMax)) text = full;
    lstrcpynA(tip->pszText, text.c_str(), tip->cchTextMax);
}

bool FileListView::RowHighlight(const FileItem& item, COLORREF* colour) const {
    return HighlightOf(context_.Settings(), item, ScreenBitsPerPixel(), colour);
}

LRESULT FileListView::OnCustomDraw(NMLVCUSTOMDRAW* draw) {
    // A paint shows where the rows are now, before the idle step: a running
    // pass turns to them while the cells are drawn.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        if (ThumbnailWorker* worker = context_.Worker(); worker && worker->Running()) worker->NoteRowsShown();
    if (!ownerDrawn_) return CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    // Only this answer makes the control send the item stage handled below.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        FileItem* item = ItemAt(static_cast<int>(draw->nmcd.dwItemSpec));
        if (!item) return CDRF_DODEFAULT;
        if (viewStyle_ == kThumbnailViewStyle) {
            DrawThumbnailCell(draw, *item);
            // The cell is drawn completely here, so the control must add nothing of its own.
            return CDRF_SKIPDEFAULT;
        }
        // The control draws no drop target of its own: it is marked here
        // the way a selected row is.
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        // Tested before the image highlight, so a drop target stays visible on a coloured row. A
        // selected row is left to the control.
        if ((rows_.StatesOf(row) & LVIS_DROPHILITED) && !(draw->nmcd.uItemState & CDIS_SELECTED)) {
            draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
            return CDRF_NEWFONT;
        }
        COLORREF colour;
        if (RowHighlight(*item, &colour)) {
            draw->clrTextBk = colour;
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

void FileListView::DrawThumbnailCell(NMLVCUSTOMDRAW* draw, FileItem& item) {
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    HDC dc = draw->nmcd.hdc;
    RECT icon{}, bounds{}, client{}, overlap{};
    // LVIR_ICON places the picture cell, while the full bounds serve for the visibility test and
    // for centring the label.
    if (!ListView_GetItemRect(list_, row, &icon, LVIR_ICON) || !ListView_GetItemRect(list_, row, &bounds, LVIR_BOUNDS))
        return;
    GetClientRect(list_, &client);
    if (!IntersectRect(&overlap, &bounds, &client)) return;

    HPALETTE palette = context_.BrowserPalette();  // null above 8 bits
    // The palette has to be selected and realised before the first drawing call. The old one is
    // put back at the end, because the device context is the control's.
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (palette) RealizePalette(dc);
    DrawCell(dc, row, icon, bounds, item);
    if (palette) SelectPalette(dc, oldPalette, FALSE);
}

// Paints from back to front: the cell, then the thumbnail or an icon, then the label band, with
// the focus rectangle last.
void FileListView::DrawCell(HDC dc, int row, const RECT& icon, const RECT& bounds, FileItem& item) {
    const Options& options = context_.Settings();
    const int width = options.ThumbSize[0];
    const int height = options.ThumbSize[1];
    const int border = options.ThumbBorderSize;
    const bool focus = GetFocus() == list_;
    const UINT state = ListView_GetItemState(list_, row, LVIS_SELECTED | LVIS_DROPHILITED | LVIS_FOCUSED);
    // A drop target counts as marked too and so looks like a selected cell.
    const bool marked = (state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
    const Look look = marked ? (focus ? Look::Selected : Look::Inactive) : Look::Plain;

    // The picture cell.
    const RECT cell = CentredRect(icon, width + 2 * border, height + 2 * border);
    const COLORREF cellColour = GetSysColor(look == Look::Selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    FillSolid(dc, cell, cellColour);
    if (border > 0) {
        RECT edge = cell;
        DrawEdge(dc, &edge, BDR_RAISEDOUTER, BF_RECT | BF_SOFT);
    }
    RECT picture = cell;
    if (item.thumbnail && item.thumbnail->Width() > 0 && item.thumbnail->Height() > 0) {
        const DrawnSize size = FitPicture(item.thumbnail->Width(), item.thumbnail->Height(), width, height);
        picture = CentredRect(cell, size.width, size.height);
        // The sunken edge lies one pixel outside the picture, so it is drawn only when the border
        // leaves room for it between picture and cell.
        if (border > 3) {
            RECT edge{picture.left - 1, picture.top - 1, picture.right + 1, picture.bottom + 1};
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        }
        // COLORONCOLOR drops surplus lines when shrinking instead of combining them. The earlier
        // mode is restored for whatever is drawn next.
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        item.thumbnail->Paint(dc, ImageRect{picture.left, picture.top, picture.right, picture.bottom});
        SetStretchBltMode(dc, oldMode);
        if (item.isShortcut && ownLarge_ && shortcutOverlay_ >= 0) {
            int overlayWidth = 0, overlayHeight = 0;
            ImageList_GetIconSize(ownLarge_, &overlayWidth, &overlayHeight);
            // The arrow sits in the picture's lower left corner. It is drawn as an ordinary image
            // by its index, since there is no icon here to carry it as an overlay.
            ImageList_Draw(ownLarge_, shortcutOverlay_, dc, picture.left, picture.bottom - overlayHeight,
                           ILD_TRANSPARENT);
        }
    } else {
        HIMAGELIST icons = ownLarge_;
        int index = OwnIconOf(item);
        // List and index change together: an index from the system's list would show a different
        // icon in the program's own.
        if (options.UseSysIcons) {
            icons = SystemImageList(true);
            index = context_.Folder().Items().LargeIconIndex(item);
        }
        int iconWidth = 0, iconHeight = 0;
        if (icons && index >= 0 && ImageList_GetIconSize(icons, &iconWidth, &iconHeight)) {
            // The icon is fitted into the thumbnail's size, not into the whole cell, so the border
            // stays clear.
            const DrawnSize size = FitPicture(iconWidth, iconHeight, width, height);
            const RECT place = CentredRect(cell, size.width, size.height);
            UINT style = ILD_TRANSPARENT;
            // Slot 2 is the one MakeIconList gives the arrow, so the same flag works with both
            // lists.
            if (item.isShortcut) style |= INDEXTOOVERLAYMASK(2);
            CellIcons().Draw(dc, icons, index, place, cellColour, style);
        }
    }

    // The label band under the cell.
    const int spacing = HIWORD(ListView_GetItemSpacing(list_, FALSE));
    // With a width of 100 and a border of 4 the band is 106 wide; around a centre of 200 it runs
    // from 147 to 253.
    const int bandWidth = width + border + 2;
    const int centre = (bounds.left + bounds.right) / 2;
    RECT band{centre - bandWidth / 2, icon.bottom + 1, centre - bandWidth / 2 + bandWidth,
              bounds.top + spacing - 4};
    // When the spacing leaves no room under the icon, the band still gets a height of 16 pixels.
    if (band.bottom <= band.top) band.bottom = band.top + 16;
    // The window colour remains when none of the cases below applies. The selection goes before
    // the image highlight, so a marked picture does not show its highlight colour.
    COLORREF background = GetSysColor(COLOR_WINDOW);
    COLORREF highlight;
    if (look == Look::Selected)
        background = GetSysColor(COLOR_HIGHLIGHT);
    else if (look == Look::Inactive)
        background = GetSysColor(COLOR_BTNFACE);
    else if (HighlightOf(options, item, DeviceBitsPerPixel(dc), &highlight))
        background = highlight;
    FillSolid(dc, band, background);
    SetTextColor(dc, GetSysColor(look == Look::Selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    // One pixel is left free on each side for the sunken edge drawn over the band afterwards.
    RECT text{band.left + 1, band.top + 1, band.right - 1, band.bottom - 1};
    const std::string& name = item.DisplayName();
    // DT_NOPREFIX keeps an ampersand in a file name as a character instead of underlining the next
    // one.
    DrawTextA(dc, name.c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    RECT edge = band;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    if (focus && (state & LVIS_FOCUSED)) {
        RECT measured = text;
        DrawTextA(dc, name.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        // DT_CALCRECT measures the full name without an ellipsis, so a long one can come out wider
        // than the band. The smaller width keeps the focus rectangle around what is visible.
        const int textWidth = std::min<int>(measured.right - measured.left, text.right - text.left);
        RECT around = CentredRect(text, textWidth + 2, measured.bottom - measured.top + 2);
        // DrawFocusRect inverts pixels, and a second call on the same place would erase it. It is
        // therefore drawn once, on top of the finished band.
        DrawFocusRect(dc, &around);
    }
}
