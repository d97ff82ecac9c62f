// A small browser stand-in for the change-monitoring tests: a top-level
// window with a real virtual list view (its rows' texts: each item's name), the
// folder model, the options, and a RefreshController wired as the frame
// wires it (watcher messages, timers, activation, commands, F5 from the
// list view's keys). Also running Linux programs from the test.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/window/browser_context.h"
#include "browser/window/list_view_rows.h"
#include "browser/window/refresh_controller.h"
#include "common/options.h"
#include "tests/win32/harness/shell_files.h"

class RefreshHost : public BrowserContext {
public:
    RefreshHost();
    ~RefreshHost() override;
    RefreshHost(const RefreshHost&) = delete;
    RefreshHost& operator=(const RefreshHost&) = delete;

    HINSTANCE Instance() const override { return GetModuleHandleW(nullptr); }
    HWND Frame() const override { return window_; }
    Options& Settings() override { return options; }
    FolderModel& Folder() override { return model; }
    FolderStores* Stores() override { return &stores; }
    bool ChangeFolder(const std::string& path, bool) override { return ChangeFolderSelecting(path, ""); }
    bool ChangeFolderSelecting(const std::string& path, const std::string& selectName) override;
    RefreshRows* ListRows() override { return rows_.get(); }
    void FillList() override;
    // The status bar's totals are brought up to date at the end of every
    // quick refresh (and after a removal the viewer reports).
    void UpdateStatusBar() override { statusUpdates.push_back(GetTickCount()); }
    void DiscountFolderNotices(int count) override { controller->DiscountFolderNotices(count); }
    bool ShortcutsShown() override { return shortcutsShown; }
    void ReloadShortcuts() override { ++shortcutReloads; }

    HWND List() const { return list_; }
    ListViewRows& Rows() { return *rows_; }
    // The rows' texts as the list view gives them.
    std::vector<std::string> RowNames() const;
    std::vector<std::string> SelectedNames() const;
    std::string FocusedName() const;

    Options options;
    FolderModel model;
    FolderStores stores{nullptr};  // descriptions, no thumbnail database
    bool shortcutsShown = true;
    int shortcutReloads = 0;
    std::unique_ptr<RefreshController> controller;
    std::vector<DWORD> statusUpdates;
    int folderLoads = 0;
    std::string lastSelectName;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(NMHDR* header);
    void Fill(const std::string& selectName);

    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<ListViewRows> rows_;
    std::wstring text_;  // the last callback text handed out
};

// The Linux path of a Windows path ("" when Wine cannot tell).
std::string UnixPath(const std::string& path);
// Runs a Linux program (argv[0] searched in PATH) and waits for it; false
// when it could not be started or did not exit with 0.
bool RunUnix(const std::vector<std::string>& argv);
