// The browser's tool commands on the real browser window under Wine, typed
// as accelerators with the selection in the file list: each reaches its
// dialog, which is answered as a user does, and its result shows in the
// list and on the disk.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "browser/window/browser_window.h"
#include "browser/window/viewer_link.h"
#include "tests/browser_window/browser_test_loop.h"
#include "common/options.h"
#include "filedata/folder_contents.h"
#include "output/wallpaper.h"
#include "resources/resource.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/output/desktop_values.h"
#include "tests/viewer/viewer_fixture.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using gui::DialogSteps;

// Types the browser's tool commands into a real browser window and checks what they leave in the
// file list, on the disk and in the desktop settings. A test sets the options, opens the browser
// on a fresh folder, selects rows by name and calls Run, which presses the accelerator while a
// list of steps answers the dialogs in turn. Steps copy what a dialog shows into the test's local
// variables, to be checked after Run returns. The recording viewer keeps the last paths handed to
// it in place of showing them, and the descriptions in descript.ion are followed through
// conversion, copying, moving and renaming.
class RecordingViewer : public ViewerLink {
public:
    bool ShowFiles(const std::vector<std::string>& paths, int, bool) override {
        shown = paths;
        return true;
    }
    HWND ViewerHandle() const override { return nullptr; }
    std::vector<std::string> shown;
};

using gui::DialogWith;

// A step acting on the dialog holding controlId once it is in front.
DialogSteps::Step On(int controlId, std::function<bool(HWND)> act) {
    // The step runs after On has returned, so the id and the action are captured by value. False
    // means "not yet": the dialog may still be opening or be behind another window, and the step
    // is tried again.
    return [controlId, act]() {
        HWND dialog = DialogWith(controlId);
        if (!dialog || !gui::ToFront(dialog)) return false;
        return act(dialog);
    };
}

// Clicks into the edit (a combo box's own edit), replaces its text, Enter.
DialogSteps::Step TypeAndEnter(int controlId, const std::wstring& text) {
    return On(controlId, [controlId, text](HWND dialog) {
        HWND edit = GetDlgItem(dialog, controlId);
        // A combo box keeps its text in a child window of class Edit, which has to get the click
        // and the keys. A plain edit control has no such child and is used as it is.
        if (HWND inner = FindWindowExA(edit, nullptr, "Edit", nullptr)) edit = inner;
        gui::ClickControl(edit, 8);
        gui::PumpMessages(50);
        // Home, then Shift+End, selects the whole line, so the typed text replaces what the dialog
        // proposed instead of being added to it.
        gui::PressKey(VK_HOME);
        gui::PressKey(VK_END, {VK_SHIFT});
        gui::TypeText(text);
        gui::PumpMessages(50);
        // Enter presses the dialog's default button, so this step normally ends the dialog and has
        // to come last among the steps for it.
        gui::PressKey(VK_RETURN);
        return true;
    });
}

