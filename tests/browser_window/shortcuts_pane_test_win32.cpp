// The shortcuts pane in a small host window over a folder of real shell
// links, driven with real keys and mouse.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "resources/resource.h"
#include "tests/browser_window/pane_host_win32.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"
#include "tests/win32/harness/user_input.h"

namespace {

// The buffer starts zeroed, so a row or column that does not exist gives an empty string.
std::string RowText(HWND list, int row, int column) {
    char text[MAX_PATH] = {};
    ListView_GetItemText(list, row, column, text, MAX_PATH);
    return text;
}

// Labels may come with or without the extension, as the shell shows it.
std::string Bare(std::string label) {
    // The case of the extension does not matter: "Notes.LNK" has 9 characters and is cut to the
    // first 5. A label that is just ".lnk" is not longer than 4 and stays whole.
    if (label.size() > 4 && _stricmp(label.c_str() + label.size() - 4, ".lnk") == 0) label.resize(label.size() - 4);
    return label;
}

// True for a directory as well as for a file.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct ShortcutsTest : ::testing::Test {
    // The targets are made before the links, because a link is made to a real file. The pane is
    // added and filled last, when the links and options are in place, so the tests start from six
    // finished rows.
    void SetUp() override {
        ASSERT_TRUE(host.Window());
        links = root.In("Shortcuts");
        targets = root.In("targets");
        CreateDirectoryA(links.c_str(), nullptr);
        CreateDirectoryA(targets.c_str(), nullptr);
        for (const char* sub : {"Albums", "Work"}) CreateDirectoryA((targets + "\\" + sub).c_str(), nullptr);
        for (const char* file : {"notes.txt", "pic.png", "gone.txt"}) ASSERT_TRUE(root.Write("targets\\" + std::string(file), {'x'}));
        char program[MAX_PATH] = {};
        // The running test program serves as the program target, being an executable that is
        // certain to exist.
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        programPath = program;
        const std::pair<const char*, std::string> made[] = {
            {"Work", targets + "\\Work"},         {"Albums", targets + "\\Albums"},
            {"Notes", targets + "\\notes.txt"},   {"Picture", targets + "\\pic.png"},
            {"Tests", programPath},               {"Gone", targets + "\\gone.txt"},
        };
        for (const auto& m : made) ASSERT_TRUE(gui::MakeShortcut(links + "\\" + m.first + ".lnk", m.second)) << m.first;
        // Removed only after its link was made, which leaves one shortcut whose target is missing.
        DeleteFileA((targets + "\\gone.txt").c_str());
        // With this and the next option the Delete key acts at once. A question would put up a box
        // that the delete test has nobody to answer.
        host.options.ConfirmDelete = 0;
        host.options.NoRecycle = 1;
        host.options.BrowserShortcuts = 1;
        // Renames start by command only, so selecting clicks never open an editor.
        host.options.ClickRename = 0;
        pane = &host.AddShortcuts(links);
        pane->Reload();
        list = pane->Handle();
    }

    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (int row = 0; row < ListView_GetItemCount(list); ++row) labels.push_back(Bare(RowText(list, row, 0)));
        return labels;
    }
    // Looked up again at each use, because renaming, deleting and reloading move the rows. It
    // gives -1 for a missing label, which then fails the rectangle check in ClickRow.
    int RowOf(const std::string& label) {
        const auto all = Labels();
        const auto it = std::find(all.begin(), all.end(), label);
        return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    }
    // The first selected row's label, or an empty string when nothing is selected.
    std::string Selected() {
        const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        return row < 0 ? std::string() : Bare(RowText(list, row, 0));
    }
    // A click on the row's label, with the keyboard focus in the pane after it.
    void ClickRow(int row, bool right = false, int clicks = 1) {
        RECT r = {};
        ASSERT_TRUE(ListView_GetItemRect(list, row, &r, LVIR_LABEL));
        host.Focus(list);
        gui::Click(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, right, clicks);
        // The wait after a single click is longer than the usual half-second double-click time, so
        // a click that follows is not taken as its second half. After a right click there is no
        // wait here: a menu may be open, and the caller deals with it.
        if (!right) gui::PumpMessages(clicks > 1 ? 300 : 700);
    }
    // F2 on the focused row and text typed into the editor it opens.
    void TypeIntoEditor(const std::wstring& text) {
        gui::PressKey(VK_F2);
        ASSERT_TRUE(gui::PumpUntil([&] { return ListView_GetEditControl(list) != nullptr; }, 3000));
        gui::TypeText(text);
        gui::PumpMessages(200);
    }
    // Enter in an editor whose text is refused: a message box with the
    // rename caption, then the editor again; Esc closes it.
    void ExpectRefused() {
        // Set up before Enter is pressed, since the box runs its own message loop and has to be
        // answered from outside it. "#32770" is the system's dialog class, which message boxes
        // use.
        ModalWatcher box("#32770", VK_RETURN);
        gui::PressKey(VK_RETURN);
        ASSERT_TRUE(gui::PumpUntil([&] { return box.Found(); }, 15000));
        box.Join();
        EXPECT_EQ(box.Caption(), gui::LoadResourceString(IDS_RENAME));
        // The refusal ends in a new editor and not in a closed one. Esc then drops the text, so
        // the next test step finds the old label.
        EXPECT_TRUE(gui::PumpUntil([&] { return ListView_GetEditControl(list) != nullptr; }, 3000));
        gui::PressKey(VK_ESCAPE);
        gui::PumpMessages(200);
    }

    gui::ScreenLock screen;
    TempFolder root{"shortcuts"};
    PaneHost host;
    ShortcutsPane* pane = nullptr;
    HWND list = nullptr;
    std::string links, targets, programPath;
};

