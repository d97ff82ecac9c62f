// The quick refresh's merge: a fresh reading of the folder shown is merged
// into the browser's FileList and the list view's rows, so that rows,
// selection and thumbnails already made stay; items gone from the disk lose
// their row and are destroyed, changed ones are examined again and new ones
// are placed by the placement setting. Platform-neutral: the rows and the
// folder's stores are reached through the two interfaces below.
#pragma once

#include <memory>
#include <vector>

#include "browser/file_list.h"
#include "browser/item_order.h"

// The list view's rows, each showing one FileItem of the browser's list.
class RefreshRows {
public:
    virtual ~RefreshRows() = default;
    virtual int RowCount() const = 0;
    virtual FileItem* RowItem(int row) const = 0;
    // Inserts a row for item at row (clamped to the end); a shortcut shows
    // the shortcut overlay. Returns the row it got, -1 on failure.
    virtual int InsertRow(int row, FileItem& item) = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void RedrawRow(int row) = 0;
    // Every row repainted (descriptions changed).
    virtual void RedrawAll() = 0;
    // Painting held while rows change (false) and resumed (true).
    virtual void SetRedraw(bool on) = 0;
    virtual int FocusedRow() const = 0;  // -1 when none
    virtual int SelectedCount() const = 0;
    virtual void DeselectAll() = 0;
    virtual void SelectRow(int row) = 0;
    // Selects and focuses row, makes it visible and the selection mark.
    virtual void SelectFocusShow(int row) = 0;
};

// What the merge asks of the folder's stores and of the image probe.
class RefreshHooks {
public:
    virtual ~RefreshHooks() = default;
    // An item that is gone loses its stored thumbnail.
    virtual void RemoveThumbnail(const FileItem&) {}
    // Each File and Folder item already holds an empty description of its
    // own name; fills them from the folder's descriptions.
    virtual void AttachDescriptions(FileList&) {}
    // Identifies a file by its contents (kind, size, colour class); false
    // when it is no image.
    virtual bool Identify(FileItem&) { return true; }
};

// RefreshNewPlacement.
namespace placement {
constexpr int kNewFirst = 0;  // folders at row 1, files above the first file
constexpr int kNewLast = 1;   // folders above the first file, files after the last non-drive row
constexpr int kSorted = 2;    // where the sort order puts them
}  // namespace placement

struct RefreshSettings {
    int newPlacement = placement::kNewLast;  // RefreshNewPlacement
    bool selectNew = false;                  // AutoRefreshSelect
    SortOrder order;                         // SortMethod, SortReverse
    ListRules rules;
    bool iconView = false;  // large icons, small icons or thumbnails
};

struct RefreshResult {
    int removed = 0;
    int changed = 0;
    int added = 0;     // items taken into the list
    int inserted = 0;  // rows inserted
    // The focused item disappeared or changed: the preview shows it again.
    bool focusChanged = false;
    // Rows were inserted into an icon view that places them by the order or
    // shows drives: the whole list is filled again.
    bool refillList = false;
};

// Merges fresh (the folder's entries as just read, each item made anew)
// into list, whose listed items are the rows of rows. Items of list not
// found among fresh are destroyed (drives stay); fresh entries not taken
// over are destroyed at the end.
RefreshResult MergeRefresh(FileList& list, std::vector<std::unique_ptr<FileItem>> fresh, RefreshRows& rows,
                           RefreshHooks& hooks, const RefreshSettings& settings);

// The row that shows item (its listIndex when that still holds), -1 none.
int RowOf(const RefreshRows& rows, const FileItem* item);
// Writes each row's number into its item's listIndex.
void RenumberRows(RefreshRows& rows);

// A plain file that is not known to be an image and is named like one
// becomes an image by its extension.
void MarkImageByExtension(FileItem& item);
