// The browser window: creation, the message table, the folder shown,
// keyboard routing, idle work and destruction.
#include "browser/window/browser_window.h"

#include <commctrl.h>
#include <dbt.h>
#include <shellapi.h>

#include "browser/browser_commands.h"
#include "browser/list_texts.h"
#include "browser/window/viewer_link.h"
#include "browser/worker_settings.h"
#include "common/file_system.h"
#include "common/options.h"
#include "imagelib/halftone_palette.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "ui/screen.h"
#include "ui/window_helpers.h"

namespace {

// Shares one number space with the other timers of this window, so it must differ from the ids
// that OnTimer hands to the panes and the refresh controller.
constexpr UINT_PTR kDeviceTimer = 4;
constexpr char kHelpFile[] = "Pixora32.hlp";

bool FolderExists(const std::string& path) {
    // The failure value has all bits set and would pass the directory test, so it is ruled out
    // first.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// path without its last component; "" when nothing is left.
std::string WithoutLastComponent(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.back() == '\\') p.pop_back();
    const size_t cut = p.find_last_of('\\');
    if (cut == std::string::npos) return std::string();
    p.resize(cut);
    // A drive root keeps its backslash.
    if (p.size() == 2 && p[1] == ':') p += '\\';
    return p;
}

}  // namespace

// The panes receive this object while members declared after them, such as the folder and the
// worker, do not exist yet. Their constructors may keep the reference but must not call through
// it.
BrowserWindow::BrowserWindow(HINSTANCE instance, Options& options, ViewerLink* viewer)
    : instance_(instance),
      options_(options),
      viewer_(viewer),
      fileList_(*this),
      folderTree_(*this),
      pathBox_(*this),
      preview_(*this),
      shortcutsPane_(*this),
      dropTarget_(*this),
      clipboard_(*this),
      camera_(*this) {}

// Destroy has to run while the members are still alive; it returns at once if the window is
// already gone.
BrowserWindow::~BrowserWindow() { Destroy(); }

// Brings up the window first and then the parts that work on it: database, stores, worker, refresh
// controller. No folder is opened here; ShowStartFolder does that.
bool BrowserWindow::Create(HWND owner, HICON icon, int showCommand) {
    WNDCLASSA wc = {};
    wc.hInstance = instance_;
    wc.hIcon = icon;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_BROWSER_MENU);
    wc.lpszClassName = kClassName;
    if (!RegisterWindowClass(wc)) {
        MessageBoxFromStrings(instance_, owner, IDS_CANNOT_CREATE_BROWSER, IDS_ERROR, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The colour depth must be known before MakePalette, which decides by it whether a palette is
    // needed at all.
    screenBits_ = ScreenBitsPerPixel();
    MakePalette();
    SHFILEINFOA info = {};
    systemSmall_ = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    systemLarge_ = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX));

    int width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    // SaveBrowserWindow 1 brings back the size alone, and only if both numbers are positive. With
    // 2 the whole placement is restored once the window exists; other values leave size and
    // position to Windows.
    if (options_.SaveBrowserWindow == 1 && options_.BrowserWndSize[0] > 0 && options_.BrowserWndSize[1] > 0) {
        width = options_.BrowserWndSize[0];
        height = options_.BrowserWndSize[1];
    }
    // WM_CREATE arrives inside this call, so OnCreate runs and builds the panes before the stores,
    // the worker and the refresh controller exist. That is one reason why the handlers test those
    // pointers for null.
    if (!CreateHandle(0, kClassName, "Pixora 32", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                      CW_USEDEFAULT, width, height, owner, nullptr, instance_)) {
        MessageBoxFromStrings(instance_, owner, IDS_CANNOT_CREATE_BROWSER, IDS_ERROR, MB_OK | MB_ICONSTOP);
        return false;
    }

    if (options_.SaveBrowserWindow == 2)
        RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_, showCommand);
    else
        ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    SetFocus(fileList_.Handle());
    mainTable_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_BROWSER_ACCELERATORS));
    listTable_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_FILE_LIST_ACCELERATORS));
    treeTable_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_TREE_ACCELERATORS));
    shortcutsTable_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_SHORTCUTS_ACCELERATORS));
    pathTable_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_PATH_BOX_ACCELERATORS));
    sidewaysCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_SPLIT_SIDEWAYS_CURSOR));
    upDownCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_SPLIT_UPDOWN_CURSOR));

    if (options_.CacheThumbnails) OpenDatabase();
    // The stores get a null database when thumbnails are not cached or the file could not be
    // opened, so this must follow OpenDatabase.
    stores_ = std::make_unique<FolderStores>(database_.IsOpen() ? &database_ : nullptr,
                                             FolderStoreSettingsFrom(options_));
    // The worker keeps to the stores made just above through a bare pointer, so it is created
    // after them and, in Destroy, released before them.
    worker_ = std::make_unique<ThumbnailWorker>(folder_, stores_.get(), fileList_, *this);
    worker_->SetSettings(WorkerSettingsFrom(options_, fileList_.OwnerDrawnThumbnails()));
    cameraPresent_ = camera_.LibraryPresent();
    refresh_ = std::make_unique<RefreshController>(*this);
    // Only the shortcuts are watched from here on; the folder's watcher starts when EnterFolder
    // has loaded one.
    refresh_->StartShortcutsWatcher();
    RegisterDropTargets();
    UpdateCommandStates();
    return true;
}

