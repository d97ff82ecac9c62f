/*
 * Runs a list view whose rows store just a FileItem pointer, so texts and icons are produced when
 * the control asks for them. Create makes the window and the column formats, Fill sorts the
 * folder's items and inserts a row for each listed one, and OnNotify answers the control's
 * requests through the pointer in the row. FocusedItem and SelectedItems read that pointer back.
 * The control does not own the items, so an item has to outlive its row.
 */
#include "browser/window/stand_in_panes.h"

#include <commctrl.h>
#include <shellapi.h>

#include "browser/column_text.h"
#include "browser/list_texts.h"
#include "browser/window/browser_context.h"
#include "common/options.h"

namespace {

// Entry i here, in kWidths and in kHeaders describes the same column, and OnNotify maps subitem i
// back through this table. The count 4 is written out in Create and OnNotify, so adding a column
// means changing it there too.
constexpr int kColumns[] = {column::kName, column::kSize, column::kType, column::kDate};
constexpr int kWidths[] = {180, 80, 120, 130};
const char* const kHeaders[] = {"Name", "Size", "Type", "Modified"};

// Views 1 and 4 share LVS_ICON; 3 and unknown numbers give the details view.
DWORD StyleBits(int lvStyle) {
    switch (lvStyle) {
    case 1: return LVS_ICON;
    case 2: return LVS_SMALLICON;
    case 0: return LVS_LIST;
    case 4: return LVS_ICON;
    default: return LVS_REPORT;
    }
}

}  // namespace

bool StandInFileList::Create(HWND parent, int id) {
    hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                                LVS_AUTOARRANGE,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            context_.Instance(), nullptr);
    if (!hwnd_) return false;
    // Made before a row exists, because OnNotify dereferences it when the control asks for a text.
    formats_ = std::make_unique<LocaleColumnFormats>(context_.Instance());
    ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    SHFILEINFOA info = {};
    // With SHGFI_SYSICONINDEX the call returns the system's own image list. LVS_SHAREIMAGELISTS in
    // the window style keeps the control from destroying that shared list along with itself.
    const auto small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    const auto large =
        reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX));
    if (small) ListView_SetImageList(hwnd_, small, LVSIL_SMALL);
    if (large) ListView_SetImageList(hwnd_, large, LVSIL_NORMAL);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        col.fmt = ColumnRightAligned(kColumns[i]) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        col.cx = kWidths[i];
        col.pszText = const_cast<char*>(kHeaders[i]);
        col.iSubItem = i;
        SendMessageA(hwnd_, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
    }
    return true;
}

void StandInFileList::SetViewStyle(int lvStyle) {
    if (!hwnd_) return;
    const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // Swaps the type bits alone; the remaining bits, LVS_SHAREIMAGELISTS among them, must survive
    // a change of view.
    SetWindowLongPtrA(hwnd_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | StyleBits(lvStyle));
}

int StandInFileList::FirstVisibleRow() { return hwnd_ ? ListView_GetTopIndex(hwnd_) : 0; }

void StandInFileList::Fill(const ListRules& rules, const SortOrder& order, const std::string& select) {
    if (!hwnd_) return;
    ::FileList& items = context_.Folder().Items();
    items.Sort(order);
    // Holds back repainting while the rows are replaced; the InvalidateRect at the end then paints
    // once.
    SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(hwnd_);
    // The control has no sort style, so rows stay in the order of this vector.
    const std::vector<FileItem*> listed = items.Listed(rules);
    // Reserves room only; the rows come from the inserts below.
    ListView_SetItemCount(hwnd_, static_cast<int>(listed.size()));
    int chosen = 0;
    for (size_t row = 0; row < listed.size(); ++row) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(row);
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.iImage = I_IMAGECALLBACK;
        item.lParam = reinterpret_cast<LPARAM>(listed[row]);
        SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if (!select.empty() && _stricmp(listed[row]->name.c_str(), select.c_str()) == 0)
            chosen = static_cast<int>(row);
    }
    SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
    if (!listed.empty()) SelectRows(chosen, chosen);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool StandInFileList::OnNotify(NMHDR* header, LRESULT* result) {
    switch (header->code) {
    case LVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        auto* item = reinterpret_cast<FileItem*>(info->item.lParam);
        if (!item) return false;
        if (info->item.mask & LVIF_TEXT) {
            const int sub = info->item.iSubItem;
            if (sub >= 0 && sub < 4) {
                ColumnText(*item, kColumns[sub], *formats_, info->item.pszText, info->item.cchTextMax);
            }
        }
        if (info->item.mask & LVIF_IMAGE) {
            // Read at each request, so the icon size follows SetViewStyle. LVS_ICON is 0 and can't
            // be tested as a bit, hence the comparison of the masked type.
            const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE) & LVS_TYPEMASK;
            info->item.iImage = style == LVS_ICON ? context_.Folder().Items().LargeIconIndex(*item)
                                                  : context_.Folder().Items().SmallIconIndex(*item);
        }
        *result = 0;
        return true;
    }
    // Returning false leaves the notification to the caller's default handling.
    case LVN_ITEMCHANGED:
        context_.CommandStatesStale();
        return false;
    case NM_SETFOCUS:
        context_.PaneFocused(hwnd_);
        return false;
    default: return false;
    }
}

// The focused row need not be selected, so this can differ from what SelectedItems returns.
FileItem* StandInFileList::FocusedItem() const {
    if (!hwnd_) return nullptr;
    const int row = ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED);
    if (row < 0) return nullptr;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(hwnd_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return reinterpret_cast<FileItem*>(item.lParam);
}

std::vector<FileItem*> StandInFileList::SelectedItems() const {
    std::vector<FileItem*> out;
    if (!hwnd_) return out;
    // The search begins after the given row, so -1 includes row 0. With rows 1 and 4 selected it
    // yields 1, 4 and then -1, which ends the loop.
    for (int row = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(hwnd_, row, LVNI_SELECTED)) {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageA(hwnd_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if (item.lParam) out.push_back(reinterpret_cast<FileItem*>(item.lParam));
    }
    return out;
}

void StandInFileList::SelectRows(int first, int last) {
    if (!hwnd_) return;
    // Index -1 addresses all rows. This has to come first, or it would wipe the new selection.
    ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row = first; row <= last; ++row) ListView_SetItemState(hwnd_, row, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(hwnd_, first, LVIS_FOCUSED, LVIS_FOCUSED);
    // The mark is the anchor from which a Shift selection extends.
    ListView_SetSelectionMark(hwnd_, first);
    ListView_EnsureVisible(hwnd_, first, FALSE);
}

void StandInFileList::SelectAll() {
    if (hwnd_) ListView_SetItemState(hwnd_, -1, LVIS_SELECTED, LVIS_SELECTED);
}
