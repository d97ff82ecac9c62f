// The browser frame's bars and texts: tool bar, status bar with its parts
// and menu help, the title, check marks and the command states.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/list_texts.h"
#include "browser/window/browser_window.h"
#include "common/options.h"
#include "imagelib/image_kind.h"
#include "resources/resource.h"
#include "ui/command_tips.h"

namespace {

constexpr BYTE kPush = BTNS_BUTTON;
// A check group runs between separators: pressing one button releases its neighbours. The view
// buttons must therefore stay together in the table below.
constexpr BYTE kView = BTNS_CHECKGROUP;  // the five view styles show which one is in force

// 28 buttons from the program's strip of 16 x 16 images.
const ToolButton kButtons[] = {
    {23, IDM_BROWSER_UP, kPush},         {4, IDM_BROWSER_REFRESH, kPush},      {-1, 0, 0},
    {1, IDM_BROWSER_PREVIEW, kPush},     {10, IDM_BROWSER_VIEW, kPush},        {-1, 0, 0},
    {3, IDM_BROWSER_PRINT, kPush},       {0, IDM_BROWSER_WALLPAPER, kPush},    {-1, 0, 0},
    {7, IDM_BROWSER_COPY_TO, kPush},     {8, IDM_BROWSER_MOVE_TO, kPush},      {-1, 0, 0},
    {9, IDM_BROWSER_DELETE, kPush},      {-1, 0, 0},
    {11, IDM_BROWSER_RENAME, kPush},     {12, IDM_BROWSER_DESCRIBE, kPush},    {-1, 0, 0},
    {13, IDM_BROWSER_FIND_IMAGES, kPush}, {2, IDM_BROWSER_OPTIONS, kPush},     {-1, 0, 0},
    {14, IDM_BROWSER_THUMBNAILS, kView}, {15, IDM_BROWSER_LARGE_ICONS, kView}, {16, IDM_BROWSER_SMALL_ICONS, kView},
    {17, IDM_BROWSER_LIST, kView},       {18, IDM_BROWSER_DETAILS, kView},     {-1, 0, 0},
    {5, IDM_BROWSER_ABOUT, kPush},       {6, IDM_BROWSER_HELP, kPush},
};
// The count takes in the eight {-1, 0, 0} entries between the groups, beside 20 buttons with
// commands.
static_assert(sizeof(kButtons) / sizeof(kButtons[0]) == 28, "the tool bar has 28 buttons");

// View styles by LVStyle (0 large icons, 1 small icons, 2 list, 3 details,
// 4 thumbnails) and their commands.
constexpr int kViewCommands[] = {IDM_BROWSER_LARGE_ICONS, IDM_BROWSER_SMALL_ICONS, IDM_BROWSER_LIST,
                                 IDM_BROWSER_DETAILS, IDM_BROWSER_THUMBNAILS};

// The widths of texts in the window's font, measured with one context (a
// context asked for costs Wine as much as several measurements).
std::vector<int> TextWidths(HWND window, const std::vector<std::string>& texts) {
    // A width stays 0 for an empty text, for a failed measurement and when there is no context, so
    // the result has one entry per text in any case.
    std::vector<int> widths(texts.size(), 0);
    HDC dc = GetDC(window);
    if (!dc) return widths;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    for (size_t i = 0; i < texts.size(); ++i) {
        SIZE size = {};
        if (!texts[i].empty() && GetTextExtentPoint32A(dc, texts[i].c_str(), static_cast<int>(texts[i].size()), &size))
            widths[i] = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return widths;
}

// Reduces a file item to the plain facts that the command rules take. An image is a plain file
// whose kind is not negative; a folder or drive does not count as one, whatever its kind holds.
ItemFacts FactsOf(const FileItem& item) {
    ItemFacts f;
    f.plainFile = item.IsPlainFile();
    f.folder = item.type == FileItemType::Folder;
    f.parent = item.type == FileItemType::Parent;
    f.drive = item.type == FileItemType::Drive;
    f.container = item.isContainer;
    f.image = item.IsPlainFile() && item.kind >= 0;
    f.sequence = item.IsPlainFile() && item.IsSequenceFile();
    return f;
}

}  // namespace

// Both bars are created even when the options hide them; only their visibility differs. Up starts
// disabled, and UpdateCommandStates later sets it from the folder. SBARS_TOOLTIPS is needed for
// the tip that SetStatusParts gives the description part.
void BrowserWindow::CreateBars() {
    toolBar_ = CreateStripToolBar(hwnd_, IDC_BROWSER_TOOLBAR, instance_, IDB_VIEWER_TOOLBAR, 40, kButtons,
                                  sizeof(kButtons) / sizeof(kButtons[0]), options_.BrowserToolBar != 0, &toolBarArt_);
    if (toolBar_) SendMessageA(toolBar_, TB_ENABLEBUTTON, IDM_BROWSER_UP, FALSE);
    statusBar_ = CreateWindowExA(0, STATUSCLASSNAMEA, "",
                                 WS_CHILD | SBARS_SIZEGRIP | SBARS_TOOLTIPS | (options_.BrowserStatBar ? WS_VISIBLE : 0),
                                 0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(IDC_BROWSER_STATUS_BAR), instance_,
                                 nullptr);
}

// Runs after CreateBars, since the status bar has to exist to be given its font here. The file
// list must be created before the font is read from it.
void BrowserWindow::CreatePanes() {
    const auto id = [](int n) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(n)); };
    pathBox_.Create(hwnd_);
    for (int i = 0; i < splitter::kCount; ++i) {
        splitters_[i] = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_ETCHEDFRAME, 0, 0, 0, 0, hwnd_,
                                        id(IDC_BROWSER_TREE_SPLITTER + i), instance_, nullptr);
    }
    folderTree_.Create(hwnd_);
    if (options_.BrowserFolderTree) folderTree_.RebuildTree();
    fileList_.Create(hwnd_);
    // The path box takes the file list's font.
    HFONT font = fileList_.Handle() ? reinterpret_cast<HFONT>(SendMessageA(fileList_.Handle(), WM_GETFONT, 0, 0))
                                    : nullptr;
    // Without a list, or when the list reports no font of its own, the stock GUI font stands in,
    // so the measuring below has a font to select.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    pathBox_.SetFont(font);
    // TextWidths reads this font back with WM_GETFONT, so the parts are measured in the font they
    // are drawn in.
    if (statusBar_) SendMessageA(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Text height plus six pixels for the box around it: a font 13 pixels high gives 19.
    pathBoxHeight_ = metrics.tmHeight + 6;
    lastFocus_ = fileList_.Handle();
}

