// What the browser's panes share and what they ask of the frame. The frame
// (BrowserWindow) implements it; each pane keeps a reference and never the
// frame's class, so a pane can be tested in a small host window of its own.
//
// Every call is the GUI thread's. Services a pane adds for itself come with a
// harmless default here, so the other panes and their test hosts keep
// building; the frame overrides them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Options;
class FolderModel;
class FolderStores;
class ThumbnailWorker;
class FileItem;
struct FileItem;
class RefreshRows;

class BrowserContext {
public:
    virtual ~BrowserContext() = default;

    // --- shared state
    virtual HINSTANCE Instance() const = 0;
    virtual HWND Frame() const = 0;
    virtual Options& Settings() = 0;
    virtual FolderModel& Folder() = 0;
    // Descriptions and the thumbnail database of the folder shown; may be null.
    virtual FolderStores* Stores() = 0;
    // The thumbnail worker; null in hosts without one.
    virtual ThumbnailWorker* Worker() { return nullptr; }

    // --- frame services
    // Opens path (a folder, optionally ending in a wildcard filter) as the
    // folder shown, with the tree following when treeFollows; reports a
    // failure itself and returns false, the previous folder staying.
    virtual bool ChangeFolder(const std::string& path, bool treeFollows) = 0;
    // The selection or focus changed: command states are recomputed soon.
    virtual void CommandStatesStale() {}
    // Recomputes the command states now (enabling, preview following).
    virtual void UpdateCommandStates() {}
    virtual void UpdateStatusBar() {}
    // A pane got the keyboard focus (the frame gives it back on activation).
    virtual void PaneFocused(HWND) {}
    // Hands full paths to the viewer; false when it refused them (the browser
    // is then shown again).
    virtual bool ViewFiles(const std::vector<std::string>&, int /*startIndex*/, bool /*slideShow*/) {
        return false;
    }
    // The preview lets go of path before it is deleted, moved or renamed.
    virtual void ReleaseFile(const std::string& /*path*/) {}
    // Around file operations that change the folder shown.
    virtual void StopFolderWatcher() {}
    virtual void StartFolderWatcher() {}
    // The preview shows the focused item again (a size or mode change).
    virtual void RefreshPreview(bool /*force*/) {}
    // A label is being edited in some pane: Tab is not dialog navigation.
    virtual void SetLabelEditing(bool) {}

    // --- file list
    // The frame's enabling of a command (the item menu drops disabled ones).
    virtual bool CommandEnabled(int /*id*/) { return true; }
    // The clipboard holds a file list that can be pasted into the folder shown.
    virtual bool CanPaste() { return false; }
    // The view style, the sort order or the columns changed: menu check
    // marks and the tool bar's view group follow; the preview's place
    // follows the view style (relayout when it changed).
    virtual void ViewStateChanged() {}
    // Hands full paths to a viewer in another process of the program
    // (SendToNewInstance); false when that failed.
    virtual bool OpenInNewInstance(const std::vector<std::string>& /*paths*/) { return false; }
    // A folder of the folder shown was renamed, deleted or made: the tree is
    // rebuilt (and the current folder expanded) when it is shown.
    virtual void FolderTreeChanged() {}
    // A rename causes one folder-change notice that is no news.
    virtual void DiscountFolderChange() {}
    // Runs the quick refresh with new items placed sorted and selected;
    // false when the frame has none (the list then reloads the folder).
    virtual bool QuickRefreshSelectingNew() { return false; }
    // The browser's palette on screens of 8 bits or fewer; null elsewhere.
    virtual HPALETTE BrowserPalette() { return nullptr; }
    // (CameraMode below: the folder shows the digital camera's pictures.)
    // --- tree (folder tree and path box)
    // The file list takes the keyboard focus (the path box opened a folder).
    virtual void FocusFileList() {}
    // An item of the folder shown was renamed outside the list (a folder
    // renamed in the tree): its row shows the new name.
    virtual void RedrawItem(FileItem&) {}
    // (DiscountFolderChange above also serves a folder renamed in the tree.)
    // --- preview
    // The file list's focused item; null without one.
    virtual FileItem* FocusedItem() { return nullptr; }
    // The preview read an item's header and its image information changed
    // (or it turned out to be no image): its row is redrawn and, when the
    // image column is shown and AutoSizeColumns is on, that column widened
    // (never narrowed) to its new text plus 12 pixels.
    virtual void ItemInfoChanged(FileItem&) {}
    // The items are a camera's pictures (their thumbnails are shown as
    // they are; no file is read).
    virtual bool CameraMode() const { return false; }

