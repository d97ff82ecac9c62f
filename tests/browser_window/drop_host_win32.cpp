/*
 * Builds a small browser-like window with a file list, a shortcuts list, a folder tree and a
 * status bar, and answers the questions a drop target asks about it. Its window procedure starts
 * drags from the list and the tree, while DropPaneOf and DropSpotAt translate a window and a point
 * into the item under the mouse. Highlights and cut rows are applied to the real controls and also
 * recorded for the tests to check. Tree items and shortcut rows refer to their paths by index, so
 * those vectors may only grow at the end, in step with the controls.
 */
#include "tests/browser_window/drop_host_win32.h"

#include <commctrl.h>

#include "browser/window/drag_source.h"

namespace {

constexpr int kListId = 1, kShortcutsId = 2, kStatusId = 3, kTreeId = 4;
// A host is narrow enough for two side by side: one placed at x = 20 ends at 440, clear of another
// at 470.
constexpr int kWidth = 420, kHeight = 480;

// A list in report view shows no rows until it has a column, so this must run before points on its
// rows are used.
void AddColumn(HWND list) {
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 200;
    column.pszText = const_cast<char*>("Name");
    ListView_InsertColumn(list, 0, &column);
}

}  // namespace

DropHost::DropHost(const std::wstring& caption, int x, int y, const std::string& folder, bool loadModel)
    : folder_(folder), window_(caption, kWidth, kHeight, &DropHost::Proc), target_(*this) {
    // The window exists before its user data points here, so Proc sees a null pointer for the
    // creation messages and passes them on. The pointer is set before the children are made, whose
    // notifications need it.
    HWND frame = window_.get();
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MoveWindow(frame, x, y, kWidth, kHeight, TRUE);
    list_ = window_.AddChild(WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 5, 5,
                             250, 280, kListId);
    shortcuts_ = window_.AddChild(WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 260,
                                  5, 140, 280, kShortcutsId);
    tree_ = window_.AddChild(WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_SHOWSELALWAYS, 5,
                             290, 395, 120, kTreeId);
    // The zero position and size are enough, since a status bar docks itself at the bottom of its
    // parent.
    status_ = window_.AddChild(STATUSCLASSNAMEW, L"status", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, kStatusId);
    AddColumn(list_);
    AddColumn(shortcuts_);
    if (loadModel) model_.Load(folder + "\\", FolderLoadSettings{}, nullptr);
    Fill();
    // The status bar is not registered: OLE looks up through the parents of the window under the
    // mouse, so a drop on the bar reaches the frame's target.
    for (HWND w : {list_, shortcuts_, tree_, frame}) target_.get().Register(w);
}

DropHost::~DropHost() {
    // Runs while the windows still exist, because members are destroyed only after this body;
    // revoking needs valid window handles.
    for (HWND w : {list_, shortcuts_, tree_, window_.get()}) target_.get().Revoke(w);
}

HTREEITEM DropHost::AddTreeFolder(const std::string& path) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(path.c_str());
    // The item keeps an index, not a pointer, since growth of the vector can move its strings. It
    // is read before the push_back: the first folder gets 0, the second 1.
    insert.item.lParam = static_cast<LPARAM>(treePaths_.size());
    treePaths_.push_back(path);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

