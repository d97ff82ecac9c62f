// The browser frame's share of drag and drop and the clipboard: the drop
// targets registered on its panes, the drags that start in them, where a
// drop lands and how it is highlighted, and the clipboard commands.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "browser/window/browser_window.h"
#include "browser/window/drag_source.h"
#include "browser/window/shortcut_order.h"
#include "common/options.h"
#include "resources/resource.h"

namespace {

// True for files and folders alike. Any failure to read the attributes counts as absent, not just
// a missing name.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Sets or clears a state bit on every row of a list view by a test.
template <typename Test>
void SetRowState(HWND list, UINT state, Test on) {
    // The state bit is also passed as the mask, so a row failing the test has just that bit
    // cleared and keeps its others, such as selection and focus.
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) ListView_SetItemState(list, row, on(row) ? state : 0, state);
}

}  // namespace

void BrowserWindow::RegisterDropTargets() {
    // Panes without a window are skipped. The frame is registered too, so a drop outside the panes
    // still has a target.
    for (HWND w : {fileList_.Handle(), folderTree_.Handle(), shortcutsPane_.Handle(), hwnd_}) {
        if (w) dropTarget_.get().Register(w);
    }
    dropTargetsRegistered_ = true;
}

void BrowserWindow::RevokeDropTargets() {
    // Makes a repeated call, or one before registration, do nothing.
    if (!dropTargetsRegistered_) return;
    for (HWND w : {fileList_.Handle(), folderTree_.Handle(), shortcutsPane_.Handle(), hwnd_}) {
        if (w) dropTarget_.get().Revoke(w);
    }
    dropTargetsRegistered_ = false;
}

// Returns true when the notification was a drag start from the list or the tree, even if nothing
// could be dragged. Other notifications return false for the caller to handle.
bool BrowserWindow::OnBeginDrag(NMHDR* header) {
    if (header->hwndFrom == fileList_.Handle() && (header->code == LVN_BEGINDRAG || header->code == LVN_BEGINRDRAG)) {
        // Camera pictures are not files on disk, so the camera session runs their drag instead of
        // the ordinary file drag.
        if (camera_.InCameraMode()) {
            const std::vector<FileItem*> selected = fileList_.SelectedItems();
            camera_.DragCameraPictures(folder_.Items(), std::vector<const FileItem*>(selected.begin(), selected.end()));
        } else {
            DragSelectedFiles(*this, fileList_.Handle());
        }
        return true;
    }
    if (header->hwndFrom == folderTree_.Handle() &&
        (header->code == TVN_BEGINDRAGA || header->code == TVN_BEGINDRAGW || header->code == TVN_BEGINRDRAGA ||
         header->code == TVN_BEGINRDRAGW)) {
        // The ANSI structure serves for the wide notifications as well: the two differ only in the
        // type of the text pointer, and just the item handle is read here.
        const auto* view = reinterpret_cast<const NMTREEVIEWA*>(header);
        const std::string path = folderTree_.PathOf(view->itemNew.hItem);
        if (!path.empty()) DragTreeFolder(*this, path);
        return true;
    }
    return false;
}

// Returns true for its four commands even when there is nothing to do, such as a paste with no
// files on the clipboard. This stops OnCommand from passing them on to the file list.
bool BrowserWindow::ClipboardCommand(int command) {
    switch (command) {
    case IDM_BROWSER_CUT: clipboard_.Cut(); return true;
    case IDM_BROWSER_COPY: clipboard_.Copy(); return true;
    case IDM_BROWSER_PASTE:
        if (clipboard_.CanPaste()) clipboard_.Paste();
        return true;
    case IDM_BROWSER_COPY_IMAGE:
        if (FileItem* item = fileList_.FocusedItem()) clipboard_.CopyPicture(item->FullPath(folder_.Folder(), true));
        return true;
    default: return false;
    }
}

