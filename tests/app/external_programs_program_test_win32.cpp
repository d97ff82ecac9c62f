// External programs in the real program: the viewer's edit command on a type
// without an Edit verb, and this program chosen as a type's handler.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "output/class_registry_win32.h"
#include "output/external_programs.h"
#include "resources/resource.h"
#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using driver::Program;

// Each test works on a file type and class name derived from its own name, so the registry entries
// it makes are its own. Clean runs before the test as well as after it, because entries left by a
// run that ended early would otherwise decide which program handles the type.
class ExternalProgramsProgram : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = driver::ScratchFolder(name);
        // The remainder keeps the number to at most five digits, without leading zeros: a hash
        // ending in 12345 gives ".pxp12345", one ending in 00042 gives ".pxp42".
        type_ = ".pxp" + std::to_string(std::hash<std::string>()(name) % 100000);
        class_ = "PixoraTest." + name;
        Clean();
        file_ = dir_ + "\\picture" + type_;
        ASSERT_TRUE(driver::WriteImage(file_));
        // This has to follow the construction of lock_, which removes the whole settings key, and
        // come before a test starts the program.
        driver::SetSetting("ViewAll", 0);
    }
    void TearDown() override { Clean(); }
    void Clean() {
        DeleteClassTree(type_);
        DeleteClassTree(class_);
    }

    // Being a member, the lock is taken before SetUp and released after TearDown, so both calls of
    // Clean run while it is held.
    driver::ProgramLock lock_;
    std::string dir_, type_, class_, file_;
};

TEST_F(ExternalProgramsProgram, ViewerEditOnATypeWithoutEditVerbOpensTheChooserChecked) {
    ASSERT_TRUE(WriteClassValue(type_, class_));
    // Only an open command is registered. The quotes around %1 keep a path with spaces as one
    // argument.
    ASSERT_TRUE(WriteClassValue(class_ + "\\shell\\open\\command", "\"" + driver::ProgramPath() + "\" \"%1\""));
    Program program;
    ASSERT_TRUE(program.Start("\"" + file_ + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");

    // Keys go to the foreground window, which other tests' windows may take
    // under a loaded run: the viewer is brought back for each try.
    HWND chooser = nullptr;
    // A try lasts up to 2 s for the foreground and 3 s for the chooser, so five tries give up
    // after about 25 s.
    for (int attempt = 0; attempt < 5 && !chooser; ++attempt) {
        SetForegroundWindow(viewer);
        gui::PumpUntil([&] { return GetForegroundWindow() == viewer; }, 2000);
        gui::PressKey('E', {VK_CONTROL});
        chooser = program.WaitForMessageBox(3000);
    }
    ASSERT_TRUE(chooser);
    EXPECT_EQ(gui::WindowText(chooser), "Edit With");
    HWND box = GetDlgItem(chooser, IDC_CHOOSE_ALWAYS);
    ASSERT_TRUE(box);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(box));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chooser, IDOK)));  // "<none>" is selected
    const std::string shot = gui::ScreenshotPath("program_chooser.bmp");
    gui::SaveScreenshot(chooser, shot);
    // Posted rather than sent, so the test doesn't wait inside the chooser's own handling.
    // Cancelling must leave the type without an Edit command although the "always" box was
    // checked.
    PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(gui::PumpUntil([&] { return !IsWindow(chooser); }, 5000));
    EXPECT_EQ(HandlerCommand(type_.c_str(), "Edit"), "");
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(ExternalProgramsProgram, ShiftOrCtrlRightClickShowsTheShellsMenuOfTheFile) {
    Program program;
    ASSERT_TRUE(program.Start("\"" + file_ + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    for (WORD held : {WORD{VK_SHIFT}, WORD{VK_CONTROL}}) {
        SCOPED_TRACE(held);
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
            SetForegroundWindow(viewer);
            gui::PumpUntil([&] { return GetForegroundWindow() == viewer; }, 2000);
            gui::ClickAt(gui::PointOn(viewer), 1, true, {held});
            // #32768 is the system's window class for popup menus.
            menu = driver::WaitForWindow(program.Pid(), L"#32768", true, 3000);
        }
        EXPECT_TRUE(menu);
        // The menu must be gone before the next key is tried, or the wait above would find the old
        // one. When no menu came up, the condition below is true at once and costs no time.
        gui::PressKey(VK_ESCAPE);
        EXPECT_TRUE(gui::PumpUntil([&] { return !menu || !IsWindowVisible(menu); }, 5000));
    }
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(ExternalProgramsProgram, ChoosingThisProgramSendsLaterShellOpensToTheRunningInstance) {
    ASSERT_TRUE(AssociateProgram(type_.c_str(), driver::ProgramPath().c_str(), "open", ""));
    Program program;
    ASSERT_TRUE(program.Start("/v"));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);  // empty, so it accepts a DDE open

    // ShellExecute returns a number dressed as a handle: values above 32 mean success, the rest
    // are error codes.
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", file_.c_str(), nullptr, dir_.c_str(), SW_SHOWNORMAL));
    EXPECT_GT(result, 32);
    EXPECT_TRUE(driver::WaitForTitle(viewer, "picture" + type_, 20000));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    // No second instance was started for it.
    EXPECT_EQ(driver::WaitForOtherWindow(program.Pid(), L"QRNViewer", 1000), nullptr);
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