// refresh_ exists from late in Create until Destroy releases it. Outside that span this call and
// the similar ones below do nothing.
void BrowserWindow::StopFolderWatcher() {
    if (refresh_) refresh_->StopFolderWatcher();
}
void BrowserWindow::StartFolderWatcher() {
    if (refresh_) refresh_->StartFolderWatcher();
}
void BrowserWindow::StopShortcutsWatcher() {
    if (refresh_) refresh_->StopShortcutsWatcher();
}
void BrowserWindow::StartShortcutsWatcher() {
    if (refresh_) refresh_->StartShortcutsWatcher();
}
void BrowserWindow::DiscountFolderNotices(int count) {
    if (refresh_) refresh_->DiscountFolderNotices(count);
}
void BrowserWindow::ClearFolderNotices() {
    if (refresh_) refresh_->ClearFolderNotices();
}
bool BrowserWindow::QuickRefreshSelectingNew() {
    if (!refresh_) return false;
    // The camera's pictures are listed, not the folder the files went to.
    if (camera_.InCameraMode()) return true;
    refresh_->QuickRefresh();
    return true;
}
void BrowserWindow::PrepareForCamera() {
    // The pending timers go first, so that none of them brings back a preview, a tree selection or
    // a refresh of the folder once the camera takes over the list.
    for (UINT_PTR timer : {BrowserPreview::kDelayTimer, FolderTree::kSelectionTimer, kQuickRefreshTimer})
        KillTimer(hwnd_, timer);
    preview_.ClearPreview();
    // Changed descriptions are saved while the folder's own items are still the ones listed.
    WriteChangedDescriptions();
}

void BrowserWindow::SetPathBoxText(const std::string& text) {
    if (pathBox_.Handle()) SetWindowTextA(pathBox_.Handle(), text.c_str());
}

