// The browser window itself under Wine: folders entered and refused, the
// start folder, titles, layouts with panes hidden and a narrow window, the
// splitters dragged with the mouse, accelerators typed on the keyboard,
// command states of selections and the hand-over to the viewer.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "browser/list_texts.h"
#include "browser/window/browser_window.h"
#include "browser/window/viewer_link.h"
#include "tests/browser_window/browser_test_loop.h"
#include "common/options.h"
#include "resources/resource.h"
#include "tests/viewer/viewer_fixture.h"
#include "ui/message_boxes.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using viewer_test::DialogWatcher;

// Records the last hand-over and answers it with accept, so a test can see what the browser passed
// on without a real viewer. The browser only gets its address, so it must outlive the browser.
class FakeViewer : public ViewerLink {
public:
    // The request is stored before the answer is given, so a refused call leaves its paths, start
    // and slide flag readable as well.
    bool ShowFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) override {
        shown = paths;
        start = startIndex;
        slide = slideShow;
        return accept;
    }
    HWND ViewerHandle() const override { return nullptr; }
    bool accept = true;
    std::vector<std::string> shown;
    // Stays -1 until a first call; a test must know that a call came before it uses start as an
    // index into shown.
    int start = -1;
    bool slide = false;
};

// The event carries no coordinates, so the press or release happens wherever the pointer is.
// Callers move the pointer first.
void MouseButton(bool down) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

// Gives each test a fresh picture folder, settings that a test may change before or after the
// window exists, and a recording viewer. The usual order is to set options_, call Open, put the
// focus where keys should go, then type. Open and Type run the message loop before they return, so
// checks can follow directly.
class BrowserWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Entering a folder also changes the process's current directory, which would leak into
        // later tests; TearDown puts this one back.
        GetCurrentDirectoryA(sizeof(savedDirectory_), savedDirectory_);
        folder_ = viewer_test::MakePictureFolder("pixora-browser-window");
        CreateDirectoryA((folder_ + "\\sub").c_str(), nullptr);
        options_.SaveBrowserWindow = 1;  // no placement in the registry
        options_.RememberDir = 0;
        options_.BrowserWndSize[0] = 760;
        options_.BrowserWndSize[1] = 520;
        options_.ReadImgHdrs = 1;
    }
    void TearDown() override {
        // The browser goes first, while options_ and viewer_ still exist and before the directory
        // is restored, so nothing it does while closing can follow the restoring.
        browser_.reset();
        SetCurrentDirectoryA(savedDirectory_);
    }

    // Creates and shows a browser on options_ as they stand now. The returned reference is good
    // until the next Open or reset. With a browser still open, the new one is built before the
    // assignment destroys the old, so tests that reopen reset browser_ first. With enterFolder
    // false the window stays without a folder.
    BrowserWindow& Open(bool enterFolder = true) {
        browser_ = std::make_unique<BrowserWindow>(GetModuleHandleA(nullptr), options_, &viewer_);
        EXPECT_TRUE(browser_->Create(nullptr, nullptr, SW_SHOW));
        if (enterFolder) {
            EXPECT_TRUE(browser_->EnterFolder(folder_, "", true));
        }
        Settle(100);
        return *browser_;
    }
    // The program's loop for a while: accelerators first, then idle steps.
    void Settle(DWORD ms = 150) { browser_test::Settle(browser_.get(), ms); }
    // The file list in front with the keyboard focus, ready for typed keys.
    void FocusList() { browser_test::FocusPane(*browser_, browser_->FileListWindow()); }
    // Presses a key with the held ones down and then runs the loop for 250 ms, so the command has
    // its effect before the caller checks. The key goes to whatever has the keyboard focus, which
    // the caller must set beforehand.
    void Type(WORD key, std::initializer_list<WORD> held = {}) {
        gui::PressKey(key, held);
        Settle(250);
    }
    int RowOf(const std::string& name) { return browser_test::RowOf(*browser_, name); }
    void Select(std::initializer_list<const char*> names) { browser_test::SelectRows(*browser_, names); }
    // The child's rectangle in the parent's client coordinates. MapWindowPoints treats the RECT as
    // two points, its corners: with the client origin at screen (100, 80), a child at screen left
    // 300 comes out at 200.
    static RECT ChildRect(HWND parent, HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    std::string Title() { return gui::WindowText(browser_->Handle()); }
    // Drags splitter index from its middle by six steps of (dx, dy) with the
    // mouse, checking the cursor over it first.
    void DragSplitter(int index, int dx, int dy, int cursorId) {
        FocusList();
        HWND w = browser_->Handle();
        // A fatal check here leaves only this helper; the calling test goes on with its own
        // checks, which then fail because nothing was dragged.
        ASSERT_TRUE(IsWindowVisible(browser_->SplitterWindow(index)));
        const RECT bar = ChildRect(w, browser_->SplitterWindow(index));
        POINT start = {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
        ClientToScreen(w, &start);
        gui::MoveMouse(start);
        Settle(100);
        // LoadCursor hands out one shared handle for a resource, so comparing handles tells which
        // cursor is set. The wait before it lets the window answer the pointer's arrival.
        EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(cursorId)));
        // The whole drag is queued before the window sees its start: the
        // splitter's loop runs inside this thread's message handling.
        MouseButton(true);
        // Each position is counted from the start point, not from the last step, so the drag ends
        // exactly six steps away: dx 15 gives 90 pixels.
        for (int step = 1; step <= 6; ++step) gui::MoveMouse({start.x + step * dx, start.y + step * dy});
        MouseButton(false);
        Settle(300);
    }
    // Asks the shell instead of cutting the path, since the display name need not equal the last
    // path component. The zeroed struct gives an empty string if the call fails.
    static std::string ShellTitle(const std::string& folder) {
        SHFILEINFOA info = {};
        SHGetFileInfoA(folder.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
        return info.szDisplayName;
    }

    // Members are destroyed from the bottom up, so browser_ is gone before the viewer and the
    // options it refers to. Keep browser_ below them.
    gui::ScreenLock screen_;
    Options options_;
    FakeViewer viewer_;
    std::unique_ptr<BrowserWindow> browser_;
    std::string folder_;
    char savedDirectory_[MAX_PATH] = {};
};

