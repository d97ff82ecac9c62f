// FileListView: the browser's file list, list view 109. It shows the folder
// model's items in the five view styles (large icons, small icons, list,
// details, thumbnails). It is a virtual list: the control holds only the
// count, the selection and the focus; the rows' FileItems (ItemAt) and their
// marks are kept in Rows(), and texts, images, the marked states and the
// search by typed letters are given on request. In the thumbnail view of the
// newer common controls it draws the cells itself.
// It renames by label editing, opens, views, describes and deletes items,
// makes new folders, runs slide shows and shows the list's context menus.
//
// How the frame uses it (every call on the GUI thread):
//   - construct with the context, Create(frame) once; Handle() is child 109;
//     position it with MoveWindow like any child.
//   - build the ThumbnailWorker with this object as its WorkerListView.
//   - before the folder model loads another folder: Clear() (the rows
//     point to the items being replaced); after it: Fill(selectName, true, true).
//   - WM_NOTIFY from the list view or its header: OnNotify(header, &result);
//     when it returns true, answer result. The frame is an ANSI window (the
//     control sends the A notifications). Begin-drag notices are left to
//     the frame (OnNotify returns false for them).
//   - WM_CONTEXTMENU whose window is the list view (or its header):
//     OnContextMenu(window, point) (point -1, -1 for the context-menu key).
//   - WM_TIMER: OnTimer(id) (timer 5 is the rename follow-up, set on the
//     frame window).
//   - WM_COMMAND of the commands below while the list has (or last had) the
//     focus: HandleCommand(id) returns false for the ones it does not know.
//     Keys are the frame's accelerators (F2 and Ctrl+R 20104, Del 20105,
//     Enter 20144, Shift+Enter 20158, Ctrl+A 20160, Ctrl+D 20107, ...);
//     Shift and Ctrl are read as the command runs (delete, view, select all).
//     CommandChecked(id) gives the menu check marks of view styles, sort
//     and columns; ViewStateChanged() on the context says when they change.
//     Commands chosen in its context menus are sent to the frame as
//     WM_COMMAND, so the frame's command table carries them out.
//   - WM_SYSCOLORCHANGE: OnSysColorChange(); options changed:
//     OptionsChanged(); the worker asks for a column: FitColumn(id).
//   - before the window is destroyed: SaveColumnOrder().
//
// Lifetime: the object outlives its control; the control is a child of the
// frame and is destroyed with it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/thumbnail_worker.h"
#include "browser/window/browser_context.h"
#include "browser/window/list_view_rows.h"
#include "ui/handles.h"

struct FileItem;
struct VerbMenu;
class LocaleColumnFormats;

// Child id of the list view in the frame.
constexpr int kFileListId = 109;
// The follow-up of an invalid or failed rename: editing starts again.
constexpr UINT_PTR kRenameTimer = 5;

class FileListView : public WorkerListView {
public:
    explicit FileListView(BrowserContext& context);
    ~FileListView() override;
    FileListView(const FileListView&) = delete;
    FileListView& operator=(const FileListView&) = delete;

    // Creates the control (hidden until placed: it is shown at the end).
    bool Create(HWND parent);
    HWND Handle() const { return list_; }
    // The control draws thumbnail cells through this class (decided at creation).
    bool OwnerDrawnThumbnails() const { return ownerDrawn_; }

    // WorkerListView.
    HWND Window() const override { return list_; }
    int FirstVisibleRow() override;

    // Fills the control from the folder model: the order of SortMethod and
    // SortReverse, the listing rules, the previous selection and focus kept;
    // selectName (when not empty and listed) becomes the selection; else with
    // defaultFocus row 0. centred shows the focused row half a page in.
    // Stops the worker before and starts it after.
    void Fill(const std::string& selectName, bool defaultFocus, bool centred);
    // Empties the control (before the model's items are replaced).
    void Clear();
    // 0 large icons, 1 small icons, 2 list, 3 details, 4 thumbnails.
    void SetViewStyle(int style);
    // The options changed: extended styles, edit-labels, icon spacing,
    // image lists again.
    void OptionsChanged();
    void OnSysColorChange();

    // Commands: 20144 open, 20100 view, 20158 open in a new window, 20104
    // rename, 20107 describe, 20105 delete, 20160 select all, 20255 new
    // folder, 20119-20122 and 20169 view styles, 20123-20130 and 20164 sort,
    // 20131-20135 columns, 20165 fit columns, 20116, 20108, 20166, 20167 and
    // 30000-30020 external programs and verbs, 20292 and 20295 slide shows.
    bool HandleCommand(int id);
    // Notifications of the list view and its header; true when handled,
    // with *result the answer.
    bool OnNotify(NMHDR* header, LRESULT* result);
    // WM_CONTEXTMENU; screen is (-1, -1) from the keyboard. True when shown.
    bool OnContextMenu(HWND window, POINT screen);
    bool OnTimer(UINT_PTR id);

    // Makes the row visible, selected and focused (the selection mark when
    // it was not selected).
    void SelectRow(int row);
    // Selects the row of that name (case ignored), deselecting the others
    // when asked or when exactly one row was selected; row 0 when none matches.
    void SelectByName(const std::string& name, bool deselectOthers);
    // Removes the rows of items that no longer exist on disk, the items with
    // them; placeSelection selects the first selected (or the previously
    // focused) row again.
    void RemoveVanished(const std::vector<FileItem*>& items, bool placeSelection);

