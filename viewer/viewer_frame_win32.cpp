// The viewer frame's bars, menus and texts: tool bar, status bar with its
// owner-drawn progress part, command states, the context menu and the
// cursor snapping of the tool-bar buttons.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/file_system.h"
#include "common/locale_format.h"
#include "common/options.h"
#include "resources/resource.h"
#include "ui/window_messages.h"
#include "viewer/file_icon.h"
#include "viewer/viewer_window.h"
#include "viewer/zoom_rules.h"

namespace {

// One entry of the button table below. A separator carries image -1 and command 0, so code that
// acts on a button by its command never meets one.
struct Button {
    int image;  // -1: separator
    int command;
};

// CreateBars hands these over from first to last, so their order here is the order of the buttons.
// The image numbers don't follow that order: the first button carries image 19, the second 23.
// Moving an entry must therefore take its image number along.
const Button kButtons[] = {
    {19, IDM_BROWSE},       {23, IDM_OPEN},        {-1, 0},
    {26, IDM_PREVIOUS_PAGE}, {27, IDM_NEXT_PAGE},    {-1, 0},
    {20, IDM_PREVIOUS_IMAGE}, {21, IDM_NEXT_IMAGE},  {22, IDM_SLIDE_SHOW},
    {-1, 0},                  {4, IDM_RELOAD},       {25, IDM_ZOOM_OUT},
    {29, IDM_ACTUAL_SIZE},   {24, IDM_ZOOM_IN},      {3, IDM_PRINT},
    {0, IDM_WALLPAPER},     {-1, 0},                 {7, IDM_COPY_TO},
    {8, IDM_MOVE_TO},        {-1, 0},                 {9, IDM_DELETE},
    {-1, 0},                  {11, IDM_RENAME},      {12, IDM_DESCRIBE},
    {-1, 0},                  {2, IDM_OPTIONS},      {-1, 0},
    {5, IDM_ABOUT},         {6, IDM_HELP_CONTENTS},
};

// Gate for the cursor snapping: SnapCursorBefore answers false for a command not listed here.
// These are the commands that change the image, page, zoom or slide show, the ones a user clicks
// repeatedly without wanting to move the mouse.
bool IsNavigationCommand(int command) {
    switch (command) {
    case IDM_NEXT_IMAGE: case IDM_PREVIOUS_IMAGE: case IDM_FIRST_IMAGE: case IDM_LAST_IMAGE:
    case IDM_NEXT_PAGE: case IDM_PREVIOUS_PAGE: case IDM_FIRST_PAGE: case IDM_LAST_PAGE:
    case IDM_ZOOM_IN: case IDM_ZOOM_OUT: case IDM_ACTUAL_SIZE: case IDM_FIT:
    case IDM_SLIDE_SHOW: case IDM_SLIDE_NEXT: case IDM_SLIDE_PREVIOUS:
        return true;
    }
    return false;
}

}  // namespace

// Creates both bars as children of the frame. Their visibility comes from toolBarShown_ and
// statusBarShown_, and a hidden bar is still created, so its window exists to be shown later. The
// status bar starts with an empty rectangle; Layout has it size itself.
void ViewerWindow::CreateBars() {
    std::vector<ToolButton> buttons;
    // Slide Show gets the check style so that RefreshStates can show it pressed while the show
    // runs; the other entries are plain push buttons.
    for (const Button& b : kButtons)
        buttons.push_back({b.image, b.command, static_cast<BYTE>(b.command == IDM_SLIDE_SHOW ? BTNS_CHECK : BTNS_BUTTON)});
    toolBar_ = CreateStripToolBar(hwnd_, IDC_VIEWER_TOOLBAR, instance_, IDB_VIEWER_TOOLBAR, 40, buttons.data(),
                                  buttons.size(), toolBarShown_, &toolBarArt_);
    statusBar_ = CreateWindowExA(0, STATUSCLASSNAMEA, "",
                                 WS_CHILD | SBARS_SIZEGRIP | SBARS_TOOLTIPS | (statusBarShown_ ? WS_VISIBLE : 0), 0, 0,
                                 0, 0, hwnd_, reinterpret_cast<HMENU>(IDC_VIEWER_STATUS_BAR), instance_, nullptr);
}