TEST_F(BrowserWindowTest, EntersAFolderAndListsIt) {
    BrowserWindow& b = Open();
    EXPECT_TRUE(b.Loaded());
    HWND w = b.Handle();
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof(cls));
    EXPECT_STREQ(cls, "QRNBrowser");
    // GetDlgItem looks only among direct children, so this also fails for a pane that exists but
    // has another parent.
    for (int id : {IDC_BROWSER_STATUS_BAR, IDC_BROWSER_TOOLBAR, IDC_BROWSER_TREE_SPLITTER,
                   IDC_BROWSER_SHORTCUTS_SPLITTER, IDC_BROWSER_RIGHT_SPLITTER, IDC_BROWSER_PREVIEW_SPLITTER,
                   IDC_BROWSER_PREVIEW_FRAME, IDC_BROWSER_PATH_BOX, IDC_BROWSER_TREE, IDC_BROWSER_FILE_LIST,
                   IDC_BROWSER_SHORTCUTS})
        EXPECT_TRUE(GetDlgItem(w, id)) << id;
    for (const char* name : {"..", "a.bmp", "b.bmp", "big.bmp", "notes.txt", "sub"}) EXPECT_GE(RowOf(name), 0) << name;
    EXPECT_EQ(gui::WindowText(b.PathBoxWindow()), b.Folder().Folder());
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof(current), current);
    // The folder object and the process's current directory must agree after entering, because
    // relative file names resolve against the latter.
    EXPECT_EQ(b.Folder().Folder(), current);
    // The tool bar: 28 buttons, up enabled below a drive root.
    EXPECT_EQ(SendMessageA(b.ToolBar(), TB_BUTTONCOUNT, 0, 0), 28);
    EXPECT_TRUE(SendMessageA(b.ToolBar(), TB_ISBUTTONENABLED, IDM_BROWSER_UP, 0));
    // The first part counts the listed files.
    ASSERT_FALSE(b.StatusParts().empty());
    EXPECT_EQ(b.StatusParts()[0], TotalsText(GetModuleHandleA(nullptr), b.Folder().Items().Totals()));
    // This figure follows from what MakePictureFolder writes; a file added there changes it.
    EXPECT_EQ(b.Folder().Items().Totals().files, 7);
    // A palette of its own on a palette display only.
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // Both sides are booleans, so one line checks both directions: at 8 bits per pixel a palette
    // must exist, at 24 or 32 it must be null.
    EXPECT_EQ(b.BrowserPalette() != nullptr, bits <= 8) << bits;
    gui::SaveScreenshot(w, gui::ScreenshotPath("browser_window_folder.bmp"));

    // The preview below the tree follows the focus to an image.
    Select({"c.bmp"});
    // The preview does not appear at once, so it is polled for up to five seconds. The condition
    // itself calls Settle, which gives the browser its idle steps between two looks.
    EXPECT_TRUE(gui::PumpUntil(
        [&] {
            Settle(50);
            return b.Preview().ShownPath() == folder_ + "\\c.bmp";
        },
        5000))
        << b.Preview().ShownPath();
    Settle(300);
    EXPECT_TRUE(IsWindowVisible(b.Preview().View().Handle()));
    const RECT shown = ChildRect(w, b.Preview().View().Handle());
    const PaneBox& area = b.LastLayout().previewArea;
    EXPECT_GE(shown.left, area.left);
    EXPECT_LE(shown.right, area.right);
    EXPECT_GE(shown.top, area.top);
    gui::SaveScreenshot(w, gui::ScreenshotPath("browser_window_preview.bmp"));
}

