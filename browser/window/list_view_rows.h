// RefreshRows over a list view whose rows carry their FileItem as the item
// parameter and ask for texts and images by callback (the browser's file
// list view).
#pragma once

#include <windows.h>

#include "browser/refresh_merge.h"

class ListViewRows : public RefreshRows {
public:
    static constexpr int kShortcutOverlay = 2;  // the shell's shortcut arrow

    explicit ListViewRows(HWND listView) : list_(listView) {}

    int RowCount() const override;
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
    HWND list_;
};