// True for folders as well as files, since both have attributes.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class BrowserToolsTest : public testing::Test {
protected:
    void SetUp() override {
        GetCurrentDirectoryA(sizeof(savedDirectory_), savedDirectory_);
        // The test's name is part of the folder names, so no two tests here work in the same
        // folder.
        const std::string name = std::string("pixora-tools-") + testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = viewer_test::MakePictureFolder(name);
        other_ = viewer_test::MakePictureFolder(name + "-other");
        // The pictures and the description file are removed from the second folder, so whatever a
        // test finds there later was put there by its command.
        for (const char* leftover : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "big.bmp", "notes.txt"})
            DeleteFileA((other_ + "\\" + leftover).c_str());
        DeleteFileA((other_ + "\\descript.ion").c_str());
        CreateDirectoryA((folder_ + "\\sub").c_str(), nullptr);
        WriteFileBytes(folder_ + "\\sub\\x.bmp", viewer_test::SolidBmp(20, 10, 0x336699));
        // Each line holds a file name, a space and its description. The text on a.bmp is what
        // several tests look for under the new name or in the new folder.
        WriteFileBytes(folder_ + "\\descript.ion", viewer_test::Bytes("a.bmp the green one\r\n"));
        options_.SaveBrowserWindow = 1;
        options_.RememberDir = 0;
        options_.BrowserWndSize[0] = 760;
        options_.BrowserWndSize[1] = 520;
        options_.AutoRefresh = 0;  // only the commands' own refreshes
    }
    void TearDown() override {
        // The window goes first, while the options and the viewer it was given still exist and
        // before the directory it may be using is changed.
        browser_.reset();
        SetCurrentDirectoryA(savedDirectory_);
    }
    BrowserWindow& Open() {
        browser_ = std::make_unique<BrowserWindow>(GetModuleHandleA(nullptr), options_, &viewer_);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_TRUE(browser_->Create(nullptr, nullptr, SW_SHOW));
        EXPECT_TRUE(browser_->EnterFolder(folder_, "", true));
        Settle(100);
        // Accelerators are typed as real keys, so the browser has to be in front with the focus in
        // the list before a test selects rows and calls Run.
        FocusPane(browser_->FileListWindow());
        return *browser_;
    }
    void Settle(DWORD ms) { browser_test::Settle(browser_.get(), ms); }
    void FocusPane(HWND pane) { browser_test::FocusPane(*browser_, pane); }
    // Types the accelerator and runs the program's loop while the steps
    // answer the dialogs it opens.
    bool Run(WORD key, std::initializer_list<WORD> held, std::vector<DialogSteps::Step> steps) {
        // The driver has to be in place before the key is pressed: a modal dialog runs its own
        // message loop inside Settle, which does not return until the steps have closed it.
        DialogSteps driver(std::move(steps), 20000);
        // The key goes to the foreground window, which another program of a
        // loaded run may have taken: it is pressed again, with the browser
        // brought back and its pane focused, while no step has run (the
        // first step waits for the command's dialog).
        HWND pane = GetFocus();
        // The key is repeated while no step has succeeded, at most three times. Once a step is
        // done the command has clearly started, and another press would go to its dialog or start
        // it again.
        for (int attempt = 0; attempt < 3 && driver.StepsDone() == 0 && !driver.Finished(); ++attempt) {
            if (attempt > 0) browser_test::FocusPane(*browser_, pane ? pane : browser_->FileListWindow());
            gui::PressKey(key, held);
            Settle(400);
            gui::PumpUntil([&] { return driver.Finished() || driver.StepsDone() > 0; }, 4000);
        }
        // The first step may be done while later ones still wait, for a second control or another
        // dialog, so the rest gets its own time. The pause after it lets the list catch up with
        // the command's changes.
        gui::PumpUntil([&] { return driver.Finished(); }, 15000);
        Settle(300);
        // False when a step never succeeded, for example because no dialog came; the tests assert
        // on it before using values the steps collected.
        return driver.Finished();
    }
    int RowOf(const std::string& name) { return browser_test::RowOf(*browser_, name); }
    // A missing row counts as not selected, so a true result also proves that the file is in the
    // list.
    bool RowSelected(const std::string& name) {
        const int row = RowOf(name);
        return row >= 0 && ListView_GetItemState(browser_->FileListWindow(), row, LVIS_SELECTED) != 0;
    }
    void Select(std::initializer_list<const char*> names) { browser_test::SelectRows(*browser_, names); }

    gui::ScreenLock screen_;
    Options options_;
    RecordingViewer viewer_;
    std::unique_ptr<BrowserWindow> browser_;
    std::string folder_, other_;
    char savedDirectory_[MAX_PATH] = {};
};

