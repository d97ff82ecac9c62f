/*
 * Pairs a tree view item with a FolderNode for a shell folder: the item's lParam points at the
 * node, nodes_ owns it and TVN_DELETEITEM frees it. RefreshNode and FillChildren call each other
 * to merge a fresh listing into the existing items, and an unforced refresh stops at items without
 * children. A selection change goes from OnNotify to GoToTreeSelection, at once or through the
 * timer, while SelectFolder raises selectingFolder_ so that its own change opens nothing. A rename
 * runs through the label-edit notices into RenameFolder, which also replaces the node's
 * identifiers.
 */
#include "browser/window/folder_tree.h"

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/label_rename.h"
#include "browser/window/browser_context.h"
#include "browser/window/child_merge.h"
#include "common/options.h"
#include "filedata/description_file.h"
#include "filedata/file_operations.h"
#include "filedata/transfer_rules.h"
#include "output/external_programs.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

constexpr char kEnumFailureCaption[] = "isf->EnumObjects Failure";

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

// Redrawing held while the tree changes many items at once.
class RedrawHold {
public:
    explicit RedrawHold(HWND window) : window_(window) { SendMessageA(window_, WM_SETREDRAW, FALSE, 0); }
    // Turning redraw on again does not paint what changed in the meantime, so the whole window is
    // invalidated as well.
    ~RedrawHold() {
        SendMessageA(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;

private:
    HWND window_;
};

// The buffer starts zeroed and is one character longer than the control is told, so the text stays
// terminated, and a failed query gives an empty string.
std::wstring ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[MAX_PATH + 1] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

void SetItemText(HWND tree, HTREEITEM item, const std::wstring& text) {
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    // The cast is for the structure's sake: with TVM_SETITEM the control copies the text and does
    // not write to it.
    data.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

// The flag that decides whether the item shows an expand button, not a count of the items below
// it. A failed query reads as 0.
int ChildrenFlag(HWND tree, HTREEITEM item) {
    TVITEMW data = {};
    data.mask = TVIF_CHILDREN;
    data.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return data.cChildren;
}

void SetChildrenFlag(HWND tree, HTREEITEM item, int children) {
    TVITEMW data = {};
    data.mask = TVIF_CHILDREN;
    data.hItem = item;
    data.cChildren = children;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

// The process's current directory, moved to the root of its drive while a
// folder is renamed (so that the folder is not in use) and put back after.
class DirectoryAside {
public:
    DirectoryAside() {
        char current[MAX_PATH] = {};
        const DWORD n = GetCurrentDirectoryA(MAX_PATH, current);
        // With no directory to be had, or one too long for the buffer, saved_ stays empty and the
        // destructor changes nothing.
        if (n == 0 || n >= MAX_PATH) return;
        saved_ = current;
        // "C:\Photos\Old" moves the process to "C:\". A network path has no colon in second place,
        // so the directory stays where it is.
        if (saved_.size() >= 3 && saved_[1] == ':') SetCurrentDirectoryA(saved_.substr(0, 3).c_str());
    }
    // The folder was opened meanwhile: the current directory is the new one.
    void Keep() { saved_.clear(); }
    ~DirectoryAside() {
        if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
    }
    DirectoryAside(const DirectoryAside&) = delete;
    DirectoryAside& operator=(const DirectoryAside&) = delete;

private:
    std::string saved_;
};

}  // namespace

FolderTree::FolderTree(BrowserContext& context) : context_(context) {}

FolderTree::~FolderTree() {
    // Done in the destructor's body, while nodes_ still exists, because destroying the control
    // makes it send TVN_DELETEITEM for its items. IsWindow covers a parent that destroyed the
    // control first.
    if (tree_ && IsWindow(tree_)) DestroyWindow(tree_);
}

bool FolderTree::Create(HWND parent) {
    DWORD style = WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (context_.Settings().ClickRename) style |= TVS_EDITLABELS;
    tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BROWSER_TREE)), context_.Instance(),
                            nullptr);
    if (!tree_) return false;
    // A missing desktop folder does not fail the creation: FillChildren and SelectFolder test
    // desktop_ and return early, which leaves the tree empty.
    if (FAILED(SHGetDesktopFolder(desktop_.put()))) desktop_.reset();
    // The icon indexes that OnGetDispInfo fills in refer to this list. A tree view does not
    // destroy its image list when it goes.
    SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(SmallSystemImageList()));
    return true;
}