// Answers a tool tip's request for its text. With tips switched off it still returns true, but
// with an empty text, so that nothing is shown; false means that the id has no tip string.
bool BrowserWindow::OnToolTip(NMTTDISPINFOA* tip) {
    if (!options_.ToolTips) {
        tip->szText[0] = 0;
        tip->lpszText = tip->szText;
        return true;
    }
    const int text = ToolTipStringId(static_cast<int>(tip->hdr.idFrom));
    if (!text) return false;
    // With a module handle and a resource number in place of a pointer, the tip control loads the
    // string itself, so no buffer has to outlive this call.
    tip->hinst = instance_;
    tip->lpszText = MAKEINTRESOURCEA(text);
    return true;
}

// Builds the program's name, with its version if the option asks for it, then " - " and the folder
// once one is set. The folder appears as its full path or as the shell's display name.
void BrowserWindow::UpdateTitle() {
    if (!hwnd_) return;
    char title[MAX_PATH + 64];
    if (options_.VersionTitle)
        std::snprintf(title, sizeof(title), "%s v%s", "Pixora 32", "2.3");
    else
        std::snprintf(title, sizeof(title), "%s", "Pixora 32");
    std::string text = title;
    const std::string& folder = folder_.Folder();
    if (!folder.empty()) {
        text += " - ";
        if (options_.BrowserShowFullPath) {
            std::vector<char> shown(folder.begin(), folder.end());
            shown.push_back(0);
            OemToCharBuffA(shown.data(), shown.data(), static_cast<DWORD>(folder.size()));
            text += shown.data();
        } else {
            SHFILEINFOA info = {};
            // If the shell gives no display name, or an empty one, the path itself is shown.
            if (SHGetFileInfoA(folder.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME) && info.szDisplayName[0])
                text += info.szDisplayName;
            else
                text += folder;
        }
    }
    SetWindowTextA(hwnd_, text.c_str());
}

