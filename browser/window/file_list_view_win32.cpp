// The file list's control: creation, view styles, columns, filling and the
// selection, and the dispatch of its notifications.
#include "browser/window/file_list_view.h"

#include <windowsx.h>

#include <algorithm>

#include "browser/column_text.h"
#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "browser/item_order.h"
#include "browser/list_texts.h"
#include "browser/window/shell_text.h"
#include "browser/worker_settings.h"
#include "common/options.h"
#include "output/external_programs.h"
#include "resources/resource.h"

namespace {

// A command's position here is the number of the view style it sets, so the order must stay large
// icons, small icons, list, details, thumbnails. HandleCommand turns the position into a style and
// ViewCommandChecked compares it with viewStyle_.
constexpr int kViewCommands[] = {IDM_BROWSER_LARGE_ICONS, IDM_BROWSER_SMALL_ICONS, IDM_BROWSER_LIST,
                                 IDM_BROWSER_DETAILS, IDM_BROWSER_THUMBNAILS};

// Thumbnails use the control's icon style too; the icon spacing, the image list and the background
// colour are what viewStyle_ changes for them.
DWORD ListStyleOf(int viewStyle) {
    switch (viewStyle) {
    case 1: return LVS_SMALLICON;
    case 2: return LVS_LIST;
    case 3: return LVS_REPORT;
    default: return LVS_ICON;  // large icons and thumbnails
    }
}

// Command ids 20131 to 20135 are the columns 1 to 5.
constexpr int kFirstColumnCommand = IDM_BROWSER_COLUMN_SIZE;

// Without Ctrl, the control answers these by selecting the row it moves to
// (with Shift the range from the selection mark), or by doing nothing.
bool ReplacesSelection(UINT message, WPARAM wParam) {
    bool replaces = message == WM_CHAR;  // the row whose label starts with the typed text
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_SPACE: replaces = true; break;
        default: break;
        }
    }
    // GetKeyState is negative while the key is down. With Ctrl the control can move the focus or
    // toggle a row without dropping the other selected rows, so those messages are not counted.
    return replaces && GetKeyState(VK_CONTROL) >= 0;
}

}  // namespace

FileListView::FileListView(BrowserContext& context) : context_(context) {}

// The control has LVS_SHAREIMAGELISTS and so leaves its image lists alone when it is destroyed;
// the two lists owned by this object are freed here. The system lists and the worker's list may be
// attached as well, but are not this object's to destroy.
FileListView::~FileListView() {
    if (ownLarge_) ImageList_Destroy(ownLarge_);
    if (ownSmall_) ImageList_Destroy(ownSmall_);
}

// The steps depend on their order: the object pointer is stored before the window procedure is
// replaced, the default spacing is read before it is reset, and columns and icons exist before the
// view style is applied. Returns false when the window cannot be created.
bool FileListView::Create(HWND parent) {
    Options& options = context_.Settings();
    formats_ = std::make_unique<LocaleColumnFormats>(context_.Instance());
    // A virtual list: a folder of 100 000 files is filled, sorted and
    // emptied without a message per row.
    DWORD style = WS_CHILD | WS_BORDER | WS_GROUP | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                  LVS_AUTOARRANGE | LVS_OWNERDATA;
    if (options.ClickRename) style |= LVS_EDITLABELS;
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFileListId)), context_.Instance(), nullptr);
    if (!list_) return false;
    rows_.Attach(list_);
    // ListProcedure fetches this pointer for each message and uses it without a null test, so it
    // has to be in place before the procedure is swapped.
    SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FileListView::ListProcedure)));
    // The control does not store the state bits of this mask but asks for them with
    // LVN_GETDISPINFO, so these marks can live in rows_.
    ListView_SetCallbackMask(list_, ListViewRows::kOwnStates);
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Only the newer controls answer a reset of the icon spacing; they draw
    // through custom draw what the older ones could only take as bitmaps.
    defaultSpacing_ = static_cast<DWORD>(SendMessageA(list_, LVM_GETITEMSPACING, FALSE, 0));
    // A non-zero answer, the previous spacing, is the sign of a newer control. The call also
    // changes the spacing, so the reading above has to come first.
    ownerDrawn_ = SendMessageA(list_, LVM_SETICONSPACING, 0, MAKELPARAM(-1, -1)) != 0;
    // Some controls take the reset literally: the spacing read before is
    // the default put back in the other views.
    SetIconSpacing();
    InsertColumns();
    RenewHeaderMarkers();
    BuildOwnIcons();
    if (ownerDrawn_) {
        ApplyExtendedStyles();
        if (HWND tips = ListView_GetToolTips(list_))
            SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // viewStyle_ is still -1, so a stored style of 0 to 4 counts as a change and is applied in
    // full. Being the first style, it does not call Fill; the rows come when the frame fills the
    // list.
    SetViewStyle(options.LVStyle);
    ShowWindow(list_, SW_SHOW);
    return true;
}