FolderNode* FolderTree::NodeOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMW data = {};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
    FolderNode* node = reinterpret_cast<FolderNode*>(data.lParam);
    // The pointer is looked up before anyone follows it, so a value that nodes_ does not own comes
    // back as null. Callers must handle null.
    return nodes_.count(node) ? node : nullptr;
}

// Returns a copy of one level's handles in display order, so a caller can delete items while going
// through them. A null item means the top level.
std::vector<HTREEITEM> FolderTree::ChildrenOf(HTREEITEM item) const {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = item ? TreeView_GetChild(tree_, item) : TreeView_GetRoot(tree_); child;
         child = TreeView_GetNextSibling(tree_, child))
        children.push_back(child);
    return children;
}

std::string FolderTree::PathOf(HTREEITEM item) const {
    const FolderNode* node = NodeOf(item);
    return node ? IdListPath(node->absolute.get()) : std::string();
}

HTREEITEM FolderTree::CommandItem() const {
    // The drop highlight comes first, which lets OnContextMenu aim a command at the item clicked
    // without moving the selection and so opening its folder.
    HTREEITEM item = TreeView_GetDropHilight(tree_);
    return item ? item : TreeView_GetSelection(tree_);
}

std::string FolderTree::CommandFolder() const { return tree_ ? PathOf(CommandItem()) : std::string(); }

HTREEITEM FolderTree::AddItem(HTREEITEM parent, HTREEITEM after, std::unique_ptr<FolderNode> node) {
    FolderNode* raw = node.get();
    const std::wstring name = ItemDisplayName(raw->parent.get(), raw->relative.get());
    const ULONG attributes = ItemAttributes(raw->parent.get(), raw->relative.get());
    // The map takes the node before the insertion, so that the pointer stored in the item is
    // already one NodeOf recognises. raw stays valid, as the move passes on ownership and not the
    // object.
    nodes_[raw] = std::move(node);
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(name.c_str());
    // Icons are asked of the shell when the item is first drawn: Wine takes
    // about 3 ms for a folder's two, 800 ms for a level of 250 folders, of
    // which a few show.
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    // A first estimate that gives the item its button without listing the folder. FillChildren
    // corrects it once the real listing is known.
    insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(raw);
    HTREEITEM item =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Without an item no TVN_DELETEITEM will come to free the node, so it is dropped here.
    if (!item) nodes_.erase(raw);
    return item;
}

void FolderTree::RebuildTree() {
    if (!tree_) return;
    RedrawHold hold(tree_);
    RefreshNode(nullptr, true);
}

void FolderTree::ExpandNode(HTREEITEM item) {
    // Children that are already there are not listed again on expanding. If the listing finds
    // none, FillChildren clears the flag and the button goes.
    if (item && !TreeView_GetChild(tree_, item)) RefreshNode(item, true);
}

// Brings the item's name and button up to date, then lists its children if force is set or it has
// some already. FillChildren passes false for the children it kept, so a refresh of the tree goes
// only as deep as folders were listed before and does not walk the disk. force has no effect on
// the root, which is listed in any case.
void FolderTree::RefreshNode(HTREEITEM item, bool force) {
    if (item) {
        FolderNode* node = NodeOf(item);
        if (!node) return;
        const std::wstring name = ItemDisplayName(node->parent.get(), node->relative.get());
        // An empty name leaves the old label standing, and an unchanged one is not written again.
        if (!name.empty() && name != ItemText(tree_, item)) SetItemText(tree_, item, name);
        const int children = (ItemAttributes(node->parent.get(), node->relative.get()) & SFGAO_HASSUBFOLDER) ? 1 : 0;
        if (children != ChildrenFlag(tree_, item)) SetChildrenFlag(tree_, item, children);
        if (!force && !TreeView_GetChild(tree_, item)) return;
    }
    FillChildren(item);
}

