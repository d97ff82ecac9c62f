// A small browser stand-in for the pane tests: a top-level window that
// implements BrowserContext over its own options and folder, forwards
// timers, notices, commands and context menus to the panes it holds as the
// frame does, and records what the panes asked of it. A list box on the left
// stands in for the file list: its focused line is the focused item, and a
// change of it recomputes the command states (so the preview follows).
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/folder_model.h"
#include "browser/window/browser_context.h"
#include "browser/window/browser_preview.h"
#include "browser/window/shortcuts_pane.h"
#include "common/options.h"

class PaneHost : public BrowserContext {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 560;
    static constexpr int kListWidth = 200;
    static constexpr int kListId = 300;

    PaneHost();
    ~PaneHost() override;

    // BrowserContext
    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Frame() const override { return window_; }
    Options& Settings() override { return options; }
    FolderModel& Folder() override { return folder; }
    FolderStores* Stores() override { return nullptr; }
    bool ChangeFolder(const std::string& path, bool treeFollows) override;
    void UpdateCommandStates() override;
    FileItem* FocusedItem() override;
    void ItemInfoChanged(FileItem& item) override { infoChanged.push_back(item.name); }
    void FocusFileList() override { ++fileListFocused; }
    void RelayoutPanes() override { ++relayouts; }
    void StopShortcutsWatcher() override { ++watcherStops; }
    void StartShortcutsWatcher() override { ++watcherStarts; }
    bool CameraMode() const override { return cameraMode; }

    HWND Window() const { return window_; }
    HWND List() const { return list_; }

    // Loads folder into the model and lists its plain files in the list box.
    bool ShowFolder(const std::string& path);
    // The preview in the area right of the list box.
    BrowserPreview& AddPreview();
    // The shortcuts pane over folder, filling the area right of the list box.
    ShortcutsPane& AddShortcuts(const std::string& folder);
    RECT PaneArea() const;

    // Brings the window to the front with the focus on control.
    void Focus(HWND control);

    Options options;
    FolderModel folder;
    std::unique_ptr<BrowserPreview> preview;
    std::unique_ptr<ShortcutsPane> shortcuts;
    std::vector<std::string> changedFolders;
    std::vector<std::string> infoChanged;  // item names, in order
    std::vector<int> commands;             // WM_COMMAND ids no pane took
    int fileListFocused = 0;
    int relayouts = 0;
    int watcherStops = 0;
    int watcherStarts = 0;
    int commandStates = 0;
    bool changeFolderResult = true;
    bool cameraMode = false;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::vector<FileItem*> listed_;
    bool comStarted_ = false;
};

// A temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const char* tag);
    ~TempFolder();
    const std::string& Path() const { return path_; }
    std::string In(const std::string& name) const { return path_ + "\\" + name; }
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

// Waits on a thread of its own for the first visible window of className
// ("#32768" a pop-up menu, "#32770" a message box) of this process, which
// runs a modal loop on the test's thread; records its caption and, for a
// menu, its entries, then answers it with the key, as the user would.
class ModalWatcher {
public:
    struct MenuEntry {
        UINT id;     // 0 for a separator
        UINT state;  // GetMenuState flags
    };

    ModalWatcher(const char* className, WORD key);
    ~ModalWatcher() { Join(); }
    void Join();
    bool Found() const { return found_; }
    const std::wstring& Caption() const { return caption_; }
    const std::vector<MenuEntry>& Entries() const { return entries_; }
    std::vector<UINT> Ids() const;
    UINT DefaultId() const { return defaultId_; }

private:
    void Watch(const char* className, WORD key);

    std::atomic<bool> found_{false};
    std::atomic<bool> stop_{false};
    std::wstring caption_;
    std::vector<MenuEntry> entries_;
    UINT defaultId_ = 0;
    std::thread thread_;
};