LRESULT CALLBACK FileListView::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FileListView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const WNDPROC own = self->listProcedure_;
    // WM_NCDESTROY is the window's last message. The control's procedure is put back only if this
    // one still holds the slot; if something else has replaced it since, writing here would cut
    // that procedure out of the chain.
    if (message == WM_NCDESTROY && GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ListProcedure))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    // The saved value may be a handle instead of a callable address, so it has to go through
    // CallWindowProcW. The arguments are captured by reference, which holds as long as send is run
    // before this procedure returns.
    auto send = [&] { return CallWindowProcW(own, window, message, wParam, lParam); };
    if (ReplacesSelection(message, wParam)) return self->rows_.ReplacingSelection(send);
    // A plain click selects the row it hits alone, or none off the rows; a
    // click on a selected row keeps the selection for a drag. The control's
    // own test finds a row only where this one does.
    if (message == WM_LBUTTONDOWN && !(wParam & (MK_SHIFT | MK_CONTROL))) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int row = ListView_HitTest(window, &hit);
        if (row < 0 || !(ListView_GetItemState(window, row, LVIS_SELECTED) & LVIS_SELECTED))
            return self->rows_.EmptyingSelection(send);
    }
    // Released without a drag, a plain click on one of several selected
    // rows selects that row alone, the control emptying the selection first.
    if (message == WM_LBUTTONUP && !(wParam & (MK_SHIFT | MK_CONTROL)) && self->rows_.SelectedCount() > 1)
        return self->rows_.ReplacingSelection(send);
    return send();
}

void FileListView::ApplyExtendedStyles() {
    const Options& options = context_.Settings();
    DWORD extended = LVS_EX_INFOTIP | LVS_EX_HEADERDRAGDROP;
    if (options.GridLines) extended |= LVS_EX_GRIDLINES;
    if (options.FullRowSelect) extended |= LVS_EX_FULLROWSELECT;
    // Bits in the mask but not in the value are cleared, which is how switching grid lines or
    // full-row selection off takes effect. Extended styles outside the mask keep their state.
    const DWORD mask = LVS_EX_INFOTIP | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
    ListView_SetExtendedListViewStyleEx(list_, mask, extended);
}

void FileListView::ApplyEditLabels(bool on) {
    LONG_PTR style = GetWindowLongPtrA(list_, GWL_STYLE);
    style = on ? (style | LVS_EDITLABELS) : (style & ~static_cast<LONG_PTR>(LVS_EDITLABELS));
    SetWindowLongPtrA(list_, GWL_STYLE, style);
}

void FileListView::OptionsChanged() {
    if (ownerDrawn_) ApplyExtendedStyles();
    // An edit in progress may depend on the edit-labels style that an F2 rename turned on for it,
    // so the style is left alone until no label is being edited.
    if (!editing_) ApplyEditLabels(context_.Settings().ClickRename != 0);
    SetIconSpacing();
    AttachImageLists();
    InvalidateRect(list_, nullptr, TRUE);
}

// Also called by SetViewStyle, after viewStyle_ is set, because the thumbnail view stands on the
// button-face colour and the other views on the window colour.
void FileListView::OnSysColorChange() {
    if (!ownerDrawn_) return;
    ListView_SetBkColor(list_, GetSysColor(viewStyle_ == kThumbnailViewStyle ? COLOR_BTNFACE : COLOR_WINDOW));
}

// --- view styles

void FileListView::SetIconSpacing() {
    if (!ownerDrawn_) return;
    const Options& options = context_.Settings();
    // Leaving the thumbnail view has to undo its wide cells, so the spacing read in Create is put
    // back.
    if (viewStyle_ != kThumbnailViewStyle) {
        SendMessageA(list_, LVM_SETICONSPACING, 0, static_cast<LPARAM>(defaultSpacing_));
        return;
    }
    // Used when no device context or font metrics can be had.
    int textHeight = 13;
    if (HDC dc = GetDC(list_)) {
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0)));
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(dc, &metrics)) textHeight = metrics.tmHeight;
        // The control's font must not stay selected in a device context that is being released.
        SelectObject(dc, old);
        ReleaseDC(list_, dc);
    }
    const int border = options.ThumbBorderSize;
    // A cell holds the thumbnail, its border on both sides and a margin, with one line of text
    // added to the height. For a 100 x 80 thumbnail, a border of 4 and text 13 high, that is 100 +
    // 8 + 10 = 118 across and 13 + 8 + 80 + 12 = 113 down.
    const int across = options.ThumbSize[0] + 2 * border + 10;
    const int down = textHeight + 2 * border + options.ThumbSize[1] + 12;
    SendMessageA(list_, LVM_SETICONSPACING, 0, MAKELPARAM(across, down));
}