TEST_F(BrowserWindowTest, TitleTexts) {
    struct Case {
        int versionTitle, fullPath;
        std::string prefix;
        bool full;
    };
    // Each row pairs the two settings with the prefix and the kind of folder name they should
    // give. The version belongs to the prefix alone and the path setting to the rest alone, so all
    // four combinations are listed.
    const Case cases[] = {
        {1, 0, "Pixora 32 v2.3 - ", false},
        {0, 0, "Pixora 32 - ", false},
        {1, 1, "Pixora 32 v2.3 - ", true},
        {0, 1, "Pixora 32 - ", true},
    };
    Open(false);
    EXPECT_EQ(Title(), "Pixora 32") << "no folder yet";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + (c.full ? "full" : "shell"));
        options_.VersionTitle = c.versionTitle;
        options_.BrowserShowFullPath = c.fullPath;
        // The options change under an open window, and entering the folder is what rebuilds the
        // title. From the second row on it is the folder already shown, so entering it again must
        // still refresh the text.
        ASSERT_TRUE(browser_->EnterFolder(folder_ + "\\sub", "", true));
        const std::string folder = browser_->Folder().Folder();
        EXPECT_EQ(Title(), c.prefix + (c.full ? folder : ShellTitle(folder)));
    }
}

TEST_F(BrowserWindowTest, StartFolderWalksUpTheRememberedOne) {
    char current[MAX_PATH];
    SetCurrentDirectoryA((folder_ + "\\sub").c_str());
    // Read back instead of reusing the string that was set, so the expected value has the spelling
    // Windows reports.
    GetCurrentDirectoryA(sizeof(current), current);
    struct Case {
        const char* name;
        int rememberDir;
        std::string lastFolder;
        std::string expected;
    };
    // The first row loses two levels: gone\deeper does not exist, nor does gone, so the walk ends
    // at folder_. In the last row no parent is left to find, and the current directory takes over.
    const Case cases[] = {
        {"gone folders walked up", 1, folder_ + "\\gone\\deeper", folder_},
        {"the folder itself", 1, folder_ + "\\sub", folder_ + "\\sub"},
        {"nothing remembered", 1, "", current},
        {"not remembering", 0, folder_, current},
        {"nothing left of it", 1, "Q:\\nowhere\\at\\all", current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing a folder moves the current directory, so each row starts again from the same
        // one; otherwise the rows that expect current would depend on the row before.
        SetCurrentDirectoryA(current);
        options_.RememberDir = c.rememberDir;
        std::snprintf(options_.LastFolder, sizeof(options_.LastFolder), "%s", c.lastFolder.c_str());
        Open(false);
        browser_->ShowStartFolder();
        EXPECT_EQ(_stricmp(browser_->Folder().Folder().c_str(), c.expected.c_str()), 0)
            << browser_->Folder().Folder();
        // Closed before the next row fills LastFolder, since a browser that leaves stores its own
        // folder there.
        browser_.reset();
    }
    // Leaving stores the folder shown.
    options_.LastFolder[0] = 0;
    Open();
    browser_->Destroy();
    EXPECT_EQ(_stricmp(options_.LastFolder, folder_.c_str()), 0) << options_.LastFolder;
}

TEST_F(BrowserWindowTest, AFolderThatCannotBeEnteredKeepsThePrevious) {
    BrowserWindow& b = Open();
    // Folder, row count and title are taken before the attempt; a refused folder must leave all
    // three and the current directory as they were.
    const std::string before = b.Folder().Folder();
    const int rows = ListView_GetItemCount(b.FileListWindow());
    const std::string title = Title();
    const std::string missing = folder_ + "\\no such folder";
    std::vector<std::string> texts;
    {
        // The message box is modal, so EnterFolder returns only once it is answered. The watcher
        // must therefore exist before the call.
        DialogWatcher watcher;
        EXPECT_FALSE(b.EnterFolder(missing, "", true));
        texts = watcher.Texts();
    }
    ASSERT_EQ(texts.size(), 1u);
    char expected[1100] = {};
    LoadFormattedString(expected, GetModuleHandleA(nullptr), IDS_CANNOT_CHANGE_FOLDER, missing.c_str());
    EXPECT_EQ(texts[0], expected);
    EXPECT_EQ(b.Folder().Folder(), before);
    EXPECT_EQ(ListView_GetItemCount(b.FileListWindow()), rows);
    EXPECT_GE(RowOf("a.bmp"), 0) << "the rows still name living items";
    EXPECT_EQ(Title(), title);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof(current), current);
    EXPECT_EQ(before, current);
}

