// The real program opening its browser: with no argument and with a folder,
// the remembered folder across runs, and panes that stay as they were left.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using driver::Program;

constexpr int kTreeId = 108;
constexpr int kFileListId = 109;

// Each test gets a folder named after it, holding a.bmp, b.bmp and an empty folder inner. A test
// starts the program, waits for the browser window, compares its title with Named() and ends with
// CloseBrowser(), whose exit code must be 0.
class BrowserProgram : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        CreateDirectoryA((dir_ + "\\inner").c_str(), nullptr);
        for (const char* name : {"a.bmp", "b.bmp"}) ASSERT_TRUE(driver::WriteImage(dir_ + "\\" + name));
    }
    static HWND WaitForBrowser(const Program& program) {
        return driver::WaitForWindow(program.Pid(), L"QRNBrowser", true, 10000);
    }
    // The title once it names a folder.
    static std::string FolderTitle(HWND browser) {
        // Polls every 50 ms for up to 10 s; the unsigned subtraction stays right when the tick
        // count wraps to 0. After a timeout the title is returned as it stands, so the caller's
        // comparison fails and prints it.
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
            const std::string title = gui::WindowText(browser);
            if (title.find(" - ") != std::string::npos) return title;
        }
        return gui::WindowText(browser);
    }
    static std::string Named(const std::string& folder) {
        SHFILEINFOA info = {};
        SHGetFileInfoA(folder.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME);
        return std::string("Pixora 32 v2.3 - ") + info.szDisplayName;
    }
    // Closes the browser as the user does; the program ends with it.
    static DWORD CloseBrowser(Program& program, HWND browser) {
        // Posted, not sent: a send would block this test for as long as the program hangs, while
        // the wait below gives up after 10 s.
        PostMessageW(browser, WM_CLOSE, 0, 0);
        const DWORD code = program.WaitForExit(10000);
        if (code == STILL_ACTIVE) {
            // What kept it: the program's visible windows.
            struct Seen {
                DWORD pid;
                std::string names;
            } seen{program.Pid(), ""};
            // A lambda converts to the callback type only without captures, so the pid and the
            // text travel through LPARAM. EnumWindows returns after the last callback, so the
            // local seen outlives its use.
            EnumWindows(
                [](HWND w, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Seen*>(data);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    if (pid == s->pid && IsWindowVisible(w)) s->names += gui::WindowText(w) + "; ";
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen));
            // ASSERT_TRUE can't be used in a function that returns a value. The code goes back as
            // STILL_ACTIVE, which also fails the caller's check for 0.
            ADD_FAILURE() << "still running with " << seen.names;
        }
        return code;
    }

    // As a member it is held from before SetUp until after the Program objects local to the test
    // body are gone.
    driver::ProgramLock lock_;
    std::string dir_;
};

TEST_F(BrowserProgram, NoArgumentOpensTheBrowserInTheCurrentFolder) {
    Program program;
    ASSERT_TRUE(program.Start("", dir_));
    HWND browser = WaitForBrowser(program);
    ASSERT_TRUE(browser);
    EXPECT_EQ(FolderTitle(browser), Named(dir_));
    EXPECT_EQ(driver::CountWindows(L"QRNViewer", program.Pid()), 0) << "the viewer waits hidden";
    EXPECT_TRUE(GetDlgItem(browser, kFileListId));
    gui::SaveScreenshot(browser, gui::ScreenshotPath("browser_program.bmp"));
    EXPECT_EQ(CloseBrowser(program, browser), 0u);
}

TEST_F(BrowserProgram, AFolderArgumentOpensTheBrowserThere) {
    // The second form has a backslash right before the closing quote, which the C runtime's
    // argument rules would read as an escaped quote. Both forms must open inner and give the same
    // title.
    for (const std::string& arguments : {"\"" + dir_ + "\\inner\"", "\"" + dir_ + "\\inner\\\""}) {
        SCOPED_TRACE(arguments);
        Program program;
        ASSERT_TRUE(program.Start(arguments));
        HWND browser = WaitForBrowser(program);
        ASSERT_TRUE(browser);
        EXPECT_EQ(FolderTitle(browser), Named(dir_ + "\\inner"));
        EXPECT_EQ(CloseBrowser(program, browser), 0u);
    }
}