// Gathers six texts by fixed slot: 0 totals, 1 selection, size and date or shortcut target, 2
// name, 3 image facts, 4 description, 5 progress. SetStatusParts turns the slots that are not
// empty into parts. While menu help is up nothing is drawn; OnExitMenuLoop calls this again, so
// clearing the stale mark first loses no update.
void BrowserWindow::UpdateStatusBar() {
    statusStale_ = false;
    if (!statusBar_ || menuHelp_) return;
    std::vector<std::string> texts(6);
    HICON icon = nullptr;
    const ListTotals totals = folder_.Items().Totals();
    texts[0] = TotalsText(instance_, totals);
    const FocusPane pane = FocusedPane();
    if (pane == FocusPane::Shortcuts) texts[1] = shortcutsPane_.StatusTarget();
    // Slots 1 to 4 describe the list's focused item only while the list has the focus; otherwise
    // they stay empty, except for the target set above.
    FileItem* focused = pane == FocusPane::FileList ? fileList_.FocusedItem() : nullptr;
    if (focused) {
        const std::vector<FileItem*> selected = fileList_.SelectedItems();
        // Folders and drives in the selection are not counted. Two files of 1000 and 2000 bytes
        // selected with a folder give 2 files and 3000 bytes.
        int files = 0;
        uint64_t bytes = 0;
        for (const FileItem* item : selected) {
            if (item->IsPlainFile()) {
                ++files;
                bytes += item->size;
            }
        }
        // From two files on, the sum replaces the details of the focused item in slot 1; the name
        // and the later slots still follow the focus.
        if (files >= 2) {
            texts[1] = SelectionText(instance_, files, bytes);
        } else if (focused->type == FileItemType::Drive) {
            // Space is given for fixed, network and CD drives only; for another type, such as a
            // removable drive, the slot stays empty.
            const UINT type = GetDriveTypeA(focused->name.c_str());
            if (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_CDROM)
                texts[1] = DriveSpaceText(instance_, focused->name.c_str());
        } else if (focused->type != FileItemType::Parent) {
            char date[64] = {};
            LocaleColumnFormats formats(instance_);
            formats.DateTime(focused->lastWrite, date, sizeof(date));
            if (focused->IsPlainFile()) {
                char size[64] = {};
                ColumnText(*focused, column::kSize, formats, size, sizeof(size));
                texts[1] = std::string(size) + ", " + date;
            } else {
                texts[1] = date;
            }
        }
        texts[2] = focused->DisplayName();
        // The row's own icon, asked of the shell once per item: asking by
        // the file's name costs Wine about 50 ms in a folder of 100 000 files.
        const int iconIndex = folder_.Items().SmallIconIndex(*focused);
        // ImageList_GetIcon makes a new icon that must be destroyed by its owner; SetStatusParts
        // takes it over below. A negative index leaves the icon null.
        if (HIMAGELIST system = iconIndex >= 0 ? FileListView::SystemImageList(false) : nullptr)
            icon = ImageList_GetIcon(system, iconIndex, ILD_NORMAL);
        // Image facts need a known width and a kind that is neither negative nor kByExtension.
        if (focused->kind >= 0 && focused->kind != itemkind::kByExtension && focused->width > 0) {
            char description[300] = {};
            DescribeImage(description, sizeof(description), focused->name.c_str(),
                          static_cast<ImageKind>(focused->kind), focused->width, focused->height,
                          static_cast<ColorClass>(focused->colourClass), false, false);
            texts[3] = description;
        }
        if (focused->description) texts[4] = focused->description->text;
    }
    // The progress text counts only while the worker runs, so a text left from an earlier run is
    // not shown.
    texts[5] = worker_ && worker_->Running() ? progressText_ : std::string();
    SetStatusParts(texts, icon);
}