// Takes out what the Disable options forbid: menu items are deleted, tool-bar buttons only hidden.
// Either bar may be missing, as the two lambdas test for it. Deleted items don't come back when an
// option is cleared, since nothing here adds them again.
void ViewerWindow::RemoveDisabledCommands() {
    HMENU menu = menuBar_;
    auto hide = [&](int command) {
        if (toolBar_) SendMessageA(toolBar_, TB_HIDEBUTTON, command, TRUE);
    };
    auto remove = [&](int command) {
        if (menu) DeleteMenu(menu, command, MF_BYCOMMAND);
    };
    if (options_.DisableOpen) {
        remove(IDM_OPEN);
        remove(IDM_CLOSE);
        remove(IDM_CLOSE_ALL);
        hide(IDM_OPEN);
    }
    if (options_.DisableWallpaper && menu) {
        // The Tools menu's wallpaper and external-programs submenus, by
        // their places before Options (its first item) may be removed.
        HMENU tools = GetSubMenu(menu, 4);
        if (tools) {
            // The higher position goes first: deleting item 1 would move item 2 up to place 1, and
            // the second call would then hit its neighbour.
            DeleteMenu(tools, 2, MF_BYPOSITION);
            DeleteMenu(tools, 1, MF_BYPOSITION);
        }
        hide(IDM_WALLPAPER);
    }
    if (options_.DisableOptions) {
        remove(IDM_OPTIONS);
        hide(IDM_OPTIONS);
    }
    if (options_.DisableBrowser) {
        remove(IDM_BROWSE);
        hide(IDM_BROWSE);
    }
    if (options_.DisablePrint) {
        remove(IDM_PRINT);
        remove(IDM_PAGE_SETUP);
        hide(IDM_PRINT);
    }
    if (options_.DisableFileOps) {
        // Only the buttons go here. The menu items for these commands stay and are grayed through
        // CommandEnabled, which tests the same option.
        for (int c : {IDM_COPY_TO, IDM_MOVE_TO, IDM_DELETE, IDM_RENAME, IDM_DESCRIBE}) hide(c);
    }
}

// The single rule for whether a command can be used now, shared by RefreshStates for the bars and
// by ShowContextMenu. It only reads state, so it can be called at any time, also without a
// document: pages and page are then 0 and shown is false.
bool ViewerWindow::CommandEnabled(int command) const {
    ImageDocument* d = CurrentDocument();
    // A document may exist before it has a picture, for instance early in a load or after an
    // error; a width above 0 is what counts as something to show.
    const bool shown = d && d->Width() > 0;
    const bool animation = d && IsAnimationKind(d->Kind());
    const int pages = d ? d->PageCount() : 0;
    const int page = d ? d->CurrentPageIndex() : 0;
    const int n = list_.Count();
    const int percent = ShownPercent(zoom_.Factor());
    const bool files = n > 0;
    switch (command) {
    case IDM_PRINT: return shown && !options_.DisablePrint;
    case IDM_COPY_TO: case IDM_MOVE_TO: case IDM_DELETE: case IDM_RENAME: case IDM_DESCRIBE:
        return files && !options_.DisableFileOps;
    // current_ counts from 0. With three images the last is 2, so at 2 the test 2 < 2 fails and
    // Next is grayed, while Previous stays on.
    case IDM_NEXT_IMAGE: return files && current_ < n - 1;
    case IDM_PREVIOUS_IMAGE: return files && current_ > 0;
    case IDM_FIRST_IMAGE: case IDM_LAST_IMAGE: return n > 1;
    // Pages also count from 0. An animation is treated as having no pages to step through,
    // whatever its PageCount says.
    case IDM_NEXT_PAGE: return shown && !animation && page < pages - 1;
    case IDM_PREVIOUS_PAGE: return shown && !animation && page > 0;
    case IDM_FIRST_PAGE: case IDM_LAST_PAGE: return shown && !animation && pages >= 2;
    // Zooming in stops once the shown percentage reaches 5000. On the Windows 95 family it stops
    // earlier, at a factor of 10.
    case IDM_ZOOM_IN: return shown && percent < 5000 && !(GetPlatformId() == VER_PLATFORM_WIN32_WINDOWS && zoom_.Factor() >= 10);
    case IDM_ZOOM_OUT: return shown && percent > 5;
    case IDM_ACTUAL_SIZE: return shown && percent != 100;
    case IDM_FIT: case IDM_RELOAD: case IDM_SAVE_AS: return shown;
    case IDM_SLIDE_SHOW: case IDM_SLIDE_NEXT: case IDM_SLIDE_PREVIOUS: return n > 1;
    case IDM_WALLPAPER: case IDM_WALLPAPER_CENTRED: case IDM_WALLPAPER_TILED:
        return shown && !options_.DisableWallpaper;
    case IDM_CLOSE: case IDM_CLOSE_ALL: case IDM_OPEN_DEFAULT: case IDM_EDIT_DEFAULT: case IDM_OPEN_WITH:
    case IDM_EDIT_WITH:
        return files;
    case IDM_OPTIONS: return !options_.DisableOptions;
    // A command without a case counts as enabled, so a new command that depends on the document or
    // on an option needs a case here and an entry in the RefreshStates list.
    default: return true;
    }
}