// Enter in the viewer goes to the browser, in the shown file's folder; Enter
// on an image there hands it back to the viewer.
TEST_F(BrowserProgram, TheViewerAndTheBrowserHandOverToEachOther) {
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\\b.bmp\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));
    HWND browser = nullptr;
    // Windows may refuse SetForegroundWindow, and a key press goes to whatever window is in front.
    // So Enter is pressed only once the viewer really is in front, with up to five tries of about
    // 3 s each.
    for (int attempt = 0; attempt < 5 && !browser; ++attempt) {
        SetForegroundWindow(viewer);
        Sleep(200);
        if (GetForegroundWindow() == viewer) gui::PressKey(VK_RETURN);
        browser = driver::WaitForWindow(program.Pid(), L"QRNBrowser", true, 3000);
    }
    ASSERT_TRUE(browser) << "Enter in the viewer shows the browser";
    // The start folder comes first, then the viewer's file's folder.
    for (const DWORD start = GetTickCount(); gui::WindowText(browser) != Named(dir_) && GetTickCount() - start < 10000;)
        Sleep(50);
    EXPECT_EQ(gui::WindowText(browser), Named(dir_));
    EXPECT_FALSE(IsWindowVisible(viewer));
    // The viewer's file is the one selected: Enter views it again.
    for (int attempt = 0; attempt < 5 && !IsWindowVisible(viewer); ++attempt) {
        SetForegroundWindow(browser);
        Sleep(300);
        if (GetForegroundWindow() == browser) gui::PressKey(VK_RETURN);
        // Waits up to 3 s before another try. Pressing Enter again too early could reach the
        // viewer just shown and send it back to the browser.
        for (int i = 0; i < 30 && !IsWindowVisible(viewer); ++i) Sleep(100);
    }
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));
    EXPECT_FALSE(IsWindowVisible(browser));
    // Closing the viewer goes back to the browser; closing that ends the program.
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    for (int i = 0; i < 50 && !IsWindowVisible(browser); ++i) Sleep(100);
    EXPECT_TRUE(IsWindowVisible(browser));
    EXPECT_EQ(CloseBrowser(program, browser), 0u);
}

TEST_F(BrowserProgram, TheLastFolderIsWalkedUpWhenItIsGone) {
    {
        Program program;
        ASSERT_TRUE(program.Start("\"" + dir_ + "\\inner\""));
        HWND browser = WaitForBrowser(program);
        ASSERT_TRUE(browser);
        EXPECT_EQ(FolderTitle(browser), Named(dir_ + "\\inner"));
        EXPECT_EQ(CloseBrowser(program, browser), 0u);
    }
    // Needs inner to be empty, as RemoveDirectoryA removes no other folders, and the first run to
    // have ended, as a folder in use may refuse removal.
    ASSERT_TRUE(RemoveDirectoryA((dir_ + "\\inner").c_str()));
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    Program program;
    // The temp folder is the current one here, so a title naming dir_ can come only from the
    // remembered path, not from the fallback to the current folder.
    ASSERT_TRUE(program.Start("", temp));
    HWND browser = WaitForBrowser(program);
    ASSERT_TRUE(browser);
    EXPECT_EQ(FolderTitle(browser), Named(dir_)) << "the remembered folder's parent, not the current one";
    EXPECT_EQ(CloseBrowser(program, browser), 0u);
}

TEST_F(BrowserProgram, AHiddenTreeStaysHiddenAfterARestart) {
    {
        Program program;
        ASSERT_TRUE(program.Start("", dir_));
        HWND browser = WaitForBrowser(program);
        ASSERT_TRUE(browser);
        // Called for its wait alone: a title naming a folder shows that the browser has got past
        // its start.
        FolderTitle(browser);
        HWND tree = GetDlgItem(browser, kTreeId);
        ASSERT_TRUE(tree);
        EXPECT_TRUE(IsWindowVisible(tree));
        // The tree's visibility is tested before each press and for up to 1 s after it, so the
        // shortcut isn't sent again once the tree is hidden.
        for (int attempt = 0; attempt < 5 && IsWindowVisible(tree); ++attempt) {
            SetForegroundWindow(browser);
            Sleep(200);
            if (GetForegroundWindow() == browser) gui::PressKey('F', {VK_CONTROL, VK_SHIFT});
            for (int i = 0; i < 20 && IsWindowVisible(tree); ++i) Sleep(50);
        }
        EXPECT_FALSE(IsWindowVisible(tree)) << "Ctrl+Shift+F hides the tree";
        EXPECT_EQ(CloseBrowser(program, browser), 0u);
    }
    Program program;
    ASSERT_TRUE(program.Start("", dir_));
    HWND browser = WaitForBrowser(program);
    ASSERT_TRUE(browser);
    FolderTitle(browser);
    HWND tree = GetDlgItem(browser, kTreeId);
    // IsWindowVisible is also false for a null handle, so without this check a missing tree would
    // pass as a hidden one.
    ASSERT_TRUE(tree);
    EXPECT_FALSE(IsWindowVisible(tree));
    EXPECT_EQ(CloseBrowser(program, browser), 0u);
}

}  // namespace