void FolderTree::FillChildren(HTREEITEM item) {
    if (!desktop_) return;
    FolderNode* node = NodeOf(item);
    if (item && !node) return;
    ComPtr<IShellFolder> folder =
        node ? BindFolder(node->parent.get(), node->relative.get()) : ShareFolder(desktop_.get());
    std::vector<IdList> fresh;
    if (folder) {
        const bool showHidden = context_.Settings().ShowHidden != 0;
        const HRESULT status = ListSubfolders(folder.get(), context_.Frame(), showHidden, &fresh);
        // A top level that cannot be listed is reported and the tree stays as it was. Going on to
        // the merge could empty the whole tree.
        if (FAILED(status) && !item) {
            // ShowLastError is given no code, so the status is handed over as the thread's last
            // error.
            SetLastError(static_cast<DWORD>(status));
            ShowLastError(context_.Frame(), kEnumFailureCaption);
            return;
        }
    }
    // A folder that cannot be listed any more has no children left.
    const std::vector<HTREEITEM> children = ChildrenOf(item);
    std::vector<HTREEITEM> kept;
    // The item after which the next new one goes. If the merge keeps A and then adds B, B is
    // inserted after A; an entry added before anything was kept goes to the head of the level.
    HTREEITEM last = TVI_FIRST;
    IShellFolder* shell = folder.get();
    MergeChildren(
        children, fresh,
        [&](HTREEITEM child, const IdList& entry) {
            const FolderNode* known = NodeOf(child);
            // Without a node or a folder to compare with, the child counts as different from the
            // entry, so it is not taken for a match.
            return known && shell ? CompareItems(shell, known->relative.get(), entry.get()) : -1;
        },
        [&](HTREEITEM child, IdList&) {
            // Kept items are only noted here and refreshed after the merge, so the recursion does
            // not run in the middle of it.
            kept.push_back(child);
            last = child;
        },
        [&](HTREEITEM child) { TreeView_DeleteItem(tree_, child); },
        [&](IdList& entry) {
            auto added = std::make_unique<FolderNode>();
            added->parent = ShareFolder(shell);
            // The full list must be made before the next line moves entry away. At the top level
            // the entry is already relative to the desktop, so a copy will do; deeper down it is
            // appended to the parent's list.
            added->absolute = node ? CombineIdLists(node->absolute.get(), entry.get()) : CloneIdList(entry.get());
            added->relative = std::move(entry);
            if (HTREEITEM inserted = AddItem(item, last, std::move(added))) last = inserted;
        });
    // Items just added are left out: they have no children to refresh, and their name and flag are
    // new.
    for (HTREEITEM child : kept) RefreshNode(child, false);
    // The listing knows better than the has-subfolder attribute, which some
    // shells report for every folder of the file system.
    const int found = fresh.empty() ? 0 : 1;
    // This must follow the refresh: RefreshNode set the flag from the attribute before calling
    // here, and the listing overrides it.
    if (item && ChildrenFlag(tree_, item) != found) SetChildrenFlag(tree_, item, found);
}

bool FolderTree::SelectFolder(const std::string& folder) {
    // A hidden tree is not brought into step, which saves listing folders nobody sees.
    if (!tree_ || !desktop_ || !IsWindowVisible(tree_)) return false;
    IdList target = PathIdList(desktop_.get(), folder);
    if (!target) return false;
    if (!TreeView_GetRoot(tree_)) RebuildTree();
    HTREEITEM found = nullptr;
    // Goes down the identifier list one identifier a step, from the desktop. A folder two levels
    // below it takes two rounds, and found then holds its item. The desktop itself has an empty
    // list, so the loop does not run and the result is false.
    for (const ITEMIDLIST* rest = target.get()->mkid.cb ? target.get() : nullptr; rest; rest = NextId(rest)) {
        IdList one = FirstId(rest);
        // A level not yet listed is listed on the way, without the user having expanded it.
        if (found && !TreeView_GetChild(tree_, found)) RefreshNode(found, true);
        HTREEITEM match = ChildMatching(found, one.get());
        if (!match) {
            // Made since the level was listed: list it again, keeping the rest.
            RefreshNode(found, true);
            match = ChildMatching(found, one.get());
        }
        // Still missing after a fresh listing: the selection is left alone, though levels listed
        // on the way stay in the tree.
        if (!match) return false;
        found = match;
    }
    if (!found) return false;
    // The control sends TVN_SELCHANGED from within the selection call, so the flag needs to be up
    // just for these calls. Without it OnSelectionChanged would start the timer for a change that
    // did not come from the user.
    selectingFolder_ = true;
    TreeView_EnsureVisible(tree_, found);
    TreeView_SelectItem(tree_, found);
    selectingFolder_ = false;
    return true;
}