TEST_F(BrowserWindowTest, OnlyTheFileListShownFillsTheClientBetweenTheBars) {
    // Set before Open, because the first layout is made from these values.
    options_.BrowserFolderTree = 0;
    options_.BrowserPathBox = 0;
    options_.BrowserPreview = 0;
    options_.BrowserShortcuts = 0;
    BrowserWindow& b = Open();
    HWND w = b.Handle();
    RECT client;
    GetClientRect(w, &client);
    const RECT list = ChildRect(w, b.FileListWindow());
    const RECT tool = ChildRect(w, b.ToolBar());
    const RECT status = ChildRect(w, b.StatusBar());
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.top, tool.bottom);
    EXPECT_GE(list.right, client.right);
    // The list must leave no gap above the status bar and may reach at most one pixel under it:
    // with the bar's top at 480, a bottom of 480 or 481 passes.
    EXPECT_GE(list.bottom, status.top);
    EXPECT_LE(list.bottom, status.top + 1);
    for (HWND pane : {b.Tree(), b.PathBoxWindow(), b.ShortcutsList()}) EXPECT_FALSE(IsWindowVisible(pane));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(IsWindowVisible(b.SplitterWindow(i))) << i;
    gui::SaveScreenshot(w, gui::ScreenshotPath("browser_window_list_only.bmp"));
}