// Tells which toggles carry a check mark. The slide show, zoom lock and full screen are asked of
// the live state, the others are read from the options. Commands that aren't toggles answer false.
bool ViewerWindow::CommandChecked(int command) const {
    switch (command) {
    case IDM_SLIDE_SHOW: return slide_.Running();
    case IDM_SHOW_STATUS_BAR: return options_.ViewerStatBar != 0;
    case IDM_SHOW_TOOL_BAR: return options_.ViewerToolBar != 0;
    case IDM_SHOW_MENU_BAR: return options_.ViewerMenu != 0;
    case IDM_TOGGLE_AUTO_SHRINK: return options_.AutoShrink != 0;
    case IDM_TOGGLE_AUTO_ZOOM: return options_.AutoZoom != 0;
    case IDM_LOCK_ZOOM: return zoom_.Locked();
    case IDM_FULL_SCREEN: return IsFullScreen();
    default: return false;
    }
}

// Brings menu bar and tool bar in line with CommandEnabled and CommandChecked. It has to run after
// a change of document, page, zoom, list or option, since the bars keep the last state they were
// given. A command that has no item or button in a bar is simply not found there.
void ViewerWindow::RefreshStates() {
    static const int kCommands[] = {
        IDM_PRINT, IDM_COPY_TO, IDM_MOVE_TO, IDM_DELETE, IDM_RENAME, IDM_DESCRIBE, IDM_NEXT_IMAGE,
        IDM_PREVIOUS_IMAGE, IDM_FIRST_IMAGE, IDM_LAST_IMAGE, IDM_NEXT_PAGE, IDM_PREVIOUS_PAGE,
        IDM_FIRST_PAGE, IDM_LAST_PAGE, IDM_ZOOM_IN, IDM_ZOOM_OUT, IDM_ACTUAL_SIZE, IDM_FIT, IDM_RELOAD,
        IDM_SAVE_AS, IDM_SLIDE_SHOW, IDM_SLIDE_NEXT, IDM_SLIDE_PREVIOUS, IDM_WALLPAPER,
        IDM_WALLPAPER_CENTRED, IDM_WALLPAPER_TILED, IDM_CLOSE, IDM_CLOSE_ALL, IDM_OPEN_DEFAULT,
        IDM_EDIT_DEFAULT, IDM_OPEN_WITH, IDM_EDIT_WITH, IDM_OPTIONS};
    for (int c : kCommands) {
        const bool on = CommandEnabled(c);
        if (menuBar_) EnableMenuItem(menuBar_, c, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        if (toolBar_) SendMessageA(toolBar_, TB_ENABLEBUTTON, c, on);
    }
    // These are the commands CommandChecked has a case for; a new toggle must be added in both
    // places or its mark never changes.
    static const int kChecks[] = {IDM_SLIDE_SHOW,       IDM_SHOW_STATUS_BAR,   IDM_SHOW_TOOL_BAR,
                                  IDM_SHOW_MENU_BAR,     IDM_TOGGLE_AUTO_SHRINK, IDM_TOGGLE_AUTO_ZOOM,
                                  IDM_LOCK_ZOOM,        IDM_FULL_SCREEN};
    for (int c : kChecks) {
        if (menuBar_) CheckMenuItem(menuBar_, c, MF_BYCOMMAND | (CommandChecked(c) ? MF_CHECKED : MF_UNCHECKED));
    }
    if (toolBar_) {
        SendMessageA(toolBar_, TB_CHECKBUTTON, IDM_SLIDE_SHOW, slide_.Running());
        ImageDocument* d = CurrentDocument();
        // The page buttons are shown only for a still document with two or more pages. This is the
        // same test CommandEnabled uses for First Page and Last Page.
        const bool pages = d && d->Width() > 0 && !IsAnimationKind(d->Kind()) && d->PageCount() >= 2;
        // Hiding lays the tool bar out and repaints all of it, even when
        // nothing changes.
        for (int c : {IDM_PREVIOUS_PAGE, IDM_NEXT_PAGE}) {
            if ((SendMessageA(toolBar_, TB_ISBUTTONHIDDEN, c, 0) != 0) != !pages)
                SendMessageA(toolBar_, TB_HIDEBUTTON, c, !pages);
        }
    }
}

// Gathers the facts on the current document, lets status_ turn them into seven texts, then
// measures these to find the parts' edges and passes the result to ApplyStatusParts. The texts are
// built even when there is no status bar.
void ViewerWindow::RefreshStatus() {
    ImageDocument* d = CurrentDocument();
    StatusFacts facts;
    facts.count = list_.Count();
    facts.current = current_;
    if (list_.Empty()) {
        char none[64] = {};
        LoadStringA(instance_, IDS_NO_IMAGES, none, sizeof(none));
        facts.noImagesText = none;
    }
    // The file name's small shell icon is asked for once per file, on a
    // thread: the shell is slow to answer, and while it looks the icon up
    // it slows this thread down too, so it is asked once the picture is in.
    if (statusIcon_ && (!d || statusIconPath_ != d->FileName())) {
        statusIcon_.reset();
        statusIconPath_.clear();
    }
    if (d) {
        facts.hasDocument = true;
        facts.gif = IsAnimationKind(d->Kind());
        facts.pages = d->PageCount();
        facts.page = d->CurrentPageIndex();
        // Holding P shows the full path for as long as the key is down; GetKeyState is negative
        // for a pressed key.
        const bool fullPath = options_.ViewerShowFullPath || GetKeyState('P') < 0;
        char title[MAX_PATH] = {};
        // GetFileTitleA returns 0 on success. When it fails, or the full path is wanted, the title
        // buffer is filled with the whole name instead.
        if (fullPath || GetFileTitleA(d->FileName(), title, sizeof(title)) != 0)
            std::snprintf(title, sizeof(title), "%s", d->FileName());
        facts.fileTitle = title;
        // The name is remembered only when Ask accepts the request, so a refused one is tried
        // again at the next refresh. Once it is remembered, later refreshes don't ask again, even
        // if no icon ever arrives.
        if (!statusIcon_ && ImageView::DocumentDone(d) && statusIconAsked_ != d->FileName() && hwnd_ &&
            iconAsker_.Ask(hwnd_, kFileIconMessage, d->FileName()))
            statusIconAsked_ = d->FileName();
        char text[StatusModel::kTextSize] = {};
        DWORD size = 0;
        if (options_.ViewerShowSize && GetFileTimeAndSize(d->FileName(), nullptr, &size)) {
            FormatFileSize(size, text, sizeof(text));
            facts.sizeText = text;
        }
        // The buffer still holds the file size; without clearing it, a document with neither an
        // error nor a known kind would show the size as its picture text.
        text[0] = 0;
        if (d->LastError() != imgerr::kNone)
            std::snprintf(text, sizeof(text), "%s", d->ErrorText());
        else if (d->Kind() >= 0)
            DescribeImage(text, sizeof(text), nullptr, d->Kind(), d->NativeWidth(), d->NativeHeight(),
                          d->ColorClassOf(), false, false);
        facts.pictureText = text;
        facts.percent = ShownPercent(zoom_.Factor());
        facts.locked = zoom_.Locked();
        // Z and Shift held together ask for the detailed zoom. The native width must be above 0
        // because the next step divides by it.
        facts.detailedZoom = GetKeyState('Z') < 0 && GetKeyState(VK_SHIFT) < 0 && d->NativeWidth() > 0;
        // The decoded width as a percentage of the native one, rounded to nearest: 500 of 800
        // pixels is 62.5, plus 0.5 gives 63.
        if (facts.detailedZoom)
            facts.decodedPercent = static_cast<int>((d->Width() * 100.0) / d->NativeWidth() + 0.5);
        facts.viewZoom = view_.Zoom();
        facts.loading = d->IsLoading();
        facts.decoded = d->MainBitmap() || d->SourceBitmap();
        facts.decodeMs = d->DecodeMilliseconds();
    } else {
        // With no document the remembered name is cleared, so opening the same file again asks for
        // its icon anew.
        statusIconAsked_.clear();
    }
    facts.description = description_;
    status_.Build(facts);

    if (!statusBar_) return;
    ui::WindowDC barDC(statusBar_);
    const HDC dc = barDC.get();
    ui::Selection font(dc, reinterpret_cast<HFONT>(SendMessageA(statusBar_, WM_GETFONT, 0, 0)));
    // Text width in the bar's own font, which must be selected into dc first, plus 10 pixels of
    // room.
    auto widthOf = [&](const char* s) {
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &extent);
        return static_cast<int>(extent.cx) + 10;
    };
    // Two arrays indexed by the part's place in the bar: edges holds its right edge, logical the
    // number of its text in status_. They differ once the size part is left out: texts 0, 1, 3, 4,
    // 5, 6 then sit in places 0 to 5.
    int edges[7];
    int logical[7];
    int parts = 0;
    int x = 0;
    for (int i = 0; i < 7; ++i) {
        if (i == 2 && !options_.ViewerShowSize) continue;
        int w;
        // Part 5 is measured by a fixed sample, not its current text, so its width stays put while
        // the load text changes and the parts needn't be set again.
        if (i == 5)
            w = widthOf("Loaded in 99.9 s");
        else
            w = widthOf(status_.Text(i));
        // Room for the small icon and a gap beside the text of part 1.
        if (i == 1 && statusIcon_) w += GetSystemMetrics(SM_CXSMICON) + 5;
        x += w;
        logical[parts] = i;
        // Edges are running sums: widths of 50 and 30 give 50 and 80. The last part gets -1, which
        // tells the status bar to extend it to its right end.
        edges[parts++] = i == 6 ? -1 : x;
    }
    font.Restore();
    ApplyStatusParts(edges, logical, parts);
}