HTREEITEM FolderTree::ChildMatching(HTREEITEM item, const ITEMIDLIST* id) const {
    for (HTREEITEM child : ChildrenOf(item)) {
        const FolderNode* node = NodeOf(child);
        // The shell compares the identifiers, since two lists for one folder may differ in their
        // bytes. id must be a single identifier relative to the same parent as the children.
        if (node && CompareItems(node->parent.get(), node->relative.get(), id) == 0) return child;
    }
    return nullptr;
}

void FolderTree::GoToTreeSelection() {
    if (!tree_) return;
    const std::string path = PathOf(TreeView_GetSelection(tree_));
    // Items without a file-system path open nothing. The comparison ignores case, so the folder
    // shown is not opened again because its path is spelled in other capitals.
    if (path.empty() || lstrcmpiA(path.c_str(), context_.Folder().Folder().c_str()) == 0) return;
    context_.ChangeFolder(path, false);
}

void FolderTree::OnTimer() {
    // A window timer repeats until it is killed, so without this the selection would be looked at
    // again every 300 ms.
    KillTimer(context_.Frame(), kSelectionTimer);
    GoToTreeSelection();
}

void FolderTree::OnGetDispInfo(TVITEMW& item) {
    // The notice carries lParam itself, so the node is found without asking the control for the
    // item.
    const auto found = nodes_.find(reinterpret_cast<FolderNode*>(item.lParam));
    if (found == nodes_.end()) return;
    const ITEMIDLIST* absolute = found->second->absolute.get();
    if (item.mask & TVIF_IMAGE) item.iImage = SmallIconIndex(absolute, false);
    if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = SmallIconIndex(absolute, true);
    // The tree keeps the answer and does not ask again.
    item.mask |= TVIF_DI_SETITEM;
}

void FolderTree::OnSelectionChanged(const NMTREEVIEWA& change) {
    // Comes before the flag is tested, because the command states depend on the selection whoever
    // changed it.
    context_.CommandStatesStale();
    if (selectingFolder_) return;
    // A click opens the folder at once and drops a delay still running. Other changes wait:
    // setting the same timer again restarts its 300 ms, so running through ten folders with the
    // arrow key held opens just the one where it stops.
    if (change.action == TVC_BYMOUSE) {
        KillTimer(context_.Frame(), kSelectionTimer);
        GoToTreeSelection();
    } else {
        SetTimer(context_.Frame(), kSelectionTimer, kSelectionDelayMs, nullptr);
    }
}

LRESULT FolderTree::OnNotify(NMHDR& header) {
    switch (header.code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
        // Runs before the control expands the item, so the children are in place in time. The
        // FALSE returned lets the expansion go ahead.
        if (change.action & TVE_EXPAND) ExpandNode(change.itemNew.hItem);
        return FALSE;
    }
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
        OnSelectionChanged(reinterpret_cast<const NMTREEVIEWA&>(header));
        return 0;
    case TVN_GETDISPINFOA:
    case TVN_GETDISPINFOW:
        // Only the image fields are asked for, laid out alike in both forms.
        OnGetDispInfo(reinterpret_cast<NMTVDISPINFOW&>(header).item);
        return 0;
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW:
        // Deleting an item sends this notice for its descendants too, so a whole branch gives up
        // its nodes. After TreeView_DeleteItem a FolderNode pointer of that branch must not be
        // used.
        nodes_.erase(reinterpret_cast<FolderNode*>(reinterpret_cast<const NMTREEVIEWA&>(header).itemOld.lParam));
        return 0;
    case TVN_BEGINLABELEDITA:
    case TVN_BEGINLABELEDITW:
        // The control takes TRUE as a refusal of the edit, hence the reversal.
        return OnBeginLabelEdit(reinterpret_cast<const NMTVDISPINFOA&>(header).item.hItem) ? FALSE : TRUE;
    case TVN_ENDLABELEDITA: {
        const auto& edit = reinterpret_cast<const NMTVDISPINFOA&>(header);
        OnEndLabelEdit(edit.item.hItem, edit.item.pszText);
        // FALSE keeps the control from storing the typed text itself. RenameFolder has by then set
        // the label, or put the old one back.
        return FALSE;
    }
    case TVN_ENDLABELEDITW: {
        const auto& edit = reinterpret_cast<const NMTVDISPINFOW&>(header);
        const std::string text = edit.item.pszText ? AnsiFromWide(edit.item.pszText) : std::string();
        // A null text means the edit was cancelled and must stay null; an empty string would be
        // taken for a typed name.
        OnEndLabelEdit(edit.item.hItem, edit.item.pszText ? text.c_str() : nullptr);
        return FALSE;
    }
    case NM_SETFOCUS:
        context_.PaneFocused(tree_);
        context_.UpdateCommandStates();
        return 0;
    default:
        return 0;
    }
}