void FileListView::AttachImageLists() {
    const Options& options = context_.Settings();
    HIMAGELIST large = ownLarge_;
    HIMAGELIST small = ownSmall_;
    if (viewStyle_ == kThumbnailViewStyle) {
        ThumbnailWorker* worker = context_.Worker();
        // Both sizes share the worker's list of cells. The worker may not exist yet, and then the
        // control gets no image list; SetViewStyle or OptionsChanged attaches one on a later call.
        large = small = worker ? worker->Cells().List() : nullptr;
    } else if (options.UseSysIcons) {
        large = SystemImageList(true);
        small = SystemImageList(false);
    }
    ListView_SetImageList(list_, large, LVSIL_NORMAL);
    ListView_SetImageList(list_, small, LVSIL_SMALL);
}

// Switches the control to another style. viewStyle_ is set first because the spacing, background,
// image lists and listing rules below all read it. A style out of range, or the one already shown,
// changes nothing.
void FileListView::SetViewStyle(int style) {
    if (style < 0 || style > kThumbnailViewStyle || style == viewStyle_) return;
    const bool thumbnailsChanged = (viewStyle_ == kThumbnailViewStyle) != (style == kThumbnailViewStyle);
    const bool first = viewStyle_ < 0;
    viewStyle_ = style;
    context_.Settings().LVStyle = style;
    SetIconSpacing();
    context_.ViewStateChanged();
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    OnSysColorChange();
    AttachImageLists();
    LONG_PTR windowStyle = GetWindowLongPtrA(list_, GWL_STYLE);
    // LVS_ICON is 0, so adding the new style bits is not enough: the old type bits must be cleared
    // first, or a change from details to icons would leave the list in details.
    windowStyle = (windowStyle & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ListStyleOf(style);
    SetWindowLongPtrA(list_, GWL_STYLE, windowStyle);
    // Rows placed for another style are laid out anew.
    if (style == 0 || style == 1 || style == kThumbnailViewStyle) ListView_Arrange(list_, LVA_DEFAULT);
    // The listing rules take the view style into account, so entering or leaving thumbnails can
    // change which items have rows. A change among the other styles keeps the rows as they are.
    if (thumbnailsChanged && !first) {
        if (style == kThumbnailViewStyle) context_.RefreshPreview(true);
        Fill("", true, true);
    }
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // Switching redraw on again does not paint what changed meanwhile, so the whole control is
    // invalidated.
    InvalidateRect(list_, nullptr, TRUE);
    if (ThumbnailWorker* worker = context_.Worker()) {
        // The pass makes thumbnails only in the thumbnail view.
        worker->SetSettings(WorkerSettingsFrom(context_.Settings(), ownerDrawn_));
        worker->StartWorker();
    }
}

bool FileListView::ViewCommandChecked(int command) const {
    const auto* found = std::find(std::begin(kViewCommands), std::end(kViewCommands), command);
    return found != std::end(kViewCommands) && found - std::begin(kViewCommands) == viewStyle_;
}

// --- columns

int FileListView::SubItemOf(int columnId) const {
    const Options& options = context_.Settings();
    if (columnId < 0 || columnId >= column::kCount || !options.ShowColumns[columnId]) return -1;
    // Present columns are numbered without gaps. With columns 0, 2 and 3 shown, id 3 has index 2,
    // and the absent id 1 has already given -1 above.
    int index = 0;
    for (int id = 0; id < columnId; ++id)
        if (options.ShowColumns[id]) ++index;
    return index;
}

// The inverse of SubItemOf: with columns 0, 2 and 3 shown, index 1 gives id 2. An index below 0 or
// past the last present column gives -1.
int FileListView::ColumnAt(int index) const {
    const Options& options = context_.Settings();
    // The index is counted down for present columns alone, since the test of ShowColumns comes
    // first in the condition.
    for (int id = 0; id < column::kCount; ++id)
        if (options.ShowColumns[id] && index-- == 0) return id;
    return -1;
}

// ShowColumns must already be set for this column, since SubItemOf gives -1 for an absent one. The
// present columns of lower id must be in the control already, so that the index falls in the right
// place.
void FileListView::InsertColumn(int columnId) {
    const Options& options = context_.Settings();
    const SortOrder order{options.SortMethod, options.SortReverse != 0};
    std::string text = HeaderText(context_.Instance(), columnId, order);
    LVCOLUMNA col{};
    col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    col.fmt = ColumnRightAligned(columnId) ? LVCFMT_RIGHT : LVCFMT_LEFT;
    col.cx = options.ColumnWidths[columnId];
    col.pszText = text.data();
    ListView_InsertColumn(list_, SubItemOf(columnId), &col);
}

void FileListView::InsertColumns() {
    Options& options = context_.Settings();
    // The name column cannot be absent: ToggleColumn refuses to remove it, and a stored setting
    // that hides it is overruled here.
    options.ShowColumns[column::kName] = 1;
    std::vector<int> order;
    for (int id = 0; id < column::kCount; ++id) {
        if (!options.ShowColumns[id]) continue;
        InsertColumn(id);
    }
    // ColumnOrder holds column ids in display order, while the control wants its own indexes. With
    // columns 0, 2 and 3 shown, a stored order starting 2, 0, 3 becomes 1, 0, 2. Absent, unknown
    // and repeated ids are dropped.
    for (int position = 0; position < column::kCount; ++position) {
        const int id = options.ColumnOrder[position];
        const int index = SubItemOf(id);
        if (index >= 0 && std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
    }
    // The control expects an order that names all its columns, so present ones that the stored
    // order left out are added at the right end.
    const int present = Header_GetItemCount(ListView_GetHeader(list_));
    for (int index = 0; index < present; ++index)
        if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
    ListView_SetColumnOrderArray(list_, static_cast<int>(order.size()), order.data());
}

// The header texts depend on the sort order, so a new order means new texts for both the column
// that was sorted by and the one that is now. Widths and alignment are not in the mask and stay as
// they are.
void FileListView::RenewHeaderMarkers() {
    const Options& options = context_.Settings();
    const SortOrder order{options.SortMethod, options.SortReverse != 0};
    for (int id = 0; id < column::kCount; ++id) {
        const int index = SubItemOf(id);
        if (index < 0) continue;
        std::string text = HeaderText(context_.Instance(), id, order);
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = text.data();
        ListView_SetColumn(list_, index, &col);
    }
}

void FileListView::ToggleColumn(int columnId) {
    Options& options = context_.Settings();
    if (columnId <= column::kName || columnId >= column::kCount) return;
    if (options.ShowColumns[columnId]) {
        // The width is kept for the next time the column is shown. It is read, and the column
        // deleted, before ShowColumns is cleared, because afterwards SubItemOf would give -1.
        // Showing a column sets the flag first for the same reason.
        options.ColumnWidths[columnId] = ListView_GetColumnWidth(list_, SubItemOf(columnId));
        ListView_DeleteColumn(list_, SubItemOf(columnId));
        options.ShowColumns[columnId] = 0;
    } else {
        options.ShowColumns[columnId] = 1;
        InsertColumn(columnId);
        RenewHeaderMarkers();
        if (options.AutoSizeColumns) FitColumn(columnId);
    }
    context_.ViewStateChanged();
}

// Measures the column's text in every row with the control's own font, so the time taken grows
// with the number of rows. Outside the details view, or for an absent column, it does nothing,
// which lets FitColumns call it for all ids.
void FileListView::FitColumn(int columnId) {
    const int index = SubItemOf(columnId);
    if (viewStyle_ != 3 || index < 0) return;
    HDC dc = GetDC(list_);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0)));
    int widest = 30;
    const int rows = ListView_GetItemCount(list_);
    char text[512];
    for (int row = 0; row < rows; ++row) {
        FileItem* item = ItemAt(row);
        if (!item) continue;
        ColumnText(*item, columnId, *formats_, text, sizeof(text));
        SIZE extent{};
        if (GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent)) widest = std::max<int>(widest, extent.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    // With text 80 wide and small icons 16 wide, the name column becomes 12 + 80 + 32 = 124 and
    // another column 92. The starting value of 30 keeps an empty column at least 42 wide.
    int width = 12 + widest;
    if (columnId == column::kName) width += 2 * GetSystemMetrics(SM_CXSMICON);
    ListView_SetColumnWidth(list_, index, width);
}

