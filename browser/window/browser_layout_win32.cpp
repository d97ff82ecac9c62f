// The browser frame's layout applied to its windows, and the splitters.
#include <windows.h>

#include <commctrl.h>

#include "browser/window/browser_window.h"
#include "common/options.h"
#include "ui/window_helpers.h"

namespace {

// The right and bottom edges lie outside, as in a RECT, and a box that is not shown is never hit.
bool Inside(const PaneBox& box, POINT at) {
    return box.shown && at.x >= box.left && at.x < box.right && at.y >= box.top && at.y < box.bottom;
}

}  // namespace

bool BrowserWindow::PreviewShown() const {
    return options_.BrowserPreview != 0 && !(options_.AutoHidePreview && options_.LVStyle == 4);
}

LayoutInput BrowserWindow::CurrentLayoutInput() const {
    LayoutInput in;
    RECT client = {};
    GetClientRect(hwnd_, &client);
    in.clientWidth = client.right;
    in.clientHeight = client.bottom;
    RECT r;
    // A bar takes room only while it is visible, so Relayout has to set its visibility before it
    // calls this.
    if (toolBar_ && IsWindowVisible(toolBar_) && GetWindowRect(toolBar_, &r)) in.toolBarHeight = r.bottom - r.top;
    if (statusBar_ && IsWindowVisible(statusBar_) && GetWindowRect(statusBar_, &r))
        in.statusBarHeight = r.bottom - r.top;
    in.pathBoxHeight = options_.BrowserPathBox ? pathBoxHeight_ : 0;
    in.tree = options_.BrowserFolderTree != 0;
    in.shortcuts = options_.BrowserShortcuts != 0;
    in.preview = PreviewShown();
    in.previewLoc = options_.PreviewLoc;
    in.shortcutsLoc = options_.ShortcutsLoc;
    in.tvSplitPos = options_.TVSplitPos;
    in.scSplitLPos = options_.SCSplitLPos;
    in.scSplitPos = options_.SCSplitPos;
    in.pvHeightUTV = options_.PVHeightUTV;
    in.pvHeightUFL = options_.PVHeightUFL;
    in.pvHeightUSC = options_.PVHeightUSC;
    return in;
}

void BrowserWindow::OnSize(WPARAM type) {
    if (type == SIZE_MINIMIZED) return;
    // The bars fit themselves to the new width first, because the layout reads their heights from
    // the windows.
    if (toolBar_) SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
    if (statusBar_) SendMessageA(statusBar_, WM_SIZE, 0, 0);
    Relayout();
    UpdateStatusBar();
}

void BrowserWindow::Relayout() {
    if (!hwnd_) return;
    if (toolBar_) ShowWindow(toolBar_, options_.BrowserToolBar ? SW_SHOWNA : SW_HIDE);
    if (statusBar_) ShowWindow(statusBar_, options_.BrowserStatBar ? SW_SHOWNA : SW_HIDE);
    layout_ = ComputeLayout(CurrentLayoutInput());

    struct Placement {
        HWND window;
        const PaneBox* box;
    };
    // The one shortcuts window takes the box of the chosen side; with shortcuts off neither box is
    // shown, so the window is hidden.
    const Placement placements[] = {
        {folderTree_.Handle(), &layout_.tree},
        {shortcutsPane_.Handle(), options_.ShortcutsLoc == 0 ? &layout_.leftShortcuts : &layout_.rightShortcuts},
        {pathBox_.Handle(), &layout_.pathBox},
        {fileList_.Handle(), &layout_.fileList},
        {splitters_[0], &layout_.splitters[0]},
        {splitters_[1], &layout_.splitters[1]},
        {splitters_[2], &layout_.splitters[2]},
        {splitters_[3], &layout_.splitters[3]},
    };
    // One batch lets the windows change together on screen. The handle DeferWindowPos returns must
    // replace the old one, as the structure may have been reallocated; with no batch a window is
    // moved directly.
    HDWP batch = BeginDeferWindowPos(10);
    for (const Placement& p : placements) {
        if (!p.window) continue;
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (p.box->shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        if (batch)
            batch = DeferWindowPos(batch, p.window, nullptr, p.box->left, p.box->top, p.box->Width(), p.box->Height(),
                                   flags);
        else
            SetWindowPos(p.window, nullptr, p.box->left, p.box->top, p.box->Width(), p.box->Height(), flags);
    }
    if (batch) EndDeferWindowPos(batch);
    const PaneBox& area = layout_.previewArea;
    // The preview places its own windows, so it gets an area instead of a slot in the batch; an
    // empty rectangle makes it hide.
    const RECT previewArea = area.shown ? RECT{area.left, area.top, area.right, area.bottom} : RECT{0, 0, 0, 0};
    preview_.SetArea(previewArea);
    for (HWND s : splitters_) {
        if (s) InvalidateRect(s, nullptr, TRUE);
    }
}

// Only the frame's own surface is handled; false leaves the cursor to others. The boxes in layout_
// are in client coordinates, so the screen position is converted before the test.
bool BrowserWindow::OnSetCursor(HWND over) {
    if (over != hwnd_) return false;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(hwnd_, &at);
    for (int i = 0; i < splitter::kCount; ++i) {
        if (Inside(layout_.splitters[i], at)) {
            SetCursor(i == splitter::kPreview ? upDownCursor_ : sidewaysCursor_);
            return true;
        }
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return true;
}

bool BrowserWindow::OnLeftButtonDown(POINT at) {
    // With a left preview below both tree and shortcuts, its splitter crosses the tree's. The
    // lower index is found first, so a press on the crossing moves the tree's splitter.
    for (int i = 0; i < splitter::kCount; ++i) {
        if (Inside(layout_.splitters[i], at)) {
            OnSplitterPressed(i);
            return true;
        }
    }
    return false;
}

// Writes only the setting that the dragged splitter governs; Relayout then works out the positions
// again from the settings and clamps them to the window.
void BrowserWindow::OnSplitterPressed(int index) {
    const SplitterLimits limits = layout_.limits[index];
    const int position =
        TrackSplitter(hwnd_, splitters_[index], limits.minimum, limits.maximum, sidewaysCursor_, upDownCursor_);
    // Read after the drag but before a setting is written, since the shortcuts value is taken
    // relative to the stored tree width.
    const LayoutInput in = CurrentLayoutInput();
    const int value = StoredSplitterValue(index, position, in);
    switch (index) {
    case splitter::kTree: options_.TVSplitPos = value; break;
    case splitter::kShortcuts: options_.SCSplitLPos = value; break;
    case splitter::kRight: options_.SCSplitPos = value; break;
    default:
        // Each preview location keeps a height of its own, so a drag in one leaves the other two
        // as they were.
        if (options_.PreviewLoc == 0) options_.PVHeightUTV = value;
        else if (options_.PreviewLoc == 1) options_.PVHeightUFL = value;
        else options_.PVHeightUSC = value;
        break;
    }
    Relayout();
    if (options_.AutoPreview && options_.PreviewMode == 4) RefreshPreview(true);
}