// Sends the status bar only what differs from shownStatus_, the record of what it was last given.
// That record must be updated with each message sent here, or later calls would skip a needed
// change or repeat a needless one.
void ViewerWindow::ApplyStatusParts(const int* edges, const int* logical, int parts) {
    ShownStatus& shown = shownStatus_;
    // The counts are compared first, so the edges are only compared over a length both sides have.
    const bool newParts = parts != shown.parts || !std::equal(edges, edges + parts, shown.edges);
    bool changed = newParts;
    for (int p = 0; p < parts && !changed; ++p) {
        const int i = logical[p];
        changed = std::strcmp(shown.text[p], status_.Text(i)) != 0 || (i == 1 && shown.icon != statusIcon_.get());
    }
    if (!changed) return;
    // Several parts usually change together: they are drawn once, after all
    // of them are set.
    const bool visible = IsWindowVisible(statusBar_) != FALSE;
    // Skipped for a hidden bar, because WM_SETREDRAW with TRUE can make a hidden window visible.
    if (visible) SendMessageA(statusBar_, WM_SETREDRAW, FALSE, 0);
    if (newParts) {
        SendMessageA(statusBar_, SB_SETPARTS, parts, reinterpret_cast<LPARAM>(edges));
        std::copy(edges, edges + parts, shown.edges);
        shown.parts = parts;
    }
    for (int p = 0; p < parts; ++p) {
        const int i = logical[p];
        // New parts force every text out again: a place may now hold another logical part, so the
        // text remembered for that place proves nothing.
        const bool textChanged = newParts || std::strcmp(shown.text[p], status_.Text(i)) != 0;
        if (i == 5) {
            // The part's data is its text, so other programs (a benchmark
            // waiting for "Loaded in") can read it from here.
            if (textChanged)
                SendMessageA(statusBar_, SB_SETTEXTA, p | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(status_.Text(5)));
        } else {
            if (textChanged) SendMessageA(statusBar_, SB_SETTEXTA, p, reinterpret_cast<LPARAM>(status_.Text(i)));
            if (i == 1 && (newParts || shown.icon != statusIcon_.get())) {
                SendMessageA(statusBar_, SB_SETICON, p, reinterpret_cast<LPARAM>(statusIcon_.get()));
                shown.icon = statusIcon_.get();
            }
            // The last part takes whatever width is left, so its text may be cut off; the tooltip
            // gives it in full. This relies on the SBARS_TOOLTIPS style set in CreateBars.
            if (i == 6 && textChanged)
                SendMessageA(statusBar_, SB_SETTIPTEXTA, p, reinterpret_cast<LPARAM>(status_.Text(i)));
        }
        if (textChanged) std::snprintf(shown.text[p], sizeof(shown.text[p]), "%s", status_.Text(i));
    }
    if (visible) {
        SendMessageA(statusBar_, WM_SETREDRAW, TRUE, 0);
        // Nothing was painted while redrawing was off, so the whole bar is marked for one repaint.
        InvalidateRect(statusBar_, nullptr, FALSE);
    }
}

