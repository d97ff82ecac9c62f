// RefreshController: keeps the browser's file list in step with the disk.
// It runs the two folder watchers (the folder shown while AutoRefresh is on,
// the "Shortcuts" folder always), collects their notices, runs the quick
// refresh once the folder has been quiet for 500 ms (or, while the browser
// is hidden, when it is next activated), the full refresh, and takes the
// viewer's reports of files it changed or removed.
//
// The frame owns one (made after its window, destroyed before it: the
// destructor stops both watchers without a time limit) and forwards to it,
// everything on the GUI thread:
//   kFolderChangedMessage     -> OnFolderNotice()
//   kShortcutsChangedMessage  -> OnShortcutsNotice()
//   WM_TIMER kQuickRefreshTimer (3), kShortcutsTimer (7) -> OnTimer(id)
//   WM_ACTIVATE, wParam not WA_INACTIVE -> OnActivate()
//   WM_COMMAND 20110, 20299, 20256 -> OnCommand(id) (true when handled)
//   WM_INITMENUPOPUP: AutoRefreshChecked() for the check mark of 20256
// and its BrowserContext services StopFolderWatcher/StartFolderWatcher,
// StopShortcutsWatcher/StartShortcutsWatcher, DiscountFolderNotices and
// ClearFolderNotices to the methods of the same names here. It calls
// StartFolderWatcher() after every change of folder (ChangeFolder and
// ChangeFolderSelecting), StartShortcutsWatcher() once its panes exist, and
// hands the viewer's ReportChangedFile/ReportRemovedFile on. The controller
// asks the context for the list's rows (ListRows), FillList, FitColumns,
// RebuildTree, ShortcutsShown/ReloadShortcuts, ChangeFolderSelecting,
// UpdateStatusBar, UpdateCommandStates, CommandStatesStale and RefreshPreview.
#pragma once

#include <windows.h>

#include <climits>
#include <string>

#include "browser/window/folder_watcher.h"

class BrowserContext;

constexpr UINT_PTR kQuickRefreshTimer = 3;
constexpr UINT kQuickRefreshDelayMs = 500;
constexpr UINT_PTR kShortcutsTimer = 7;
constexpr UINT kShortcutsDelayMs = 100;

class RefreshController {
public:
    explicit RefreshController(BrowserContext& context);
    ~RefreshController();
    RefreshController(const RefreshController&) = delete;
    RefreshController& operator=(const RefreshController&) = delete;

    // The folder shown: stops a running watcher and, when AutoRefresh is
    // on, starts one on the folder path.
    void StartFolderWatcher();
    // Waits up to 3000 ms (a beep when the thread does not end in time).
    void StopFolderWatcher();
    // The "Shortcuts" folder beside the program (or the one set for tests).
    void StartShortcutsWatcher();
    void StopShortcutsWatcher();
    void SetShortcutsFolder(const std::string& folder) { shortcutsFolder_ = folder; }
    const std::string& ShortcutsFolder() const { return shortcutsFolder_; }

    // --- forwarded messages
    void OnFolderNotice();
    void OnShortcutsNotice();
    // True for the two timers of this class.
    bool OnTimer(UINT_PTR id);
    // The browser window became active: descriptions changed on the disk are
    // read again, and a held refresh runs.
    void OnActivate();
    // 20110 (F5; with Shift the quick refresh), 20299 (Shift+F5), 20256.
    bool OnCommand(int id);
    bool AutoRefreshChecked() const;

    // Merges the folder's current entries into the list (20299).
    void QuickRefresh();
    // Rebuilds the tree and the shortcuts pane and opens the folder again
    // with its filter, the focused item's name selected again (20110).
    void FullRefresh();

    // For the viewer: a file it changed; a refresh is held when the file is
    // in the folder shown.
    void ReportChangedFile(const std::string& path);
    // For the viewer, after it deleted or moved away a file: its item in the
    // folder shown loses its row and goes, and its notice is discounted.
    void ReportRemovedFile(const std::string& path);

    // The browser's own file operations: their notices are not changes to
    // refresh for (count notices discounted, or all of them).
    void DiscountFolderNotices(int count = 1);
    void ClearFolderNotices() { pendingNotices_ = 0; }
    int PendingNotices() const { return pendingNotices_; }
    bool RefreshHeld() const { return refreshHeld_; }
    // Sets the held-refresh flag (also for a change seen while hidden).
    void HoldRefresh() { refreshHeld_ = true; }

    const FolderWatcher& FolderWatcherThread() const { return folderWatcher_; }
    const FolderWatcher& ShortcutsWatcherThread() const { return shortcutsWatcher_; }

private:
    bool FrameShown() const;
    void WriteChangedDescriptions();
    void RereadDescriptions();
    void GoUpFromVanishedFolder();
    bool InFolderShown(const std::string& path, std::string* name) const;

    BrowserContext& context_;
    FolderWatcher folderWatcher_;
    FolderWatcher shortcutsWatcher_;
    std::string shortcutsFolder_;
    int pendingNotices_ = 0;
    int shortcutNotices_ = 0;
    bool refreshHeld_ = false;
    bool refreshing_ = false;
};
