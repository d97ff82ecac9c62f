// ShortcutsPane: the browser's pane of folder shortcuts, list view 110 over
// the shell shortcut files (".lnk") of the "Shortcuts" folder beside the
// program. A folder shortcut takes the browser to its folder; other
// shortcuts are started through the shell. Rows are renamed (the ".lnk"
// kept) and deleted here; shortcuts are added by drops (elsewhere).
//
// The list view is a child of the browser window, so its notices reach the
// frame, which forwards them. What the frame calls:
//   - Create() after its own window exists (Reload() too when
//     BrowserShortcuts is on); Destroy() before it goes. The frame places
//     and shows Handle() in its layout.
//   - OnNotify(header, &result) for WM_NOTIFY from kListId (true when taken;
//     then result is the answer).
//   - OnCommand(id) for 20328 to 20332, 20325 and 20326 always, and for
//     20144, 20248, 20104 and 20105 while the pane has the focus (true when
//     taken). For 20292, 20295 and 20327 with the focus here it asks
//     FolderTarget() (empty: nothing to do).
//   - OnContextMenu(window, point) for WM_CONTEXTMENU (false unless window
//     is the list); the chosen command comes back as WM_COMMAND to the frame.
//   - FolderChanged() for each notice of the shortcuts folder's watcher
//     (restarts timer 7); OnTimer() for WM_TIMER kReloadTimer; Reload() when
//     the pane is shown again.
//   - StatusTarget() for the status bar while the pane has the focus.
// The pane asks the frame (BrowserContext) to change folder, to stop and
// start the shortcuts watcher around its own changes, to lay out again after
// a change of place and to focus the file list.
//
// Lifetime: the object lives as long as the browser window; each row's
// ShortcutEntry lives until the next reload or the row's deletion.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/window/shortcut_order.h"
#include "ui/handles.h"

class BrowserContext;

// An absolute shell item identifier list, freed with the shell allocator.
using ShellIdList = ui::UniqueHandle<ui::NullIsNone<LPITEMIDLIST, CoTaskMemFree>>;

struct ShortcutEntry {
    ShellIdList linkId;     // the ".lnk" file
    std::string linkPath;   // its full path
    std::string label;      // the shell's display name of the file
    std::string target;     // resolved without user interface; "" when it cannot be
    int targetKind = shortcuts::kUnresolved;
    int iconIndex = 0;      // small system icon of the ".lnk" file
};

class ShortcutsPane {
public:
    static constexpr int kListId = 110;
    static constexpr UINT_PTR kReloadTimer = 7;
    static constexpr UINT kReloadDelayMs = 100;
    static constexpr DWORD kResolveTimeoutMs = 100;
    // SCStyle values.
    static constexpr int kLargeIcons = 0;
    static constexpr int kSmallIcons = 1;
    static constexpr int kList = 2;
    static constexpr int kDetails = 3;

    explicit ShortcutsPane(BrowserContext& context);
    ~ShortcutsPane();
    ShortcutsPane(const ShortcutsPane&) = delete;
    ShortcutsPane& operator=(const ShortcutsPane&) = delete;

    // The list view, hidden, with the shell's image lists and SCStyle.
    bool Create();
    void Destroy();
    HWND Handle() const { return list_; }

    // The "Shortcuts" folder beside the program file.
    static std::string DefaultFolder();
    // Another folder instead (tests); takes effect at the next reload.
    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }

    // Reads the folder again; nothing changes when it is missing or cannot
    // be read. The row selected before (by label) stays selected, else row 0.
    void Reload();
    // SCStyle, its check marks, the list's view and, in details, the columns.
    void SetStyle(int style);
    void FolderChanged();
    void OnTimer();

    bool OnCommand(int id);
    bool OnNotify(const NMHDR& header, LRESULT* result);
    bool OnContextMenu(HWND window, POINT screen);
    void UpdateCheckMarks(HMENU menu) const;

    // The target of the drop-highlighted row, else of the focused one.
    std::string StatusTarget() const;
    // The focused row's target when it is a folder, else "".
    std::string FolderTarget() const;
    int Count() const { return static_cast<int>(entries_.size()); }
    // The entry of row (nullptr outside the rows).
    const ShortcutEntry* Entry(int row) const;
    int FocusedRow() const;

    // Row actions; each answers whether it did something.
    bool Go(int row);
    bool Open(int row);
    bool StartRename(int row);
    bool Delete(int row, bool confirm, bool recycle);

private:
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR self);
    std::vector<std::unique_ptr<ShortcutEntry>> ReadFolder(bool* ok) const;
    void FillRows(std::vector<std::unique_ptr<ShortcutEntry>> entries, const std::string& selectLabel);
    void SelectRow(int row);
    void FitColumns();
    // Validates and moves the file; the rows follow once the editor is gone.
    bool EndRename(const NMLVDISPINFOA& info);
    void ShowRenamed();
    void DeleteFromKeys();
    void Activate(int row);

    BrowserContext& context_;
    HWND list_ = nullptr;
    std::string folder_;
    // Row order: entries_[i] is row i (each row's parameter is its entry).
    std::vector<std::unique_ptr<ShortcutEntry>> entries_;
    bool editing_ = false;
    std::string renamedTo_;  // the typed name of a rename whose rows are pending
};