    // --- shortcuts
    // The watcher of the shortcuts folder, held while the pane changes it.
    virtual void StopShortcutsWatcher() {}
    virtual void StartShortcutsWatcher() {}
    // The shortcuts pane changed its place or was shown: lay out again.
    virtual void RelayoutPanes() {}
    // (FocusFileList above also serves going to a shortcut's folder.)
    // --- watch: the change watchers and the refresh
    // The file list view's rows; null where there is none (nothing is then
    // merged into rows).
    virtual RefreshRows* ListRows() { return nullptr; }
    // Opens path as ChangeFolder does, then selects and focuses the item
    // named selectName when it is listed (else the first row).
    virtual bool ChangeFolderSelecting(const std::string& path, const std::string& /*selectName*/) {
        return ChangeFolder(path, true);
    }
    // Fills the list view again from the folder's items (default focus).
    virtual void FillList() {}
    // Fits the columns to their texts (AutoSizeColumns).
    virtual void FitColumns() {}
    // The tree is built again with the folder shown selected, when shown.
    virtual void RebuildTree() {}
    // The shortcuts pane: whether it is shown, and reading it again.
    virtual bool ShortcutsShown() { return false; }
    virtual void ReloadShortcuts() {}
    // (Stop/StartShortcutsWatcher above: the frame forwards them to its
    // RefreshController.)
    // The browser's own change of the folder shown (a rename, a removal)
    // will be noticed: count notices are not taken as outside changes.
    virtual void DiscountFolderNotices(int /*count*/) {}
    // The same for every notice received so far.
    virtual void ClearFolderNotices() {}
    // --- camera (CameraSession)
    // Before the camera's pictures replace the folder shown: stop the timers,
    // clear the preview and write the folder's changed descriptions (the
    // session stops the worker and the folder watcher itself).
    virtual void PrepareForCamera() {}
    // The path box shows text (the camera's "[KDC210]").
    virtual void SetPathBoxText(const std::string&) {}
    // A text in the status bar's simple mode.
    virtual void ShowSimpleStatus(const std::string&) {}
    // The camera's list changed (items renumbered or removed from the
    // FileList): fill the list view again, show the focused row, refresh
    // the preview.
    virtual void CameraListChanged() {}
    // Files arrived in the folder shown: refresh its view.
    virtual void RefreshFolderView() {}
    // Hands one picture (a full path) to a viewer in another process of the
    // program, sent as one quoted path; false when that failed.
    virtual bool ViewInNewInstance(const std::string& /*path*/) { return false; }
    // --- drag and drop, clipboard
    // The panes that take drops, as the frame knows its windows.
    enum class DropPane { None, List, Tree, Shortcuts, Frame };
    virtual DropPane DropPaneOf(HWND) { return DropPane::None; }
    // What lies under a client point of a pane during a drag. For the list
    // and the shortcuts list `id` is the row (-1 over no row), for the tree
    // the item handle (0 over none). `path` is the full path of the row or
    // item (for a shortcut its resolved target), `container` whether it
    // opens as a folder, `program` whether a shortcut row's target is a
    // program.
    struct DropSpot {
        LPARAM id = -1;
        std::string path;
        bool container = false;
        bool program = false;
    };
    virtual DropSpot DropSpotAt(DropPane, POINT /*client*/) { return DropSpot{}; }
    // Moves the drop highlight of a pane to spot (null removes it); over the
    // shortcuts list the status bar shows the target.
    virtual void SetDropHighlight(DropPane, const DropSpot*) {}
    // The "Shortcuts" folder beside the program, created when missing; "".
    virtual std::string ShortcutsFolder() { return std::string(); }
    // Full paths of the files and folders selected in the list (never the
    // parent entry or drives), for cut, copy and drags.
    virtual std::vector<std::string> SelectedPaths() { return {}; }
    // Ghosts the rows of these full paths (the cut state), clearing it on
    // every other row; an empty list clears it everywhere.
    virtual void SetCutRows(const std::vector<std::string>&) {}
    // The thumbnail worker around operations on the folder shown.
    virtual void StopThumbnailWorker() {}
    virtual void StartThumbnailWorker() {}
    // (QuickRefreshSelectingNew above: the quick refresh with new items
    // selected, AutoRefreshSelect forced.)
    // Writes the folder's changed descriptions before the files leave it.
    virtual void WriteChangedDescriptions() {}
    // Stops the preview's load for a drag; after it the preview is shown
    // again when AutoPreview is on and that load was left unfinished.
    virtual void PausePreviewForDrag() {}
    virtual void ResumePreviewAfterDrag() {}
    // After a drag from the list ended in a move: the rows whose files are
    // gone are removed (a single row's selection placed again).
    virtual void RemoveVanishedRows() {}
    // After a tree folder was moved away: the tree rebuilt; up one level
    // when the folder shown is gone, else the folder shown selected again.
    virtual void TreeFolderMoved() {}
    // After a drop was carried out on pane into target: tree rebuilt when
    // folders were copied or linked, focus to the shortcuts list after a drop
    // on its empty area, the tree's target item refreshed.
    virtual void DropDone(DropPane, const std::string& /*target*/, bool /*foldersAdded*/) {}
    // Camera pictures dropped or pasted into a folder: false when there is
    // no camera (nothing happens).
    virtual bool TransferFromCamera(const std::vector<std::string>& /*names*/, const std::vector<int>& /*numbers*/,
                                    const std::string& /*folder*/, bool /*move*/) {
        return false;
    }
    // The picture the copy-picture command copies: the camera's in camera
    // mode; false when the frame has none to offer (the focused file is used).
    virtual bool CopyCameraPicture() { return false; }
    // The page the preview shows (copy picture copies it).
    virtual int PreviewPage() { return 0; }
};