TEST_F(BrowserToolsTest, ConvertWritesTheSelectionAndSelectsTheNewFiles) {
    options_.Convert.outputFormat = kind::kPcx;
    options_.Convert.existingFile = existing::kReplace;
    Open();
    Select({"b.bmp", "a.bmp"});
    std::string format;
    ASSERT_TRUE(Run('F', {VK_CONTROL}, {On(IDC_CONVERT_FORMATS, [&](HWND dialog) {
                                             // The list's current entry is read before Enter
                                             // accepts the dialog, to show that the format set in
                                             // the options is the one proposed.
                                             const int at = static_cast<int>(
                                                 SendDlgItemMessageA(dialog, IDC_CONVERT_FORMATS, LB_GETCURSEL, 0, 0));
                                             char text[64] = {};
                                             SendDlgItemMessageA(dialog, IDC_CONVERT_FORMATS, LB_GETTEXT, at,
                                                                 reinterpret_cast<LPARAM>(text));
                                             format = text;
                                             gui::PressKey(VK_RETURN);
                                             return true;
                                         })}));
    EXPECT_EQ(format.substr(0, 3), "PCX");
    for (const char* name : {"a.pcx", "b.pcx"}) {
        EXPECT_TRUE(Exists(folder_ + "\\" + name)) << name;
        EXPECT_TRUE(RowSelected(name)) << name;
    }
    // The selection has moved from the sources to the converted files, while the sources stay in
    // the folder.
    EXPECT_FALSE(RowSelected("a.bmp"));
    EXPECT_FALSE(RowSelected("b.bmp"));
    EXPECT_TRUE(Exists(folder_ + "\\a.bmp"));
    // The description followed the picture.
    std::string text = viewer_test::ReadAll(folder_ + "\\descript.ion");
    EXPECT_NE(text.find("a.pcx the green one"), std::string::npos) << text;
    gui::SaveScreenshot(browser_->Handle(), gui::ScreenshotPath("browser_tools_converted.bmp"));
}

TEST_F(BrowserToolsTest, CopyToAndMoveTo) {
    // Copying comes first because moving takes the files out of the folder; the second round needs
    // them still there.
    struct Case {
        const char* name;
        WORD key, held;
        bool move;
    } cases[] = {{"copy to (Alt+C)", 'C', VK_MENU, false}, {"move to (Ctrl+M)", 'M', VK_CONTROL, true}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({"a.bmp", "c.bmp"});
        std::string source;
        // The first step just reads the source and leaves the dialog open; the second types the
        // destination into the same dialog and accepts it.
        ASSERT_TRUE(Run(c.key, {c.held},
                        {On(IDC_TRANSFER_SOURCE,
                            [&](HWND dialog) {
                                source = gui::WindowText(GetDlgItem(dialog, IDC_TRANSFER_SOURCE));
                                return true;
                            }),
                         TypeAndEnter(IDC_TRANSFER_DESTINATION, gui::Wide(other_))}));
        EXPECT_EQ(source, folder_);
        for (const char* name : {"a.bmp", "c.bmp"}) {
            EXPECT_TRUE(Exists(other_ + "\\" + name)) << name;
            // One expression covers both cases: after a copy the file must still exist here, after
            // a move it must not. The row in the list and the description follow the same rule.
            EXPECT_EQ(Exists(folder_ + "\\" + name), !c.move) << name;
            EXPECT_EQ(RowOf(name) >= 0, !c.move) << name;
        }
        const std::string there = viewer_test::ReadAll(other_ + "\\descript.ion");
        EXPECT_NE(there.find("a.bmp the green one"), std::string::npos) << there;
        const std::string here = viewer_test::ReadAll(folder_ + "\\descript.ion");
        EXPECT_EQ(here.find("the green one") != std::string::npos, !c.move) << here;
        // The copies are removed again, so the move meets no existing files and what is found
        // afterwards is its own work.
        if (!c.move) {
            DeleteFileA((other_ + "\\a.bmp").c_str());
            DeleteFileA((other_ + "\\c.bmp").c_str());
            DeleteFileA((other_ + "\\descript.ion").c_str());
        }
    }
    // The picture that was not selected is still listed after both commands.
    EXPECT_GE(RowOf("b.bmp"), 0);
}