TEST_F(ShortcutsTest, RowsAreSortedByKindExtensionAndLabel) {
    // The kinds come first: unresolved, folders, programs, other files. Within the other files the
    // extension decides, so Picture (.png) precedes Notes (.txt) although N comes before P. The
    // two folders have no extension and follow their labels.
    const std::vector<std::string> expected = {"Gone", "Albums", "Work", "Tests", "Picture", "Notes"};
    EXPECT_EQ(Labels(), expected);
    const int kinds[] = {shortcuts::kUnresolved, shortcuts::kFolder, shortcuts::kFolder,
                         shortcuts::kProgram,    shortcuts::kOtherFile, shortcuts::kOtherFile};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const ShortcutEntry* e = pane->Entry(row);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->targetKind, kinds[row]);
        EXPECT_EQ(RowText(list, row, 1), e->target);
        // The overlay's index is kept in bits 8 to 11 of the item state, so the expected value is
        // 2 shifted by 8, or 512. The shortcut with the missing target has it too.
        EXPECT_EQ(ListView_GetItemState(list, row, LVIS_OVERLAYMASK), static_cast<UINT>(INDEXTOOVERLAYMASK(2)));
    }
    // Compared without regard to case, as a path read back from a link may be spelled differently
    // from the one it was made with.
    EXPECT_EQ(_stricmp(pane->Entry(1)->target.c_str(), (targets + "\\Albums").c_str()), 0);
    EXPECT_EQ(_stricmp(pane->Entry(3)->target.c_str(), programPath.c_str()), 0);
    // Row 0 is selected and focused after the first fill.
    EXPECT_EQ(pane->FocusedRow(), 0);
    EXPECT_EQ(Selected(), "Gone");
    // The columns exist from the start although the pane opens in the small icon view, which does
    // not show them. Changing to details then needs no new columns.
    for (int column = 0; column < 2; ++column) {
        char title[32] = {};
        LVCOLUMNA c = {};
        c.mask = LVCF_TEXT;
        c.pszText = title;
        c.cchTextMax = sizeof(title);
        ASSERT_TRUE(ListView_GetColumn(list, column, &c));
        EXPECT_STREQ(title, column == 0 ? "Name" : "Target");
    }
    EXPECT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_SMALLICON);
}

