/*
 * Keeps the items and marks of a virtual list view in step with a control that knows them only by
 * row number. rows_ and marks_ have one entry per row, and a change of their length is passed on
 * to the control by a new count or a delete message. Inserts and deletes ask for an arrange, which
 * waits while painting is held. The selection is read from the control and not stored here, so
 * Reorder and InsertRow read it before they change rows_.
 */
#include "browser/window/list_view_rows.h"

#include <algorithm>

#include "browser/file_item.h"

namespace {

// A row of -1 means every row; DeselectAll relies on this.
void SetState(HWND list, int row, UINT state, UINT mask) { ListView_SetItemState(list, row, state, mask); }

}  // namespace

void ListViewRows::SetCount() {
    // The control keeps no rows of its own: the count is all it is told.
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), LVSICF_NOSCROLL);
    ArrangeLater();
}

void ListViewRows::ArrangeIcons() {
    // A virtual list in the icon views places its rows only when arranged.
    arrangePending_ = false;
    // LVS_ICON is 0, so the type bits are masked out and compared; a bit test could not find it.
    const LONG_PTR type = GetWindowLongPtrA(list_, GWL_STYLE) & LVS_TYPEMASK;
    if (type == LVS_ICON || type == LVS_SMALLICON) ListView_Arrange(list_, LVA_DEFAULT);
}

void ListViewRows::ArrangeLater() {
    if (held_)
        arrangePending_ = true;
    else
        ArrangeIcons();
}

void ListViewRows::Reset(std::vector<FileItem*> items) {
    if (!list_) return;
    // Deleting first drops the control's selection and focus, which a virtual list would otherwise
    // keep by row number for the new items.
    ListView_DeleteAllItems(list_);
    rows_ = std::move(items);
    marks_.assign(rows_.size(), 0);
    SetCount();
}

void ListViewRows::Reorder(std::vector<FileItem*> items) {
    // Rows can be matched one to one only between lists of the same length; otherwise everything
    // starts cleared.
    if (items.size() != rows_.size()) {
        Reset(std::move(items));
        return;
    }
    // Selection, focus and selection mark are turned into items while rows_ still has the old
    // order, because the control reports only row numbers.
    const std::vector<int> selected = SelectedRows();
    std::vector<FileItem*> selectedItems;
    selectedItems.reserve(selected.size());
    for (int row : selected) selectedItems.push_back(rows_[static_cast<size_t>(row)]);
    FileItem* focused = RowItem(FocusedRow());
    FileItem* marked = RowItem(ListView_GetSelectionMark(list_));
    std::vector<uint8_t> marks(rows_.size(), 0);
    for (size_t row = 0; row < rows_.size(); ++row) {
        // A cut item at old row 5 whose listIndex is 2 puts its mark at marks[2].
        const int32_t to = rows_[row]->listIndex;
        if (marks_[row] && to >= 0 && static_cast<size_t>(to) < marks.size()) marks[static_cast<size_t>(to)] = marks_[row];
    }
    rows_ = std::move(items);
    marks_ = std::move(marks);
    // With every row selected the selection stays as it is.
    if (selected.size() != rows_.size()) {
        DeselectAll();
        for (FileItem* item : selectedItems) SelectRow(item->listIndex);
    }
    if (focused) SetState(list_, focused->listIndex, LVIS_FOCUSED, LVIS_FOCUSED);
    if (marked) ListView_SetSelectionMark(list_, marked->listIndex);
    ArrangeIcons();
    InvalidateRect(list_, nullptr, TRUE);
}

UINT ListViewRows::StatesOf(int row) const {
    if (row < 0 || row >= RowCount()) return 0;
    const uint8_t marks = marks_[static_cast<size_t>(row)];
    UINT states = 0;
    if (marks & kCutMark) states |= LVIS_CUT;
    if (marks & kDropMark) states |= LVIS_DROPHILITED;
    if (rows_[static_cast<size_t>(row)]->isShortcut) states |= INDEXTOOVERLAYMASK(kShortcutOverlay);
    return states;
}

void ListViewRows::SetMarks(UINT mark, const std::function<bool(int row)>& on) {
    // A mask that is neither of the two marks gives 0 and changes nothing.
    const uint8_t bit = mark == LVIS_CUT ? kCutMark : (mark == LVIS_DROPHILITED ? kDropMark : 0);
    if (!bit) return;
    for (size_t row = 0; row < marks_.size(); ++row) {
        const bool wanted = on(static_cast<int>(row));
        if (((marks_[row] & bit) != 0) == wanted) continue;
        marks_[row] = static_cast<uint8_t>(wanted ? (marks_[row] | bit) : (marks_[row] & ~bit));
        RedrawRow(static_cast<int>(row));
    }
}

