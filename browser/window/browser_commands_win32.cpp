// The browser's command table: pane toggles and locations, view styles,
// sorting and listing rules, moving between folders, opening and viewing,
// and the commands whose work is still to come.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "browser/window/browser_tools.h"
#include "browser/window/browser_window.h"
#include "common/options.h"
#include "resources/resource.h"
#include "browser/window/viewer_link.h"
#include "browser/worker_settings.h"
#include "output/options_sheet.h"
#include "ui/message_boxes.h"

namespace {

constexpr char kHelpFile[] = "Pixora32.hlp";

}  // namespace

// Dispatches in stages: first the frame's own commands in the switch, then the tools, the preview,
// the shortcuts, the tree, the clipboard and last the file list. A stage that handles the command
// returns, so the order decides who gets a command that several panes understand, such as the
// slide show.
void BrowserWindow::OnCommand(int command, HWND from) {
    // Notifications of the path box and the other controls are not commands.
    if (from && from != toolBar_) return;
    const std::vector<int>& governed = GovernedCommands();
    // Finding images from the tree or the shortcuts searches their folder.
    const bool findElsewhere = command == IDM_BROWSER_FIND_IMAGES && FocusedPane() != FocusPane::FileList;
    // The states are recomputed first because the enabling may be out of date when a command
    // arrives, for instance from a key press. Commands outside the governed list skip this check
    // and are filtered, if at all, by their own case.
    if (!findElsewhere && std::find(governed.begin(), governed.end(), command) != governed.end()) {
        UpdateCommandStates();
        if (!CommandEnabledNow(command)) return;
    }
    switch (command) {
    case IDM_BROWSER_EXIT: OnClose(); return;
    case IDM_BROWSER_TOOL_BAR: TogglePane(options_.BrowserToolBar, command); return;
    case IDM_BROWSER_STATUS_BAR: TogglePane(options_.BrowserStatBar, command); return;
    case IDM_BROWSER_PATH_BOX: TogglePane(options_.BrowserPathBox, command); return;
    case IDM_BROWSER_FOLDER_TREE: TogglePane(options_.BrowserFolderTree, command); return;
    case IDM_BROWSER_SHORTCUTS_PANE: TogglePane(options_.BrowserShortcuts, command); return;
    case IDM_BROWSER_PREVIEW_PANE: TogglePane(options_.BrowserPreview, command); return;
    case IDM_BROWSER_MENU_BAR:
        options_.BrowserMenu = !options_.BrowserMenu;
        if (options_.BrowserMenu) {
            // A menu attached to a window is destroyed together with it, so detachedMenu_ has to
            // give up ownership here or the menu would be destroyed twice.
            SetMenu(hwnd_, detachedMenu_.release());
        } else if (GetMenu(hwnd_)) {
            SetMenu(hwnd_, nullptr);
            // Once taken off the window, the menu is no longer destroyed with it, so detachedMenu_
            // becomes the owner. The GetMenu test keeps this from running when no menu is
            // attached.
            detachedMenu_.reset(menu_);
        }
        return;
    case IDM_BROWSER_PREVIEW_LEFT: SetPreviewLocation(0); return;
    case IDM_BROWSER_PREVIEW_CENTRE: SetPreviewLocation(1); return;
    case IDM_BROWSER_PREVIEW_RIGHT: SetPreviewLocation(2); return;
    case IDM_BROWSER_SHOW_HIDDEN:
    case IDM_BROWSER_HIDE_NON_IMAGES: {
        // A reference, so the flip below lands in options_ itself, where the refill can read it.
        int32_t& flag = command == IDM_BROWSER_SHOW_HIDDEN ? options_.ShowHidden : options_.ShowImgOnly;
        flag = !flag;
        ApplyChecks();
        Refill(true);
        return;
    }
    case IDM_BROWSER_REFRESH:
    case IDM_BROWSER_QUICK_REFRESH:
    case IDM_BROWSER_AUTO_REFRESH:
        // When there is no refresh controller, or it declines the command, the break lets the
        // later stages try it.
        if (refresh_ && refresh_->OnCommand(command)) {
            if (menu_) {
                CheckMenuItem(menu_, IDM_BROWSER_AUTO_REFRESH,
                              MF_BYCOMMAND | (refresh_->AutoRefreshChecked() ? MF_CHECKED : MF_UNCHECKED));
            }
            return;
        }
        break;
    case IDM_BROWSER_UP: GoUp(); return;
    case IDM_BROWSER_GO_TO_PATH: pathBox_.OnGo(); return;
    case IDM_BROWSER_STOP_WORKER:
        if (worker_) worker_->StopCommand();
        return;
    case IDM_BROWSER_START_WORKER:
        if (worker_) worker_->StartCommand();
        return;
    case IDM_BROWSER_MINIMIZE: ShowWindow(hwnd_, SW_MINIMIZE); return;
    case IDM_BROWSER_ABOUT: AboutBox(); return;
    case IDM_BROWSER_CAMERA: CameraCommand(); return;
    case IDM_BROWSER_CAMERA_TRANSFER:
        // The pictures are moved into the folder shown, so this needs a loaded folder and is
        // ignored while the list shows the camera itself.
        if (loaded_ && !camera_.InCameraMode()) camera_.MoveAllFromCamera(folder_.Folder());
        return;
    case IDM_BROWSER_OPTIONS:
        if (!options_.DisableOptions) OptionsCommand();
        return;
    case IDM_BROWSER_HELP: WinHelpA(hwnd_, kHelpFile, HELP_CONTENTS, 0); return;
    case IDM_BROWSER_HELP_KEYBOARD: WinHelpA(hwnd_, kHelpFile, HELP_CONTEXT, 2); return;
    default: break;
    }
    if (BrowserTools(*this).OnCommand(command)) return;
    if (preview_.OnCommand(command)) return;
    // The shortcuts' styles and places from anywhere, their row commands
    // with the focus there.
    const bool shortcutsCommand = (command >= IDM_BROWSER_SHORTCUTS_LARGE && command <= IDM_BROWSER_SHORTCUTS_DETAILS) ||
                                  command == IDM_BROWSER_SHORTCUTS_LEFT || command == IDM_BROWSER_SHORTCUTS_RIGHT;
    // Style and place commands reach the shortcuts pane whatever has the focus. Other commands are
    // offered to it only while it is the focused pane.
    if (shortcutsCommand || FocusedPane() == FocusPane::Shortcuts) {
        if (shortcutsPane_.OnCommand(command)) {
            ApplyChecks();
            return;
        }
        // With the focus in the shortcuts, the slide show runs over the target folder of the
        // shortcut. It returns even when there is no such folder, so the command does not fall
        // through to a show of the file list.
        if (!shortcutsCommand && (command == IDM_BROWSER_SLIDE_SHOW || command == IDM_BROWSER_SLIDE_SHOW_BELOW)) {
            const std::string folder = shortcutsPane_.FolderTarget();
            if (!folder.empty()) fileList_.SlideShowOf({}, {folder}, command == IDM_BROWSER_SLIDE_SHOW_BELOW);
            return;
        }
    }
    // The tree follows the same pattern: its own commands first, then a slide show of its folder,
    // which ends here even if that folder is empty.
    if (FocusedPane() == FocusPane::Tree) {
        if (folderTree_.OnCommand(command)) return;
        if (command == IDM_BROWSER_SLIDE_SHOW || command == IDM_BROWSER_SLIDE_SHOW_BELOW) {
            const std::string folder = folderTree_.CommandFolder();
            if (!folder.empty()) fileList_.SlideShowOf({}, {folder}, command == IDM_BROWSER_SLIDE_SHOW_BELOW);
            return;
        }
    }
    // Cut, copy, paste and copy image act on the list's rows, so they are tried only while the
    // list is the focused pane.
    if (FocusedPane() == FocusPane::FileList && ClipboardCommand(command)) return;
    // The list's own commands: its view, order and columns from anywhere,
    // the item commands while it has (or last had) the focus.
    const bool viewCommand = (command >= IDM_BROWSER_LARGE_ICONS && command <= IDM_BROWSER_COLUMN_DESCRIPTION) ||
                             command == IDM_BROWSER_THUMBNAILS || command == IDM_BROWSER_SORT_EXTENSION ||
                             command == IDM_BROWSER_FIT_COLUMNS;
    // An item command for a pane that does not have the focus does nothing.
    if (viewCommand || FocusedPane() == FocusPane::FileList) fileList_.HandleCommand(command);
}