// Paints the owner-drawn part: background, then the raised bar, then the text centred over both.
// The current document's load has precedence; if it isn't loading, the progress of the read-ahead
// is shown instead.
void ViewerWindow::DrawProgressPart(const DRAWITEMSTRUCT& item) {
    ImageDocument* d = CurrentDocument();
    ImageDocument* loading = d && d->IsLoading() ? d : (loads_.ReadAhead() && loads_.ReadAhead()->IsLoading() ? loads_.ReadAhead() : nullptr);
    RECT r = item.rcItem;
    HDC dc = item.hDC;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The 2 is a pixel of margin at each side. RefreshProgress subtracts the same amount, and the
    // two must agree for its comparison with progressDrawn_ to hold.
    const int filled = ProgressFilled(loading, r.right - r.left - 2);
    if (filled > 0) {
        RECT bar = {r.left + 1, r.top + 1, r.left + 1 + filled, r.bottom - 1};
        DrawEdge(dc, &bar, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    // Remembered so that RefreshProgress can tell whether a repaint would change the bar.
    progressDrawn_ = filled;
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, status_.Text(5), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// Pixels of bar for a load, where progress runs from 0 to 10000. The division rounds up, so a load
// that has barely started shows a pixel: width 100 at progress 1 gives (100 + 9999) / 10000 = 1,
// at 5000 it gives 50, at 10000 it gives 100. No load, or no room, gives 0.
int ViewerWindow::ProgressFilled(ImageDocument* loading, int width) {
    if (!loading || !loading->IsLoading() || width <= 0) return 0;
    return (width * std::clamp(loading->Progress(), 0, 10000) + 9999) / 10000;
}

void ViewerWindow::RefreshProgress(ImageDocument* loading) {
    if (!statusBar_ || !IsWindowVisible(statusBar_)) return;
    RECT part;
    // The progress text is logical part 5, but it moves to place 4 when RefreshStatus leaves the
    // size part out.
    const int progressPart = options_.ViewerShowSize ? 5 : 4;
    if (!SendMessageA(statusBar_, SB_GETRECT, progressPart, reinterpret_cast<LPARAM>(&part))) return;
    // Drawn at once, but only when the bar grows by a pixel (a redraw per
    // row would cost more than decoding it) or a finished load's bar goes.
    if (ProgressFilled(loading, part.right - part.left - 2) == progressDrawn_) return;
    InvalidateRect(statusBar_, &part, FALSE);
    // Paints now instead of waiting for the message queue to empty, so the bar moves even while
    // this thread is busy.
    UpdateWindow(statusBar_);
}

// Places the view in the area the bars leave free, centred and no larger than the zoomed picture
// needs. The bars are settled first, since their measured heights decide where that area begins
// and ends.
void ViewerWindow::Layout() {
    if (!hwnd_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    const bool full = IsFullScreen();
    int top = 0, bottom = client.bottom;
    // The bars' own state: the frame may not be shown yet.
    const bool toolBarVisible = toolBar_ && (GetWindowLongA(toolBar_, GWL_STYLE) & WS_VISIBLE);
    const bool statusBarVisible = statusBar_ && (GetWindowLongA(statusBar_, GWL_STYLE) & WS_VISIBLE);
    // The bars follow the frame's width; placing them again at the same
    // width only costs their redraw.
    const BarsLayout bars = {client.right, client.bottom, toolBarVisible, statusBarVisible};
    const bool barsMoved = bars.width != barsLayout_.width || bars.height != barsLayout_.height ||
                           bars.toolBar != barsLayout_.toolBar || bars.statusBar != barsLayout_.statusBar;
    barsLayout_ = bars;
    if (toolBarVisible) {
        // TB_AUTOSIZE makes the tool bar fit itself to the frame. It has to come before
        // GetWindowRect, or the old height would be measured; the same goes for WM_SIZE and the
        // status bar below.
        if (barsMoved) SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
        RECT r;
        GetWindowRect(toolBar_, &r);
        top = r.bottom - r.top + 2;
    }
    if (statusBarVisible) {
        if (barsMoved) SendMessageA(statusBar_, WM_SIZE, 0, 0);
        RECT r;
        GetWindowRect(statusBar_, &r);
        bottom -= r.bottom - r.top;
    }
    const int margin = full ? 0 : 1;
    // In a very small frame the bars can take more than there is; the areas then stop at 0 instead
    // of turning negative.
    const int areaW = std::max(0, static_cast<int>(client.right) - 2 * margin);
    const int areaH = std::max(0, bottom - top - 2 * margin);
    ImageDocument* d = CurrentDocument();
    SIZE frame = view_.FrameSize();
    // With nothing to show, the view shrinks to an empty rectangle, and the centring below is
    // skipped.
    if (!d || frame.cx == 0) {
        view_.Place(0, 0, 0, 0);
        return;
    }
    const int z = view_.Zoom();
    // The zoomed size is rounded up so that the last partial pixel still has room: 101 pixels at
    // 50 percent are (5050 + 99) / 100 = 51. A picture larger than the area gets the area's size.
    const int w = std::min(areaW, static_cast<int>((frame.cx * z + 99) / 100));
    const int h = std::min(areaH, static_cast<int>((frame.cy * z + 99) / 100));
    const int x = margin + (areaW - w) / 2;
    const int y = top + margin + (areaH - h) / 2;
    view_.Place(x, y, w, h);
}

// Loads a fresh menu each time, cuts it down to what fits the document and the options, shows it
// and runs the choice. As the menu is new on every call, removals here leave no trace for the next
// one.
void ViewerWindow::ShowContextMenu(POINT screen) {
    HMENU root = LoadMenuA(instance_, MAKEINTRESOURCEA(IDR_VIEWER_CONTEXT_MENU));
    if (!root) return;
    HMENU menu = GetSubMenu(root, 0);
    ImageDocument* d = CurrentDocument();
    const bool file = d != nullptr;
    auto removeCommand = [&](int command) { DeleteMenu(menu, command, MF_BYCOMMAND); };
    // Removes the item at the position of `command` and the separator after it.
    auto removeGroup = [&](std::initializer_list<int> commands) {
        int last = -1;
        for (int c : commands) {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                if (static_cast<int>(GetMenuItemID(menu, i)) == c) last = i;
            }
        }
        for (int c : commands) removeCommand(c);
        if (last >= 0) {
            const int after = last - static_cast<int>(commands.size()) + 1;
            MENUITEMINFOA info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE;
            if (GetMenuItemInfoA(menu, after, TRUE, &info) && (info.fType & MFT_SEPARATOR))
                DeleteMenu(menu, after, MF_BYPOSITION);
        }
    };
    // Finds a submenu by a command inside it, so it doesn't depend on places that earlier removals
    // have shifted. GetMenuState gives -1 for a command that isn't there.
    auto removeSubmenuWith = [&](int command) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            HMENU sub = GetSubMenu(menu, i);
            if (sub && GetMenuState(sub, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
                DeleteMenu(menu, i, MF_BYPOSITION);
                return;
            }
        }
    };
    if (!file || options_.DisableWallpaper) removeSubmenuWith(IDM_WALLPAPER_CENTRED);
    if (!file) removeSubmenuWith(IDM_OPEN_DEFAULT);
    if (!file || options_.DisableFileOps) removeSubmenuWith(IDM_COPY_TO);
    if (options_.DisableBrowser) removeCommand(IDM_BROWSE);
    if (options_.DisableOptions) removeCommand(IDM_OPTIONS);
    if (!file || options_.DisablePrint) removeCommand(IDM_PRINT);
    if (!file) removeCommand(IDM_RELOAD);
    if (options_.DisableOpen) removeCommand(IDM_OPEN);
    if (!file) removeGroup({IDM_ZOOM_IN, IDM_ZOOM_OUT, IDM_ACTUAL_SIZE, IDM_FIT});
    if (list_.Count() < 2) removeGroup({IDM_NEXT_IMAGE, IDM_PREVIOUS_IMAGE, IDM_SLIDE_SHOW});
    if (!d || d->PageCount() < 2) removeGroup({IDM_NEXT_PAGE, IDM_PREVIOUS_PAGE});
    // Some of these items may have been removed above; the calls then find nothing and change
    // nothing.
    for (int c : {IDM_PREVIOUS_IMAGE, IDM_NEXT_IMAGE, IDM_PREVIOUS_PAGE, IDM_NEXT_PAGE, IDM_ZOOM_IN,
                  IDM_ZOOM_OUT})
        EnableMenuItem(menu, c, MF_BYCOMMAND | (CommandEnabled(c) ? MF_ENABLED : MF_GRAYED));
    for (int c : {IDM_SLIDE_SHOW, IDM_FULL_SCREEN, IDM_LOCK_ZOOM})
        CheckMenuItem(menu, c, MF_BYCOMMAND | (CommandChecked(c) ? MF_CHECKED : MF_UNCHECKED));
    if (!options_.DisableBrowser) SetMenuDefaultItem(menu, IDM_BROWSE, FALSE);
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it, or 0 if the
    // menu was dismissed. The menu can thus be destroyed before the command runs.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd_, nullptr);
    // Destroying the root also destroys its submenus, among them the one just shown.
    DestroyMenu(root);
    if (chosen) OnCommand(chosen);
}

// To be called before the command runs: answers whether the cursor is on that command's tool-bar
// button, and fills in the button's rectangle. A false answer means the cursor should be left
// alone; the rectangle may then be untouched.
bool ViewerWindow::SnapCursorBefore(int command, RECT* button) {
    if (!options_.SnapToButtons || !toolBar_ || !IsNavigationCommand(command) || !IsWindowVisible(toolBar_))
        return false;
    if (!SendMessageA(toolBar_, TB_GETRECT, command, reinterpret_cast<LPARAM>(button))) return false;
    POINT p;
    GetCursorPos(&p);
    // TB_GETRECT gives coordinates within the tool bar, so the cursor's screen position is
    // converted to match.
    ScreenToClient(toolBar_, &p);
    return PtInRect(button, p) != FALSE;
}

// The second half, for use after SnapCursorBefore has answered true; it doesn't check toolBar_
// itself. The rectangle is fetched again, so the cursor follows the button if the command made it
// move. If there is no rectangle to be had, the cursor stays where it is.
void ViewerWindow::SnapCursorAfter(int command, const RECT&) {
    RECT r;
    if (!SendMessageA(toolBar_, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r))) return;
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(toolBar_, &centre);
    SetCursorPos(centre.x, centre.y);
}