BrowserContext::DropPane BrowserWindow::DropPaneOf(HWND window) {
    if (!window) return DropPane::None;
    if (window == fileList_.Handle()) return DropPane::List;
    if (window == folderTree_.Handle()) return DropPane::Tree;
    if (window == shortcutsPane_.Handle()) return DropPane::Shortcuts;
    // Tested after the panes so that a pane that is a child of the frame keeps its own answer.
    // Only direct children count, such as a bar; a window nested deeper gives None.
    if (window == hwnd_ || GetParent(window) == hwnd_) return DropPane::Frame;
    return DropPane::None;
}

BrowserContext::DropSpot BrowserWindow::DropSpotAt(DropPane pane, POINT client) {
    DropSpot spot;
    if (pane == DropPane::Tree) {
        TVHITTESTINFO hit = {};
        hit.pt = client;
        const HTREEITEM item = TreeView_HitTest(folderTree_.Handle(), &hit);
        // Tree spots hold an item handle, so "nothing" has to be 0. The default of -1 would be
        // turned into a bogus handle by SetDropHighlight.
        spot.id = 0;
        if (!item || !(hit.flags & TVHT_ONITEM)) return spot;
        spot.id = reinterpret_cast<LPARAM>(item);
        spot.path = folderTree_.PathOf(item);
        spot.container = true;
        return spot;
    }
    HWND list = pane == DropPane::List ? fileList_.Handle() : pane == DropPane::Shortcuts ? shortcutsPane_.Handle()
                                                                                            : nullptr;
    if (!list) return spot;
    LVHITTESTINFO hit = {};
    hit.pt = client;
    const int row = ListView_HitTest(list, &hit);
    // Beside or below the rows the id stays -1 and the path empty, which marks the pane's empty
    // area.
    if (row < 0 || !(hit.flags & LVHT_ONITEM)) return spot;
    spot.id = row;
    if (pane == DropPane::Shortcuts) {
        const ShortcutEntry* entry = shortcutsPane_.Entry(row);
        // A fresh spot drops the row number set above, so no row is reported without its path.
        if (!entry) return DropSpot{};
        spot.path = entry->target;
        spot.container = entry->targetKind == shortcuts::kFolder;
        spot.program = entry->targetKind == shortcuts::kProgram;
        return spot;
    }
    const FileItem* item = fileList_.ItemAt(row);
    if (!item) return DropSpot{};
    spot.path = item->FullPath(folder_.Folder(), true);
    spot.container = item->isContainer;
    return spot;
}

void BrowserWindow::SetDropHighlight(DropPane pane, const DropSpot* spot) {
    if (pane == DropPane::Tree) {
        TreeView_SelectDropTarget(folderTree_.Handle(), spot ? reinterpret_cast<HTREEITEM>(spot->id) : nullptr);
        return;
    }
    HWND list = pane == DropPane::List ? fileList_.Handle() : pane == DropPane::Shortcuts ? shortcutsPane_.Handle()
                                                                                            : nullptr;
    if (!list) return;
    // Row numbers start at 0, so -1 matches none and the same pass clears the old highlight
    // everywhere.
    const int target = spot ? static_cast<int>(spot->id) : -1;
    auto highlighted = [target](int row) { return row == target; };
    // The file list is virtual: its rows keep the mark it asks for.
    if (pane == DropPane::List)
        fileList_.Rows().SetMarks(LVIS_DROPHILITED, highlighted);
    else
        SetRowState(list, LVIS_DROPHILITED, highlighted);
    if (pane == DropPane::Shortcuts) UpdateStatusBar();
}

std::string BrowserWindow::ShortcutsFolder() {
    const std::string folder = ShortcutsPane::DefaultFolder();
    if (folder.empty()) return folder;
    // The result is ignored because the call also fails when the folder is already there. The
    // check below tells that case from a real failure.
    CreateDirectoryA(folder.c_str(), nullptr);
    return Exists(folder) ? folder : std::string();
}

std::vector<std::string> BrowserWindow::SelectedPaths() {
    std::vector<std::string> paths;
    for (const FileItem* item : fileList_.SelectedItems()) {
        // Keeps files and folders only, so other entries in a mixed selection are left out rather
        // than stopping the command.
        if (item->type == FileItemType::File || item->type == FileItemType::Folder)
            paths.push_back(item->FullPath(folder_.Folder(), false));
    }
    return paths;
}

