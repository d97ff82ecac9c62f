// A stand-in for the browser window and its list view in the thumbnail
// worker tests: a plain window that records the worker's posted redraw
// requests and handles its finished message as the browser does, a settable
// first visible row, the progress text, and a list fill by the listing rules.
// Also a folder of generated images that is removed again.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/thumbnail_worker.h"
#include "tests/win32/harness/shell_files.h"

class WorkerHost : public WorkerListView, public WorkerOwner {
public:
    WorkerHost();
    ~WorkerHost() override;

    // WorkerListView and WorkerOwner (the same window for both).
    HWND Window() const override { return window_; }
    int FirstVisibleRow() override { return firstVisible; }
    bool Shown() const override { return true; }
    void ShowProgress(const char* text) override;
    void RefitColumn(int columnId) override { refitted.push_back(columnId); }
    void FillList() override;

    // Lists the folder's items by rules (each listed item gets its row).
    void List();
    // Pumps messages and gives the worker idle steps until done() or the
    // timeout; true when done() came true.
    bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);
    // Runs until the worker's pass and every refill it caused have ended.
    bool RunToEnd(DWORD timeoutMs = 20000);

    FolderModel folder;
    std::unique_ptr<ThumbnailWorker> worker;  // made by Attach
    // view null: this host stands in for the list view too.
    void Attach(FolderStores* stores, WorkerListView* view = nullptr);

    ListRules rules;
    int firstVisible = 0;
    std::vector<int> redrawn;  // rows, in the order posted
    struct Finished {
        WPARAM column;
        LPARAM refill;
    };
    std::vector<Finished> finished;
    std::vector<int> refitted;
    int fills = 0;
    bool progressShown = false;
    std::string progress;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

// A temporary folder of files written by the test.
class ImageFolder : public gui::ScratchFolder {
public:
    ImageFolder() : ScratchFolder("pixora-worker") {}
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return ScratchFolder::Write(name, bytes.data(), bytes.size());
    }
    // JPEGs "photo_000.jpg" ... of the given size.
    bool WriteJpegs(int count, int width, int height) const;
};

// Keeps the process's current directory across a test.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper();
    ~CurrentDirectoryKeeper();

private:
    char saved_[MAX_PATH] = {};
};
