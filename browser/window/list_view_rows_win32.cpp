#include "browser/window/list_view_rows.h"

#include <commctrl.h>

int ListViewRows::RowCount() const { return ListView_GetItemCount(list_); }

FileItem* ListViewRows::RowItem(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<FileItem*>(item.lParam);
}

int ListViewRows::InsertRow(int row, FileItem& fileItem) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(&fileItem);
    if (fileItem.isShortcut) {
        item.mask |= LVIF_STATE;
        item.state = INDEXTOOVERLAYMASK(kShortcutOverlay);
        item.stateMask = LVIS_OVERLAYMASK;
    }
    return static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListViewRows::DeleteRow(int row) { ListView_DeleteItem(list_, row); }

void ListViewRows::RedrawRow(int row) { ListView_RedrawItems(list_, row, row); }

void ListViewRows::RedrawAll() { InvalidateRect(list_, nullptr, TRUE); }

void ListViewRows::SetRedraw(bool on) {
    SendMessageW(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) InvalidateRect(list_, nullptr, TRUE);
}

int ListViewRows::FocusedRow() const { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }

int ListViewRows::SelectedCount() const { return static_cast<int>(ListView_GetSelectedCount(list_)); }

void ListViewRows::DeselectAll() { ListView_SetItemState(list_, -1, 0, LVIS_SELECTED); }

void ListViewRows::SelectRow(int row) { ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED); }

void ListViewRows::SelectFocusShow(int row) {
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, row, FALSE);
    ListView_SetSelectionMark(list_, row);
}
