// The folder tree and the path box in a small frame of their own, driven by
// real keys and clicks under Wine over Wine's shell namespace.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "filedata/name_hash.h"
#include "imagelib/win32_handles.h"
#include "resources/resource.h"
#include "tests/browser_window/tree_host.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

// Asks with the wide message so that labels beyond the ANSI code page come back whole. The buffer
// starts zeroed, so a failed request gives an empty string.
std::wstring ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

// A null item stands for the root level. Only items already inserted in the control are found, so
// a folder that was never expanded may come back without children.
std::vector<HTREEITEM> Children(HWND tree, HTREEITEM item) {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = item ? TreeView_GetChild(tree, item) : TreeView_GetRoot(tree); child;
         child = TreeView_GetNextSibling(tree, child))
        children.push_back(child);
    return children;
}

// Keeps the order of the tree, so comparing the result with a vector checks the sorting as well as
// the names.
std::vector<std::string> ChildTexts(HWND tree, HTREEITEM item) {
    std::vector<std::string> texts;
    for (HTREEITEM child : Children(tree, item)) texts.push_back(gui::Utf8(ItemText(tree, child)));
    return texts;
}

// Looks one level down and compares exactly, case included. Callers that go on to use the item
// have to deal with nullptr.
HTREEITEM Child(HWND tree, HTREEITEM item, const std::string& text) {
    for (HTREEITEM child : Children(tree, item))
        if (gui::Utf8(ItemText(tree, child)) == text) return child;
    return nullptr;
}