void BrowserWindow::ShowSimpleStatus(const std::string& text) {
    if (!statusBar_) return;
    // Simple mode shows a single text across the whole bar, and SB_SIMPLEID addresses that text;
    // the texts of the normal parts are not overwritten.
    SendMessageA(statusBar_, SB_SIMPLE, TRUE, 0);
    SendMessageA(statusBar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

void BrowserWindow::CameraListChanged() {
    // The list is filled first because the preview, the command states and the status bar depend
    // on its focus and selection.
    fileList_.Fill(std::string(), true, true);
    preview_.ShowPreview(false);
    UpdateCommandStates();
    UpdateStatusBar();
}

void BrowserWindow::RefreshFolderView() {
    if (refresh_) refresh_->QuickRefresh();
}

bool BrowserWindow::ViewInNewInstance(const std::string& path) {
    // Without a viewer the answer is false and nothing is sent.
    return viewer_ && viewer_->SendPictureToNewInstance(path);
}

bool BrowserWindow::OpenInNewInstance(const std::vector<std::string>& paths) {
    return viewer_ && viewer_->SendToNewInstance(paths);
}

bool BrowserWindow::ShortcutsShown() { return options_.BrowserShortcuts != 0; }

void BrowserWindow::ReportChangedFile(const std::string& path) {
    if (refresh_) refresh_->ReportChangedFile(path);
}
void BrowserWindow::ReportRemovedFile(const std::string& path) {
    if (refresh_) refresh_->ReportRemovedFile(path);
}

void BrowserWindow::OpenDatabase() {
    const std::string path = ThumbnailDatabase::PathFor(options_.ImageDB);
    // A failure is not reported here; Create asks IsOpen afterwards and goes on without a
    // database.
    database_.OpenFile(path.c_str());
}

void BrowserWindow::CloseDatabase() {
    // The stores finish with the folder's part of the database before the file beneath it is
    // closed.
    if (stores_) stores_->CloseDatabaseFolder(folder_.Items());
    database_.CloseFile();
}

bool BrowserWindow::OnCreate() {
    CreateBars();
    CreatePanes();
    preview_.Create();
    shortcutsPane_.Create();
    if (options_.BrowserShortcuts) shortcutsPane_.Reload();
    menu_ = GetMenu(hwnd_);
    // SetMenu with null takes the menu off without destroying it, and a menu that is off its
    // window is not destroyed with it either. detachedMenu_ therefore becomes its owner, while
    // menu_ keeps the handle in use.
    if (!options_.BrowserMenu && menu_) {
        SetMenu(hwnd_, nullptr);
        detachedMenu_.reset(menu_);
    }
    ApplyChecks();
    // Without the file list the browser is of no use: false makes WM_CREATE answer -1, which
    // cancels the creation of the window.
    return fileList_.Handle() != nullptr;
}

void BrowserWindow::ShowStartFolder() {
    // Later calls do nothing, so a folder chosen since then is not replaced.
    if (startShown_) return;
    startShown_ = true;
    if (options_.RememberDir && options_.LastFolder[0]) {
        // If C:\a\b is remembered and b is gone, C:\a is tried next, and so on up to the drive.
        // When nothing is left or the folder cannot be entered, the empty path below is opened
        // instead.
        std::string path = options_.LastFolder;
        while (!path.empty() && !FolderExists(path)) path = WithoutLastComponent(path);
        if (!path.empty() && EnterFolder(path, std::string(), true)) return;
    }
    EnterFolder(std::string(), std::string(), true);
}

bool BrowserWindow::ChangeFolder(const std::string& path, bool treeFollows) {
    return EnterFolder(path, std::string(), treeFollows);
}

FolderLoadSettings BrowserWindow::LoadSettings() const {
    FolderLoadSettings settings;
    settings.useSysIcons = options_.UseSysIcons != 0;
    return settings;
}

// Changes the folder in a fixed order: stop what works on the items, save the old descriptions,
// clear the rows, load, fill, and start everything again. The worker and the watcher are stopped
// near the top, so each way out must start both again.
bool BrowserWindow::EnterFolder(const std::string& path, const std::string& select, bool treeFollows) {
    if (camera_.InCameraMode()) camera_.LeaveCameraMode();
    // The worker works on the folder's items, which Load replaces; it has to stand still until the
    // new list is complete.
    if (worker_) worker_->StopWorker();
    StopFolderWatcher();
    // This must happen before Load, while the folder name and the items still belong together.
    if (stores_ && stores_->DescriptionsChanged() && !folder_.Folder().empty())
        stores_->WriteDescriptions(folder_.Folder(), folder_.Items());
    // The rows point at the items about to be replaced; a failed load keeps
    // them, and they are listed again.
    const FileItem* focused = fileList_.FocusedItem();
    // The name is copied, not the item pointer kept, so that it can be used after the rows are
    // cleared and the load has been tried.
    const std::string focusedName = focused ? focused->name : std::string();
    fileList_.Clear();
    // On failure the old folder stays: its rows come back with the focus on the item that had it,
    // the watcher and the worker run again, and the path box and the title are not touched.
    if (folder_.Load(path, LoadSettings(), stores_.get()) != FolderLoadResult::Loaded) {
        ShowCannotChangeFolder(instance_, hwnd_, path);
        fileList_.Fill(focusedName, true, false);
        StartFolderWatcher();
        if (worker_) worker_->StartWorker();
        return false;
    }
    loaded_ = true;
    if (worker_) {
        // The header setting and the thumbnail list are settled for the new folder while the
        // worker is still stopped.
        worker_->DecideReadHeaders(options_.ReadImgHdrs);
        worker_->RebuildThumbnailList();
    }
    fileList_.Fill(select, true, true);
    // The new rows are drawn before the other panes follow: the tree may
    // have to list a level and ask for its icons first.
    if (fileList_.Handle()) UpdateWindow(fileList_.Handle());
    pathBox_.ShowFolder(folder_.Folder(), folder_.Filter());
    // treeFollows lets a caller leave the tree's selection alone; a tree that is switched off is
    // not moved either.
    if (treeFollows && options_.BrowserFolderTree) folderTree_.SelectFolder(folder_.Folder());
    if (toolBar_) SendMessageA(toolBar_, TB_ENABLEBUTTON, IDM_BROWSER_UP, folder_.CanGoUp());
    UpdateTitle();
    StartFolderWatcher();
    // The worker starts after the list is filled, so its results find rows to go to.
    if (worker_) worker_->StartWorker();
    UpdateCommandStates();
    UpdateStatusBar();
    return true;
}

// Built from the options at each call, so a changed sort setting counts from the next use on,
// without a copy to keep up to date.
SortOrder BrowserWindow::CurrentOrder() const {
    SortOrder order;
    order.method = options_.SortMethod;
    order.reverse = options_.SortReverse != 0;
    return order;
}

void BrowserWindow::Refill(bool keepSelection) {
    // The list keeps its selection by itself; without it row 0 is chosen.
    if (!keepSelection) fileList_.Clear();
    fileList_.Fill(std::string(), true, false);
    UpdateCommandStates();
    UpdateStatusBar();
}

bool BrowserWindow::ViewFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) {
    if (!viewer_ || paths.empty()) return false;
    // The browser is hidden before the viewer is asked, and shown again if the viewer refuses the
    // files. Hide also clears the preview, and nothing here loads it again after a refusal.
    Hide();
    if (viewer_->ShowFiles(paths, startIndex, slideShow)) return true;
    ShowWindow(hwnd_, SW_SHOW);
    return false;
}

void BrowserWindow::Hide() {
    if (!hwnd_) return;
    // The preview is cleared first, so that it holds no picture while the window is out of sight.
    preview_.ClearPreview();
    ShowWindow(hwnd_, SW_HIDE);
}

HWND BrowserWindow::PaneOf(HWND window) const {
    for (HWND pane : {fileList_.Handle(), pathBox_.Handle(), folderTree_.Handle(), shortcutsPane_.Handle()}) {
        // Child windows count for their pane, so the edit box of a label being renamed belongs to
        // its list or tree.
        if (pane && (window == pane || IsChild(pane, window))) return pane;
    }
    return nullptr;
}

FocusPane BrowserWindow::FocusedPane() const {
    HWND focus = PaneOf(GetFocus());
    // When the focus is outside the panes, for example on the tool bar, the pane that had it last
    // still decides.
    if (!focus) focus = lastFocus_;
    if (focus && focus == folderTree_.Handle()) return FocusPane::Tree;
    if (focus && focus == shortcutsPane_.Handle()) return FocusPane::Shortcuts;
    // The path box, and no pane at all, count as the file list.
    return FocusPane::FileList;
}

void BrowserWindow::PaneFocused(HWND pane) {
    // Recorded for OnSetFocus, FocusedPane and the wallpaper command, which fall back on it.
    lastFocus_ = pane;
    UpdateCommandStates();
    UpdateStatusBar();
}

bool BrowserWindow::TranslateAccelerator(MSG* msg) {
    // Messages for other windows, such as a separate top-level one, are not this browser's keys.
    if (!hwnd_ || (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd))) return false;
    const HWND pane = PaneOf(msg->hwnd);
    if (pane || msg->hwnd == hwnd_) {
        // The main table is asked before the pane's own, so a key found in both runs the main
        // table's command.
        if (mainTable_ && ::TranslateAcceleratorA(hwnd_, mainTable_, msg)) return true;
        HACCEL table = nullptr;
        if (pane == fileList_.Handle()) table = listTable_;
        else if (pane == pathBox_.Handle()) table = pathTable_;
        else if (pane == folderTree_.Handle()) table = treeTable_;
        else if (pane == shortcutsPane_.Handle()) table = shortcutsTable_;
        if (table && ::TranslateAcceleratorA(hwnd_, table, msg)) return true;
    }
    // While a label is edited, Enter, Esc and Tab must reach its edit box; the dialog handling
    // below would take them.
    if (labelEditing_) return false;
    return IsDialogMessageA(hwnd_, msg) != 0;
}

