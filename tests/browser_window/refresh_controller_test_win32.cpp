// Change monitoring on a real list view under Wine: outside changes reach
// the list once the folder has been quiet for half a second, not while the
// browser is hidden, never for the browser's own changes, and new rows land
// where the placement setting puts them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/browser_window/refresh_host_win32.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Puts the process's current directory back when a test ends. Showing a folder makes it the
// current directory: one test below renames "b.txt" by its bare name and relies on that. Without
// this the next test would start inside a scratch folder that may be gone.
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory() { GetCurrentDirectoryA(MAX_PATH, saved_); }
    ~KeepCurrentDirectory() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH] = {};
};

class RefreshTest : public testing::Test {
protected:
    // The folder's content is made before it is loaded, so the list starts as "..", "sub", "b.txt"
    // with ".." selected. The load here counts as folderLoads 1, the number later tests compare
    // with to tell a merge from a second load.
    void SetUp() override {
        ASSERT_TRUE(folder.MakeFolder("sub"));
        ASSERT_TRUE(folder.Write("b.txt", "b"));
        ASSERT_TRUE(host.Frame() && host.List());
        ASSERT_TRUE(host.ChangeFolder(folder.Path(), false));
        // Starting the watcher returns before its thread is watching. A test that changed a file
        // earlier than this could wait for a notice that never comes.
        ASSERT_TRUE(gui::PumpUntil([&] { return host.controller->FolderWatcherThread().Watching(); }, 5000));
        gui::PumpMessages(200);  // nothing left over from making the folder
        host.statusUpdates.clear();
    }

    // Runs a command line in another Windows process, pumping meanwhile.
    void RunOutside(const std::string& commandLine) {
        gui::ChildProcess child;
        ASSERT_TRUE(child.Start("C:\\windows\\system32\\cmd.exe", "/c " + commandLine));
        // Starts as a failure, so an exit code that was never filled in cannot pass the check
        // below. The wait polls with a zero timeout so that the window keeps handling notices and
        // timers while the other process runs.
        DWORD code = 1;
        ASSERT_TRUE(gui::PumpUntil([&] { return child.WaitForExit(0, &code); }, 20000));
        EXPECT_EQ(code, 0u);
    }

    // The count is a total since statusUpdates was last cleared, not a number of further
    // refreshes. It returns as soon as the total is reached, so tests that want exactly one
    // refresh pump on afterwards and compare the size.
    bool WaitForRefreshes(size_t count, DWORD timeoutMs = 8000) {
        return gui::PumpUntil([&] { return host.statusUpdates.size() >= count; }, timeoutMs);
    }

    std::string Unix(const std::string& name) const { return UnixPath(folder.In(name)); }

