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
struct PreviewFactory;
class FolderModel;
class FolderStores;
class ThumbnailWorker;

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
    // The quick refresh with new items selected (AutoRefreshSelect forced).
    virtual void QuickRefreshSelectingNew() {}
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
    // The previews of the overwrite confirmation, null for empty frames.
    virtual const PreviewFactory* OverwritePreviews() { return nullptr; }
};