bool BrowserWindow::HasIdleWork() const {
    // Keeps idle steps coming after the close, so that IdleStep gets the chance to post the quit
    // message again.
    if (quitRequested_) return true;
    if (!hwnd_) return false;
    return statesStale_ || statusStale_ || (worker_ && worker_->HasIdleWork());
}

void BrowserWindow::IdleStep() {
    // A modal loop of the shell's may have taken the quit message on the
    // way: it is posted again until the loop ends.
    if (quitRequested_) {
        PostQuitMessage(0);
        return;
    }
    if (!hwnd_) return;
    // The thumbnail pass gets its next slice first: the bars' updates take
    // milliseconds in a large folder, and the pass would wait for them.
    if (worker_) worker_->IdleStep();
    // The flags gather many changes into one update: a command may mark the states stale several
    // times, and the work is done here once.
    if (statesStale_) UpdateCommandStates();
    if (statusStale_) UpdateStatusBar();
}

void BrowserWindow::ShowProgress(const char* text) {
    // Null clears the progress text. The text is copied, so the caller's buffer may be reused.
    progressText_ = text ? text : "";
    UpdateStatusBar();
}

// Takes things down in dependency order: the worker stops, the folder's data is closed, settings
// are read from the live controls, the window goes, and then the worker, stores and database. A
// second call finds no window and returns.
void BrowserWindow::Destroy() {
    if (!hwnd_) return;
    preview_.Destroy();
    // The worker must be idle before its stores give up the folder's part of the database.
    if (worker_) worker_->StopWorker();
    if (stores_) stores_->CloseDatabaseFolder(folder_.Items());
    // Noted before leaving camera mode, which would change the answer. A browser closed in camera
    // mode keeps the folder remembered earlier.
    const bool inCamera = camera_.InCameraMode();
    camera_.LeaveCameraMode();
    if (loaded_ && !inCamera) {
        const std::string& folder = folder_.Folder();
        // The strict comparison leaves room for the closing zero, which the copy below includes. A
        // path too long for the field is not cut short; the earlier value stays.
        if (folder.size() < sizeof(options_.LastFolder)) {
            memcpy(options_.LastFolder, folder.c_str(), folder.size() + 1);
        }
    }
    // Stops both watchers while the window that receives their notices still exists.
    refresh_.reset();
    // The column order is read from the control, so this must come before DestroyHandle.
    fileList_.SaveColumnOrder();
    fileList_.Clear();
    preview_.Destroy();
    shortcutsPane_.Destroy();
    // WM_DESTROY is handled inside this call, and OnDestroyMessage still uses the stores; they are
    // released only afterwards.
    DestroyHandle();
    worker_.reset();
    stores_.reset();
    database_.CloseFile();
}

