// A small frame for the folder tree and the path box under test: it plays
// the browser's part (the folder shown, the tree's timer, the accelerators
// of the tree and the path box, notifications and commands forwarded) and
// records what the panes asked of it. A list box stands in for the file list
// as the control that takes the focus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/window/browser_context.h"
#include "browser/window/folder_tree.h"
#include "browser/window/path_box.h"
#include "common/options.h"

class TreeHost : public BrowserContext {
public:
    TreeHost();
    ~TreeHost() override;
    TreeHost(const TreeHost&) = delete;
    TreeHost& operator=(const TreeHost&) = delete;

    // The window with the tree on the left, the path box above the list box.
    bool Create();

    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Frame() const override { return window_; }
    Options& Settings() override { return options; }
    FolderModel& Folder() override { return model; }
    FolderStores* Stores() override { return &stores; }
    bool ChangeFolder(const std::string& path, bool treeFollows) override;
    void FocusFileList() override { SetFocus(list); }
    void RedrawItem(FileItem& item) override { redrawn.push_back(item.name); }
    void DiscountFolderChange() override { ++discounts; }
    void SetLabelEditing(bool editing) override { labelEditing = editing; }

    // Dispatches messages for ms milliseconds through the accelerators, as
    // the browser's message loop does; without timers, WM_TIMER waits. The
    // loop is a Unicode one: an ANSI loop turns typed characters beyond one
    // byte of the UTF-8 code page into "?".
    void Pump(DWORD ms, bool timers = true);

    Options options;
    FolderModel model;
    FolderStores stores{nullptr};
    FolderTree tree{*this};
    PathBox pathBox{*this};
    HWND list = nullptr;

    std::vector<std::string> opened;    // every folder ChangeFolder was asked for
    std::vector<std::string> redrawn;   // items whose rows were redrawn
    std::vector<int> frameCommands;     // commands that reached the frame itself
    std::vector<std::string> commandFolders;  // the tree's CommandFolder() at each
    int discounts = 0;
    bool labelEditing = false;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Accelerate(MSG& message);

    HWND window_ = nullptr;
    HACCEL treeKeys_ = nullptr;
    HACCEL pathKeys_ = nullptr;
};
