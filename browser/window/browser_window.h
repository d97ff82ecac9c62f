// BrowserWindow: the browser (window class "QRNBrowser"). It holds the tool
// bar, the path box, the folder tree, the shortcuts list, the file list, the
// preview area and the status bar, separated by splitters; it owns the
// folder shown (FolderModel), its stores, the thumbnail database and the
// thumbnail worker, and is the BrowserContext its panes share. One object
// per process, created on first need and kept until the end of the program;
// the object outlives its window (ui::Window's rules).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/item_order.h"
#include "browser/thumbnail_worker.h"
#include "browser/window/browser_context.h"
#include "browser/window/browser_layout.h"
#include "browser/window/command_rules.h"
#include "browser/window/file_list_view.h"
#include "browser/window/browser_clipboard.h"
#include "browser/window/browser_preview.h"
#include "browser/window/drop_target.h"
#include "browser/window/camera_session.h"
#include "browser/window/folder_tree.h"
#include "browser/window/list_view_rows.h"
#include "browser/window/path_box.h"
#include "browser/window/refresh_controller.h"
#include "browser/window/shortcuts_pane.h"
#include "filedata/thumbnail_database.h"
#include "ui/handles.h"
#include "ui/tool_bar_art.h"
#include "ui/window.h"

struct Options;
class ViewerLink;

class BrowserWindow : public ui::Window, public BrowserContext, public WorkerOwner {
    friend class BrowserTools;  // the tool commands (browser_tools_win32.cpp)

public:
    static constexpr const char* kClassName = "QRNBrowser";
    // The registry value under the settings key that keeps the window placement.
    static constexpr const char* kPlacementValue = "BrowserWndPos";

    // viewer may be null (a browser without a viewer refuses to view files).
    BrowserWindow(HINSTANCE instance, Options& options, ViewerLink* viewer);
    ~BrowserWindow() override;

    // Registers the class and creates and shows the window; false (after
    // the "cannot create" box) when it cannot be created.
    bool Create(HWND owner, HICON icon, int showCommand);
    // Opens the remembered folder (walked up until it exists) or else the
    // current directory; called once, when first shown.
    void ShowStartFolder();
    // Opens folder (with an optional wildcard filter) and selects the item
    // named select when listed.
    bool EnterFolder(const std::string& path, const std::string& select, bool treeFollows);
    void Relayout();
    void Hide();
    void UpdateTitle();
    // Rebuilds the status bar's parts from the folder, the selection and
    // the pane with the focus.
    void UpdateStatusBar() override;
    void UpdateCommandStates() override;
    bool TranslateAccelerator(MSG* msg);
    bool HasIdleWork() const;
    void IdleStep();
    // Saves what the end of the browser saves and destroys the window.
    void Destroy();
    bool Loaded() const { return loaded_; }
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

    // Commands (menu ids) as the window dispatches them.
    void OnCommand(int command, HWND from = nullptr);