// Flips a pane's option in place and lays the window out again. For the tree, shortcuts and path
// box it also moves the keyboard focus, into the pane when shown and to the file list when hidden.
void BrowserWindow::TogglePane(int32_t& setting, int command) {
    setting = !setting;
    ApplyChecks();
    Relayout();
    const bool shown = setting != 0;
    if (command == IDM_BROWSER_FOLDER_TREE || command == IDM_BROWSER_SHORTCUTS_PANE ||
        command == IDM_BROWSER_PATH_BOX) {
        HWND pane = command == IDM_BROWSER_FOLDER_TREE ? folderTree_.Handle() : command == IDM_BROWSER_SHORTCUTS_PANE ? shortcutsPane_.Handle()
                                                                                                        : pathBox_.Handle();
        if (shown && command == IDM_BROWSER_FOLDER_TREE) FolderTreeChanged();
        if (shown && command == IDM_BROWSER_SHORTCUTS_PANE) shortcutsPane_.Reload();
        HWND target = shown ? pane : fileList_.Handle();
        // Otherwise lastFocus_ would still name the hidden pane as the place to return the focus
        // to.
        if (!shown && lastFocus_ == pane) lastFocus_ = fileList_.Handle();
        // Focus moves only while the frame is the foreground window.
        if (target && GetForegroundWindow() == hwnd_) SetFocus(target);
    }
    if (command == IDM_BROWSER_PREVIEW_PANE && shown) preview_.ShowPreview(true);
    UpdateStatusBar();
}