void BrowserWindow::OnDestroyMessage() {
    RevokeDropTargets();
    if (options_.SaveBrowserWindow == 2) {
        SaveWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_);
    } else if (options_.SaveBrowserWindow == 1) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        // The rectangle of a minimized or maximized window is not its normal size, so the size
        // saved before is kept in that case.
        if (!IsIconic(hwnd_) && !IsZoomed(hwnd_)) {
            options_.BrowserWndSize[0] = r.right - r.left;
            options_.BrowserWndSize[1] = r.bottom - r.top;
        }
    }
    // The last chance to save changed descriptions, as Destroy releases the stores right after the
    // window.
    if (stores_ && stores_->DescriptionsChanged() && !folder_.Folder().empty())
        stores_->WriteDescriptions(folder_.Folder(), folder_.Items());
}

// Cases that return have settled the message; those that break let DefaultProc see it as well.
LRESULT BrowserWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_SIZE: OnSize(wParam); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        break;
    }
    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); break;
    case WM_ACTIVATEAPP:
        if (wParam) {
            // On activation a visible browser is repainted; while it is hidden, the focus goes to
            // the viewer's window if there is one.
            if (IsWindowVisible(hwnd_)) InvalidateRect(hwnd_, nullptr, TRUE);
            else if (viewer_ && viewer_->ViewerHandle()) SetFocus(viewer_->ViewerHandle());
        }
        break;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;
    case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); return 0;
    case WM_EXITMENULOOP: OnExitMenuLoop(); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_DISPLAYCHANGE: OnDisplayChange(); break;
    case WM_DEVICECHANGE: OnDeviceChange(wParam, lParam); return TRUE;
    case WM_QUERYNEWPALETTE: return OnPaletteChange(true);
    case WM_PALETTECHANGED:
        // Realizing the palette sends this message round again, so changes made by this window or
        // its preview are ignored; answering them would start an endless exchange.
        if (reinterpret_cast<HWND>(wParam) != hwnd_ && reinterpret_cast<HWND>(wParam) != preview_.View().Handle())
            OnPaletteChange(false);
        return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(wParam, lParam); break;
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
        break;
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign: with the mouse left of or above the client area,
        // 0xFFFF means -1 and not 65535.
        const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (OnLeftButtonDown(at)) return 0;
        break;
    }
    case WM_HELP: WinHelpA(hwnd_, kHelpFile, HELP_CONTENTS, 0); return TRUE;
    case WM_DESTROY: OnDestroyMessage(); return 0;
    case kFolderChangedMessage:
        // A notice still in the queue may arrive when the controller is already gone, hence the
        // test.
        if (refresh_) refresh_->OnFolderNotice();
        return 0;
    case kShortcutsChangedMessage:
        if (refresh_) refresh_->OnShortcutsNotice();
        return 0;
    case kWorkerFinishedMessage:
        if (worker_) worker_->OnWorkerFinished(wParam, lParam);
        return 0;
    default: break;
    }
    return DefaultProc(message, wParam, lParam);
}