TEST_F(ShortcutsTest, EnterAndDoubleClickGoToFolderShortcutsOnly) {
    ClickRow(RowOf("Albums"));
    EXPECT_EQ(pane->StatusTarget(), pane->Entry(RowOf("Albums"))->target);
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(gui::PumpUntil([&] { return !host.changedFolders.empty(); }, 3000));
    EXPECT_EQ(_stricmp(host.changedFolders[0].c_str(), (targets + "\\Albums").c_str()), 0);
    // The focus moves to the file list once the folder has been changed, so this count follows the
    // successful changes.
    EXPECT_EQ(host.fileListFocused, 1);

    // A shortcut whose target is gone cannot be browsed.
    ClickRow(RowOf("Gone"));
    gui::PressKey(VK_RETURN);
    gui::PumpMessages(300);
    // Still the one from Albums: Enter on the broken shortcut did not even ask the host for a
    // folder.
    EXPECT_EQ(host.changedFolders.size(), 1u);

    ClickRow(RowOf("Work"), false, 2);
    ASSERT_TRUE(gui::PumpUntil([&] { return host.changedFolders.size() == 2; }, 3000));
    EXPECT_EQ(_stricmp(host.changedFolders[1].c_str(), (targets + "\\Work").c_str()), 0);
    // A folder that cannot be opened leaves the focus where it was.
    host.changeFolderResult = false;
    ClickRow(RowOf("Albums"));
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(gui::PumpUntil([&] { return host.changedFolders.size() == 3; }, 3000));
    EXPECT_EQ(host.fileListFocused, 2);
}

TEST_F(ShortcutsTest, RenameKeepsTheLinkExtensionAndAClashReopensTheEditor) {
    ClickRow(RowOf("Notes"));
    TypeIntoEditor(L"Letters");
    gui::PressKey(VK_RETURN);
    // The typed name has no extension, yet the file must be Letters.lnk. The file is waited for,
    // since the rename happens while the key message is handled.
    ASSERT_TRUE(gui::PumpUntil([&] { return Exists(links + "\\Letters.lnk"); }, 3000));
    EXPECT_FALSE(Exists(links + "\\Notes.lnk"));
    gui::PumpMessages(200);
    EXPECT_EQ(Selected(), "Letters");
    EXPECT_EQ(GetFocus(), list);

    // Another shortcut's name: the system's message; a character no file
    // name may hold: string 545. Nothing is renamed either time.
    for (const wchar_t* refused : {L"Albums", L"a:b"}) {
        SCOPED_TRACE(gui::Utf8(refused));
        // F2 works on the focused row. Letters keeps the focus after the rename and after each
        // refusal, so no click is needed here.
        TypeIntoEditor(refused);
        ExpectRefused();
        EXPECT_TRUE(Exists(links + "\\Letters.lnk"));
        EXPECT_TRUE(Exists(links + "\\Albums.lnk"));
        EXPECT_EQ(ListView_GetItemCount(list), 6);
        EXPECT_EQ(Selected(), "Letters");
    }
}

TEST_F(ShortcutsTest, DeletingTheLastRowSelectsTheNewLastRow) {
    const int last = ListView_GetItemCount(list) - 1;
    ASSERT_EQ(Labels()[static_cast<size_t>(last)], "Notes");
    ClickRow(last);
    gui::PressKey(VK_DELETE);
    ASSERT_TRUE(gui::PumpUntil([&] { return !Exists(links + "\\Notes.lnk"); }, 5000));
    gui::PumpMessages(200);
    EXPECT_EQ(ListView_GetItemCount(list), 5);
    EXPECT_EQ(pane->Count(), 5);
    // Six rows, 0 to 5. With row 5 deleted nothing is left at its place, so the selection steps
    // back to row 4, Picture.
    EXPECT_EQ(pane->FocusedRow(), 4);
    EXPECT_EQ(Selected(), "Picture");
    EXPECT_EQ(GetFocus(), list);
    EXPECT_GE(host.watcherStops, 2);
    // The watcher is stopped and started in pairs. An unequal count would mean that the folder
    // stays unwatched after the deletion, or that the pane's own change was made with the watcher
    // running.
    EXPECT_EQ(host.watcherStops, host.watcherStarts);

    // A middle row: the row now at its place is selected.
    ClickRow(RowOf("Albums"));
    gui::PressKey(VK_DELETE);
    ASSERT_TRUE(gui::PumpUntil([&] { return !Exists(links + "\\Albums.lnk"); }, 5000));
    gui::PumpMessages(200);
    // Albums was row 1, and after its removal row 1 is Work.
    EXPECT_EQ(Selected(), "Work");
}