    // Fits a column (details view only); FitColumns fits every present one.
    void FitColumn(int columnId);
    void FitColumns();
    // Reads the display order of the present columns into ColumnOrder.
    void SaveColumnOrder();

    // The selected rows' items in row order; the focused item or null.
    std::vector<FileItem*> SelectedItems() const;
    FileItem* FocusedItem() const;
    FileItem* ItemAt(int row) const { return rows_.RowItem(row); }
    // The rows (the refresh merge inserts and deletes through them; cut and
    // drop-highlight marks are set on them).
    ListViewRows& Rows() { return rows_; }
    bool Editing() const { return editing_; }
    // The check mark of a view-style, sort or column command.
    bool CommandChecked(int id) const;

    // The shell's system image list of large or small icons (shared).
    static HIMAGELIST SystemImageList(bool large);

    // A slide show of files and of the images gathered from folders (with
    // below, their sub-folders too), for the tree's and the shortcuts'
    // focus as well; 521 or 522 when nothing is found.
    void SlideShowOf(const std::vector<std::string>& files, const std::vector<std::string>& folders, bool below);

private:
    // The control's own procedure comes after this one: keys and letters
    // that replace the selection go through rows_.ReplacingSelection. Put
    // in its window-procedure slot, as the common controls' subclassing
    // asks Wine's server for a window property on every message.
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Set-up and options.
    void ApplyExtendedStyles();
    void ApplyEditLabels(bool on);
    void EndForcedEditLabels();
    void SetIconSpacing();
    void AttachImageLists();
    void BuildOwnIcons();
    bool ViewCommandChecked(int command) const;

    // Columns: the present ones in id order are the control's columns.
    void InsertColumn(int columnId);
    void InsertColumns();
    void RenewHeaderMarkers();
    int SubItemOf(int columnId) const;  // its index in the control, -1 when absent
    int ColumnAt(int index) const;      // the id of the column at index
    void ToggleColumn(int columnId);
    void SortChanged();
    // Puts the rows in the order of SortMethod and SortReverse where they
    // are the listed items; false, changing no row, where they are not.
    bool ReorderRows();
    // Focuses and shows the row; with defaultFocus, row 0 (selected) when
    // there is none. centred shows it half a page in.
    void FocusAndShow(int focusRow, bool defaultFocus, bool centred);

    // Requests of the control.
    void OnGetDispInfo(NMLVDISPINFOA* info);
    // LVN_ODFINDITEM: the row whose label starts with the typed text.
    int OnFindItem(int start, const std::string& text, UINT flags) const;
    void OnGetInfoTip(NMLVGETINFOTIPA* tip);
    std::string InfoTipText(FileItem& item) const;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void DrawThumbnailCell(NMLVCUSTOMDRAW* draw, FileItem& item);
    void DrawCell(HDC dc, int row, const RECT& icon, const RECT& bounds, FileItem& item);
    int ImageOf(FileItem& item);
    static int OwnIconOf(const FileItem& item);
    bool RowHighlight(const FileItem& item, COLORREF* colour) const;
    void OnColumnClick(int index);
    void OnEndTrack(NMHEADERA* header);
    void OnDoubleClick(NMITEMACTIVATE* activate);
    bool OnBeginLabelEdit(NMLVDISPINFOA* info);  // false refuses the edit
    void OnEndLabelEdit(NMLVDISPINFOA* info);

    // Commands.
    void Open();
    void View(bool newWindow);
    VerbMenu VerbsOf(const FileItem& item) const;
    void RunVerb(int index);  // -1: the default verb
    void RunProgramCommand(int id);
    void StartRename();
    bool Rename(FileItem& item, const std::string& typed);
    // The typed text stays as the label and editing starts again soon.
    void RetypeLater(FileItem& item, const std::string& typed);
    void DescribeSelection();
    void Describe(const std::vector<FileItem*>& items);
    void Delete();
    void NewFolder();
    void SelectAll(bool withFolders);
    void SlideShow(bool below);
    void ShowItemMenu(POINT screen);
    void ShowBackgroundMenu(POINT screen);
    void ShowHeaderMenu(POINT screen);
    void CheckMenus(HMENU menu) const;
    // Tracks the menu's first popup and sends the chosen command to the frame.
    void RunMenu(HMENU menu, POINT screen);

    void WriteDescriptions();
    void RenumberRows();
    std::string FullPathOf(const FileItem& item, bool resolveShortcut) const;

    BrowserContext& context_;
    HWND list_ = nullptr;
    WNDPROC listProcedure_ = nullptr;  // the control's own
    ListViewRows rows_;
    bool ownerDrawn_ = false;
    bool editing_ = false;
    bool forcedEditLabels_ = false;  // an F2 rename turned edit-labels on for one edit
    int viewStyle_ = -1;
    std::unique_ptr<LocaleColumnFormats> formats_;
    HIMAGELIST ownLarge_ = nullptr;
    HIMAGELIST ownSmall_ = nullptr;
    DWORD defaultSpacing_ = 0;  // the control's icon spacing as created
    int shortcutOverlay_ = -1;  // entry of the shell's shortcut arrow in the own lists
};