void BrowserWindow::SetCutRows(const std::vector<std::string>& paths) {
    if (!fileList_.Handle()) return;
    // Each row is tested against the whole list, so rows absent from it lose the mark and an empty
    // list clears them all. Case is ignored as in Windows file names: "C:\Pics\A.JPG" matches
    // "c:\pics\a.jpg".
    fileList_.Rows().SetMarks(LVIS_CUT, [&](int row) {
        const FileItem* item = fileList_.ItemAt(row);
        if (!item) return false;
        const std::string path = item->FullPath(folder_.Folder(), false);
        return std::any_of(paths.begin(), paths.end(),
                           [&](const std::string& p) { return _stricmp(p.c_str(), path.c_str()) == 0; });
    });
}

void BrowserWindow::StopThumbnailWorker() {
    if (worker_) worker_->StopWorker();
}

void BrowserWindow::StartThumbnailWorker() {
    if (worker_) worker_->StartWorker();
}

void BrowserWindow::WriteChangedDescriptions() {
    // Skips the write when nothing changed or no folder is shown, as the descriptions are stored
    // by folder.
    if (stores_ && stores_->DescriptionsChanged() && !folder_.Folder().empty())
        stores_->WriteDescriptions(folder_.Folder(), folder_.Items());
}

void BrowserWindow::PausePreviewForDrag() {
    // The path is remembered before the release, since ResumePreviewAfterDrag uses it to know that
    // something was showing.
    pausedPreview_ = preview_.ShownPath();
    if (!pausedPreview_.empty()) preview_.ReleaseFile(pausedPreview_);
}

void BrowserWindow::ResumePreviewAfterDrag() {
    if (!pausedPreview_.empty() && options_.AutoPreview) preview_.ShowPreview(true);
    // Cleared even when AutoPreview is off, so a later resume without a pause does not act on an
    // old path.
    pausedPreview_.clear();
}

void BrowserWindow::RemoveVanishedRows() {
    std::vector<FileItem*> gone;
    for (FileItem* item : folder_.Items()) {
        // Items without a row, with a negative listIndex, are passed over. The vanished ones are
        // gathered first and handed over together, after the loop over the folder's items has
        // ended.
        if (item->listIndex >= 0 && (item->type == FileItemType::File || item->type == FileItemType::Folder) &&
            !Exists(item->FullPath(folder_.Folder(), false)))
            gone.push_back(item);
    }
    if (!gone.empty()) fileList_.RemoveVanished(gone, true);
}

void BrowserWindow::TreeFolderMoved() {
    // Checks the disk rather than comparing names, so it also notices when the folder shown lay
    // inside the one that was moved.
    if (!folder_.Folder().empty() && !Exists(folder_.Folder())) {
        GoUp();
        return;
    }
    FolderTreeChanged();
}

void BrowserWindow::DropDone(DropPane pane, const std::string&, bool foldersAdded) {
    if (foldersAdded) FolderTreeChanged();
    if (pane == DropPane::Shortcuts && shortcutsPane_.Handle()) SetFocus(shortcutsPane_.Handle());
}

bool BrowserWindow::TransferFromCamera(const std::vector<std::string>& names, const std::vector<int>&,
                                       const std::string& folder, bool move) {
    // The names find the pictures: their numbers may have shifted since.
    if (!camera_.LibraryPresent()) return false;
    // Pictures are looked up by name among the items now in the folder model; the numbers passed
    // in are not used.
    return camera_.TransferPictures(folder_.Items(), names, folder, move);
}

bool BrowserWindow::CopyCameraPicture() {
    if (!camera_.InCameraMode()) return false;
    if (FileItem* item = fileList_.FocusedItem()) camera_.CopyCameraPicture(*item);
    // True even with no focused item: camera mode has claimed the command, and CopyPicture must
    // not fall back to a file path.
    return true;
}