TEST_F(ShortcutsTest, StyleCommandsSetTheViewAndDetailsFitTheColumns) {
    struct Case {
        WORD command;
        int style;
        LONG_PTR bits;
    } cases[] = {
        {IDM_BROWSER_SHORTCUTS_LARGE, 0, LVS_ICON},
        {IDM_BROWSER_SHORTCUTS_LIST, 2, LVS_LIST},
        {IDM_BROWSER_SHORTCUTS_DETAILS, 3, LVS_REPORT},
        {IDM_BROWSER_SHORTCUTS_SMALL, 1, LVS_SMALLICON},
    };
    // The table ends with small icons on purpose for what follows: the menu must show that style
    // as checked, and choosing Details must be a real change from 1 to 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gui::SendCommand(host.Window(), c.command);
        EXPECT_EQ(host.options.SCStyle, c.style);
        EXPECT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK, c.bits);
    }
    // The empty part of the pane offers the view menu; "Details" by its key.
    ModalWatcher chooser("#32768", 'D');
    RECT client = {};
    GetClientRect(list, &client);
    host.Focus(list);
    // Ten pixels in from the bottom right corner, where none of the six rows reaches, so the click
    // hits the pane itself and not a shortcut.
    gui::Click(list, {client.right - 10, client.bottom - 10}, true);
    const bool chosen = gui::PumpUntil([&] { return host.options.SCStyle == 3; }, 5000);
    // Joined before the assertion, which would otherwise leave the test with the watcher still
    // running.
    chooser.Join();
    ASSERT_TRUE(chosen);
    // The current style and place were checked.
    ASSERT_EQ(chooser.Ids(), (std::vector<UINT>{20328, 20329, 20330, 20332, 0, 20325, 20326, 0, 20247}));
    EXPECT_TRUE(chooser.Entries()[1].state & MF_CHECKED);  // small icons, before the choice
    EXPECT_FALSE(chooser.Entries()[0].state & MF_CHECKED);
    EXPECT_TRUE(chooser.Entries()[6].state & MF_CHECKED);  // on the right
    EXPECT_TRUE(chooser.Entries()[8].state & MF_CHECKED);  // shown
    EXPECT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    // Both widths start at 30, the least room for text even when the rows are narrower. With a 16
    // pixel icon and a widest label of 50, the first column is 12 + 16 + 50 = 78; with narrow
    // labels it is 58. The second column has no icon, so its least width is 42.
    int label = 30, target = 30;
    for (int row = 0; row < pane->Count(); ++row) {
        label = std::max(label, ListView_GetStringWidth(list, pane->Entry(row)->label.c_str()));
        target = std::max(target, ListView_GetStringWidth(list, pane->Entry(row)->target.c_str()));
    }
    EXPECT_EQ(ListView_GetColumnWidth(list, 0), 12 + GetSystemMetrics(SM_CXSMICON) + label);
    EXPECT_EQ(ListView_GetColumnWidth(list, 1), 12 + target);
    EXPECT_TRUE(gui::SaveScreenshot(host.Window(), gui::ScreenshotPath("browser_shortcuts_details.bmp")));

    // Places: the setting, the pane shown, the frame asked to lay out.
    host.options.BrowserShortcuts = 0;
    gui::SendCommand(host.Window(), IDM_BROWSER_SHORTCUTS_LEFT);
    EXPECT_EQ(host.options.ShortcutsLoc, 0);
    // Choosing a place also shows the pane, which the line before had switched off.
    EXPECT_EQ(host.options.BrowserShortcuts, 1);
    gui::SendCommand(host.Window(), IDM_BROWSER_SHORTCUTS_RIGHT);
    EXPECT_EQ(host.options.ShortcutsLoc, 2);
    // One for each of the two place commands. The style commands earlier in this test added none,
    // as they change just the list view.
    EXPECT_EQ(host.relayouts, 2);
}

