// The browser's folder tree (tree view 108): the shell's namespace from the
// desktop down, limited to file-system folders and their ancestors, filled
// lazily as items expand and kept in step with the folder shown. It opens
// the folder chosen in it, renames folders by label editing and deletes them,
// the folders' descriptions following.
//
// The tree view is a common control, not a window class of ours: the frame
// owns the timer and forwards to this object
//   - WM_NOTIFY whose idFrom is IDC_BROWSER_TREE: return OnNotify(header);
//   - WM_TIMER with id kSelectionTimer: OnTimer() (the timer is the frame's,
//     set and killed here on Frame());
//   - WM_COMMAND 20104 rename, 20105 delete (Del with Ctrl/Shift read from the
//     keyboard), 20277 expand, 20278 collapse while the focus is in the tree
//     (its accelerator table, applied to messages addressed to Handle()
//     itself, so that keys typed into the label editor reach it):
//     OnCommand(id); a refused rename posts 20104 to the frame to edit again;
//   - WM_CONTEXTMENU whose window is Handle(): OnContextMenu(point); commands
//     of menu 113 other than rename and delete (20292, 20295, 20327) are sent
//     to the frame, while the item is drop-highlighted, so CommandFolder()
//     names the folder they act on;
//   - device arrival/removal, a ShowHidden change, folders renamed, deleted,
//     moved or created in the list, the tree shown again: RebuildTree();
//   - after every change of folder that did not come from the tree:
//     SelectFolder(folder);
//   - a ClickRename change in the options: ClickRenameChanged().
// Focus: NM_SETFOCUS is answered with context.PaneFocused(Handle()) and new
// command states; label editing calls context.SetLabelEditing. For the
// command states with the focus here: CanRenameSelection/CanDeleteSelection;
// for slide shows and finding images from here: CommandFolder(). Showing the
// tree: show the window, RebuildTree(), SelectFolder(folder shown). Other
// notifications (TVN_BEGINDRAG for drag and drop) are left to their owners:
// OnNotify answers them with 0; PathOf gives an item's folder.
// Text of items is UTF-16 in the control; paths are ANSI.
//
// Lifetime: one per browser; the nodes of the items live as long as their
// items and are freed with the object at the latest. GUI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/window/folder_node.h"

class BrowserContext;

class FolderTree {
public:
    static constexpr UINT_PTR kSelectionTimer = 2;
    static constexpr UINT kSelectionDelayMs = 300;

    explicit FolderTree(BrowserContext& context);
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // Creates the tree view as child IDC_BROWSER_TREE of parent, hidden; the
    // frame places and shows it. False when it cannot be made.
    bool Create(HWND parent);
    HWND Handle() const { return tree_; }
    // Fills an empty tree from the desktop; otherwise refreshes every item
    // that has children in the tree, keeping what is still there.
    void RebuildTree();
    // Enumerates the item's children when it has none yet.
    void ExpandNode(HTREEITEM item);
    // Selects, and makes visible, the item of folder (a full path), listing
    // again a level that lacks it; false when the tree is hidden or the
    // folder cannot be found from the desktop's folders.
    bool SelectFolder(const std::string& folder);
    // Opens the selected item's folder unless it is the folder shown.
    void GoToTreeSelection();

    // Answers the tree's notices (some are written back into header).
    LRESULT OnNotify(NMHDR& header);
    void OnTimer();
    // True when the command was the tree's.
    bool OnCommand(int id);
    // screen is (-1, -1) for the context-menu key: the selected item's menu.
    void OnContextMenu(POINT screen);
    void ClickRenameChanged();

    // For command states: the shell allows renaming / deleting the selected
    // folder.
    bool CanRenameSelection() const;
    bool CanDeleteSelection() const;
    // The folder the tree's commands act on: the drop-highlighted item's, or
    // else the selected one's; empty when that is no file-system folder.
    std::string CommandFolder() const;
    // The file-system path of an item; empty for the others.
    std::string PathOf(HTREEITEM item) const;

private:
    FolderNode* NodeOf(HTREEITEM item) const;
    HTREEITEM AddItem(HTREEITEM parent, HTREEITEM after, std::unique_ptr<FolderNode> node);
    void ShowNode(HTREEITEM item, const FolderNode& node, bool withText);
    // Refreshes item (null: the root) and, recursively, the children it has.
    void RefreshNode(HTREEITEM item, bool force);
    // Lists item's sub-folders afresh and merges them with its children.
    void FillChildren(HTREEITEM item);
    std::vector<HTREEITEM> ChildrenOf(HTREEITEM item) const;
    // The child of item (null: the root) that the shell finds to be id.
    HTREEITEM ChildMatching(HTREEITEM item, const ITEMIDLIST* id) const;
    HTREEITEM CommandItem() const;

    // An item's icons, asked for when it is first drawn.
    void OnGetDispInfo(TVITEMW& item);
    void OnSelectionChanged(const NMTREEVIEWA& change);
    bool OnBeginLabelEdit(HTREEITEM item);
    void OnEndLabelEdit(HTREEITEM item, const char* text);
    void RenameFolder(HTREEITEM item, const std::string& newName);
    void DescriptionFollows(const std::string& parentPath, const std::string& oldName, const std::string& newName);
    void StartRename();
    void DeleteFolder();

    BrowserContext& context_;
    HWND tree_ = nullptr;
    ComPtr<IShellFolder> desktop_;
    // Every node of the tree's items, freed when its item goes.
    std::map<FolderNode*, std::unique_ptr<FolderNode>> nodes_;
    bool selectingFolder_ = false;    // SelectFolder's own selection change
    bool editStyleForEdit_ = false;   // edit-labels style added for one edit
};