// True for files as well as folders. Tests pass UTF-8 paths to this ANSI call, so names like the
// Chinese ones are found only if the process's ANSI code page is UTF-8.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Binary mode keeps each "\r\n" as given; text mode would turn it into "\r\r\n". An existing file
// is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A multiset makes comparisons ignore the order of the lines but still notice one that is doubled
// or lost.
std::multiset<std::string> Lines(const std::string& bytes) {
    std::multiset<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        // The last line may lack its line end. With "a x\r\nb y" (8 bytes) the first pass takes 0
        // to 3 and moves to 5, the second finds no line end, takes 5 to 8 and moves to 10, which
        // ends the loop. A closing "\r\n" adds no empty line.
        if (end == std::string::npos) end = bytes.size();
        lines.insert(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A click with the left (or right) button on an item's label, as the user
// makes it.
void ClickItem(HWND tree, HTREEITEM item, bool right = false) {
    RECT rect = {};
    // TRUE asks for the rectangle of the label text alone, so its middle is on the label and not
    // on the button, the icon or the empty rest of the row.
    TreeView_GetItemRect(tree, item, &rect, TRUE);
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(tree, &point);
    std::vector<INPUT> inputs(3);
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen whatever its size.
        // On a screen 1024 wide, pixel 512 becomes 512 * 65535 / 1023 = 32799 and the last pixel,
        // 1023, becomes 65535.
        input.mi.dx = point.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = point.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    // The move has to come first: the button events carry no move flag, so they act wherever the
    // pointer already is.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = (right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN) | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = (right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP) | MOUSEEVENTF_ABSOLUTE;
    // One call keeps the three events together, with no other input between them. They are only
    // queued here, so the caller must pump messages before it looks for an effect, and the item
    // must be visible on screen.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The visible pop-up menu of this thread, if one is up.
HWND OpenMenu() {
    // The callback has to be a plain function pointer, so the lambda captures nothing and gets the
    // address of this variable through its parameter.
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            char name[32] = {};
            GetClassNameA(window, name, sizeof name);
            // "#32768" is the system's window class for pop-up menus. The visibility test passes
            // over a menu window that exists but is not shown.
            if (IsWindowVisible(window) && std::string(name) == "#32768") {
                *reinterpret_cast<HWND*>(param) = window;
                // Ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string LoadString8(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

struct TreeTest : ::testing::Test {
    void SetUp() override {
        static int run = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart: the second test of process 312 works in C:\pixtree-312-2.
        base = "C:\\pixtree-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
        ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
        // The test of the Delete key has no step that would answer a dialog, so it counts on these
        // two settings for a delete that goes straight through.
        host.options.ConfirmDelete = 0;
        host.options.NoRecycle = 1;
        ASSERT_TRUE(host.Create());
        host.tree.RebuildTree();
    }
    void TearDown() override {
        // Opening a folder can make it the current directory, and Windows does not remove a
        // directory that a process is in. Stepping out first lets the base folder go.
        SetCurrentDirectoryA("C:\\");
        gui::RemoveTree(base);
    }
    void MakeFolders(std::initializer_list<const char*> names) {
        // CreateDirectoryA makes one level at a time, so a parent must be listed before its
        // children, as in "b", "b\\inner". A failed ASSERT here leaves this helper only; the
        // calling test runs on.
        for (const char* name : names) ASSERT_TRUE(CreateDirectoryA((base + "\\" + name).c_str(), nullptr)) << name;
    }
    HWND Tree() { return host.tree.Handle(); }
    HTREEITEM Selected() { return TreeView_GetSelection(Tree()); }
    // The base folder's item, selected and expanded.
    HTREEITEM OpenBase() {
        // EXPECT records a failure but goes on, so after a failed selection the item returned is
        // whatever was selected before.
        EXPECT_TRUE(host.tree.SelectFolder(base));
        HTREEITEM item = Selected();
        TreeView_Expand(Tree(), item, TVE_EXPAND);
        return item;
    }
    void Focus(HWND control) {
        // Injected keys go to the foreground window and there to the control with the focus, so
        // the frame has to come forward before the focus is set.
        gui::ToFront(host.Frame());
        SetFocus(control);
        host.Pump(50);
    }

    // Members are built in this order and destroyed in reverse, so com and screen are there before
    // host is built and outlast it.
    ComApartment com;
    gui::ScreenLock screen;
    std::string base;
    TreeHost host;
};

TEST_F(TreeTest, ShowsTheDesktopsFoldersWithTheDrivesBelowThem) {
    const std::vector<HTREEITEM> top = Children(Tree(), nullptr);
    ASSERT_FALSE(top.empty());
    HTREEITEM drives = nullptr;
    for (HTREEITEM item : top) {
        EXPECT_FALSE(ItemText(Tree(), item).empty());
        // The drives' folder is recognised by a child whose path is C:\, and a level may not be
        // listed until its item is expanded, so each top-level item is opened before its children
        // are looked at.
        TreeView_Expand(Tree(), item, TVE_EXPAND);
        for (HTREEITEM child : Children(Tree(), item))
            if (host.tree.PathOf(child) == "C:\\") drives = item;
    }
    ASSERT_NE(drives, nullptr) << "no top-level folder holds drive C:";
    // Only folders: a file beside the folders of C:\ is not listed.
    WriteBytes(base + "\\file.txt", "x");
    MakeFolders({"sub"});
    HTREEITEM item = OpenBase();
    EXPECT_EQ(ChildTexts(Tree(), item), std::vector<std::string>{"sub"});
    EXPECT_EQ(host.tree.PathOf(item), base);
}

TEST_F(TreeTest, ItemsShowTheShellsIconsClosedAndOpen) {
    MakeFolders({"a", "b", "b\\inner"});
    HTREEITEM item = OpenBase();
    // Painting and a short pump come first, so that icons supplied late are in place before they
    // are compared.
    UpdateWindow(Tree());
    host.Pump(50);
    std::vector<HTREEITEM> items = Children(Tree(), item);
    // The base item joins its children in the check, which adds a folder that is expanded and
    // selected.
    items.push_back(item);
    for (HTREEITEM shown : items) {
        const std::string path = host.tree.PathOf(shown);
        SCOPED_TRACE(path);
        SHFILEINFOA closed = {}, open = {};
        // SHGFI_SYSICONINDEX gives positions in the system image list, so the numbers can be
        // compared directly with the ones the tree stores.
        ASSERT_TRUE(SHGetFileInfoA(path.c_str(), 0, &closed, sizeof closed, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        ASSERT_TRUE(SHGetFileInfoA(path.c_str(), 0, &open, sizeof open,
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON));
        TVITEMW data = {};
        data.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        data.hItem = shown;
        ASSERT_TRUE(SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)));
        EXPECT_EQ(data.iImage, closed.iIcon);
        EXPECT_EQ(data.iSelectedImage, open.iIcon);
    }
    // The picture is for a person to look at; whether it was saved is not checked here.
    gui::SaveScreenshot(host.Frame(), gui::ScreenshotPath("folder_tree_icons.bmp"));
}

TEST_F(TreeTest, RefreshMergesWhatChangedAndKeepsWhatIsStillThere) {
    MakeFolders({"b", "d", "f", "d\\inner"});
    HTREEITEM item = OpenBase();
    ASSERT_EQ(ChildTexts(Tree(), item), (std::vector<std::string>{"b", "d", "f"}));
    HTREEITEM d = Child(Tree(), item, "d");
    TreeView_Expand(Tree(), d, TVE_EXPAND);
    ASSERT_EQ(ChildTexts(Tree(), d), std::vector<std::string>{"inner"});

    // The new names fall before, between and after the old ones, one will be hidden, and one lies
    // below the open folder d. With f removed as well, a single refresh has to insert, delete,
    // skip and descend.
    MakeFolders({"a", "c", "g", "hidden", "d\\second"});
    SetFileAttributesA((base + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(RemoveDirectoryA((base + "\\f").c_str()));
    host.tree.RebuildTree();
    // The handle taken before the refresh is used again, so this also needs the base item itself
    // to have survived.
    EXPECT_EQ(ChildTexts(Tree(), item), (std::vector<std::string>{"a", "b", "c", "d", "g"}));
    // The item of d is the same one, still open, and its own children refreshed.
    EXPECT_EQ(Child(Tree(), item, "d"), d);
    EXPECT_TRUE(TreeView_GetItemState(Tree(), d, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(ChildTexts(Tree(), d), (std::vector<std::string>{"inner", "second"}));

    host.options.ShowHidden = 1;
    host.tree.RebuildTree();
    EXPECT_EQ(ChildTexts(Tree(), item), (std::vector<std::string>{"a", "b", "c", "d", "g", "hidden"}));
}

TEST_F(TreeTest, SelectsADeepFolderAndNothingForAMissingOne) {
    MakeFolders({"one", "one\\two", "one\\two\\three", "one\\two\\three\\four"});
    const std::string deep = base + "\\one\\two\\three\\four";
    ASSERT_TRUE(host.tree.SelectFolder(deep));
    EXPECT_EQ(host.tree.PathOf(Selected()), deep);
    EXPECT_TRUE(TreeView_GetItemState(Tree(), TreeView_GetParent(Tree(), Selected()), TVIS_EXPANDED) &
                TVIS_EXPANDED);
    // Selecting from the browser's side opens nothing.
    host.Pump(400);
    // A delayed opening would only show after some time, hence the pump before this check.
    EXPECT_TRUE(host.opened.empty());
    EXPECT_FALSE(host.tree.SelectFolder(base + "\\one\\missing"));
    // A failed selection must leave the old one in place and not stop at "one", the last part of
    // the path that exists.
    EXPECT_EQ(host.tree.PathOf(Selected()), deep);
    // A folder made after its level was listed is found all the same.
    MakeFolders({"one\\late"});
    EXPECT_TRUE(host.tree.SelectFolder(base + "\\one\\late"));
    EXPECT_EQ(host.tree.PathOf(Selected()), base + "\\one\\late");
    // The folder "one" does exist, so the refusal that follows can only come from the tree being
    // hidden.
    ShowWindow(Tree(), SW_HIDE);
    EXPECT_FALSE(host.tree.SelectFolder(base + "\\one"));
}

TEST_F(TreeTest, ArrowKeysOpenOnlyTheFolderRestedOnAndAClickOpensAtOnce) {
    MakeFolders({"a", "b", "c", "d"});
    HTREEITEM item = OpenBase();
    ASSERT_TRUE(host.tree.SelectFolder(base + "\\a"));
    Focus(Tree());
    // Three steps down lead from a to d. The pauses are short, so the selection moves on before b
    // or c has rested long enough to open.
    for (int i = 0; i < 3; ++i) {
        gui::PressKey(VK_DOWN);
        host.Pump(60, false);
    }
    EXPECT_EQ(host.tree.PathOf(Selected()), base + "\\d");
    EXPECT_TRUE(host.opened.empty()) << "opened without the delay";
    // With the 60 pumped after the last key this makes 160, still too early for an opening. The
    // next wait brings it to 860, by which time d must have opened, and d alone.
    host.Pump(100);
    EXPECT_TRUE(host.opened.empty()) << "opened before the delay ran out";
    host.Pump(700);
    EXPECT_EQ(host.opened, std::vector<std::string>{base + "\\d"});
    EXPECT_EQ(host.model.Folder(), base + "\\d");

    host.opened.clear();
    ClickItem(Tree(), Child(Tree(), item, "b"));
    host.Pump(300, false);  // no timer needed
    EXPECT_EQ(host.opened, std::vector<std::string>{base + "\\b"});
    // The folder shown again is not opened a second time.
    host.tree.GoToTreeSelection();
    EXPECT_EQ(host.opened.size(), 1u);
    // The check is repeated after a wait to catch a second opening that comes by way of the delay.
    host.Pump(400);
    EXPECT_EQ(host.opened.size(), 1u);

    // Numpad plus and minus open and close the selected item.
    MakeFolders({"b\\child"});
    Focus(Tree());
    gui::PressKey(VK_ADD);
    host.Pump(100);
    EXPECT_TRUE(TreeView_GetItemState(Tree(), Selected(), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(ChildTexts(Tree(), Selected()), std::vector<std::string>{"child"});
    gui::PressKey(VK_SUBTRACT);
    host.Pump(100);
    EXPECT_FALSE(TreeView_GetItemState(Tree(), Selected(), TVIS_EXPANDED) & TVIS_EXPANDED);

    ASSERT_TRUE(gui::SaveScreenshot(host.Frame(), gui::ScreenshotPath("folder_tree.bmp")));
}

TEST_F(TreeTest, RenamingTheSelectedFolderOpensItAndItsDescriptionFollows) {
    // The subfolder "inside" is there to show that paths below the renamed folder change with it.
    MakeFolders({"alpha", "alpha\\inside", "beta"});
    WriteBytes(base + "\\descript.ion", "alpha Alpha's words\r\nbeta Beta's words\r\n");
    ASSERT_TRUE(host.ChangeFolder(base + "\\alpha", true));
    HTREEITEM item = Selected();
    TreeView_Expand(Tree(), item, TVE_EXPAND);
    // Forgets what the setup above opened, so that the later comparison sees the rename's own
    // opening and nothing else.
    host.opened.clear();
    Focus(Tree());
    gui::PressKey(VK_F2);
    host.Pump(200);
    ASSERT_TRUE(host.labelEditing);
    // The space forces quotes around the name in descript.ion, and the Chinese character checks
    // that the name passes through editor, disk and tree undamaged.
    const std::string omega = gui::Utf8(L"omega \x56fe");
    gui::TypeText(gui::Wide(omega));
    gui::PressKey(VK_RETURN);
    host.Pump(300);
    EXPECT_FALSE(host.labelEditing);
    EXPECT_TRUE(Exists(base + "\\" + omega + "\\inside"));
    EXPECT_EQ(gui::Utf8(ItemText(Tree(), item)), omega);
    EXPECT_EQ(host.tree.PathOf(item), base + "\\" + omega);
    // Its children carry the new path.
    ASSERT_EQ(ChildTexts(Tree(), item), std::vector<std::string>{"inside"});
    EXPECT_EQ(host.tree.PathOf(TreeView_GetChild(Tree(), item)), base + "\\" + omega + "\\inside");
    EXPECT_EQ(host.opened, std::vector<std::string>{base + "\\" + omega});
    // The file is read without leaving the folder: when the folder shown is itself renamed, the
    // line in its parent's file must change at once.
    EXPECT_EQ(Lines(ReadBytes(base + "\\descript.ion")),
              (std::multiset<std::string>{"\"" + omega + "\" Alpha's words", "beta Beta's words"}));
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    // The folder shown was also the current directory, so after the rename the process must stand
    // in it under its new name.
    EXPECT_EQ(current, base + "\\" + omega);
    EXPECT_EQ(GetFocus(), Tree());
}

TEST_F(TreeTest, RenamingAFolderOfTheFolderShownRenamesItsItemFromTheMenu) {
    MakeFolders({"alpha", "beta"});
    WriteBytes(base + "\\descript.ion", "alpha Alpha's words\r\nbeta Beta's words\r\n");
    ASSERT_TRUE(host.ChangeFolder(base, true));
    HTREEITEM item = Selected();
    TreeView_Expand(Tree(), item, TVE_EXPAND);
    host.opened.clear();
    Focus(Tree());
    HTREEITEM alpha = Child(Tree(), item, "alpha");
    ASSERT_NE(alpha, nullptr);
    bool menuSeen = false;
    // Despite its name this is a flag and no count: 1 if alpha was drop-highlighted while the menu
    // was up, otherwise 0.
    int menuItems = 0;
    // An open menu runs its own message loop, so the step must be in place before the click. It
    // returns false until the menu is there, then samples the highlight, which is gone once the
    // menu closes, and presses the key that starts the rename.
    gui::DialogSteps steps({[&] {
        HWND menu = OpenMenu();
        if (!menu) return false;
        menuSeen = true;
        menuItems = TreeView_GetDropHilight(Tree()) == alpha ? 1 : 0;
        gui::PressKey('M');
        return true;
    }});
    ClickItem(Tree(), alpha, true);
    host.Pump(600);
    ASSERT_TRUE(menuSeen);
    EXPECT_EQ(menuItems, 1) << "the item is drop-highlighted while its menu is up";
    EXPECT_EQ(TreeView_GetDropHilight(Tree()), nullptr);
    ASSERT_TRUE(host.labelEditing);
    gui::TypeText(L"gamma");
    gui::PressKey(VK_RETURN);
    host.Pump(300);
    ASSERT_TRUE(Exists(base + "\\gamma"));
    // The folder shown is still base, so renaming one of its subfolders must not open anything.
    EXPECT_TRUE(host.opened.empty());
    FileItem* renamed = host.model.Items().Find("gamma");
    ASSERT_NE(renamed, nullptr);
    // Stops here if the description was lost, since the next line reads through it.
    ASSERT_TRUE(renamed->description);
    EXPECT_EQ(renamed->description->text, "Alpha's words");
    EXPECT_EQ(host.redrawn, std::vector<std::string>{"gamma"});
    // Here the new name is so far held in memory as a pending change, unlike a rename of the
    // folder shown itself.
    EXPECT_TRUE(host.stores.DescriptionsChanged());
    EXPECT_EQ(host.discounts, 1);
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_STREQ(current, base.c_str());
    // Leaving the folder writes the descriptions with the new name.
    ASSERT_TRUE(host.ChangeFolder(base + "\\beta", true));
    EXPECT_EQ(Lines(ReadBytes(base + "\\descript.ion")),
              (std::multiset<std::string>{"gamma Alpha's words", "beta Beta's words"}));
}

TEST_F(TreeTest, AnInvalidNameLeavesTheFolderAndItsLabelAsTheyWere) {
    MakeFolders({"keep"});
    struct Case {
        const wchar_t* typed;
        std::string caption;
        std::string text;
    };
    const Case cases[] = {
        {L"bad|name", LoadString8(IDS_RENAME), LoadString8(IDS_NAME_CHARACTERS)},
        {L"a:b", LoadString8(IDS_RENAME), LoadString8(IDS_NAME_CHARACTERS)},
        {L".dot", "Rename", "You must enter a file name"},
    };
    ASSERT_TRUE(host.tree.SelectFolder(base + "\\keep"));
    HTREEITEM item = Selected();
    // The cases share one folder and one item, so each relies on the one before having left the
    // label, the folder and the selection as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(gui::Utf8(c.typed));
        Focus(Tree());
        gui::PressKey(VK_F2);
        host.Pump(200);
        ASSERT_TRUE(host.labelEditing);
        std::string seen;
        // Two steps in order: the first reads the message while the box is up, the second closes
        // it with Enter. They are set up before typing because the box holds up the code that
        // opened it.
        gui::DialogSteps steps({gui::InDialog(c.caption.c_str(),
                                          [&](HWND box) {
                                              seen = gui::MessageText(box);
                                              return true;
                                          }),
                            gui::PressIn(c.caption.c_str(), VK_RETURN)});
        gui::TypeText(c.typed);
        gui::PressKey(VK_RETURN);
        host.Pump(600);
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(seen, c.text);
        EXPECT_EQ(gui::Utf8(ItemText(Tree(), item)), "keep");
        EXPECT_TRUE(Exists(base + "\\keep"));
        EXPECT_FALSE(host.labelEditing);
    }
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(TreeTest, AFailedRenameRestoresTheLabelAndEditsAgain) {
    MakeFolders({"one", "two"});
    ASSERT_TRUE(host.tree.SelectFolder(base + "\\one"));
    HTREEITEM item = Selected();
    Focus(Tree());
    gui::PressKey(VK_F2);
    host.Pump(200);
    ASSERT_TRUE(host.labelEditing);
    gui::TypeText(L"two");  // taken by the other folder
    gui::PressKey(VK_RETURN);
    host.Pump(400);
    // No key is pressed between the failed rename and this check, so the editor must have reopened
    // by itself.
    EXPECT_TRUE(host.labelEditing) << "the editor opens again";
    EXPECT_EQ(gui::Utf8(ItemText(Tree(), item)), "one");
    // Escape gives up the second edit, after which label, folder and path must still agree on
    // "one".
    gui::PressKey(VK_ESCAPE);
    host.Pump(200);
    EXPECT_FALSE(host.labelEditing);
    EXPECT_EQ(gui::Utf8(ItemText(Tree(), item)), "one");
    EXPECT_TRUE(Exists(base + "\\one"));
    EXPECT_EQ(host.tree.PathOf(item), base + "\\one");
}

// The ids of an open pop-up menu, separators as 0.
std::vector<UINT> MenuIds(HWND menuWindow) {
    // The window of a pop-up menu hands out its menu handle through this message. A null handle
    // skips the loop and gives an empty list.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    std::vector<UINT> ids;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

TEST_F(TreeTest, TheMenuOffersWhatTheShellAllowsAndItsCommandsActOnTheItem) {
    MakeFolders({"pics"});
    HTREEITEM item = OpenBase();
    struct Case {
        HTREEITEM item;
        std::string path;
    };
    // The base folder lies directly below C:\, so its parent item is the drive.
    HTREEITEM drive = TreeView_GetParent(Tree(), item);
    ASSERT_EQ(host.tree.PathOf(drive), "C:\\");
    const Case cases[] = {{Child(Tree(), item, "pics"), base + "\\pics"}, {drive, "C:\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host.frameCommands.clear();
        host.commandFolders.clear();
        std::vector<UINT> ids;
        gui::DialogSteps steps({[&] {
            HWND menu = OpenMenu();
            if (!menu) return false;
            ids = MenuIds(menu);
            // Picks the slide show by its letter, which closes the menu and sends a command that
            // can be checked against the folder it was meant for.
            gui::PressKey('S');
            return true;
        }});
        gui::ToFront(host.Frame());
        ClickItem(Tree(), c.item, true);
        host.Pump(600);
        ASSERT_TRUE(steps.Finished());
        const bool canRename = c.path != "C:\\";
        std::vector<UINT> expected;
        // A drive can be neither renamed nor deleted, so those two entries and their separator
        // drop out: six ids for pics, three for C:\.
        if (canRename) expected = {IDM_BROWSER_RENAME, IDM_BROWSER_DELETE, 0};
        for (UINT id : {IDM_BROWSER_SLIDE_SHOW, IDM_BROWSER_SLIDE_SHOW_BELOW, IDM_BROWSER_FIND_IMAGES})
            expected.push_back(id);
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(host.frameCommands, std::vector<int>{IDM_BROWSER_SLIDE_SHOW});
        EXPECT_EQ(host.commandFolders, std::vector<std::string>{c.path});
        EXPECT_EQ(TreeView_GetDropHilight(Tree()), nullptr);
    }
    EXPECT_EQ(host.tree.PathOf(Selected()), base) << "the menu does not move the selection";
}

TEST_F(TreeTest, DeletingAFolderRemovesOnlyItsOwnDescriptionLine) {
    MakeFolders({"doomed", "doomed\\deeper", "keeper"});
    // Names that share the deleted folder's bucket in the description table.
    std::vector<std::string> neighbours;
    // Tries "aaa", "aab" and so on until two names hash to the same remainder as "doomed". The
    // 17576 candidates spread over 5000 buckets come to about 3.5 each, and the assertion below
    // stops the test should fewer than two turn up.
    for (char a = 'a'; a <= 'z' && neighbours.size() < 2; ++a)
        for (char b = 'a'; b <= 'z' && neighbours.size() < 2; ++b)
            for (char c = 'a'; c <= 'z' && neighbours.size() < 2; ++c) {
                const std::string name = {a, b, c};
                if (NameHash(name.c_str()) % 5000 == NameHash("doomed") % 5000) neighbours.push_back(name);
            }
    ASSERT_EQ(neighbours.size(), 2u);
    // The doomed line sits between its two bucket neighbours, so removing too much would show on
    // either side.
    WriteBytes(base + "\\descript.ion", neighbours[0] + " first\r\ndoomed Doomed words\r\n" + neighbours[1] +
                                            " second\r\nkeeper Keeper words\r\n");
    ASSERT_TRUE(host.tree.SelectFolder(base + "\\doomed"));
    // Taken before the delete, because the selected item is gone afterwards and could no longer
    // lead to its parent.
    HTREEITEM parent = TreeView_GetParent(Tree(), Selected());
    Focus(Tree());
    gui::PressKey(VK_DELETE);
    host.Pump(500);
    EXPECT_FALSE(Exists(base + "\\doomed"));
    EXPECT_EQ(Lines(ReadBytes(base + "\\descript.ion")),
              (std::multiset<std::string>{neighbours[0] + " first", neighbours[1] + " second",
                                          "keeper Keeper words"}));
    EXPECT_EQ(ChildTexts(Tree(), parent), std::vector<std::string>{"keeper"});
}

TEST_F(TreeTest, TheMenuKeyOpensTheSelectedItemsMenuAndShiftTheShells) {
    MakeFolders({"pics"});
    OpenBase();
    ASSERT_TRUE(host.tree.SelectFolder(base + "\\pics"));
    HTREEITEM pics = Selected();
    std::vector<UINT> ids;
    HTREEITEM highlighted = nullptr;
    auto menuStep = [&](WORD key) {
        // The step runs after menuStep has returned, so key is captured by value; ids and
        // highlighted belong to the test and outlive the steps.
        return [&ids, &highlighted, key, this] {
            HWND menu = OpenMenu();
            if (!menu) return false;
            ids = MenuIds(menu);
            highlighted = TreeView_GetDropHilight(Tree());
            gui::PressKey(key);
            return true;
        };
    };
    {
        gui::DialogSteps steps({menuStep('S')});
        Focus(Tree());
        gui::PressKey(VK_APPS);
        host.Pump(600);
        ASSERT_TRUE(steps.Finished());
        // Rename, delete, a separator and the three image commands, the same six that a right
        // click on such a folder gives.
        EXPECT_EQ(ids.size(), 6u);
        EXPECT_EQ(host.commandFolders, std::vector<std::string>{base + "\\pics"});
    }
    host.frameCommands.clear();
    {
        // With Shift held the shell's own menu of the folder comes instead.
        ids.clear();
        gui::DialogSteps steps({menuStep(VK_ESCAPE)});
        gui::ToFront(host.Frame());
        INPUT shift = {};
        shift.type = INPUT_KEYBOARD;
        shift.ki.wVk = VK_SHIFT;
        // Shift down, the click and Shift up are queued in this order before anything is pumped,
        // so the click falls between the two.
        SendInput(1, &shift, sizeof shift);
        ClickItem(Tree(), pics, true);
        // The same record is sent again as a key release; without it Shift would stay down for
        // whatever input follows.
        shift.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &shift, sizeof shift);
        host.Pump(1500);
        ASSERT_TRUE(steps.Finished());
        EXPECT_FALSE(ids.empty());
        // The program's own command must be absent, which tells the shell's menu from the one
        // tested above.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), static_cast<UINT>(IDM_BROWSER_SLIDE_SHOW)), 0);
        EXPECT_EQ(highlighted, nullptr);
    }
    EXPECT_TRUE(host.frameCommands.empty());
}

TEST_F(TreeTest, OnlyFileSystemFoldersGetAMenu) {
    HTREEITEM top = nullptr;
    // An empty path marks an item that is no file-system folder.
    for (HTREEITEM item : Children(Tree(), nullptr))
        if (host.tree.PathOf(item).empty()) top = item;
    ASSERT_NE(top, nullptr) << "every top-level item is a file-system folder";
    bool menuSeen = false;
    // This step is not meant to finish, so Finished is not checked. Should a menu appear after
    // all, Escape closes it and the test can fail instead of hanging in the menu.
    gui::DialogSteps steps({[&] {
        if (!OpenMenu()) return false;
        menuSeen = true;
        gui::PressKey(VK_ESCAPE);
        return true;
    }});
    gui::ToFront(host.Frame());
    // The click goes to a place on the screen, so the item must be scrolled into view first.
    TreeView_EnsureVisible(Tree(), top);
    ClickItem(Tree(), top, true);
    host.Pump(500);
    EXPECT_FALSE(menuSeen);
}

struct PathBoxTest : TreeTest {
    // Types text over the path box's text and presses Enter.
    void Enter(const std::string& text) {
        Focus(host.pathBox.Handle());
        // Selects the whole text so that the first typed character replaces it.
        SendMessageA(host.pathBox.Handle(), EM_SETSEL, 0, -1);
        gui::TypeText(gui::Wide(text));
        // Lets the typed characters reach the box before Enter is pressed.
        host.Pump(50);
        gui::PressKey(VK_RETURN);
        host.Pump(300);
    }
};

TEST_F(PathBoxTest, AGoodPathOpensWithItsFilterAndTheTreeFollows) {
    MakeFolders({"pics", "pics\\deeper"});
    // The last part is a pattern, so the entry splits into the folder base\pics and the filter
    // "*.jpg", while the box goes on showing both.
    Enter(base + "\\pics\\*.jpg");
    EXPECT_EQ(host.model.Folder(), base + "\\pics");
    EXPECT_EQ(host.model.Filter(), "*.jpg");
    EXPECT_EQ(gui::WindowText(host.pathBox.Handle()), base + "\\pics\\*.jpg");
    EXPECT_EQ(host.tree.PathOf(Selected()), base + "\\pics");
    // After a good path the keyboard belongs to the list; a bad one leaves it in the path box.
    EXPECT_EQ(GetFocus(), host.list);
    Enter(base + "\\pics\\deeper");
    EXPECT_EQ(gui::WindowText(host.pathBox.Handle()), base + "\\pics\\deeper");
    EXPECT_EQ(host.tree.PathOf(Selected()), base + "\\pics\\deeper");
    // A name beyond the OEM code page survives the box's conversion.
    const std::string chinese = base + "\\" + gui::Utf8(L"\x56fe\x7247");
    ASSERT_TRUE(CreateDirectoryA(chinese.c_str(), nullptr));
    Enter(chinese);
    EXPECT_EQ(host.model.Folder(), chinese);
    EXPECT_EQ(gui::Utf8(ItemText(Tree(), Selected())), gui::Utf8(L"\x56fe\x7247"));
}

TEST_F(PathBoxTest, JunkOrAMissingFolderKeepsTheFocusWithTheTextSelected) {
    MakeFolders({"here"});
    ASSERT_TRUE(host.ChangeFolder(base + "\\here", true));
    // The first ten characters are enough to recognise the message, and whatever follows them in
    // the box may differ from the resource.
    const std::string prefix = LoadString8(IDS_CANNOT_CHANGE_FOLDER).substr(0, 10);
    // Three ways to fail: characters no path may hold, a missing last part, and a missing branch
    // below a folder that exists.
    for (const std::string& typed : {std::string("<>|junk"), base + "\\missing", base + "\\here\\no\\such"}) {
        SCOPED_TRACE(typed);
        std::string seen;
        gui::DialogSteps steps({gui::InDialog("Pixora 32",
                                          [&](HWND box) {
                                              seen = gui::MessageText(box);
                                              return true;
                                          }),
                            gui::PressIn("Pixora 32", VK_RETURN)});
        Enter(typed);
        host.Pump(300);
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(seen.substr(0, prefix.size()), prefix);
        EXPECT_EQ(host.model.Folder(), base + "\\here");
        EXPECT_EQ(GetFocus(), host.pathBox.Handle());
        // Starts from values that can't pass the checks below, so an unanswered message is not
        // taken for a full selection.
        DWORD start = 1, end = 0;
        SendMessageA(host.pathBox.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(host.pathBox.Handle())));
        EXPECT_EQ(gui::WindowText(host.pathBox.Handle()), typed);
    }
}

}  // namespace
