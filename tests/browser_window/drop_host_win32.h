// A small browser stand-in for the drag and drop tests: a top-level window
// with a file list (a report list view over one folder), a shortcuts list
// and a status bar, implementing the context the drop target and the drag
// sources ask of the browser, and recording what they asked.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/window/browser_context.h"
#include "browser/window/drop_target.h"
#include "common/options.h"
#include "tests/win32/harness/gui_harness.h"

class DropHost : public BrowserContext {
public:
    // A window at (x, y) whose list shows the files of folder; with
    // loadModel the folder becomes the folder shown (the current directory).
    DropHost(const std::wstring& caption, int x, int y, const std::string& folder, bool loadModel);
    ~DropHost() override;

    HWND List() const { return list_; }
    HWND Shortcuts() const { return shortcuts_; }
    HWND StatusBar() const { return status_; }
    HWND Tree() const { return tree_; }
    // A tree item for the folder at path; its handle.
    HTREEITEM AddTreeFolder(const std::string& path);
    // The centre of a tree item, in screen pixels.
    POINT TreePoint(HTREEITEM item) const;
    // Lists the folder's files again, selecting those named.
    void Fill(const std::vector<std::string>& selected = {});
    // A shortcuts row with that target (a program or a folder).
    void AddShortcutRow(const std::string& label, const std::string& target, bool program);
    void SetShortcutsFolder(const std::string& folder) { shortcutsFolder_ = folder; }
    // A point of a row (-1: below the last row) of the list, in screen pixels.
    POINT RowPoint(HWND list, int row) const;
    BrowserDropTarget& Target() { return target_.get(); }

    // What was asked.
    std::vector<std::vector<std::string>> viewed;
    bool viewAccepts = true;
    int quickRefreshes = 0;
    int vanishedRemovals = 0;
    int treeMoves = 0;
    std::atomic<int> dragsEnded{0};  // drags this window started that returned
    std::vector<std::string> dropsDone;  // targets of DropDone
    std::vector<std::string> cutRows;
    int cutRowCalls = 0;
    std::vector<std::string> highlights;  // the spot paths highlighted, "" for none

    // BrowserContext.
    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Frame() const override { return window_.get(); }
    Options& Settings() override { return options_; }
    FolderModel& Folder() override { return model_; }
    FolderStores* Stores() override { return nullptr; }
    bool ChangeFolder(const std::string&, bool) override { return false; }
    bool ViewFiles(const std::vector<std::string>& paths, int, bool) override {
        viewed.push_back(paths);
        return viewAccepts;
    }
    DropPane DropPaneOf(HWND window) override;
    DropSpot DropSpotAt(DropPane pane, POINT client) override;
    void SetDropHighlight(DropPane pane, const DropSpot* spot) override;
    std::string ShortcutsFolder() override { return shortcutsFolder_; }
    std::vector<std::string> SelectedPaths() override;
    // Ghosts the rows as the file list does, and records the call.
    void SetCutRows(const std::vector<std::string>& paths) override;
    bool QuickRefreshSelectingNew() override {
        ++quickRefreshes;
        return true;
    }
    void RemoveVanishedRows() override { ++vanishedRemovals; }
    void TreeFolderMoved() override { ++treeMoves; }
    void DropDone(DropPane, const std::string& target, bool) override { dropsDone.push_back(target); }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Options options_;
    FolderModel model_;
    std::string folder_;
    std::string shortcutsFolder_;
    std::vector<DropSpot> shortcutSpots_;
    std::vector<std::string> treePaths_;  // by item lParam
    gui::TestWindow window_;
    HWND list_ = nullptr;
    HWND shortcuts_ = nullptr;
    HWND status_ = nullptr;
    HWND tree_ = nullptr;
    BrowserDropTargetOwner target_;
};
