// The rows of a virtual list view (LVS_OWNERDATA) that shows FileItems: the
// control keeps only the count, the selection and the focus; the items in
// row order and their cut and drop-highlight marks are kept here, and the
// control asks for them (texts, images and the marked states by callback).
// Inserting and deleting a row moves the selection and focus of the rows
// after it with their items; while painting is held (SetRedraw) the icon
// views are laid out once, when it resumes or a row is to be shown.
//
// Attach the control once it exists; the control must carry kOwnStates as
// its callback mask and its owner answers LVN_GETDISPINFO's state through
// StatesOf.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "browser/refresh_merge.h"

class ListViewRows : public RefreshRows {
public:
    static constexpr int kShortcutOverlay = 2;  // the shell's shortcut arrow
    // The states the control asks of its owner.
    static constexpr UINT kOwnStates = LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK;

    explicit ListViewRows(HWND listView = nullptr) : list_(listView) {}

    void Attach(HWND listView) { list_ = listView; }
    // Every row replaced by items (their listIndex already their rows); the
    // control's selection, focus and marks are cleared. No per-row message.
    void Reset(std::vector<FileItem*> items);
    // The same items in a new order (their listIndex already their new
    // rows): marks, selection, focus and the selection mark follow the items.
    void Reorder(std::vector<FileItem*> items);
    void Clear() { Reset({}); }
    const std::vector<FileItem*>& Items() const { return rows_; }

    // LVIS_CUT, LVIS_DROPHILITED and the shortcut overlay of a row.
    UINT StatesOf(int row) const;
    // Sets or clears a mark (LVIS_CUT or LVIS_DROPHILITED) on every row by
    // a test; rows that change are repainted.
    void SetMarks(UINT mark, const std::function<bool(int row)>& on);
    // The selected rows in order, read from the control.
    std::vector<int> SelectedRows() const;
    // Runs a message of the control that replaces the selection by one row
    // or a range, or leaves it alone (a plain or Shift navigation key, a
    // typed letter). The control empties the selection with its pass over
    // every row unless it is already empty: a small selection is emptied
    // here first, row by row, and selected again when the control selects
    // nothing.
    LRESULT ReplacingSelection(const std::function<LRESULT()>& send);
    // The same for a message that always empties the selection, whatever
    // it selects then (a plain click off the selected rows).
    LRESULT EmptyingSelection(const std::function<LRESULT()>& send);
    // The rows of a view that places icons: positions laid out again.
    void ArrangeIcons();

    int RowCount() const override { return static_cast<int>(rows_.size()); }
    FileItem* RowItem(int row) const override;
    int InsertRow(int row, FileItem& item) override;
    void DeleteRow(int row) override;
    void RedrawRow(int row) override;
    void RedrawAll() override;
    void SetRedraw(bool on) override;
    int FocusedRow() const override;
    int SelectedCount() const override;
    void DeselectAll() override;
    void SelectRow(int row) override;
    void SelectFocusShow(int row) override;

private:
    static constexpr uint8_t kCutMark = 1;
    static constexpr uint8_t kDropMark = 2;
    // Below one selected row in this many, rows are deselected one by one:
    // the control deselects every row of a virtual list in a pass over all
    // of them (about 45 ms for 100 000 rows under Wine), one row costs it a
    // few notices.
    static constexpr size_t kRowsPerDeselect = 40;
    bool FewSelected() const;
    // The selected rows emptied one by one when few, else none and nothing done.
    std::vector<int> EmptyFewSelected();
    void SetCount();
    // ArrangeIcons now, or when painting resumes while it is held (a merge
    // of many rows arranges once).
    void ArrangeLater();

    HWND list_;
    std::vector<FileItem*> rows_;
    std::vector<uint8_t> marks_;  // one per row
    bool held_ = false;           // SetRedraw(false) in force
    bool arrangePending_ = false;
};