TEST_F(ShortcutsTest, FolderChangesReloadAfterTheDelayKeepingTheSelection) {
    ClickRow(RowOf("Work"));
    // Made behind the pane's back, so it has no row until a reload finds the file.
    ASSERT_TRUE(gui::MakeShortcut(links + "\\Aardvark.lnk", targets + "\\Albums"));
    // Several notices in a row: one reload, 100 ms after the last.
    pane->FolderChanged();
    pane->FolderChanged();
    // A notice does no more than start the delay. No message has been pumped since, so the timer
    // cannot have fired and the old six rows are still there.
    EXPECT_EQ(pane->Count(), 6);
    ASSERT_TRUE(gui::PumpUntil([&] { return pane->Count() == 7; }, 3000));
    // Its target is a folder, so it sorts among the folders and before Albums, just below Gone.
    EXPECT_EQ(Labels()[1], "Aardvark");
    // The new row moves Work from row 2 to row 3, so the selection must be carried over by
    // shortcut and not by row number.
    EXPECT_EQ(Selected(), "Work");
    // While hidden the timer reloads nothing.
    host.options.BrowserShortcuts = 0;
    DeleteFileA((links + "\\Aardvark.lnk").c_str());
    pane->FolderChanged();
    // Four times the delay, enough for the timer to have come and gone. The deleted shortcut keeps
    // its row, so the count stays at 7.
    gui::PumpMessages(400);
    EXPECT_EQ(pane->Count(), 7);
    // A folder that is gone leaves the rows as they are.
    pane->SetFolder(root.In("missing"));
    pane->Reload();
    EXPECT_EQ(pane->Count(), 7);
}

TEST_F(ShortcutsTest, RowMenusOfferBrowseForFoldersAndOpenForOthers) {
    struct Case {
        const char* label;
        std::vector<UINT> ids;
        UINT defaultId;
    } cases[] = {
        {"Albums", {20248, 20104, 20105, 0, 20292, 20295, 20327}, 20248},
        {"Picture", {20144, 20104, 20105}, 20144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // In place before the click, because an open menu runs its own message loop. "#32768" is
        // the system's menu class. Esc closes the menu without choosing anything, which is why no
        // command reaches the host in the end.
        ModalWatcher menu("#32768", VK_ESCAPE);
        ClickRow(RowOf(c.label), true);
        ASSERT_TRUE(gui::PumpUntil([&] { return menu.Found(); }, 15000));
        menu.Join();
        gui::PumpMessages(200);
        EXPECT_EQ(menu.Ids(), c.ids);
        EXPECT_EQ(menu.DefaultId(), c.defaultId);
        // The right click selects the row as well, so the menu's commands apply to the shortcut
        // under the mouse.
        EXPECT_EQ(Selected(), c.label);
    }
    EXPECT_TRUE(host.commands.empty());
}

TEST(ShortcutsFolder, IsBesideTheProgram) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string expected = program;
    // Cut just after the last backslash, which is kept: C:\dir\tests.exe gives C:\dir\Shortcuts.
    // The folder depends on where the program is and not on the current directory.
    expected = expected.substr(0, expected.find_last_of('\\') + 1) + "Shortcuts";
    EXPECT_EQ(ShortcutsPane::DefaultFolder(), expected);
}

}  // namespace