std::vector<int> ListViewRows::SelectedRows() const {
    std::vector<int> rows;
    int left = SelectedCount();
    // Most often the one selected row is the focused one: no search.
    if (left == 1) {
        const int focused = FocusedRow();
        if (focused >= 0 && (ListView_GetItemState(list_, focused, LVIS_SELECTED) & LVIS_SELECTED)) return {focused};
    }
    // The control searches row by row: the search ends at the last selected one.
    rows.reserve(static_cast<size_t>(std::max(left, 0)));
    for (int row = -1; left > 0 && (row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) >= 0; --left)
        rows.push_back(row);
    return rows;
}

bool ListViewRows::FewSelected() const {
    // With 100 rows, 2 selected rows give 80 < 100 and count as few; 3 give 120 and do not.
    return static_cast<size_t>(std::max(SelectedCount(), 0)) * kRowsPerDeselect < rows_.size();
}

std::vector<int> ListViewRows::EmptyFewSelected() {
    if (SelectedCount() == 0 || !FewSelected()) return {};
    const std::vector<int> emptied = SelectedRows();
    for (int row : emptied) SetState(list_, row, 0, LVIS_SELECTED);
    return emptied;
}

LRESULT ListViewRows::ReplacingSelection(const std::function<LRESULT()>& send) {
    const std::vector<int> emptied = EmptyFewSelected();
    const LRESULT result = send();
    if (SelectedCount() == 0)
        for (int row : emptied) SelectRow(row);
    return result;
}

LRESULT ListViewRows::EmptyingSelection(const std::function<LRESULT()>& send) {
    EmptyFewSelected();
    return send();
}

FileItem* ListViewRows::RowItem(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    return rows_[static_cast<size_t>(row)];
}

int ListViewRows::InsertRow(int row, FileItem& item) {
    if (!list_) return -1;
    row = std::clamp(row, 0, RowCount());
    // A virtual list keeps its selection and focus by row number when its
    // count grows: those of the rows after the new one move down with them.
    std::vector<int> moved;
    // With rows 1 and 4 selected, an insert at 2 moves only row 4: it is deselected, the count
    // grows, and then row 5 is selected.
    for (int selected : SelectedRows())
        if (selected >= row) moved.push_back(selected);
    const int focused = FocusedRow();
    const int mark = ListView_GetSelectionMark(list_);
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) SetState(list_, *it, 0, LVIS_SELECTED);
    rows_.insert(rows_.begin() + row, &item);
    marks_.insert(marks_.begin() + row, 0);
    SetCount();
    // This has to follow SetCount: when the last row was selected, the row after it exists only
    // with the new count.
    for (int selected : moved) SetState(list_, selected + 1, LVIS_SELECTED, LVIS_SELECTED);
    // A focus of -1 does not pass the test, since row is at least 0 after the clamp.
    if (focused >= row) SetState(list_, focused + 1, LVIS_FOCUSED, LVIS_FOCUSED);
    if (mark >= row) ListView_SetSelectionMark(list_, mark + 1);
    return row;
}

void ListViewRows::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    // The control moves the selection and focus of the later rows itself.
    ListView_DeleteItem(list_, row);
    rows_.erase(rows_.begin() + row);
    marks_.erase(marks_.begin() + row);
    // No SetCount here, because the delete message has already lowered the control's own count.
    ArrangeLater();
}

void ListViewRows::RedrawRow(int row) { ListView_RedrawItems(list_, row, row); }

void ListViewRows::RedrawAll() { InvalidateRect(list_, nullptr, TRUE); }

void ListViewRows::SetRedraw(bool on) {
    held_ = !on;
    // Arranged before painting resumes, so that the first paint finds the icons in their final
    // places.
    if (on && arrangePending_) ArrangeIcons();
    SendMessageW(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) InvalidateRect(list_, nullptr, TRUE);
}

int ListViewRows::FocusedRow() const { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }

int ListViewRows::SelectedCount() const { return static_cast<int>(ListView_GetSelectedCount(list_)); }

void ListViewRows::DeselectAll() {
    // With many rows selected, one message for row -1 clears them all, and EmptyFewSelected then
    // finds nothing to do. With few, that pass over the whole list is skipped and EmptyFewSelected
    // clears them one by one.
    if (!FewSelected()) SetState(list_, -1, 0, LVIS_SELECTED);
    EmptyFewSelected();
}

void ListViewRows::SelectRow(int row) { SetState(list_, row, LVIS_SELECTED, LVIS_SELECTED); }

void ListViewRows::SelectFocusShow(int row) {
    // EnsureVisible scrolls by the icon positions, so a waiting arrange must run first, even while
    // painting is held.
    if (arrangePending_) ArrangeIcons();
    // Other selected rows stay selected; a caller that wants this row alone calls DeselectAll
    // first.
    SetState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, row, FALSE);
    ListView_SetSelectionMark(list_, row);
}
