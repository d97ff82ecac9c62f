// A small frame for the file list tests: a top-level window that hosts the
// FileListView, implements the browser context over a folder model of its
// own and a real thumbnail worker, forwards notifications, context menus,
// timers and commands as the browser frame does, and records what the list
// asked of it. Also a temporary folder of test files.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/thumbnail_worker.h"
#include "browser/window/browser_context.h"
#include "browser/window/file_list_view.h"
#include "common/options.h"

class ListHost : public BrowserContext, public WorkerOwner {
public:
    ListHost();
    ~ListHost() override;

    // BrowserContext.
    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Frame() const override { return window_; }
    Options& Settings() override { return options; }
    FolderModel& Folder() override { return folder; }
    FolderStores* Stores() override { return stores.get(); }
    ThumbnailWorker* Worker() override { return worker.get(); }
    bool ChangeFolder(const std::string& path, bool treeFollows) override;
    bool ViewFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) override;
    bool OpenInNewInstance(const std::vector<std::string>& paths) override;
    void FolderTreeChanged() override { ++treeRebuilds; }
    bool CommandEnabled(int id) override { return std::find(disabled.begin(), disabled.end(), id) == disabled.end(); }

    // WorkerOwner.
    HWND Window() const override { return window_; }
    bool Shown() const override { return true; }
    void ShowProgress(const char*) override {}
    void RefitColumn(int columnId) override { view->FitColumn(columnId); }
    void FillList() override { view->Fill("", true, true); }
    void CommandStatesStale() override { ++staleNotices; }

    // Creates the window and the list (the options as they are then).
    bool Open(int width = 640, int height = 480);
    // Pumps messages with the worker's idle steps until done() or the timeout.
    bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs = 15000);
    // Until the worker's pass and the refills it caused have ended.
    bool RunWorker(DWORD timeoutMs = 20000);

    // The names of the rows in order.
    std::vector<std::string> RowNames() const;
    int RowOf(const std::string& name) const;
    // A row's rectangle on screen (LVIR_ICON or LVIR_LABEL, ...).
    RECT RowScreenRect(int row, int part) const;

    Options options;
    FolderModel folder;
    std::unique_ptr<FolderStores> stores;
    std::unique_ptr<ThumbnailWorker> worker;
    std::unique_ptr<FileListView> view;

    // What the list asked for.
    std::vector<std::string> viewed;
    int viewStart = -1;
    bool slideShow = false;
    bool viewAccepts = true;
    std::vector<std::string> newInstance;
    int treeRebuilds = 0;
    int staleNotices = 0;  // selection or focus changes told to the frame
    std::vector<int> disabled;  // commands the frame would disable
    std::vector<int> commands;  // WM_COMMAND ids the window received
    std::vector<int> changedRows;  // the row of every LVN_ITEMCHANGED (-1: every row)

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

// A temporary folder of files written by the test.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    const std::string& Path() const { return path_; }
    std::string In(const std::string& name) const { return path_ + "\\" + name; }
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // A 24-bit BMP of one colour (0xRRGGBB).
    bool WriteBmp(const std::string& name, int width, int height, uint32_t rgb) const;
    bool Exists(const std::string& name) const;

private:
    std::string path_;
};