TEST_F(BrowserWindowTest, ANarrowWindowKeepsTheListAndTheStoredPositions) {
    // This position lies outside the 250 pixel window set below, so the layout has to squeeze the
    // tree to leave room for the list.
    options_.TVSplitPos = 400;
    options_.BrowserShortcuts = 1;
    options_.ShortcutsLoc = 2;
    options_.SCSplitPos = 150;
    BrowserWindow& b = Open();
    HWND w = b.Handle();
    SetWindowPos(w, nullptr, 0, 0, 250, 400, SWP_NOMOVE | SWP_NOZORDER);
    Settle(100);
    RECT client;
    GetClientRect(w, &client);
    const RECT list = ChildRect(w, b.FileListWindow());
    EXPECT_GE(list.right - list.left, 94) << "client " << client.right;
    const RECT tree = ChildRect(w, b.Tree());
    EXPECT_GE(tree.right - tree.left, 47);
    // The squeezed positions are for this layout only. If they were written back, widening the
    // window again would not restore the places the user chose.
    EXPECT_EQ(options_.TVSplitPos, 400);
    EXPECT_EQ(options_.SCSplitPos, 150);
    // The minimum tracking size.
    RECT frame;
    GetWindowRect(w, &frame);
    EXPECT_GE(frame.right - frame.left, 250);
    // The minimum must also hold for a size set by a program, not just for dragging the border:
    // 100 by 100 asked has to give at least 250 by 250.
    SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    Settle(50);
    GetWindowRect(w, &frame);
    EXPECT_GE(frame.right - frame.left, 250);
    EXPECT_GE(frame.bottom - frame.top, 250);
}