void BrowserWindow::OnGetMinMaxInfo(MINMAXINFO* info) {
    info->ptMinTrackSize.x = 250;
    info->ptMinTrackSize.y = 250;
}

// Offers the notice to its possible receivers in turn. False sends it on to the default handling,
// and true returns what was put in result. Starting drags are looked at first, before the list or
// the tree sees the same notice.
bool BrowserWindow::OnNotify(NMHDR* header, LRESULT* result) {
    if (OnBeginDrag(header)) {
        *result = 0;
        return true;
    }
    // The parent test also takes in children of the list, such as its column header.
    if (header->hwndFrom == fileList_.Handle() || GetParent(header->hwndFrom) == fileList_.Handle())
        return fileList_.OnNotify(header, result);
    if (header->idFrom == IDC_BROWSER_TREE && header->hwndFrom == folderTree_.Handle()) {
        *result = folderTree_.OnNotify(*header);
        return true;
    }
    if (header->hwndFrom == shortcutsPane_.Handle()) return shortcutsPane_.OnNotify(*header, result);
    if (header->hwndFrom == preview_.View().Handle()) return preview_.OnNotify(*header);
    // Tool tips have windows of their own, so they are recognised by the code and not by the
    // sender.
    if (header->code == TTN_GETDISPINFOA) {
        auto* tip = reinterpret_cast<NMTTDISPINFOA*>(header);
        return OnToolTip(tip);
    }
    // The value from the drawing code tells the tool bar which drawing stages to report next, so
    // it must be returned as the result.
    if (header->hwndFrom == toolBar_ && header->code == NM_CUSTOMDRAW) {
        *result = toolBarArt_.Draw(reinterpret_cast<NMTBCUSTOMDRAW*>(header));
        return true;
    }
    // A double click on the status bar switches the thumbnail worker.
    if (header->hwndFrom == statusBar_ && header->code == NM_DBLCLK && worker_) {
        worker_->ToggleCommand();
        return true;
    }
    return false;
}