    // --- BrowserContext
    HINSTANCE Instance() const override { return instance_; }
    HWND Frame() const override { return hwnd_; }
    Options& Settings() override { return options_; }
    FolderModel& Folder() override { return folder_; }
    FolderStores* Stores() override { return stores_.get(); }
    ThumbnailWorker* Worker() override { return worker_.get(); }
    bool ChangeFolder(const std::string& path, bool treeFollows) override;
    void CommandStatesStale() override { statesStale_ = statusStale_ = true; }
    void PaneFocused(HWND pane) override;
    bool ViewFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) override;
    void SetLabelEditing(bool on) override { labelEditing_ = on; }
    bool CommandEnabled(int id) override { return CommandEnabledNow(id); }
    bool CanPaste() override;
    void ViewStateChanged() override;
    void FocusFileList() override;
    void RedrawItem(FileItem& item) override;
    void FolderTreeChanged() override;
    void RefreshPreview(bool force) override { preview_.ShowPreview(force); }
    void ReleaseFile(const std::string& path) override { preview_.ReleaseFile(path); }
    FileItem* FocusedItem() override { return fileList_.FocusedItem(); }
    void ItemInfoChanged(FileItem& item) override { RedrawItem(item); }
    void RelayoutPanes() override;
    void StopFolderWatcher() override;
    void StartFolderWatcher() override;
    void StopShortcutsWatcher() override;
    void StartShortcutsWatcher() override;
    void DiscountFolderChange() override { DiscountFolderNotices(1); }
    void DiscountFolderNotices(int count) override;
    void ClearFolderNotices() override;
    bool QuickRefreshSelectingNew() override;
    RefreshRows* ListRows() override { return &fileList_.Rows(); }
    bool ChangeFolderSelecting(const std::string& path, const std::string& selectName) override {
        return EnterFolder(path, selectName, true);
    }
    void FitColumns() override { fileList_.FitColumns(); }
    void RebuildTree() override { FolderTreeChanged(); }
    bool ShortcutsShown() override;
    void ReloadShortcuts() override { shortcutsPane_.Reload(); }

    // Drag and drop, clipboard (browser_drop_win32.cpp).
    DropPane DropPaneOf(HWND window) override;
    DropSpot DropSpotAt(DropPane pane, POINT client) override;
    void SetDropHighlight(DropPane pane, const DropSpot* spot) override;
    std::string ShortcutsFolder() override;
    std::vector<std::string> SelectedPaths() override;
    void SetCutRows(const std::vector<std::string>& paths) override;
    void StopThumbnailWorker() override;
    void StartThumbnailWorker() override;
    void WriteChangedDescriptions() override;
    void PausePreviewForDrag() override;
    void ResumePreviewAfterDrag() override;
    void RemoveVanishedRows() override;
    void TreeFolderMoved() override;
    void DropDone(DropPane pane, const std::string& target, bool foldersAdded) override;
    bool TransferFromCamera(const std::vector<std::string>& names, const std::vector<int>& numbers,
                            const std::string& folder, bool move) override;
    bool CopyCameraPicture() override;

    // Camera, new instances.
    bool CameraMode() const override { return camera_.InCameraMode(); }
    void PrepareForCamera() override;
    void SetPathBoxText(const std::string& text) override;
    void ShowSimpleStatus(const std::string& text) override;
    void CameraListChanged() override;
    void RefreshFolderView() override;
    bool ViewInNewInstance(const std::string& path) override;
    bool OpenInNewInstance(const std::vector<std::string>& paths) override;
    CameraSession& Camera() { return camera_; }
    HPALETTE BrowserPalette() override { return palette_.get(); }

    // The viewer changed or removed a file the browser may list.
    void ReportChangedFile(const std::string& path);
    void ReportRemovedFile(const std::string& path);

    // --- For tests and the program.
    HWND StatusBar() const { return statusBar_; }
    HWND ToolBar() const { return toolBar_; }
    HWND FileListWindow() const { return fileList_.Handle(); }
    HWND PathBoxWindow() const { return pathBox_.Handle(); }
    HWND Tree() const { return folderTree_.Handle(); }
    HWND ShortcutsList() const { return shortcutsPane_.Handle(); }
    BrowserPreview& Preview() { return preview_; }
    HWND SplitterWindow(int index) const { return splitters_[index]; }
    HMENU MenuBar() const { return menu_; }
    const LayoutResult& LastLayout() const { return layout_; }
    // The state the rules gave command at the last update.
    bool CommandEnabledNow(int command) const;
    bool CommandCheckedNow(int command) const;
    // The status bar's part texts as last set ("" for an empty part).
    const std::vector<std::string>& StatusParts() const { return statusTexts_; }
    FileListView& FileList() { return fileList_; }
    // The facts the command rules were last given.
    CommandFacts GatherFacts() const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCreate();
    void OnSize(WPARAM type);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    bool OnNotify(NMHDR* header, LRESULT* result);
    void OnActivate(bool active);
    void OnSetFocus();
    void OnClose();
    void OnTimer(WPARAM id);
    void OnContextMenu(HWND from, LPARAM where);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnExitMenuLoop();
    void OnInitMenuPopup(HMENU menu);
    void OnDisplayChange();
    void OnDeviceChange(WPARAM event, LPARAM data);
    void OnSysColorChange(WPARAM wParam, LPARAM lParam);
    // The browser's palette selected and realized; the colours changed.
    LRESULT OnPaletteChange(bool foreground);
    // The halftone palette with the gamma, on screens of 8 bits or fewer.
    void MakePalette();
    bool OnSetCursor(HWND over);
    bool OnLeftButtonDown(POINT at);  // true on a splitter
    void OnSplitterPressed(int index);
    void OnDestroyMessage();

    // Frame parts (browser_bars_win32.cpp).
    void CreateBars();
    void CreatePanes();
    void SetStatusParts(const std::vector<std::string>& texts, HICON icon);
    void ApplyChecks();
    void ShowMenuHelp(UINT command);
    bool OnToolTip(NMTTDISPINFOA* tip);
    // The drags that start in the list and the tree; true when one began.
    bool OnBeginDrag(NMHDR* header);
    void RegisterDropTargets();
    void RevokeDropTargets();
    // 20287, 20103, 20286, 20297; false for other commands.
    bool ClipboardCommand(int command);

    // Commands (browser_commands_win32.cpp).
    void TogglePane(int32_t& setting, int command);
    void SetPreviewLocation(int location);
    void GoUp();
    void Refill(bool keepSelection);
    void AboutBox();
    void CameraCommand();
    // 20112: the options sheet, then what changed applied.
    void OptionsCommand();
    void ApplyOptions(const Options& before);

    // The folder and its stores.
    void OpenDatabase();
    void CloseDatabase();
    SortOrder CurrentOrder() const;
    FolderLoadSettings LoadSettings() const;
    LayoutInput CurrentLayoutInput() const;
    bool PreviewShown() const;
    // The pane that holds window (or is it); null for none.
    HWND PaneOf(HWND window) const;
    FocusPane FocusedPane() const;

    // WorkerOwner
    HWND Window() const override { return hwnd_; }
    bool Shown() const override { return Visible(); }
    void ShowProgress(const char* text) override;
    void RefitColumn(int columnId) override { fileList_.FitColumn(columnId); }
    void FillList() override { fileList_.Fill(std::string(), true, true); }

    HINSTANCE instance_;
    Options& options_;
    ViewerLink* viewer_;

    HWND statusBar_ = nullptr;
    HWND toolBar_ = nullptr;
    HWND splitters_[splitter::kCount] = {};
    FileListView fileList_;
    FolderTree folderTree_;
    PathBox pathBox_;
    BrowserPreview preview_;
    ShortcutsPane shortcutsPane_;
    // Made with the window and gone before it: it stops both watchers.
    std::unique_ptr<RefreshController> refresh_;
    BrowserDropTargetOwner dropTarget_;
    BrowserClipboard clipboard_;
    bool dropTargetsRegistered_ = false;
    std::string pausedPreview_;  // the preview's file while a drag runs
    HWND lastFocus_ = nullptr;
    ToolBarArt toolBarArt_;
    HMENU menu_ = nullptr;
    ui::Menu detachedMenu_;  // the menu bar while it is removed
    HACCEL mainTable_ = nullptr;
    HACCEL listTable_ = nullptr;
    HACCEL treeTable_ = nullptr;
    HACCEL shortcutsTable_ = nullptr;
    HACCEL pathTable_ = nullptr;
    HCURSOR sidewaysCursor_ = nullptr;
    HCURSOR upDownCursor_ = nullptr;
    HIMAGELIST systemSmall_ = nullptr;  // the shell's: never destroyed
    HIMAGELIST systemLarge_ = nullptr;
    int screenBits_ = 24;

    FolderModel folder_;
    ThumbnailDatabase database_;
    std::unique_ptr<FolderStores> stores_;
    std::unique_ptr<ThumbnailWorker> worker_;
    // After the worker, so it goes first: the worker may take its thumbnails.
    CameraSession camera_;
    bool loaded_ = false;
    bool startShown_ = false;
    bool labelEditing_ = false;
    bool statesStale_ = true;
    bool statusStale_ = true;
    bool quitRequested_ = false;  // closed: the program ends
    bool menuHelp_ = false;
    bool cameraPresent_ = false;
    std::string progressText_;
    std::vector<std::string> statusTexts_;
    std::vector<int> enabledNow_;  // commands the rules enabled at the last update
    LayoutResult layout_;
    int pathBoxHeight_ = 0;
    ui::Icon statusIcon_;
    ui::Palette palette_;  // the focused item's, shown in part 3
};