TEST_F(BrowserWindowTest, PaneTogglesByKeyboardStayAcrossARestart) {
    BrowserWindow& b = Open();
    FocusList();
    ASSERT_TRUE(IsWindowVisible(b.Tree()));
    // Ties an accelerator to the option it flips and the menu item that shows the check mark. The
    // pointer to member lets one loop read the right field of options_.
    struct Toggle {
        WORD key;
        int32_t Options::*setting;
        int command;
    };
    const Toggle toggles[] = {
        {'F', &Options::BrowserFolderTree, IDM_BROWSER_FOLDER_TREE},
        {'T', &Options::BrowserToolBar, IDM_BROWSER_TOOL_BAR},
        {'B', &Options::BrowserStatBar, IDM_BROWSER_STATUS_BAR},
        {'D', &Options::BrowserPathBox, IDM_BROWSER_PATH_BOX},
        {'Q', &Options::BrowserShortcuts, IDM_BROWSER_SHORTCUTS_PANE},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.command);
        const int32_t before = options_.*t.setting;
        // Repeated for each key, because a pane that has just been shown may have taken the focus.
        FocusList();
        Type(t.key, {VK_CONTROL, VK_SHIFT});
        EXPECT_EQ(options_.*t.setting, !before);
        EXPECT_EQ((GetMenuState(b.MenuBar(), t.command, MF_BYCOMMAND) & MF_CHECKED) != 0, !before);
    }
    // The loop accepts either starting value, but these lines rely on the defaults: four panes
    // start shown and are now hidden, while the shortcuts start hidden and now appear.
    EXPECT_FALSE(IsWindowVisible(b.Tree()));
    EXPECT_FALSE(IsWindowVisible(b.ToolBar()));
    EXPECT_FALSE(IsWindowVisible(b.StatusBar()));
    EXPECT_FALSE(IsWindowVisible(b.PathBoxWindow()));
    EXPECT_TRUE(IsWindowVisible(b.ShortcutsList()));
    // The menu bar goes and comes back.
    FocusList();
    Type('M', {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(GetMenu(b.Handle()), nullptr);
    EXPECT_EQ(options_.BrowserMenu, 0);

    // A new browser with the same settings shows the same panes.
    browser_.reset();
    BrowserWindow& again = Open();
    EXPECT_FALSE(IsWindowVisible(again.Tree()));
    EXPECT_FALSE(IsWindowVisible(again.ToolBar()));
    EXPECT_FALSE(IsWindowVisible(again.StatusBar()));
    EXPECT_FALSE(IsWindowVisible(again.PathBoxWindow()));
    EXPECT_TRUE(IsWindowVisible(again.ShortcutsList()));
    EXPECT_EQ(GetMenu(again.Handle()), nullptr);
    FocusList();
    Type('M', {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(GetMenu(again.Handle()));
    FocusList();
    Type('F', {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(IsWindowVisible(again.Tree()));
    EXPECT_EQ(GetFocus(), again.Tree()) << "the shown pane takes the focus";
}

TEST_F(BrowserWindowTest, DraggingTheTreeSplitterWithTheMouseStoresItsPosition) {
    options_.TVSplitPos = 200;
    BrowserWindow& b = Open();
    const RECT bar = ChildRect(b.Handle(), b.SplitterWindow(splitter::kTree));
    EXPECT_EQ((bar.left + bar.right) / 2, 200);
    // Six steps of 15 move the bar's middle from 200 to 290. The bar is 6 pixels wide, so the tree
    // ends near 287 and the list begins near 293; two pixels of slack are allowed.
    DragSplitter(splitter::kTree, 15, 0, IDC_SPLIT_SIDEWAYS_CURSOR);
    EXPECT_NEAR(options_.TVSplitPos, 290, 2);
    EXPECT_NEAR(ChildRect(b.Handle(), b.Tree()).right, 287, 2);
    EXPECT_NEAR(ChildRect(b.Handle(), b.FileListWindow()).left, 293, 2);
}

TEST_F(BrowserWindowTest, DraggingThePreviewSplitterStoresTheHeightFromTheBottom) {
    options_.BrowserPreview = 1;
    options_.PreviewLoc = 1;
    // Measured from the bottom edge, so dragging up makes it larger: 120 plus six steps of 15
    // gives 210.
    options_.PVHeightUFL = 120;
    BrowserWindow& b = Open();
    DragSplitter(splitter::kPreview, 0, -15, IDC_SPLIT_UPDOWN_CURSOR);
    EXPECT_NEAR(options_.PVHeightUFL, 210, 2);
    RECT client;
    GetClientRect(b.Handle(), &client);
    // The layout counts from the top. With a client height of 480 and a stored height of 210 the
    // splitter stands at 481 - 210 = 271.
    EXPECT_EQ(b.LastLayout().positions[splitter::kPreview], client.bottom + 1 - options_.PVHeightUFL);
}

TEST_F(BrowserWindowTest, AcceleratorsReachTheirCommands) {
    BrowserWindow& b = Open();
    FocusList();
    Type(VK_F11);
    // The option, the list's window style and the tool bar's pressed button are three separate
    // states, and one key has to change them together.
    EXPECT_EQ(options_.LVStyle, 2);
    EXPECT_EQ(GetWindowLongA(b.FileListWindow(), GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    EXPECT_TRUE(SendMessageA(b.ToolBar(), TB_ISBUTTONCHECKED, IDM_BROWSER_LIST, 0));
    Type(VK_F12);
    EXPECT_EQ(options_.LVStyle, 3);
    EXPECT_EQ(GetWindowLongA(b.FileListWindow(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    // Sorting from the number pad: by size, then reversed.
    Type(VK_NUMPAD2);
    EXPECT_EQ(options_.SortMethod, 1);
    EXPECT_LT(RowOf("b.bmp"), RowOf("big.bmp"));
    Type(VK_SUBTRACT);
    EXPECT_EQ(options_.SortReverse, 1);
    EXPECT_GT(RowOf("b.bmp"), RowOf("big.bmp"));
    // Puts the order back to method 0, not reversed, which also shows that the plus key undoes the
    // minus key.
    Type(VK_NUMPAD1);
    Type(VK_ADD);
    EXPECT_EQ(options_.SortMethod, 0);
    EXPECT_EQ(options_.SortReverse, 0);
    // Into a folder with Enter, back up with Backspace (the folder left selected).
    Select({"sub"});
    FocusList();
    Type(VK_RETURN);
    EXPECT_EQ(b.Folder().Folder(), folder_ + "\\sub");
    FocusList();
    Type(VK_BACK);
    EXPECT_EQ(b.Folder().Folder(), folder_);
    const FileItem* focused = b.FileList().FocusedItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name, "sub");
    // Ctrl+I hides what is not an image.
    Type('I', {VK_CONTROL});
    EXPECT_EQ(options_.ShowImgOnly, 1);
    EXPECT_LT(RowOf("notes.txt"), 0);
    EXPECT_GE(RowOf("a.bmp"), 0);
    // The path box: a typed folder with Enter.
    SetWindowTextA(b.PathBoxWindow(), (folder_ + "\\sub").c_str());
    // The text is set directly, so Enter is the only key typed. With the focus in the path box it
    // must enter the typed folder instead of opening the list's focused row, and the focus then
    // moves to the list.
    SetFocus(b.PathBoxWindow());
    Type(VK_RETURN);
    EXPECT_EQ(b.Folder().Folder(), folder_ + "\\sub");
    EXPECT_EQ(GetFocus(), b.FileListWindow());
}

TEST_F(BrowserWindowTest, EnterOnImagesHandsThemToTheViewer) {
    BrowserWindow& b = Open();
    Select({"c.bmp", "a.bmp", "notes.txt"});
    FocusList();
    Type(VK_RETURN);
    ASSERT_EQ(viewer_.shown.size(), 2u) << "the images of the selection";
    // The index counts within the paths handed over, not the rows, so the text file left out must
    // not shift it. Looking the path up avoids fixing the order of the two images.
    EXPECT_EQ(viewer_.shown[viewer_.start], folder_ + "\\c.bmp") << "starting at the focused one";
    EXPECT_FALSE(viewer_.slide);
    EXPECT_FALSE(IsWindowVisible(b.Handle())) << "hidden while the viewer shows them";
    // A viewer that refuses brings the browser back.
    ShowWindow(b.Handle(), SW_SHOW);
    viewer_.accept = false;
    EXPECT_FALSE(b.ViewFiles({folder_ + "\\a.bmp"}, 0, true));
    EXPECT_TRUE(IsWindowVisible(b.Handle()));
    EXPECT_TRUE(viewer_.slide);
}

TEST_F(BrowserWindowTest, CommandStatesFollowTheSelection) {
    BrowserWindow& b = Open();
    HMENU menu = b.MenuBar();
    // Returns whether a command is enabled, after checking that the browser's own answer, the menu
    // item and the tool bar button agree. GetMenuState gives -1 for a command without a menu item
    // and TB_COMMANDTOINDEX gives -1 for one without a button; those places are then left out of
    // the comparison.
    const auto enabled = [&](int command) {
        const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
        const bool menuOn = state == static_cast<UINT>(-1) ? b.CommandEnabledNow(command)
                                                           : !(state & (MF_GRAYED | MF_DISABLED));
        EXPECT_EQ(menuOn, b.CommandEnabledNow(command)) << command;
        if (SendMessageA(b.ToolBar(), TB_COMMANDTOINDEX, command, 0) >= 0) {
            EXPECT_EQ(SendMessageA(b.ToolBar(), TB_ISBUTTONENABLED, command, 0) != 0, menuOn) << command;
        }
        return menuOn;
    };
    Select({"a.bmp"});
    EXPECT_TRUE(enabled(IDM_BROWSER_PRINT));
    EXPECT_TRUE(enabled(IDM_BROWSER_COPY_TO));
    EXPECT_TRUE(enabled(IDM_BROWSER_RENAME));
    EXPECT_TRUE(enabled(IDM_BROWSER_COPY_IMAGE));
    EXPECT_FALSE(enabled(IDM_BROWSER_SEQUENCE_RENAME));
    Select({"notes.txt"});
    EXPECT_FALSE(enabled(IDM_BROWSER_PRINT));
    EXPECT_FALSE(enabled(IDM_BROWSER_VIEW));
    EXPECT_TRUE(enabled(IDM_BROWSER_DELETE));
    Select({"a.bmp", "b.bmp"});
    EXPECT_TRUE(enabled(IDM_BROWSER_SEQUENCE_RENAME));
    EXPECT_FALSE(enabled(IDM_BROWSER_WALLPAPER));
    EXPECT_TRUE(enabled(IDM_BROWSER_PRINT));
    // The parent row can be opened like a folder but is no item of its own to delete.
    Select({".."});
    EXPECT_FALSE(enabled(IDM_BROWSER_DELETE));
    EXPECT_TRUE(enabled(IDM_BROWSER_OPEN));
    // Two plain files selected: their count and size in the second part.
    Select({"a.bmp", "b.bmp"});
    ASSERT_GE(b.StatusParts().size(), 2u);
    const FileItem* a = b.Folder().Items().Find("a.bmp");
    const FileItem* bb = b.Folder().Items().Find("b.bmp");
    EXPECT_EQ(b.StatusParts()[1], SelectionText(GetModuleHandleA(nullptr), 2, a->size + bb->size));
    EXPECT_EQ(b.StatusParts()[2], const_cast<FileItem*>(a)->DisplayName());
}

TEST_F(BrowserWindowTest, ADisabledCommandDoesNothing) {
    BrowserWindow& b = Open();
    Select({"notes.txt"});
    DialogWatcher watcher;
    // Called directly, past the greyed menu item and button, so the browser's own check of the
    // command is what has to stop it. A print dialog would show up in the watcher.
    b.OnCommand(IDM_BROWSER_PRINT);
    EXPECT_TRUE(watcher.Texts().empty());
}

TEST_F(BrowserWindowTest, CtrlOOpensTheOptionsSheet) {
    BrowserWindow& b = Open();
    FocusList();
    DialogWatcher watcher;  // answers the sheet with OK
    options_.VersionTitle = 1;
    gui::PressKey('O', {VK_CONTROL});
    Settle(300);
    EXPECT_EQ(watcher.Texts().size(), 1u) << "one sheet";
    // rfind with position 0 can only match at the very start, so this is a test for a prefix; it
    // holds with or without the version in the title.
    EXPECT_EQ(Title().rfind("Pixora 32", 0), 0u);
    EXPECT_TRUE(IsWindowVisible(b.FileListWindow()));
}

TEST_F(BrowserWindowTest, MenuHelpTakesTheStatusBarWhileAMenuIsOpen) {
    BrowserWindow& b = Open();
    HWND w = b.Handle();
    HWND bar = b.StatusBar();
    // The message is sent by hand, since an open menu would run its own loop and hold this thread.
    // The low word is the command, the high word its flags.
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_BROWSER_EXIT, MF_STRING), reinterpret_cast<LPARAM>(b.MenuBar()));
    EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    // Without a text in the resources the comparison below would pass with two empty strings.
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDM_BROWSER_EXIT)).empty(), false);
    char text[512] = {};
    SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));  // a simple bar reads as part 0
    EXPECT_EQ(std::string(text), gui::Utf8(gui::LoadResourceString(IDM_BROWSER_EXIT)));
    // A command without a text brings the parts back, as does closing the menu.
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_BROWSER_CONVERT, MF_STRING), reinterpret_cast<LPARAM>(b.MenuBar()));
    EXPECT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_BROWSER_EXIT, MF_STRING), reinterpret_cast<LPARAM>(b.MenuBar()));
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed. The line
    // before puts the bar back into simple mode, so there is something to undo.
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
}

TEST_F(BrowserWindowTest, ClosingTheWindowEndsTheLoop) {
    BrowserWindow& b = Open();
    PostMessageA(b.Handle(), WM_CLOSE, 0, 0);
    bool quit = false;
    const DWORD start = GetTickCount();
    // Pumps by hand because the WM_QUIT itself has to be seen. The limit of three seconds keeps a
    // window that never quits from hanging the run, and the unsigned difference stays right when
    // the tick count wraps.
    while (!quit && GetTickCount() - start < 3000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) quit = true;
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    EXPECT_TRUE(quit);
    EXPECT_FALSE(IsWindowVisible(b.Handle()));
}

}  // namespace