void BrowserWindow::OnActivate(bool active) {
    if (worker_) worker_->OnActivate(active);
    if (active && refresh_) refresh_->OnActivate();
    // Changed descriptions are saved when the window loses activation, so the file on disk is
    // current while another program is used.
    if (!active && stores_ && stores_->DescriptionsChanged() && !folder_.Folder().empty())
        stores_->WriteDescriptions(folder_.Folder(), folder_.Items());
}

void BrowserWindow::OnSetFocus() {
    // A pane that has been hidden since cannot take the focus; the file list gets it instead.
    HWND target = lastFocus_ && IsWindowVisible(lastFocus_) ? lastFocus_ : fileList_.Handle();
    if (target) SetFocus(target);
}

void BrowserWindow::OnClose() {
    // The preview's load ends before the window goes out of sight.
    preview_.ClearPreview();
    ShowWindow(hwnd_, SW_HIDE);
    // The window is only hidden here and still exists. The flag makes IdleStep repeat the quit
    // message until the program's loop ends.
    quitRequested_ = true;
    PostQuitMessage(0);
}

void BrowserWindow::OnTimer(WPARAM id) {
    // The list and the refresh controller are asked first and claim their own timers by returning
    // true.
    if (fileList_.OnTimer(id)) return;
    if (refresh_ && refresh_->OnTimer(id)) return;
    if (id == FolderTree::kSelectionTimer) {
        folderTree_.OnTimer();
        return;
    }
    if (id == BrowserPreview::kDelayTimer) {
        preview_.OnTimer();
        return;
    }
    if (id == ShortcutsPane::kReloadTimer) {
        shortcutsPane_.OnTimer();
        return;
    }
    // Timers that reach this point run once, so the timer is stopped before its work is done.
    KillTimer(hwnd_, id);
    if (id == kDeviceTimer) {
        // Volume labels may have changed: the drives' names are made again.
        for (FileItem* item : folder_.Items()) {
            if (item->type == FileItemType::Drive) item->ClearDisplayName();
        }
        if (fileList_.Handle()) InvalidateRect(fileList_.Handle(), nullptr, TRUE);
        FolderTreeChanged();
    }
}