TEST_F(BrowserToolsTest, FindImagesSearchesTheSelectedFolderOrTheTreesFolder) {
    WriteFileBytes(folder_ + "\\sub\\y.bmp", viewer_test::SolidBmp(20, 10, 0x996633));
    // In reverse order y.bmp comes before x.bmp, so the expected list below also checks that the
    // results are sorted like the file list and not just collected.
    options_.SortReverse = 1;  // the results come in the list's order
    Open();
    // A selected folder sets where the search starts; without one, as in the second half, it is
    // the folder of the tree.
    Select({"sub"});
    std::string location;
    ASSERT_TRUE(Run(VK_F3, {}, {On(IDC_FIND_START, [&](HWND dialog) {
                                    location = gui::WindowText(GetDlgItem(dialog, IDC_FIND_LOCATION));
                                    gui::ClickControl(GetDlgItem(dialog, IDC_FIND_START), 8);
                                    return true;
                                })}));
    EXPECT_EQ(location, folder_ + "\\sub");
    // Found with "view the results" checked: the viewer gets them.
    const std::vector<std::string> found = {folder_ + "\\sub\\y.bmp", folder_ + "\\sub\\x.bmp"};
    EXPECT_EQ(viewer_.shown, found);

    // The viewer took over; back in the browser, from the tree.
    EXPECT_FALSE(IsWindowVisible(browser_->Handle()));
    // Handing the results to the viewer hid the browser, and a hidden window cannot take the typed
    // keys that follow.
    ShowWindow(browser_->Handle(), SW_SHOW);
    // With the focus there the tree's own menu offers it (the menu key, then
    // the arrow keys down to the entry).
    FocusPane(browser_->Tree());
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TREE_MENU));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    // Counts the Down presses from the menu resource itself, so the test keeps working when
    // entries are added. The arrow keys pass over separators, so these are not counted: for an
    // entry, a separator and then the wanted entry, the count is 2.
    int downs = 0;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        if (GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
        ++downs;
        if (GetMenuItemID(popup, i) == IDM_BROWSER_FIND_IMAGES) break;
    }
    DestroyMenu(menu);
    // Emptied so that the location read in the first search cannot be mistaken for the second
    // one's.
    location.clear();
    const DialogSteps::Step chooseFind = [&] {
        HWND shown = FindWindowA("#32768", nullptr);
        // The menu takes a moment to appear; until it is visible the step reports false and no
        // arrow key is sent.
        if (!shown || !IsWindowVisible(shown)) return false;
        for (int i = 0; i < downs; ++i) gui::PressKey(VK_DOWN);
        gui::PressKey(VK_RETURN);
        return true;
    };
    ASSERT_TRUE(Run(VK_APPS, {}, {chooseFind, On(IDC_FIND_START, [&](HWND dialog) {
                                    location = gui::WindowText(GetDlgItem(dialog, IDC_FIND_LOCATION));
                                    // Escape leaves without searching, since the proposed location
                                    // is all that is wanted here.
                                    gui::PressKey(VK_ESCAPE);
                                    return true;
                                })}));
    EXPECT_EQ(location, folder_);
}

TEST_F(BrowserToolsTest, SequenceRenameRenamesTheRowsAndKeepsTheDescription) {
    Open();
    Select({"b.bmp", "a.bmp"});
    // The template typed; the number starts where the dialog proposes.
    UINT start = 0;
    ASSERT_TRUE(Run('R', {VK_CONTROL, VK_SHIFT}, {On(IDC_RENAME_START, [&](HWND dialog) {
                                                      // The proposed number is read, not assumed, because
                                                      // the expected names depend on it. The dialog stays
                                                      // open for the next step, which types the template.
                                                      start = GetDlgItemInt(dialog, IDC_RENAME_START, nullptr, FALSE);
                                                      return true;
                                                  }),
                                                  TypeAndEnter(IDC_RENAME_TEMPLATE, L"pic#")}));
    // The # in the template becomes the number: with a start of 1 the files are pic1.bmp and
    // pic2.bmp.
    const std::string first = "pic" + std::to_string(start) + ".bmp", second = "pic" + std::to_string(start + 1) + ".bmp";
    for (const char* gone : {"a.bmp", "b.bmp"}) {
        EXPECT_FALSE(Exists(folder_ + "\\" + gone)) << gone;
        EXPECT_LT(RowOf(gone), 0) << gone;
    }
    for (const std::string& made : {first, second}) {
        EXPECT_TRUE(Exists(folder_ + "\\" + made)) << made;
        EXPECT_GE(RowOf(made), 0) << made;
    }
    // In row order: a.bmp (80 wide) first, its description with it.
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    const std::string bytes = viewer_test::ReadAll(folder_ + "\\" + first);
    ASSERT_GE(bytes.size(), sizeof(file) + sizeof(info));
    // The info header follows the file header directly. It is copied out because the bytes of a
    // string need not be aligned for the structure.
    memcpy(&info, bytes.data() + sizeof(file), sizeof(info));
    // The width identifies the picture: a.bmp got the first number although b.bmp was named first
    // in the selection, so the rows decide the order.
    EXPECT_EQ(info.biWidth, 80);
    const std::string text = viewer_test::ReadAll(folder_ + "\\descript.ion");
    EXPECT_NE(text.find(first + " the green one"), std::string::npos) << text;
}

