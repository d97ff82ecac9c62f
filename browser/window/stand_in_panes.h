// Plain panes that stand in for the file list, the tree and the shortcuts
// list until their own classes take their places: controls with the panes'
// ids, the file list a details list view of the folder's items with
// callback texts, so the frame is usable and testable.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "browser/list_texts.h"
#include "browser/thumbnail_worker.h"

class BrowserContext;

class StandInFileList : public WorkerListView {
public:
    explicit StandInFileList(BrowserContext& context) : context_(context) {}
    bool Create(HWND parent, int id);
    HWND Window() const override { return hwnd_; }
    int FirstVisibleRow() override;

    // Lists the folder's items by rules; focuses the item named select (or
    // the first row).
    void Fill(const ListRules& rules, const SortOrder& order, const std::string& select);
    // The list view's notifications; true when answered (result set).
    bool OnNotify(NMHDR* header, LRESULT* result);
    void SetViewStyle(int lvStyle);

    FileItem* FocusedItem() const;
    std::vector<FileItem*> SelectedItems() const;
    // Selects rows [first, last] (the rest deselected), the first one focused.
    void SelectRows(int first, int last);
    void SelectAll();

private:
    BrowserContext& context_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<LocaleColumnFormats> formats_;  // made with the window
};