    // Each host takes the foreground, and activation is what is tested.
    gui::ScreenLock screen;
    // The order of these members matters, as they are destroyed in reverse. The host goes first
    // and stops its controller, then the current directory is put back, and then the scratch
    // folder's turn comes. Windows does not remove a directory that is still some process's
    // current one.
    gui::ScratchFolder folder{"pixora-refresh"};
    KeepCurrentDirectory keep;
    RefreshHost host;
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(RefreshTest, TwentyFilesFromAnotherProcessGiveOneRefreshHalfASecondAfterTheLast) {
    struct Writer {
        const char* name;
        bool linux;
    };
    // Both rounds use the same folder and the same host, so the second starts with the first one's
    // rows in the list. The prefixes "w" and "u" keep the names apart, so each file is a new one
    // in its round.
    for (const Writer writer : {Writer{"Windows process", false}, Writer{"Linux process", true}}) {
        SCOPED_TRACE(writer.name);
        host.statusUpdates.clear();
        const std::string prefix = writer.linux ? "u" : "w";
        // The mark's path is the folder's own path with a suffix, which puts it beside the folder
        // and not in it. Making it therefore causes no notice that would lengthen the quiet time
        // being measured.
        const std::string done = folder.Path() + "-" + prefix + "-done";
        if (writer.linux) {
            // 20 files 100 ms apart, then a mark outside the folder.
            const std::string script = "for i in $(seq 1 20); do echo x > \"$0/" + prefix +
                                       "$i.txt\"; sleep 0.1; done; touch \"$1\"";
            // The two arguments after the script become $0, the folder, and $1, the mark, so
            // neither path has to be quoted into the script text. The call waits for the shell to
            // end, which takes at least 20 times 0.1 s, and pumps no messages in that time.
            ASSERT_TRUE(RunUnix({"/bin/sh", "-c", script, UnixPath(folder.Path()), UnixPath(done)}));
        } else {
            // On a command line, unlike in a batch file, the loop variable has a single percent
            // sign. With the prefix "w" the names run from w1.txt to w20.txt.
            RunOutside("for /l %i in (1,1,20) do @echo x> \"" + folder.In(prefix) + "%i.txt\"");
            ASSERT_TRUE(CreateDirectoryA(done.c_str(), nullptr));
        }
        DWORD lastWritten = 0;
        ASSERT_TRUE(gui::PumpUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                   30000));
        // Taken when the mark is seen, so a little after the real last write. That is why the
        // lower bound below is 400 ms and not the full half second.
        lastWritten = GetTickCount();
        // The mark is a directory in the Windows round and a file in the Linux round. One of these
        // two calls removes it and the other fails without effect.
        RemoveDirectoryA(done.c_str());
        DeleteFileA(done.c_str());
        ASSERT_TRUE(WaitForRefreshes(1));
        // Three times the quiet time, so a second refresh caused by a late notice would show up in
        // the count.
        gui::PumpMessages(1500);
        ASSERT_EQ(host.statusUpdates.size(), 1u);
        // Unsigned subtraction gives the right distance even when the tick count wraps. A refresh
        // that came 10 ms before the last write would give 4294967286 and fail the upper bound, so
        // refreshing too early is caught as well.
        const DWORD after = host.statusUpdates[0] - lastWritten;
        EXPECT_GE(after, 400u);
        EXPECT_LT(after, 3000u);
        const std::vector<std::string> rows = host.RowNames();
        for (int i = 1; i <= 20; ++i) EXPECT_TRUE(Has(rows, prefix + std::to_string(i) + ".txt")) << i;
        EXPECT_EQ(host.controller->PendingNotices(), 0);
    }
    EXPECT_EQ(host.folderLoads, 1);  // merged, never loaded again
}