// Lays out the bar from the six slots and takes ownership of icon, which may be null. Empty slots
// get no part, so which records the slot behind each part: with only slots 0, 2 and 5 filled,
// parts 0, 1 and 2 show them.
void BrowserWindow::SetStatusParts(const std::vector<std::string>& texts, HICON icon) {
    statusTexts_ = texts;
    const std::vector<int> widths = TextWidths(statusBar_, texts);
    std::vector<int> edges;
    std::vector<int> which;
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        if (texts[i].empty()) continue;
        // Edges are running sums, each text having ten pixels to spare. Widths of 40 and 60 give
        // edges at 50 and 120; the name part also makes room for its icon.
        int width = widths[i] + 10;
        if (i == 2 && icon) width += GetSystemMetrics(SM_CXSMICON) + 5;
        x += width;
        edges.push_back(x);
        which.push_back(i);
    }
    RECT client;
    GetClientRect(statusBar_, &client);
    if (!texts[5].empty()) {
        // The progress part sits against the right edge.
        const int width = widths[5] + 10;
        // The part before the progress stretches up to it. With a client width of 600, a progress
        // width of 100 and a last edge of 120, that edge moves to 500. If the parts already reach
        // beyond 500, they keep their width and the progress gets what is left.
        if (!edges.empty()) edges.back() = std::max(edges.back(), static_cast<int>(client.right) - width);
        edges.push_back(-1);
        which.push_back(5);
    } else if (!edges.empty()) {
        // An edge of -1 runs to the right border of the bar, so the last part fills the rest.
        edges.back() = -1;
    }
    // With no text at all, one blank part remains; its slot of -1 stands for the empty text in the
    // loop below.
    if (edges.empty()) {
        edges.push_back(-1);
        which.push_back(-1);
    }
    // Leaves the single-text mode that menu help switches on, as the parts are not visible in it.
    SendMessageA(statusBar_, SB_SIMPLE, FALSE, 0);
    SendMessageA(statusBar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t part = 0; part < which.size(); ++part) {
        const int i = which[part];
        const char* text = i < 0 ? "" : texts[i].c_str();
        const WPARAM style = part | (i == 5 ? SBT_POPOUT : 0);
        SendMessageA(statusBar_, SB_SETTEXTA, style, reinterpret_cast<LPARAM>(text));
        // Parts are numbered anew with each layout, so a part that is not the name must have its
        // icon cleared, or it would keep one from an earlier layout.
        SendMessageA(statusBar_, SB_SETICON, part, reinterpret_cast<LPARAM>(i == 2 ? icon : nullptr));
        if (i == 4) SendMessageA(statusBar_, SB_SETTIPTEXTA, part, reinterpret_cast<LPARAM>(text));
    }
    // The bar shows the icon it was given: the one before it goes now.
    if (statusIcon_.get() != icon) statusIcon_.reset(icon);
}

// Shows a command's help string across the whole bar. A command without a string brings the normal
// parts back, so that the help of the item before it does not linger.
void BrowserWindow::ShowMenuHelp(UINT command) {
    if (!statusBar_) return;
    char text[512] = {};
    // Commands 30001 to 30099 share the string 30000: 30042 loads 30000, while 30100 loads its
    // own.
    const UINT id = command > 30000 && command < 30100 ? 30000 : command;
    if (!LoadStringA(instance_, id, text, sizeof(text))) {
        OnExitMenuLoop();
        return;
    }
    // While this is set, UpdateStatusBar leaves the bar alone, so a refresh cannot overwrite the
    // help text.
    menuHelp_ = true;
    SendMessageA(statusBar_, SB_SIMPLE, TRUE, 0);
    SendMessageA(statusBar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
}

void BrowserWindow::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    // Windows sends these flags with a null menu when the menu has closed.
    if (flags == 0xFFFF && !menu) {
        OnExitMenuLoop();
        return;
    }
    // For an item that opens a submenu, Windows passes its position and not a command, so it must
    // not be looked up as a string. System menu items get no help here either.
    if ((flags & MF_POPUP) || (flags & MF_SYSMENU)) {
        OnExitMenuLoop();
        return;
    }
    // A separator blanks the bar but stays in help mode, so the parts do not flash up between two
    // items.
    if (flags & MF_SEPARATOR) {
        menuHelp_ = true;
        SendMessageA(statusBar_, SB_SIMPLE, TRUE, 0);
        SendMessageA(statusBar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(""));
        return;
    }
    ShowMenuHelp(item);
}

// Does nothing unless help was showing, so it may be called freely. The flag must be cleared
// before the update, which returns early while it is set.
void BrowserWindow::OnExitMenuLoop() {
    if (!menuHelp_) return;
    menuHelp_ = false;
    UpdateStatusBar();
}