POINT DropHost::TreePoint(HTREEITEM item) const {
    RECT r{};
    // TRUE asks for the rectangle of the text alone, so the point 10 pixels in lies on the label.
    // The item must not be hidden in a collapsed branch, or it has no rectangle.
    TreeView_GetItemRect(tree_, item, &r, TRUE);
    POINT p{r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(tree_, &p);
    return p;
}

// Rebuilds the rows from the disk in the order the search returns them, which drops any earlier
// selection, highlight or cut state. Names to select must match exactly, including case; a folder
// that cannot be searched leaves the list empty.
void DropHost::Fill(const std::vector<std::string>& selected) {
    ListView_DeleteAllItems(list_);
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    int row = 0;
    do {
        // Skips "." and ".." along with other names that begin with a dot. The continue still
        // evaluates the loop condition, so the search advances while the row number stays.
        if (entry.cFileName[0] == '.') continue;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = entry.cFileName;
        const int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (const std::string& name : selected)
            if (name == entry.cFileName) ListView_SetItemState(list_, at, LVIS_SELECTED, LVIS_SELECTED);
        ++row;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

void DropHost::AddShortcutRow(const std::string& label, const std::string& target, bool program) {
    DropSpot spot;
    // The id is both the row and the index into shortcutSpots_, which is what DropSpotAt and
    // SetDropHighlight rely on.
    spot.id = static_cast<LPARAM>(shortcutSpots_.size());
    spot.path = target;
    spot.program = program;
    spot.container = !program;
    shortcutSpots_.push_back(spot);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(spot.id);
    item.pszText = const_cast<char*>(label.c_str());
    SendMessageA(shortcuts_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// Gives screen coordinates, as mouse input needs. A negative row, or one without a rectangle,
// yields a point in the lower middle of the list: a client area of 240 by 270 gives (120, 240).
// That is empty space only while the rows do not reach down so far.
POINT DropHost::RowPoint(HWND list, int row) const {
    RECT r{};
    POINT p{};
    if (row >= 0 && ListView_GetItemRect(list, row, &r, LVIR_LABEL)) {
        p = {r.left + 10, (r.top + r.bottom) / 2};
    } else {
        GetClientRect(list, &r);
        p = {r.right / 2, r.bottom - 30};
    }
    ClientToScreen(list, &p);
    return p;
}

BrowserContext::DropPane DropHost::DropPaneOf(HWND window) {
    if (window == list_) return DropPane::List;
    if (window == shortcuts_) return DropPane::Shortcuts;
    if (window == tree_) return DropPane::Tree;
    if (window == window_.get()) return DropPane::Frame;
    return DropPane::None;
}

BrowserContext::DropSpot DropHost::DropSpotAt(DropPane pane, POINT client) {
    if (pane == DropPane::Tree) {
        TVHITTESTINFO hit{};
        hit.pt = client;
        const HTREEITEM item = TreeView_HitTest(tree_, &hit);
        DropSpot spot;
        // Id 0 becomes a null item handle in SetDropHighlight, so passing this empty spot clears
        // the tree's highlight.
        spot.id = 0;
        if (!item || !(hit.flags & TVHT_ONITEM)) return spot;
        TVITEMA data{};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
        spot.id = reinterpret_cast<LPARAM>(item);
        spot.path = treePaths_[static_cast<size_t>(data.lParam)];
        spot.container = true;
        return spot;
    }
    HWND list = pane == DropPane::List ? list_ : pane == DropPane::Shortcuts ? shortcuts_ : nullptr;
    if (!list) return DropSpot{};
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int row = ListView_HitTest(list, &hit);
    // Being level with a row is not enough: the point must be on its icon, label or state image,
    // otherwise it counts as the empty part of the list.
    if (row < 0 || !(hit.flags & LVHT_ONITEM)) return DropSpot{};
    if (pane == DropPane::Shortcuts) return row < static_cast<int>(shortcutSpots_.size()) ? shortcutSpots_[row] : DropSpot{};
    char name[MAX_PATH] = {};
    ListView_GetItemText(list, row, 0, name, sizeof(name));
    DropSpot spot;
    spot.id = row;
    spot.path = folder_ + "\\" + name;
    const DWORD attributes = GetFileAttributesA(spot.path.c_str());
    // The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set, so a file deleted
    // since the last Fill would otherwise pass for a folder.
    spot.container = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return spot;
}

void DropHost::SetDropHighlight(DropPane pane, const DropSpot* spot) {
    // Recorded before the pane is looked at, so calls for the frame count too; an empty string
    // stands for a cleared highlight.
    highlights.push_back(spot ? spot->path : std::string());
    if (pane == DropPane::Tree) {
        TreeView_SelectDropTarget(tree_, spot ? reinterpret_cast<HTREEITEM>(spot->id) : nullptr);
        return;
    }
    HWND list = pane == DropPane::List ? list_ : pane == DropPane::Shortcuts ? shortcuts_ : nullptr;
    if (!list) return;
    // Row -1 addresses all rows, so the old highlight goes before a new one is set. For the same
    // reason a negative id must not reach the next call, where it would highlight the whole list.
    ListView_SetItemState(list, -1, 0, LVIS_DROPHILITED);
    if (spot && spot->id >= 0) ListView_SetItemState(list, static_cast<int>(spot->id), LVIS_DROPHILITED, LVIS_DROPHILITED);
}

void DropHost::SetCutRows(const std::vector<std::string>& paths) {
    cutRows = paths;
    ++cutRowCalls;
    // Clears all rows first, so an empty list of paths simply ends the ghosting.
    ListView_SetItemState(list_, -1, 0, LVIS_CUT);
    for (int row = 0; row < ListView_GetItemCount(list_); ++row) {
        char name[MAX_PATH] = {};
        ListView_GetItemText(list_, row, 0, name, sizeof(name));
        for (const std::string& path : paths)
            if (path == folder_ + "\\" + name) ListView_SetItemState(list_, row, LVIS_CUT, LVIS_CUT);
    }
}

std::vector<std::string> DropHost::SelectedPaths() {
    std::vector<std::string> paths;
    // Each search starts after the row given, so -1 includes row 0; the paths come out in list
    // order, and -1 ends the loop.
    for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) {
        char name[MAX_PATH] = {};
        ListView_GetItemText(list_, row, 0, name, sizeof(name));
        paths.push_back(folder_ + "\\" + name);
    }
    return paths;
}

LRESULT CALLBACK DropHost::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DropHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == self->list_ && (header->code == LVN_BEGINDRAG || header->code == LVN_BEGINRDRAG)) {
            DragSelectedFiles(*self, self->list_);
            // Counted once the drag call has returned, whether the drag ended in a drop or was
            // cancelled; a test's driver thread watches this number to learn that the drag loop is
            // over.
            ++self->dragsEnded;
            return 0;
        }
        // The control sends the narrow or the wide code depending on the notification format
        // agreed with its parent, so both are accepted. The two structures differ only in the type
        // of their text pointers, so lParam can be read through the narrow one.
        if (header->hwndFrom == self->tree_ && (header->code == TVN_BEGINDRAGA || header->code == TVN_BEGINDRAGW ||
                                                header->code == TVN_BEGINRDRAGA || header->code == TVN_BEGINRDRAGW)) {
            const auto* view = reinterpret_cast<const NMTREEVIEWA*>(lParam);
            DragTreeFolder(*self, self->treePaths_[static_cast<size_t>(view->itemNew.lParam)]);
            ++self->dragsEnded;
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