bool FolderTree::OnCommand(int id) {
    if (!tree_) return false;
    switch (id) {
    case IDM_BROWSER_RENAME:
        StartRename();
        return true;
    case IDM_BROWSER_DELETE:
        DeleteFolder();
        return true;
    case IDM_BROWSER_TREE_EXPAND:
    case IDM_BROWSER_TREE_COLLAPSE:
        if (HTREEITEM item = TreeView_GetSelection(tree_))
            TreeView_Expand(tree_, item, id == IDM_BROWSER_TREE_EXPAND ? TVE_EXPAND : TVE_COLLAPSE);
        // The command counts as handled even when nothing is selected, so the caller does not pass
        // it on.
        return true;
    default:
        return false;
    }
}

void FolderTree::ClickRenameChanged() {
    if (!tree_) return;
    const LONG_PTR style = GetWindowLongPtrA(tree_, GWL_STYLE);
    const LONG_PTR wanted = context_.Settings().ClickRename ? (style | TVS_EDITLABELS) : (style & ~TVS_EDITLABELS);
    if (wanted != style) SetWindowLongPtrA(tree_, GWL_STYLE, wanted);
    // If the option is switched on during a one-time edit, the end of that edit would otherwise
    // take away the style just set.
    editStyleForEdit_ = false;
}

bool FolderTree::CanRenameSelection() const {
    const FolderNode* node = tree_ ? NodeOf(TreeView_GetSelection(tree_)) : nullptr;
    return node && (ItemAttributes(node->parent.get(), node->relative.get(), SFGAO_CANRENAME) & SFGAO_CANRENAME);
}

bool FolderTree::CanDeleteSelection() const {
    const FolderNode* node = tree_ ? NodeOf(TreeView_GetSelection(tree_)) : nullptr;
    return node && (ItemAttributes(node->parent.get(), node->relative.get(), SFGAO_CANDELETE) & SFGAO_CANDELETE);
}

// --- rename

void FolderTree::StartRename() {
    HTREEITEM item = CommandItem();
    if (!item) return;
    // The tree must have the focus before label editing can start.
    SetFocus(tree_);
    // Without ClickRename the style is there for this one edit only.
    const LONG_PTR style = GetWindowLongPtrA(tree_, GWL_STYLE);
    if (!(style & TVS_EDITLABELS)) {
        SetWindowLongPtrA(tree_, GWL_STYLE, style | TVS_EDITLABELS);
        editStyleForEdit_ = true;
    }
    // No edit control means that OnBeginLabelEdit refused or the control failed. No end notice
    // follows then, so the borrowed style is taken back here.
    if (!TreeView_EditLabel(tree_, item) && editStyleForEdit_) {
        SetWindowLongPtrA(tree_, GWL_STYLE, style);
        editStyleForEdit_ = false;
    }
}

bool FolderTree::OnBeginLabelEdit(HTREEITEM item) {
    const FolderNode* node = NodeOf(item);
    // Guards edits started by a click as well as by command. Items without a path, such as virtual
    // folders, are refused even if the shell would rename them.
    if (!node || PathOf(item).empty()) return false;
    if (!(ItemAttributes(node->parent.get(), node->relative.get(), SFGAO_CANRENAME) & SFGAO_CANRENAME)) return false;
    // Set only once the edit is certain to be allowed, as it is OnEndLabelEdit that clears it
    // again.
    context_.SetLabelEditing(true);
    return true;
}

void FolderTree::OnEndLabelEdit(HTREEITEM item, const char* text) {
    // The editing state and the borrowed style are undone before the first return, so that
    // cancelled and refused edits leave neither behind.
    context_.SetLabelEditing(false);
    if (editStyleForEdit_) {
        SetWindowLongPtrA(tree_, GWL_STYLE, GetWindowLongPtrA(tree_, GWL_STYLE) & ~TVS_EDITLABELS);
        editStyleForEdit_ = false;
    }
    if (!text) return;  // cancelled
    // An invalid name ends the edit with the old label.
    if (!AcceptTypedLabel(context_.Instance(), context_.Frame(), text)) return;
    // An unchanged name does not reach the shell. The comparison is exact, so "photos" to "Photos"
    // is still a rename.
    if (WideFromAnsi(text) == ItemText(tree_, item)) return;
    RenameFolder(item, text);
}