void BrowserWindow::OnContextMenu(HWND from, LPARAM where) {
    // The halves are signed: screens left of or above the main one have negative coordinates, and
    // 0xFFFF must become -1 for the keyboard test below.
    const POINT screen = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    // The preview and the shortcuts pane are asked first, and true from either ends the matter.
    if (preview_.OnContextMenu(from, screen) || shortcutsPane_.OnContextMenu(from, screen)) return;
    if (from == folderTree_.Handle()) {
        // Command states are refreshed before the tree or the list is asked for its menu, so that
        // they match the present focus and selection.
        UpdateCommandStates();
        folderTree_.OnContextMenu(screen);
        return;
    }
    // The click may also come from a direct child window of the list, hence the test of the
    // parent.
    if (from == fileList_.Handle() || GetParent(from) == fileList_.Handle()) {
        UpdateCommandStates();
        fileList_.OnContextMenu(from, screen);
        return;
    }
    int menuId = 0;
    if (from == toolBar_) menuId = IDR_BROWSER_TOOLBAR_MENU;
    else if (from == statusBar_) menuId = IDR_BROWSER_STATUS_MENU;
    if (!menuId) return;
    ui::Menu menu(LoadMenuA(instance_, MAKEINTRESOURCEA(menuId)));
    if (!menu) return;
    POINT at = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    // Both coordinates are -1 when the menu was asked for by keyboard; it then opens at the mouse
    // pointer.
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    // The resource is a menu bar whose first submenu is the popup. The choice reaches hwnd_ as an
    // ordinary command message, so no result is read here.
    TrackPopupMenu(GetSubMenu(menu.get(), 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
}

// Brings a menu up to date just before it shows: command states first, then the check marks of the
// preview, auto refresh and shortcuts. Paste is worked out at this moment, as the clipboard can
// change without the window taking part.
void BrowserWindow::OnInitMenuPopup(HMENU menu) {
    UpdateCommandStates();
    preview_.UpdateCheckMarks(menu);
    if (refresh_) {
        CheckMenuItem(menu, IDM_BROWSER_AUTO_REFRESH,
                      MF_BYCOMMAND | (refresh_->AutoRefreshChecked() ? MF_CHECKED : MF_UNCHECKED));
    }
    shortcutsPane_.UpdateCheckMarks(menu);
    // Paste needs a file list on the clipboard and a folder to write to.
    const bool paste = CanPaste();
    EnableMenuItem(menu, IDM_BROWSER_PASTE, MF_BYCOMMAND | (paste ? MF_ENABLED : MF_GRAYED));
}

// Takes one snapshot of focus, folder and selection for the command rules, so that every command
// in a pass is judged by the same state. The tree is asked only when it has the focus. The focused
// item is kept apart from the selection, because a list item can have the focus without being
// selected.
CommandFacts BrowserWindow::GatherFacts() const {
    CommandFacts f;
    f.focus = FocusedPane();
    f.loaded = loaded_;
    f.writable = folder_.Writable();
    f.previewShown = PreviewShown();
    f.cameraPresent = cameraPresent_;
    if (f.focus == FocusPane::Tree) {
        f.treeCanDelete = folderTree_.CanDeleteSelection();
        f.treeCanRename = folderTree_.CanRenameSelection();
    }
    if (FileItem* focused = fileList_.FocusedItem()) {
        f.hasFocusedItem = true;
        f.focused = FactsOf(*focused);
    }
    for (const FileItem* item : fileList_.SelectedItems()) f.selected.push_back(FactsOf(*item));
    return f;
}

// Judges each governed command once and gives the result to the menu, the tool bar and
// enabledNow_, which CommandEnabledNow reads. Without a window it only clears the stale mark.
void BrowserWindow::UpdateCommandStates() {
    statesStale_ = false;
    if (!hwnd_) return;
    const CommandFacts facts = GatherFacts();
    enabledNow_.clear();
    HMENU menu = menu_;
    for (int command : GovernedCommands()) {
        const bool on = ::CommandEnabled(command, facts);
        if (on) enabledNow_.push_back(command);
        if (menu) EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        if (toolBar_) SendMessageA(toolBar_, TB_ENABLEBUTTON, command, on);
    }
    // Up and the camera command are set after the loop from their own conditions, so these have
    // the last word.
    if (toolBar_) SendMessageA(toolBar_, TB_ENABLEBUTTON, IDM_BROWSER_UP, folder_.CanGoUp());
    if (PreviewShown()) preview_.FollowFocus();
    if (menu) EnableMenuItem(menu, IDM_BROWSER_CAMERA, MF_BYCOMMAND | (cameraPresent_ ? MF_ENABLED : MF_GRAYED));
}

// Answers from the last UpdateCommandStates and judges nothing afresh. A command outside the
// governed list counts as enabled.
bool BrowserWindow::CommandEnabledNow(int command) const {
    const std::vector<int>& governed = GovernedCommands();
    if (std::find(governed.begin(), governed.end(), command) == governed.end()) return true;
    return std::find(enabledNow_.begin(), enabledNow_.end(), command) != enabledNow_.end();
}

// Tells whether a command carries a check mark, from the options where they decide it and
// otherwise from the file list. A preview location other than 0, 1 or 2 checks none of the three
// places, while any shortcuts location but 0 counts as right.
bool BrowserWindow::CommandCheckedNow(int command) const {
    switch (command) {
    case IDM_BROWSER_TOOL_BAR: return options_.BrowserToolBar != 0;
    case IDM_BROWSER_STATUS_BAR: return options_.BrowserStatBar != 0;
    case IDM_BROWSER_PATH_BOX: return options_.BrowserPathBox != 0;
    case IDM_BROWSER_FOLDER_TREE: return options_.BrowserFolderTree != 0;
    case IDM_BROWSER_SHORTCUTS_PANE: return options_.BrowserShortcuts != 0;
    case IDM_BROWSER_PREVIEW_PANE: return options_.BrowserPreview != 0;
    case IDM_BROWSER_PREVIEW_LEFT: return options_.PreviewLoc == 0;
    case IDM_BROWSER_PREVIEW_CENTRE: return options_.PreviewLoc == 1;
    case IDM_BROWSER_PREVIEW_RIGHT: return options_.PreviewLoc == 2;
    case IDM_BROWSER_SHORTCUTS_LEFT: return options_.ShortcutsLoc == 0;
    case IDM_BROWSER_SHORTCUTS_RIGHT: return options_.ShortcutsLoc != 0;
    case IDM_BROWSER_SHOW_HIDDEN: return options_.ShowHidden != 0;
    case IDM_BROWSER_HIDE_NON_IMAGES: return options_.ShowImgOnly != 0;
    default: break;
    }
    return fileList_.CommandChecked(command);
}

// Sets or clears the mark of each listed command in the main menu, then the view buttons. A new
// command with a check mark has to be added to this table as well as answered by
// CommandCheckedNow.
void BrowserWindow::ApplyChecks() {
    static const int kChecks[] = {
        IDM_BROWSER_TOOL_BAR,      IDM_BROWSER_STATUS_BAR,     IDM_BROWSER_PATH_BOX,
        IDM_BROWSER_FOLDER_TREE,   IDM_BROWSER_SHORTCUTS_PANE, IDM_BROWSER_PREVIEW_PANE,
        IDM_BROWSER_PREVIEW_LEFT,  IDM_BROWSER_PREVIEW_CENTRE, IDM_BROWSER_PREVIEW_RIGHT,
        IDM_BROWSER_SHORTCUTS_LEFT, IDM_BROWSER_SHORTCUTS_RIGHT, IDM_BROWSER_SHOW_HIDDEN,
        IDM_BROWSER_HIDE_NON_IMAGES, IDM_BROWSER_THUMBNAILS,    IDM_BROWSER_LARGE_ICONS,
        IDM_BROWSER_SMALL_ICONS,   IDM_BROWSER_LIST,           IDM_BROWSER_DETAILS,
        IDM_BROWSER_SORT_EXTENSION, IDM_BROWSER_SORT_NAME,     IDM_BROWSER_SORT_SIZE,
        IDM_BROWSER_SORT_TYPE,     IDM_BROWSER_SORT_DATE,      IDM_BROWSER_SORT_IMAGE,
        IDM_BROWSER_SORT_DESCRIPTION, IDM_BROWSER_SORT_FORWARD, IDM_BROWSER_SORT_REVERSE,
        IDM_BROWSER_COLUMN_SIZE,   IDM_BROWSER_COLUMN_TYPE,    IDM_BROWSER_COLUMN_DATE,
        IDM_BROWSER_COLUMN_IMAGE,  IDM_BROWSER_COLUMN_DESCRIPTION,
    };
    for (int c : kChecks) {
        if (menu_) CheckMenuItem(menu_, c, MF_BYCOMMAND | (CommandCheckedNow(c) ? MF_CHECKED : MF_UNCHECKED));
    }
    if (toolBar_) {
        // Each of the five buttons is set explicitly, since messages, unlike clicks, state one
        // button's condition: with LVStyle 3, details goes down and the other four are released.
        for (int style = 0; style < 5; ++style)
            SendMessageA(toolBar_, TB_CHECKBUTTON, kViewCommands[style], options_.LVStyle == style);
    }
}