TEST_F(BrowserToolsTest, PrintReachesTheOptionsDialogWithTheSelection) {
    options_.ShowPrintSetup = 1;
    Open();
    Select({"a.bmp", "b.bmp"});
    bool severalFiles = false;
    ASSERT_TRUE(Run('P', {VK_CONTROL}, {On(IDC_PRINT_FILE_NAME, [&](HWND dialog) {
                                            // Whether the control is enabled tells how many files
                                            // reached the dialog; Escape then closes it, so
                                            // nothing is printed.
                                            severalFiles = IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_ONE_PER_PAGE));
                                            gui::PressKey(VK_ESCAPE);
                                            return true;
                                        })}));
    EXPECT_TRUE(severalFiles);  // one picture per page is offered for two files
    // A modal dialog disables its owner, so the browser has to be enabled again once the dialog is
    // gone.
    EXPECT_TRUE(IsWindowEnabled(browser_->Handle()));
}

TEST_F(BrowserToolsTest, SwitchedOffPrintingAndWallpaperDoNothing) {
    desktop::Guard desktopValues;
    // A known value is set first, so that an unchanged setting can be told from one the command
    // has written.
    desktop::SetValue("Wallpaper", "C:\\earlier.bmp");
    options_.DisablePrint = 1;
    options_.DisableWallpaper = 1;
    Open();
    Select({"b.bmp"});
    int dialogs = 0;
    for (WORD key : {'P', 'W'}) {
        // This step reports false every time, so it keeps watching for as long as the driver
        // lives. A dialog with a Cancel button would be counted and closed, so the test cannot
        // hang on it. Run does not fit here, as it waits for a step to succeed.
        DialogSteps driver({[&] {
            if (HWND any = DialogWith(IDCANCEL)) {
                ++dialogs;
                PostMessageA(any, WM_COMMAND, IDCANCEL, 0);
            }
            return false;
        }});
        gui::PressKey(key, {VK_CONTROL});
        // The time in which a dialog could appear. The driver ends with each round, so the next
        // key gets a new one.
        Settle(1500);
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(desktop::Value("Wallpaper"), "C:\\earlier.bmp");
}

TEST_F(BrowserToolsTest, WallpaperCentredTiledAndRestored) {
    desktop::Guard desktopValues;
    char systemWallpaper[MAX_PATH * 2] = {};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof(systemWallpaper), systemWallpaper, 0);
    const std::string file = WallpaperFilePath();
    // The program's wallpaper file is overwritten by the commands, so its bytes are kept. Whether
    // it existed is noted separately, because an absent file has to be deleted again at the end
    // and not written back empty.
    const std::vector<uint8_t> savedFile = ReadFileBytes(file);
    const bool hadFile = Exists(file);
    // This is the state that Alt+W has to bring back: the path and the tile setting from before
    // the first command.
    desktop::SetValue("Wallpaper", "C:\\earlier.bmp");
    desktop::SetValue("TileWallpaper", "0");

    Open();
    Select({"b.bmp"});
    struct Step {
        const char* name;
        std::initializer_list<WORD> held;
        const char* wallpaper;  // null: the program's file
        const char* tile;
    } steps[] = {
        {"Ctrl+W centres", {VK_CONTROL}, nullptr, "0"},
        {"Ctrl+Shift+W tiles", {VK_CONTROL, VK_SHIFT}, nullptr, "1"},
        {"Alt+W restores", {VK_MENU}, "C:\\earlier.bmp", "0"},
    };
    // The order matters. Restoring comes after two settings in a row, so it must return to the
    // value from before the first one, not to the file that the second replaced.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Each command may be given again: a key lost to another program's
        // window in a loaded run is pressed again with the list focused.
        const auto done = [&] { return desktop::Value("Wallpaper") == (s.wallpaper ? s.wallpaper : file); };
        bool set = false;
        for (int attempt = 0; attempt < 3 && !set; ++attempt) {
            if (attempt > 0) browser_test::FocusPane(*browser_, browser_->FileListWindow());
            gui::PressKey('W', s.held);
            Settle(300);
            set = gui::PumpUntil(done, 4000);
        }
        ASSERT_TRUE(set);
        Settle(200);
        EXPECT_EQ(desktop::Value("TileWallpaper"), s.tile);
        // These commands show no dialog, so the focus must still be in the list; the next key
        // depends on it.
        EXPECT_EQ(GetFocus(), browser_->FileListWindow());
    }
    // The file written is the picture, 64 × 48.
    const std::string bytes = viewer_test::ReadAll(file);
    BITMAPINFOHEADER info = {};
    ASSERT_GE(bytes.size(), sizeof(BITMAPFILEHEADER) + sizeof(info));
    memcpy(&info, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof(info));
    EXPECT_EQ(info.biWidth, 64);
    // A negative height marks a bitmap stored from the top row down, so the sign is dropped before
    // comparing.
    EXPECT_EQ(std::abs(info.biHeight), 48);
    // The browser is closed before the file and the wallpaper are put back, so it can no longer
    // change either.
    browser_.reset();
    if (hadFile)
        WriteFileBytes(file, savedFile);
    else
        DeleteFileA(file.c_str());
    // The last argument is 0, so the earlier wallpaper is shown again without being written to the
    // user's profile or announced to other programs.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, systemWallpaper, 0);
}