void BrowserWindow::OnDeviceChange(WPARAM event, LPARAM data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    const bool volumeGone =
        event == DBT_DEVICEREMOVECOMPLETE && header && header->dbch_devicetype == DBT_DEVTYP_VOLUME;
    // Setting a timer that is already running restarts it, so a burst of device notices ends in a
    // single update after the last one. A volume that went away is dealt with after half a second,
    // other changes after three seconds.
    SetTimer(hwnd_, kDeviceTimer, volumeGone ? 500 : 3000, nullptr);
}

void BrowserWindow::OnDisplayChange() {
    const int bits = ScreenBitsPerPixel();
    // Windows sends this message for a new resolution too; only a new colour depth matters here.
    if (bits == screenBits_) return;
    screenBits_ = bits;
    MakePalette();
    preview_.ApplySettings();
    // Thumbnails are made again for the new depth, but only if the list is showing them.
    if (options_.LVStyle == kThumbnailViewStyle && worker_) {
        worker_->RebuildThumbnailList();
        worker_->StartWorker();
    }
}

void BrowserWindow::OnSysColorChange(WPARAM wParam, LPARAM lParam) {
    // Windows sends the colour change to top-level windows only, and the common controls depend on
    // their parent to pass it on.
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SYSCOLORCHANGE, wParam, lParam);
    fileList_.OnSysColorChange();
}

void BrowserWindow::FocusFileList() {
    if (fileList_.Handle()) SetFocus(fileList_.Handle());
}

void BrowserWindow::RedrawItem(FileItem& item) {
    // Items without a row have a negative index and nothing to redraw.
    if (fileList_.Handle() && item.listIndex >= 0) ListView_RedrawItems(fileList_.Handle(), item.listIndex, item.listIndex);
}

void BrowserWindow::FolderTreeChanged() {
    if (!options_.BrowserFolderTree) return;
    folderTree_.RebuildTree();
    // The rebuilt tree has to be led back to the folder shown. A hidden tree is not rebuilt at
    // all.
    if (!folder_.Folder().empty()) folderTree_.SelectFolder(folder_.Folder());
}

void BrowserWindow::RelayoutPanes() {
    ApplyChecks();
    Relayout();
}

void BrowserWindow::MakePalette() {
    // Above 8 bits the palette stays empty, and OnPaletteChange takes that as nothing to do.
    palette_.reset();
    if (screenBits_ <= 8) palette_.reset(CreateHalftonePalette(options_.GammaCorrect ? options_.GammaValue : 1.0));
}

LRESULT BrowserWindow::OnPaletteChange(bool foreground) {
    if (!palette_ || !hwnd_) return 0;
    HDC dc = GetDC(hwnd_);
    // In the foreground the palette may claim the system's colour entries; in answer to another
    // window's change it is selected as a background palette and makes do with what is there.
    HPALETTE old = SelectPalette(dc, palette_.get(), foreground ? FALSE : TRUE);
    const UINT changed = RealizePalette(dc);
    // The former palette goes back into the device context before it is released.
    SelectPalette(dc, old, TRUE);
    ReleaseDC(hwnd_, dc);
    // Repainting is needed only if realizing changed entries. The count is also the answer to
    // WM_QUERYNEWPALETTE.
    if (changed) {
        if (preview_.View().Handle()) InvalidateRect(preview_.View().Handle(), nullptr, FALSE);
        if (options_.LVStyle == kThumbnailViewStyle && fileList_.Handle())
            InvalidateRect(fileList_.Handle(), nullptr, FALSE);
    }
    return changed;
}

// Nothing can be pasted before the first folder has been loaded, as there is no place for it to
// go.
bool BrowserWindow::CanPaste() { return loaded_ && clipboard_.CanPaste(); }

void BrowserWindow::ViewStateChanged() {
    ApplyChecks();
    if (worker_) {
        // The present settings are fetched and just the view style is replaced, so the worker's
        // other settings stay as they are.
        WorkerSettings settings = worker_->Settings();
        settings.viewStyle = options_.LVStyle;
        worker_->SetSettings(settings);
    }
    // The preview may hide itself in the thumbnail view.
    Relayout();
}