// Choosing a place also switches the preview on, so picking one while the pane is hidden shows it
// there. The values are 0 for left, 1 for centre and 2 for right.
void BrowserWindow::SetPreviewLocation(int location) {
    options_.PreviewLoc = location;
    options_.BrowserPreview = 1;
    ApplyChecks();
    Relayout();
    preview_.ShowPreview(true);
}

void BrowserWindow::GoUp() {
    if (!folder_.CanGoUp()) return;
    const std::string& folder = folder_.Folder();
    const size_t cut = folder.find_last_of('\\');
    if (cut == std::string::npos) return;
    std::string parent = folder.substr(0, cut);
    // A bare "C:" means the current directory of that drive, not its root. From "C:\Photos" the
    // cut is at 2, the parent "C:" becomes "C:\", and "Photos" is passed on as the name just left.
    // From "C:\Photos\May" the parent is "C:\Photos" and needs no change.
    if (parent.size() == 2) parent += '\\';
    EnterFolder(parent, folder.substr(cut + 1), true);
}

void BrowserWindow::CameraCommand() {
    if (!cameraPresent_ && !camera_.LibraryPresent()) return;
    // Opening the camera stops the watcher and the worker, so when it fails both are started again
    // for the folder that stays shown.
    if (!camera_.BrowseCamera(folder_.Items())) {
        StartFolderWatcher();
        if (worker_) worker_->StartWorker();
        return;
    }
    fileList_.Fill(std::string(), true, true);
    UpdateTitle();
    UpdateCommandStates();
    UpdateStatusBar();
}

void BrowserWindow::OptionsCommand() {
    OptionsSheetServices services;
    if (viewer_ && viewer_->HasAssociationsDialog()) {
        services.associations = [this](HWND owner, Options& options) {
            return viewer_->AssociationsDialog(owner, options);
        };
    }
    services.listViewExtras = fileList_.OwnerDrawnThumbnails();
    // The sheet edits options_ directly, so this copy is the only record of the old values.
    // ApplyOptions and the viewer compare against it to find what changed.
    const Options before = options_;
    if (ShowOptionsSheet(instance_, hwnd_, options_, OptionsCaller::kBrowser, services) ==
        options_result::kCancelled)
        return;
    ApplyOptions(before);
    if (viewer_) viewer_->OptionsChanged(before);
}

void BrowserWindow::ApplyOptions(const Options& before) {
    // Compares one option before and after through a pointer to member, so the same lambda serves
    // fields of any type.
    const auto changed = [&](auto Options::*field) { return before.*field != options_.*field; };
    if (changed(&Options::CacheThumbnails)) {
        // The worker is stopped before the database under it is exchanged. Switching the cache on
        // opens the database before the stores receive it; switching it off takes it from the
        // stores before the file is closed, so they are not left holding a closed one.
        if (worker_) worker_->StopWorker();
        if (options_.CacheThumbnails) {
            OpenDatabase();
            if (stores_) stores_->ReplaceDatabase(&database_, folder_.Folder(), folder_.Items());
        } else {
            if (stores_) stores_->ReplaceDatabase(nullptr, folder_.Folder(), folder_.Items());
            database_.CloseFile();
        }
    }
    if (stores_) {
        stores_->SetSettings(FolderStoreSettingsFrom(options_));
        if (changed(&Options::CacheImgDim)) stores_->MarkDescriptionsChanged();
    }
    if (worker_) worker_->SetSettings(WorkerSettingsFrom(options_, fileList_.OwnerDrawnThumbnails()));
    fileList_.OptionsChanged();
    preview_.ApplySettings();
    if (changed(&Options::ClickRename)) folderTree_.ClickRenameChanged();
    if (changed(&Options::ShowHidden)) FolderTreeChanged();
    ApplyChecks();
    UpdateTitle();
    Relayout();
    // Comes last so that the list is filled with the new settings already in the stores, the
    // worker and the panes.
    Refill(true);
}

void BrowserWindow::AboutBox() {
    char text[128];
    std::snprintf(text, sizeof(text), "%s v%s", kProgramCaption, "2.3");
    MessageBoxA(hwnd_, text, kProgramCaption, MB_OK | MB_ICONINFORMATION);
}