TEST_F(BrowserToolsTest, FolderListingWritesTheListAsShown) {
    // A private temporary folder for the listing.
    char previousTmp[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", previousTmp, sizeof(previousTmp));
    const std::string temp = other_;
    // Windows looks at TMP first when asked for the temporary folder, so the listing is written to
    // the test's second folder, where it can be read back.
    SetEnvironmentVariableA("TMP", (temp + "\\").c_str());
    options_.ShowColumns[1] = options_.ShowColumns[4] = options_.ShowColumns[5] = 0;  // the name alone
    Open();
    // The shell opens the listing with the prefix's viewer of text files;
    // without one it says so under the caption of the listing command.
    std::string boxCaption;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Run('G', {VK_CONTROL}, {[&] {
                        // 0xFFFF is the control id of the text in a Windows message box, so this
                        // finds a plain box that has no control ids of its own to look for.
                        if (HWND box = DialogWith(0xFFFF)) {
                            boxCaption = gui::WindowText(box);
                            PostMessageA(box, WM_COMMAND, IDOK, 0);
                            return true;
                        }
                        // No message box within three seconds counts as success too: a viewer for
                        // text files has then opened the listing. The time runs from before the
                        // key press.
                        return GetTickCount() - start > 3000;
                    }}));
    if (!boxCaption.empty()) {
        EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_CANNOT_VIEW_LISTING)), boxCaption);
    }
    const std::string listing = viewer_test::ReadAll(temp + "\\Folder Contents.txt");
    // An empty buffer means that TMP was not set, and passing null removes the variable again
    // instead of leaving it empty.
    SetEnvironmentVariableA("TMP", previousTmp[0] ? previousTmp : nullptr);
    // The shell's viewer of text files, when the prefix has one, goes again.
    EnumWindows(
        [](HWND w, LPARAM) -> BOOL {
            char title[256] = {};
            GetWindowTextA(w, title, sizeof(title));
            if (strstr(title, "Folder Contents")) PostMessageA(w, WM_CLOSE, 0, 0);
            // TRUE continues with the next top-level window, so each window whose title holds the
            // listing's name is asked to close. The request is posted, so a busy window cannot
            // block the test.
            return TRUE;
        },
        0);
    EXPECT_NE(listing.find("[sub]"), std::string::npos) << listing;
    const size_t row = listing.find("a.bmp ");
    ASSERT_NE(row, std::string::npos) << listing;
    // Five characters take the search just past "a.bmp". The first character there that is not a
    // space has to be the line end, so the name is followed by padding alone and the hidden
    // columns left no text.
    EXPECT_EQ(listing.find_first_not_of(' ', row + 5), listing.find("\r\n", row)) << listing;
    EXPECT_EQ(listing.find(".."), std::string::npos) << listing;
    EXPECT_EQ(listing.find("green"), std::string::npos) << listing;  // no description column
}

}  // namespace