TEST_F(RefreshTest, NoticeWhileHiddenIsActedOnAtActivation) {
    gui::TestWindow viewer(L"viewer", 300, 200);
    ShowWindow(host.Frame(), SW_HIDE);
    // The viewer takes the foreground so that the hidden frame is not the active window when the
    // notice comes.
    SetForegroundWindow(viewer.get());
    RunOutside("echo x> \"" + folder.In("new.txt") + "\"");
    // Well past the quiet time, so the refresh was due and has been held back. RefreshHeld tells
    // this from a notice that never arrived.
    gui::PumpMessages(1500);
    EXPECT_TRUE(host.statusUpdates.empty());
    EXPECT_TRUE(host.controller->RefreshHeld());
    EXPECT_FALSE(Has(host.RowNames(), "new.txt"));

    // Shown again behind the viewer: still nothing until the user clicks it.
    SetWindowPos(host.Frame(), viewer.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Longer than the quiet time again: being visible is not enough to release the held refresh
    // while another window is active.
    gui::PumpMessages(700);
    EXPECT_TRUE(host.statusUpdates.empty());
    RECT rect;
    GetWindowRect(host.List(), &rect);
    RECT cover;
    GetWindowRect(viewer.get(), &cover);
    SetCursorPos(rect.right - 20, rect.bottom - 20);
    // The click goes to whatever window is on top at that point. If the viewer covered it, the
    // frame would never be activated and the wait below would fail for the wrong reason.
    ASSERT_FALSE(PtInRect(&cover, POINT{rect.right - 20, rect.bottom - 20}));
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Real input, so the activation comes from the system: the click on the list activates its
    // top-level window, and the WM_ACTIVATE that follows reaches the controller's OnActivate.
    SendInput(2, click, sizeof(INPUT));
    ASSERT_TRUE(WaitForRefreshes(1, 5000));
    EXPECT_EQ(GetForegroundWindow(), host.Frame());
    EXPECT_TRUE(Has(host.RowNames(), "new.txt"));
    EXPECT_FALSE(host.controller->RefreshHeld());
    gui::PumpMessages(800);
    EXPECT_EQ(host.statusUpdates.size(), 1u);
}

TEST_F(RefreshTest, OwnRenameCausesNoRefreshAnOutsideOneDoes) {
    FileItem* item = host.model.Items().Find("b.txt");
    ASSERT_NE(item, nullptr);
    // As the list's rename does it: the file, the item, and the notice it causes.
    ASSERT_TRUE(MoveFileA("b.txt", "c.txt"));
    // The item gets its new name by hand because no refresh is going to read it from the folder.
    item->Rename("c.txt");
    // Entered before any message is pumped, so the discount is in place when the rename's notice
    // is handled.
    host.DiscountFolderNotices(1);
    gui::PumpMessages(1500);
    EXPECT_TRUE(host.statusUpdates.empty());
    // A count below zero is accepted too, since the discount was entered ahead of its notice.
    EXPECT_LE(host.controller->PendingNotices(), 0);

    // The second argument of ren is a bare name; the command takes no path there.
    RunOutside("ren \"" + folder.In("c.txt") + "\" d.txt");
    ASSERT_TRUE(WaitForRefreshes(1));
    gui::PumpMessages(800);
    EXPECT_EQ(host.statusUpdates.size(), 1u);
    const std::vector<std::string> rows = host.RowNames();
    EXPECT_TRUE(Has(rows, "d.txt"));
    EXPECT_FALSE(Has(rows, "c.txt"));
}

TEST_F(RefreshTest, FileChangedOutsideKeepsItsRowAndIsExaminedAgain) {
    FileItem* item = host.model.Items().Find("b.txt");
    ASSERT_NE(item, nullptr);
    item->kind = 3;  // as if its header had been read
    // Like the kind above, a value that differs from the reset one, so the last two checks can see
    // that both were put back.
    item->thumbIndex = 5;
    const uint64_t size = item->size;
    const std::vector<std::string> before = host.RowNames();
    RunOutside("echo more>> \"" + folder.In("b.txt") + "\"");
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_EQ(host.RowNames(), before);
    // The very same item object, updated in place. Code that holds a pointer to an unchanged row's
    // item can keep it across a quick refresh.
    EXPECT_EQ(host.model.Items().Find("b.txt"), item);
    EXPECT_GT(item->size, size);
    EXPECT_EQ(item->kind, itemkind::kUnknown);
    EXPECT_EQ(item->thumbIndex, -1);
}

TEST_F(RefreshTest, NewRowsFollowThePlacement) {
    struct PlacementCase {
        int placement;
        bool selectNew;
        std::vector<std::string> rows;
        std::vector<std::string> selected;
    };
    // New rows stay within their group, folders before files. Placement 0 puts them at the head of
    // it: "new" before "sub", a.txt and c.txt before b.txt. Placement 1 puts them at the end.
    // Without selecting, the ".." chosen at load stays selected; with it, the last new row, c.txt,
    // takes both selection and focus.
    const PlacementCase cases[] = {
        {0, false, {"..", "new", "sub", "a.txt", "c.txt", "b.txt"}, {".."}},
        {1, true, {"..", "sub", "new", "b.txt", "a.txt", "c.txt"}, {"c.txt"}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.placement);
        host.options.RefreshNewPlacement = c.placement;
        host.options.AutoRefreshSelect = c.selectNew ? 1 : 0;
        // Checks that the previous round's tidying really brought the list back, as the expected
        // orders depend on it.
        ASSERT_EQ(host.RowNames(), (std::vector<std::string>{"..", "sub", "b.txt"}));
        host.statusUpdates.clear();
        RunOutside("mkdir \"" + folder.In("new") + "\" && echo a> \"" + folder.In("a.txt") + "\" && echo c> \"" +
                   folder.In("c.txt") + "\"");
        ASSERT_TRUE(WaitForRefreshes(1));
        gui::PumpMessages(700);
        EXPECT_EQ(host.RowNames(), c.rows);
        EXPECT_EQ(host.SelectedNames(), c.selected);
        if (c.selectNew) {
            EXPECT_EQ(host.FocusedName(), "c.txt");
        }
        const std::string shot = gui::ScreenshotPath("refresh_placement_" + std::to_string(c.placement) + ".bmp");
        EXPECT_TRUE(gui::SaveScreenshot(host.Frame(), shot));
        // Back to the start, by the browser itself (no refresh needed).
        host.controller->StopFolderWatcher();
        ASSERT_TRUE(RemoveDirectoryA(folder.In("new").c_str()));
        ASSERT_TRUE(DeleteFileA(folder.In("a.txt").c_str()));
        ASSERT_TRUE(DeleteFileA(folder.In("c.txt").c_str()));
        host.controller->QuickRefresh();
        host.controller->StartFolderWatcher();
        ASSERT_TRUE(gui::PumpUntil([&] { return host.controller->FolderWatcherThread().Watching(); }, 5000));
    }
}

// The list is virtual: rows put in or taken out above and between the
// selected ones move the selection, the focus and the selection mark with
// their files.
TEST_F(RefreshTest, SelectionAndFocusStayWithTheirFilesWhenRowsComeAndGoAbove) {
    host.controller->StopFolderWatcher();  // only the quick refreshes below
    host.options.RefreshNewPlacement = 2;  // where the order puts them
    for (const char* name : {"d.txt", "e.txt", "f.txt", "g.txt"}) ASSERT_TRUE(folder.Write(name, name));
    host.controller->QuickRefresh();
    ASSERT_EQ(host.RowNames(), (std::vector<std::string>{"..", "sub", "b.txt", "d.txt", "e.txt", "f.txt", "g.txt"}));
    ListViewRows& rows = host.Rows();
    rows.DeselectAll();
    // Rows at this point: ".." 0, "sub" 1, b.txt 2, d.txt 3, e.txt 4, f.txt 5, g.txt 6.
    rows.SelectFocusShow(5);                                      // f.txt, the selection mark
    rows.SelectRow(3);                                            // d.txt
    // Focus alone, without selecting. Selection (d.txt and f.txt), focus (e.txt) and mark (f.txt)
    // now differ, so each has to be moved in its own right.
    ListView_SetItemState(host.List(), 4, LVIS_FOCUSED, LVIS_FOCUSED);  // e.txt
    // Compares by name, since the row numbers are expected to change. The loop at its end checks
    // that each item's listIndex is its row, which the way from an item back to its row depends
    // on.
    auto expectKept = [&] {
        EXPECT_EQ(host.SelectedNames(), (std::vector<std::string>{"d.txt", "f.txt"}));
        EXPECT_EQ(host.FocusedName(), "e.txt");
        const FileItem* mark = rows.RowItem(ListView_GetSelectionMark(host.List()));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->name, "f.txt");
        for (int row = 0; row < rows.RowCount(); ++row) EXPECT_EQ(rows.RowItem(row)->listIndex, row);
    };

    // The steps build on each other. Rows of d, e and f: 3, 4, 5 at first; 5, 6, 8 after the
    // additions, as e2.txt comes between e and f; 3, 4, 5 after the removals. The last step adds
    // a.txt and removes c.txt above them, so they stay at 3, 4, 5 although the rows above changed.
    const struct {
        const char* step;
        std::vector<const char*> added;
        std::vector<const char*> removed;
        std::vector<std::string> names;
    } steps[] = {
        {"added above and between", {"a.txt", "c.txt", "e2.txt"}, {},
         {"..", "sub", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "e2.txt", "f.txt", "g.txt"}},
        {"removed above and between", {}, {"a.txt", "b.txt", "e2.txt"},
         {"..", "sub", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt"}},
        {"both at once", {"a.txt"}, {"c.txt", "g.txt"}, {"..", "sub", "a.txt", "d.txt", "e.txt", "f.txt"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        for (const char* name : step.added) ASSERT_TRUE(folder.Write(name, name));
        for (const char* name : step.removed) ASSERT_TRUE(DeleteFileA(folder.In(name).c_str()));
        host.controller->QuickRefresh();
        gui::PumpMessages(100);
        EXPECT_EQ(host.RowNames(), step.names);
        expectKept();
    }
}

TEST_F(RefreshTest, ShiftF5MergesAndF5LoadsAgainKeepingTheFocusedName) {
    SetForegroundWindow(host.Frame());
    SetFocus(host.List());
    host.controller->StopFolderWatcher();  // only the keys refresh here
    ASSERT_TRUE(folder.Write("a.txt", "a"));
    host.RowNames();
    // a.txt is on disk but not yet in the list, so b.txt is still row 2 and not 3.
    host.Rows().SelectFocusShow(2);  // b.txt
    // The key takes the whole way: the list view reports it, the host turns it into the refresh
    // command, and the controller finds Shift down.
    gui::PressKey(VK_F5, {VK_SHIFT});
    ASSERT_TRUE(WaitForRefreshes(1, 3000));
    EXPECT_EQ(host.folderLoads, 1);
    EXPECT_TRUE(Has(host.RowNames(), "a.txt"));
    EXPECT_EQ(host.FocusedName(), "b.txt");

    gui::PressKey(VK_F5);
    // Plain F5 loads the folder a second time, and the focused name is handed to that load,
    // because b.txt moves from row 2 to row 3.
    ASSERT_TRUE(gui::PumpUntil([&] { return host.folderLoads == 2; }, 3000));
    EXPECT_EQ(host.lastSelectName, "b.txt");
    EXPECT_EQ(host.FocusedName(), "b.txt");
    EXPECT_EQ(host.RowNames(), (std::vector<std::string>{"..", "sub", "a.txt", "b.txt"}));
}

TEST_F(RefreshTest, RemovedFolderGoesUpToTheNearestFolderLeft) {
    struct RemovalCase {
        const char* shown;    // under the test folder
        const char* removed;  // removed with everything in it
        const char* selected;
    };
    // In the second case the shown folder's parent goes as well, so the climb passes over "sub"
    // and stops at the test folder. The name to select is then the "sub" just below it, not
    // "deeper".
    const RemovalCase cases[] = {{"sub", "sub", "sub"}, {"sub\\deeper", "sub", "sub"}};
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.shown);
        // Not checked, because in the first round "sub" already exists from SetUp, while in the
        // second it was removed by the round before.
        CreateDirectoryA(folder.In("sub").c_str(), nullptr);
        CreateDirectoryA(folder.In("sub\\deeper").c_str(), nullptr);
        ASSERT_TRUE(folder.Write("sub\\deeper\\f.txt", "f"));
        ASSERT_TRUE(host.ChangeFolder(folder.In(c.shown), false));
        ASSERT_TRUE(gui::PumpUntil([&] { return host.controller->FolderWatcherThread().Watching(); }, 5000));
        const int loads = host.folderLoads;
        // A Linux process removes it while it is the current directory.
        ASSERT_TRUE(RunUnix({"rm", "-rf", Unix(c.removed)}));
        ASSERT_TRUE(gui::PumpUntil([&] { return host.folderLoads > loads; }, 8000));
        EXPECT_EQ(host.model.Folder(), folder.Path());
        // This is the name that was asked for. No item has it any more, so the host's Fill selects
        // row 0.
        EXPECT_EQ(host.lastSelectName, c.selected);
        gui::PumpMessages(300);
    }
}

TEST_F(RefreshTest, ViewerReports) {
    ASSERT_TRUE(folder.Write("seen.jpg", "not yet"));
    ASSERT_TRUE(WaitForRefreshes(1));
    gui::PumpMessages(700);
    host.statusUpdates.clear();

    // Removed by the viewer: the row goes at once, its notice is discounted.
    ASSERT_TRUE(DeleteFileA(folder.In("seen.jpg").c_str()));
    // Spelled in capitals: the report has to find the row whatever the case of the name. The
    // checks after it run before any message is pumped, so the row must be gone when the call
    // returns.
    host.controller->ReportRemovedFile(folder.In("SEEN.JPG"));
    EXPECT_FALSE(Has(host.RowNames(), "seen.jpg"));
    EXPECT_EQ(host.model.Items().Find("seen.jpg"), nullptr);
    for (int row = 0; row < ListView_GetItemCount(host.List()); ++row)
        EXPECT_EQ(host.Rows().RowItem(row)->listIndex, row);
    gui::PumpMessages(1500);
    EXPECT_EQ(host.statusUpdates.size(), 1u);  // the report's own totals, no refresh

    // Changed by the viewer: acted on at the next activation.
    host.controller->ReportChangedFile(folder.Path() + "\\elsewhere\\..\\b.txt");
    // The path goes through a folder that does not exist and back, yet counts as b.txt in the
    // shown folder. So it is resolved before it is compared, not matched as text.
    EXPECT_TRUE(host.controller->RefreshHeld());
    host.controller->OnActivate();
    EXPECT_FALSE(host.controller->RefreshHeld());
    // The activation refreshes before it returns; nothing is pumped between the two.
    EXPECT_EQ(host.statusUpdates.size(), 2u);
    // A file in another folder holds nothing back.
    host.controller->ReportChangedFile("C:\\windows\\win.ini");
    EXPECT_FALSE(host.controller->RefreshHeld());
}

TEST_F(RefreshTest, DescriptionsWrittenOutsideAreReadAtActivation) {
    // A line holds the file name, a space and the description, here "b.txt" and "written outside".
    // There is no space before the redirection, because echo would write it at the end of the
    // description.
    RunOutside("echo b.txt written outside> \"" + folder.In("descript.ion") + "\"");
    // Shorter than the quiet time, so it is the activation that reads the descriptions and not a
    // refresh by the timer.
    gui::PumpMessages(100);
    host.controller->OnActivate();
    const FileItem* item = host.model.Items().Find("b.txt");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->description, nullptr);
    EXPECT_EQ(item->description->text, "written outside");
    // The model remembers the time of the description file it has read, and it matches the one on
    // disk again.
    EXPECT_EQ(host.model.DescriptionFileTime(), FolderModel::DescriptionFileTimeOf(folder.Path()));
}

TEST_F(RefreshTest, AutoRefreshToggle) {
    // The host starts with AutoRefresh at 1, so the first command turns it off and the second on.
    host.controller->OnCommand(IDM_BROWSER_AUTO_REFRESH);
    EXPECT_FALSE(host.controller->AutoRefreshChecked());
    EXPECT_FALSE(host.controller->FolderWatcherThread().Started());
    ASSERT_TRUE(folder.Write("quiet.txt", "q"));
    gui::PumpMessages(1200);
    EXPECT_TRUE(host.statusUpdates.empty());

    host.controller->OnCommand(IDM_BROWSER_AUTO_REFRESH);
    EXPECT_TRUE(host.controller->AutoRefreshChecked());
    // The watcher is started afresh by the second command, so it needs the same wait as in SetUp
    // before a file is written.
    ASSERT_TRUE(gui::PumpUntil([&] { return host.controller->FolderWatcherThread().Watching(); }, 5000));
    ASSERT_TRUE(folder.Write("loud.txt", "l"));
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_TRUE(Has(host.RowNames(), "loud.txt"));
}

TEST_F(RefreshTest, ShortcutsFolderReloadsThePaneWhenShown) {
    gui::ScratchFolder shortcuts("pixora-shortcuts");
    host.controller->SetShortcutsFolder(shortcuts.Path());
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        host.shortcutsShown = shown;
        host.shortcutReloads = 0;
        host.controller->StartShortcutsWatcher();
        ASSERT_TRUE(gui::PumpUntil([&] { return host.controller->ShortcutsWatcherThread().Watching(); }, 5000));
        // Another name in each round, so both writes create a file.
        const std::string name = shown ? "b.lnk" : "a.lnk";
        ASSERT_TRUE(shortcuts.Write(name, "x"));
        gui::PumpMessages(800);
        EXPECT_EQ(host.shortcutReloads, shown ? 1 : 0);
    }
    // A missing folder gives no watcher, and no failure.
    host.controller->SetShortcutsFolder(folder.In("no such folder"));
    host.controller->StartShortcutsWatcher();
    gui::PumpMessages(200);
    EXPECT_FALSE(host.controller->ShortcutsWatcherThread().Watching());
}

}  // namespace