void FolderTree::RenameFolder(HTREEITEM item, const std::string& newName) {
    FolderNode* node = NodeOf(item);
    // Taken now, because the node's identifiers are replaced below and PathOf would then give the
    // new path. The old one is still needed for the descriptions.
    const std::string oldPath = PathOf(item);
    if (!node || oldPath.empty()) return;
    const std::wstring oldText = ItemText(tree_, item);
    RedrawHold hold(tree_);
    SetItemText(tree_, item, WideFromAnsi(newName));
    // Must stand before SetNameOf and live to the end of the method, where its destructor puts the
    // directory back.
    DirectoryAside directory;
    ITEMIDLIST* renamed = nullptr;
    const std::wstring wideName = WideFromAnsi(newName);
    const HRESULT status = node->parent->SetNameOf(context_.Frame(), node->relative.get(), wideName.c_str(),
                                                   SHGDN_INFOLDER | SHGDN_FORPARSING, &renamed);
    if (FAILED(status)) {
        SetItemText(tree_, item, oldText);
        // Posted, not called, since this runs inside the end notice of the previous edit; the new
        // edit starts when that one is finished.
        PostMessageA(context_.Frame(), WM_COMMAND, IDM_BROWSER_RENAME, 0);
        SetFocus(tree_);
        return;
    }
    // The node takes the new identifiers.
    IdList relative(renamed);
    IdList parentList = CloneIdList(node->absolute.get());
    if (parentList) ILRemoveLastID(parentList.get());
    // With no new identifier from the shell, the new path is looked up instead: for
    // "C:\Photos\Old" renamed to "New", the last identifier of "C:\Photos\New" is used.
    if (!relative) {
        IdList whole = PathIdList(desktop_.get(), JoinFolder(FolderOfPath(oldPath), newName));
        if (whole) relative = CloneIdList(ILFindLastID(whole.get()));
    }
    if (relative) {
        // The absolute list is joined first, as the next line empties relative. If no identifier
        // could be found, the node keeps its old ones.
        node->absolute = CombineIdLists(parentList.get(), relative.get());
        node->relative = std::move(relative);
    }
    // Children still carry the old path in their identifiers: list them anew.
    const bool expanded = (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    // Both states are read before the children go, since deleting them changes the item's
    // expansion and may move the selection.
    const bool selected = TreeView_GetSelection(tree_) == item;
    for (HTREEITEM child : ChildrenOf(item)) TreeView_DeleteItem(tree_, child);
    // Forced, because the item has just lost its children and an unforced refresh would stop
    // there.
    RefreshNode(item, true);
    if (expanded) TreeView_Expand(tree_, item, TVE_EXPAND);
    // The second test catches a selected descendant whose deletion passed the selection up to this
    // item.
    if (selected || TreeView_GetSelection(tree_) == item) {
        const std::string shown = context_.Folder().Folder();
        GoToTreeSelection();
        // A different folder shown means it was opened under its new path, so the old directory
        // must not be put back. Otherwise the destructor restores it.
        if (context_.Folder().Folder() != shown) directory.Keep();
    }
    const std::string parentPath = FolderOfPath(oldPath);
    DescriptionFollows(parentPath, NameOfPath(oldPath), newName);
    if (SamePath(parentPath, context_.Folder().Folder())) context_.DiscountFolderChange();
    SetFocus(tree_);
}

void FolderTree::DescriptionFollows(const std::string& parentPath, const std::string& oldName,
                                    const std::string& newName) {
    FolderModel& model = context_.Folder();
    // When the parent is the folder shown, its descriptions are held in memory: the list's item is
    // renamed and the stores are marked as changed, even if the list does not contain the folder.
    // For another parent the description file on disk is changed directly.
    if (SamePath(parentPath, model.Folder())) {
        if (FileItem* shown = model.Items().Find(oldName)) {
            shown->Rename(newName);
            context_.RedrawItem(*shown);
        }
        if (FolderStores* stores = context_.Stores()) stores->MarkDescriptionsChanged();
        return;
    }
    const Options& options = context_.Settings();
    DescriptionFile::RenameInFolder(JoinFolder(parentPath, kDescriptionFileName).c_str(), oldName, newName,
                                    options.HiddenDesc != 0, options.OemConvertDesc != 0);
}

// --- delete and the context menu

void FolderTree::DeleteFolder() {
    HTREEITEM item = CommandItem();
    const FolderNode* node = NodeOf(item);
    const std::string path = PathOf(item);
    if (!node || path.empty()) return;
    // Asked again here, because the command can also arrive by key, without the menu that leaves
    // out forbidden entries.
    if (!(ItemAttributes(node->parent.get(), node->relative.get(), SFGAO_CANDELETE) & SFGAO_CANDELETE)) return;
    Options& options = context_.Settings();
    const DeleteMode mode =
        ChooseDeleteMode(options.ConfirmDelete != 0, options.NoRecycle != 0, KeyHeld(VK_CONTROL), KeyHeld(VK_SHIFT));
    // A deletion that was declined or failed leaves the tree and the descriptions as they are.
    if (!DeleteItems(context_.Frame(), {path}, mode.confirm, mode.noRecycle)) return;
    FileOpsHost host;
    host.instance = context_.Instance();
    host.options = &options;
    ForgetDeletedItems(host, FolderOfPath(path), {NameOfPath(path)}, nullptr);
    // The item is removed by the merge with the new listing. That frees its node, so node must not
    // be used after this line.
    RebuildTree();
}

void FolderTree::OnContextMenu(POINT screen) {
    if (!tree_) return;
    HTREEITEM item = nullptr;
    if (screen.x == -1 && screen.y == -1) {
        item = TreeView_GetSelection(tree_);
        RECT rect = {};
        // TRUE asks for the rectangle of the label alone. The call fails for an item under a
        // collapsed parent, and then no menu appears.
        if (!item || !TreeView_GetItemRect(tree_, item, &rect, TRUE)) return;
        // The middle of the label: left 20, right 100, top 40 and bottom 56 give (60, 48) in the
        // tree's coordinates, which the next line turns into screen coordinates.
        screen = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(tree_, &screen);
    } else {
        TVHITTESTINFO hit = {};
        hit.pt = screen;
        ScreenToClient(tree_, &hit.pt);
        item = TreeView_HitTest(tree_, &hit);
        // Only the icon, the label and the state icon count as the item. A click on the button,
        // the lines or the space to the right gives no menu.
        if (!(hit.flags & TVHT_ONITEM)) item = nullptr;
    }
    const FolderNode* node = NodeOf(item);
    const std::string path = PathOf(item);
    if (!node || path.empty()) return;  // only file-system folders have a menu
    SetFocus(tree_);
    // With Shift or Ctrl held the shell's own menu for the folder appears in place of the
    // browser's.
    if (KeyHeld(VK_SHIFT) || KeyHeld(VK_CONTROL)) {
        if (!ShowShellContextMenu(context_.Frame(), {path}, screen)) MessageBeep(MB_OK);
        return;
    }
    HMENU menu = LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(IDR_TREE_MENU));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu) DestroyMenu(menu);
        return;
    }
    const ULONG attributes =
        ItemAttributes(node->parent.get(), node->relative.get(), SFGAO_CANRENAME | SFGAO_CANDELETE);
    if (!(attributes & SFGAO_CANRENAME)) DeleteMenu(popup, IDM_BROWSER_RENAME, MF_BYCOMMAND);
    if (!(attributes & SFGAO_CANDELETE)) DeleteMenu(popup, IDM_BROWSER_DELETE, MF_BYCOMMAND);
    // With both entries gone, the one now in first place goes as well. This must come after the
    // two deletions, since the position is counted among what remains.
    if (!(attributes & (SFGAO_CANRENAME | SFGAO_CANDELETE))) DeleteMenu(popup, 0, MF_BYPOSITION);
    // The commands run while the item is drop-highlighted: they act on it.
    TreeView_SelectDropTarget(tree_, item);
    // TPM_RETURNCMD hands back the chosen id, or 0 when the menu is dismissed, instead of posting
    // it. The command can therefore be run here to its end before the highlight is removed; a
    // posted one would arrive too late and act on the selection.
    const int command = static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y,
                                                        0, context_.Frame(), nullptr));
    DestroyMenu(menu);
    if (command == IDM_BROWSER_RENAME || command == IDM_BROWSER_DELETE)
        OnCommand(command);
    else if (command)
        SendMessageA(context_.Frame(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    // Passes null and not item, which may no longer exist after a deletion.
    TreeView_SelectDropTarget(tree_, nullptr);
}