void FileListView::FitColumns() {
    for (int id = 0; id < column::kCount; ++id) FitColumn(id);
}

// Turns the control's left-to-right indexes back into column ids, the reverse of the conversion in
// InsertColumns, and stores the present widths on the way. It must run while the header still
// exists; without columns the stored order is left alone.
void FileListView::SaveColumnOrder() {
    Options& options = context_.Settings();
    HWND header = ListView_GetHeader(list_);
    const int present = header ? Header_GetItemCount(header) : 0;
    if (present <= 0) return;
    std::vector<int> order(static_cast<size_t>(present));
    if (!ListView_GetColumnOrderArray(list_, present, order.data())) return;
    std::vector<int> ids;
    for (int index : order) {
        const int id = ColumnAt(index);
        // ColumnOrder is written only at the end, so a return here leaves the old order whole.
        if (id < 0 || id >= column::kCount) return;
        options.ColumnWidths[id] = ListView_GetColumnWidth(list_, index);
        ids.push_back(id);
    }
    // Absent columns keep their relative places after the present ones.
    for (int position = 0; position < column::kCount; ++position) {
        const int id = options.ColumnOrder[position];
        if (id >= 0 && id < column::kCount && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // Ids missing from both the control and the old order are added last, so that ids holds each
    // column once and the copy below has kCount entries to take. With 2, 0 shown and an old order
    // of 0, 1, 2, 3, 4, 5, the result is 2, 0, 1, 3, 4, 5.
    for (int id = 0; id < column::kCount; ++id)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    std::copy(ids.begin(), ids.begin() + column::kCount, options.ColumnOrder);
}

void FileListView::OnColumnClick(int index) {
    const int id = ColumnAt(index);
    if (id < 0) return;
    Options& options = context_.Settings();
    SortOrder order{options.SortMethod, options.SortReverse != 0};
    // Works on a local copy of the sort order; the options get the result before SortChanged reads
    // them.
    ClickColumnHeader(id, &order);
    options.SortMethod = order.method;
    options.SortReverse = order.reverse ? 1 : 0;
    SortChanged();
}

void FileListView::SortChanged() {
    context_.ViewStateChanged();
    // Moving the existing rows keeps their states, so it is tried first. Fill builds the rows anew
    // when they no longer correspond to the listed items.
    if (!ReorderRows()) Fill("", true, false);
    RenewHeaderMarkers();
}

void FileListView::OnEndTrack(NMHEADERA* header) {
    if (!header->pitem || !(header->pitem->mask & HDI_WIDTH)) return;
    // iItem is the column's index in the control, not its place on screen, so dragging columns
    // about does not affect this lookup.
    const int id = ColumnAt(header->iItem);
    if (id >= 0 && id < column::kCount) context_.Settings().ColumnWidths[id] = header->pitem->cxy;
}

// --- filling and the selection

std::vector<FileItem*> FileListView::SelectedItems() const {
    std::vector<FileItem*> items;
    for (int row : rows_.SelectedRows())
        if (FileItem* item = ItemAt(row)) items.push_back(item);
    return items;
}

FileItem* FileListView::FocusedItem() const { return ItemAt(ListView_GetNextItem(list_, -1, LVNI_FOCUSED)); }

void FileListView::Clear() { rows_.Clear(); }

// Sorts the model's items, gives the control a new set of rows and carries the selection over by
// item, since row numbers do not survive. An item's listIndex is its new row, or negative when the
// rules leave it out.
void FileListView::Fill(const std::string& selectName, bool defaultFocus, bool centred) {
    ThumbnailWorker* worker = context_.Worker();
    if (worker) worker->StopWorker();
    Options& options = context_.Settings();
    FileList& items = context_.Folder().Items();
    // Must be read before the rows are reset below, while row numbers still lead to the old items.
    const std::vector<FileItem*> selected = SelectedItems();
    FileItem* focused = FocusedItem();
    items.Sort(SortOrder{options.SortMethod, options.SortReverse != 0});

    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    const ListRules rules = ListRules::From(options.ShowImgOnly != 0, options.ShowHidden != 0,
                                            options.ShowDrives != 0, viewStyle_, options.ShowFileThumbs != 0,
                                            options.ShowFolderThumbs != 0);
    rows_.Reset(items.Listed(rules));
    // The widths are measured from the rows, so this has to follow the reset.
    if (options.AutoSizeColumns) FitColumns();
    context_.UpdateStatusBar();
    if (viewStyle_ == kThumbnailViewStyle) ListView_Scroll(list_, 100, 0);

    // Items of the previous rows that are still listed are selected again
    // (items replaced by a folder load were cleared with their rows).
    int lastSelected = -1;
    for (FileItem* item : selected) {
        if (item->listIndex < 0) continue;
        ListView_SetItemState(list_, item->listIndex, LVIS_SELECTED, LVIS_SELECTED);
        lastSelected = item->listIndex;
    }
    // The focus goes to the named item if it is listed, else to the item that had it, else to the
    // last row selected again. With none of these it stays -1 and FocusAndShow decides.
    int focusRow = -1;
    FileItem* named = selectName.empty() ? nullptr : items.Find(selectName);
    if (named && named->listIndex >= 0) {
        focusRow = named->listIndex;
        ListView_SetItemState(list_, focusRow, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetSelectionMark(list_, focusRow);
    } else if (focused && focused->listIndex >= 0) {
        focusRow = focused->listIndex;
    } else if (lastSelected >= 0) {
        focusRow = lastSelected;
    }
    FocusAndShow(focusRow, defaultFocus, centred);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    // The pass starts again only once the rows and their order are settled.
    if (worker) worker->StartWorker();
    context_.UpdateCommandStates();
}

void FileListView::FocusAndShow(int focusRow, bool defaultFocus, bool centred) {
    const int rows = ListView_GetItemCount(list_);
    if (focusRow < 0 && defaultFocus && rows > 0) {
        focusRow = 0;
        ListView_SetItemState(list_, 0, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetSelectionMark(list_, 0);
    }
    // Reached with -1 when the list is empty, or when nothing had the focus and no default was
    // asked for.
    if (focusRow < 0) return;
    ListView_SetItemState(list_, focusRow, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_EnsureVisible(list_, focusRow, FALSE);
    if (centred && viewStyle_ != 0) {
        // Showing a row half a page further down pulls the focused row towards the middle. In the
        // details view with 20 rows to a page, focus on row 40 brings row 50 into view; in a list
        // of 45 rows it is capped at row 44.
        const int below = std::min<int>(focusRow + ListView_GetCountPerPage(list_) / 2, rows - 1);
        ListView_EnsureVisible(list_, below, FALSE);
    }
}

bool FileListView::ReorderRows() {
    // The rows keep their items' states (selection, focus, the selection
    // mark, cut and drop highlights) in their new places.
    FileList& items = context_.Folder().Items();
    // Compares the model with the control: if the number of listed items differs from the number
    // of rows, or there are fewer than two rows, nothing is touched and SortChanged falls back to
    // Fill.
    const int rows = rows_.RowCount();
    int listed = 0;
    for (FileItem* item : items)
        if (item->listIndex >= 0) ++listed;
    if (rows < 2 || listed != rows) return false;
    ThumbnailWorker* worker = context_.Worker();
    if (worker) worker->StopWorker();
    // Without a focused row the last selected one (in the old order) takes the focus.
    FileItem* focused = FocusedItem();
    // Has to be settled before the sort, while the rows still stand in the old order. The item is
    // remembered, not its row, because its row is about to change.
    if (!focused) {
        const std::vector<FileItem*> selected = SelectedItems();
        if (!selected.empty()) focused = selected.back();
    }
    const Options& options = context_.Settings();
    items.Sort(SortOrder{options.SortMethod, options.SortReverse != 0});
    std::vector<FileItem*> order;
    order.reserve(static_cast<size_t>(rows));
    for (FileItem* item : items) {
        if (item->listIndex < 0) continue;
        // Unlisted items take no number, so rows stay consecutive: if the second of four sorted
        // items is unlisted, the others get 0, 1 and 2. These numbers match positions in order,
        // and the focus below relies on them.
        item->listIndex = static_cast<int32_t>(order.size());
        order.push_back(item);
    }

    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    rows_.Reorder(std::move(order));
    context_.UpdateStatusBar();
    if (viewStyle_ == kThumbnailViewStyle) ListView_Scroll(list_, 100, 0);
    FocusAndShow(focused ? focused->listIndex : -1, true, false);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    if (worker) worker->StartWorker();
    context_.UpdateCommandStates();
    return true;
}

// Brings listIndex back in line with the rows after deletions, when items below a deleted row
// still carry their old numbers.
void FileListView::RenumberRows() {
    const std::vector<FileItem*>& items = rows_.Items();
    for (size_t row = 0; row < items.size(); ++row) items[row]->listIndex = static_cast<int32_t>(row);
}

void FileListView::SelectRow(int row) {
    if (row < 0 || row >= ListView_GetItemCount(list_)) return;
    ListView_EnsureVisible(list_, row, FALSE);
    // The mark is where a Shift selection starts. A row that is already selected leaves it alone,
    // so a range the user has begun keeps its start.
    if (!(ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED)) ListView_SetSelectionMark(list_, row);
    // The mask is wider than the state set below, so the row's cut and drop-highlight marks are
    // cleared in the same call. Other rows keep their selection; a caller who wants a single row
    // deselects first, as SelectByName does.
    const UINT mask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_DROPHILITED;
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, mask);
    context_.UpdateCommandStates();
}

void FileListView::SelectByName(const std::string& name, bool deselectOthers) {
    const std::vector<FileItem*>& items = rows_.Items();
    int match = -1;
    for (size_t row = 0; row < items.size() && match < 0; ++row)
        if (lstrcmpiA(items[row]->name.c_str(), name.c_str()) == 0) match = static_cast<int>(row);
    // With exactly one row selected the selection moves to the new row instead of growing to two;
    // a selection of several rows is kept unless the caller asks otherwise.
    if (deselectOthers || ListView_GetSelectedCount(list_) == 1)
        rows_.DeselectAll();
    // In an empty list row 0 does not exist, and SelectRow refuses it.
    SelectRow(match >= 0 ? match : 0);
}

void FileListView::RemoveVanished(const std::vector<FileItem*>& items, bool placeSelection) {
    // Items are destroyed below: no pass may be reading them.
    if (ThumbnailWorker* worker = context_.Worker()) worker->StopWorker();
    FolderModel& folder = context_.Folder();
    FileList& list = folder.Items();
    FolderStores* stores = context_.Stores();
    ThumbnailFolder* database = stores ? stores->DatabaseFolder() : nullptr;
    // Read before any row goes, as the old number is needed to work out where the focus belongs
    // afterwards.
    const int focusedRow = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    std::vector<FileItem*> gone;
    for (FileItem* item : items) {
        const bool fileOrFolder = item->type == FileItemType::File || item->type == FileItemType::Folder;
        // Other types of entry are not looked up on disk, and an item without a row has nothing to
        // remove from the control.
        if (!fileOrFolder || item->listIndex < 0) continue;
        // A shortcut is checked as the file it is, not by its target: one whose target has gone
        // keeps its row.
        if (GetFileAttributesA(FullPathOf(*item, false).c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        gone.push_back(item);
    }
    // Highest row first, so a deletion does not shift the rows still to be deleted. With rows 2
    // and 7 gone, 7 is deleted first and 2 is still the right number.
    std::sort(gone.begin(), gone.end(), [](FileItem* a, FileItem* b) { return a->listIndex > b->listIndex; });
    int removedAbove = 0;
    if (!gone.empty()) rows_.SetRedraw(false);
    for (FileItem* item : gone) {
        // Everything that needs the item's name, description or row comes before list.Remove,
        // which destroys the item. The row goes before the item so that no row is left pointing to
        // it.
        if (database) database->RemoveThumbnail(item->name.c_str());
        if (stores && item->description && !item->description->text.empty()) stores->MarkDescriptionsChanged();
        if (item->listIndex < focusedRow) ++removedAbove;
        rows_.DeleteRow(item->listIndex);
        list.Remove(item);
    }
    if (!gone.empty()) rows_.SetRedraw(true);
    RenumberRows();
    context_.UpdateStatusBar();
    if (placeSelection) {
        const int rows = rows_.RowCount();
        int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
        // With the focus on row 5 and rows 2, 5 and 7 gone, one row above was removed, so row 4 is
        // chosen: the old row 6, next after the vanished one. If the end of the list went, the
        // last row is taken; an empty list gives -1 and selects nothing.
        if (row < 0 && focusedRow >= 0) row = std::min(focusedRow - removedAbove, rows - 1);
        if (row >= 0) SelectRow(row);
    }
    if (ThumbnailWorker* worker = context_.Worker()) worker->StartWorker();
    context_.ClearFolderNotices();
}

int FileListView::FirstVisibleRow() {
    // The list and details views can report their top row directly; the icon views cannot, and are
    // searched below.
    if (viewStyle_ == 2 || viewStyle_ == 3) return ListView_GetTopIndex(list_);
    // The icon views are arranged in rows of cells, top to bottom in row
    // order: the first row whose cell reaches into the client area.
    int low = 0;
    int high = rows_.RowCount();
    // Halves the range until low is the first cell not wholly above the client area, which for 100
    // 000 rows takes about 17 questions to the control. It relies on cell bottoms never decreasing
    // with the row number. A cell whose rectangle cannot be had counts as not above.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        RECT cell{};
        if (ListView_GetItemRect(list_, middle, &cell, LVIR_BOUNDS) && cell.bottom <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    // When all cells lie above the client area low equals the row count, so it is held to the last
    // row; an empty list gives 0.
    return std::min(low, std::max(0, rows_.RowCount() - 1));
}

// --- notifications

bool FileListView::OnNotify(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (!list_) return false;
    HWND columns = ListView_GetHeader(list_);
    // The header is tested first because codes such as NM_CUSTOMDRAW can come from both controls
    // with different structures. Its notices are answered with false even when a width has been
    // stored, so the frame goes on handling them as usual.
    if (header->hwndFrom == columns) {
        // The A and W forms differ only in the type of the text pointers, and OnEndTrack reads
        // just the index, the mask and the width, so one cast serves both.
        if (header->code == HDN_ENDTRACKA || header->code == HDN_ENDTRACKW)
            OnEndTrack(reinterpret_cast<NMHEADERA*>(header));
        return false;
    }
    if (header->hwndFrom != list_) return false;
    switch (header->code) {
    case LVN_GETDISPINFOA: OnGetDispInfo(reinterpret_cast<NMLVDISPINFOA*>(header)); return true;
    case LVN_ODFINDITEMA: {
        const auto* find = reinterpret_cast<NMLVFINDITEMA*>(header);
        // Searches by something other than text are answered with -1, not found. A null text is
        // caught here too, before it can become a std::string.
        const bool text = (find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) && find->lvfi.psz;
        *result = text ? OnFindItem(find->iStart, find->lvfi.psz, find->lvfi.flags) : -1;
        return true;
    }
    case LVN_ODFINDITEMW: {
        // Wine asks in the wide form whatever the parent's form.
        const auto* find = reinterpret_cast<NMLVFINDITEMW*>(header);
        const bool text = (find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) && find->lvfi.psz;
        *result = text ? OnFindItem(find->iStart, shelltext::Narrow(find->lvfi.psz), find->lvfi.flags) : -1;
        return true;
    }
    // Nothing has to be loaded ahead, as the rows' items are already in memory.
    case LVN_ODCACHEHINT: return true;
    case LVN_GETINFOTIPA: OnGetInfoTip(reinterpret_cast<NMLVGETINFOTIPA*>(header)); return true;
    case NM_CUSTOMDRAW: *result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header)); return true;
    case LVN_COLUMNCLICK: OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem); return true;
    // The control takes TRUE as a refusal, the opposite of what OnBeginLabelEdit returns.
    case LVN_BEGINLABELEDITA: *result = OnBeginLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(header)) ? FALSE : TRUE;
        return true;
    // The answer stays 0, so the control does not take over the typed text as the label itself.
    case LVN_ENDLABELEDITA: OnEndLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(header)); return true;
    case LVN_ITEMCHANGED:
    // A virtual list may report a change over a range of rows with this one notice instead of one
    // per row, so both codes are needed to notice a changed selection.
    case LVN_ODSTATECHANGED: context_.CommandStatesStale(); return true;
    case NM_SETFOCUS:
        context_.PaneFocused(list_);
        context_.UpdateCommandStates();
        return true;
    case NM_DBLCLK: OnDoubleClick(reinterpret_cast<NMITEMACTIVATE*>(header)); return true;
    case LVN_KEYDOWN:
        // Enter reaches the list only as a key: the frame's accelerators map it.
        return false;
    default: return false;
    }
}

bool FileListView::OnTimer(UINT_PTR id) {
    if (id != kRenameTimer) return false;
    // A window timer repeats until it is killed. It is stopped before editing starts, or it would
    // fire again during the edit and restart the rename.
    KillTimer(context_.Frame(), kRenameTimer);
    StartRename();
    return true;
}

// --- commands

bool FileListView::HandleCommand(int id) {
    if (const auto* view = std::find(std::begin(kViewCommands), std::end(kViewCommands), id);
        view != std::end(kViewCommands)) {
        SetViewStyle(static_cast<int>(view - std::begin(kViewCommands)));
        return true;
    }
    Options& options = context_.Settings();
    SortOrder order{options.SortMethod, options.SortReverse != 0};
    // The order is changed in a local copy, and the options are written only when the id was a
    // sort command.
    if (ApplySortCommand(id, &order)) {
        options.SortMethod = order.method;
        options.SortReverse = order.reverse ? 1 : 0;
        SortChanged();
        return true;
    }
    // The name column has no command, hence the offset of 1 and the count less 1: 20131 toggles
    // column 1 and 20133 column 3.
    if (id >= kFirstColumnCommand && id < kFirstColumnCommand + column::kCount - 1) {
        ToggleColumn(id - kFirstColumnCommand + 1);
        return true;
    }
    if (id >= verb_command::kFirst && id <= verb_command::kLast) {
        RunVerb(id - verb_command::kFirst);
        return true;
    }
    switch (id) {
    case IDM_BROWSER_OPEN: Open(); return true;
    case IDM_BROWSER_VIEW: View(GetKeyState(VK_SHIFT) < 0); return true;
    case IDM_BROWSER_OPEN_NEW_WINDOW: View(true); return true;
    case IDM_BROWSER_RENAME: StartRename(); return true;
    case IDM_BROWSER_DESCRIBE: DescribeSelection(); return true;
    case IDM_BROWSER_DELETE: Delete(); return true;
    case IDM_BROWSER_SELECT_ALL: SelectAll(GetKeyState(VK_SHIFT) < 0); return true;
    case IDM_BROWSER_NEW_FOLDER: NewFolder(); return true;
    case IDM_BROWSER_FIT_COLUMNS: FitColumns(); return true;
    case IDM_BROWSER_SLIDE_SHOW: SlideShow(false); return true;
    case IDM_BROWSER_SLIDE_SHOW_BELOW: SlideShow(true); return true;
    case IDM_BROWSER_OPEN_DEFAULT:
    case IDM_BROWSER_EDIT:
    case IDM_BROWSER_OPEN_WITH:
    case IDM_BROWSER_EDIT_WITH: RunProgramCommand(id); return true;
    default: return false;
    }
}

bool FileListView::CommandChecked(int id) const {
    const Options& options = context_.Settings();
    if (ViewCommandChecked(id)) return true;
    // Uses the same range and offset as HandleCommand, so the check mark belongs to the column
    // that the command toggles; the two have to change together.
    if (id >= kFirstColumnCommand && id < kFirstColumnCommand + column::kCount - 1)
        return options.ShowColumns[id - kFirstColumnCommand + 1] != 0;
    return SortCommandChecked(id, SortOrder{options.SortMethod, options.SortReverse != 0});
}
