// Deleting the file shown in the real program, with the Del key: with
// ExitAfterDelete the program opened from the command line ends; refusing
// the shell's question keeps the file shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using driver::Program;

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    for (const DWORD start = GetTickCount(); !done();) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ViewerDeleteProgram : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(std::string("Delete_") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = dir_ + "\\only.bmp";
        ASSERT_TRUE(driver::WriteImage(file_));
        driver::SetSetting("NoRecycle", 1);
    }
    // Starts the program on the file and presses Del in its viewer.
    HWND StartAndDelete(Program* program) {
        if (!program->Start("\"" + file_ + "\"")) return nullptr;
        HWND viewer = program->WaitForViewer();
        if (!viewer || driver::WaitForStatus(viewer, 0, "1/1") != "1/1") return nullptr;
        SetForegroundWindow(viewer);
        if (!WaitFor([&] { return GetForegroundWindow() == viewer; }, 5000)) return nullptr;
        gui::PressKey(VK_DELETE);
        return viewer;
    }

    driver::ProgramLock lock_;
    std::string dir_, file_;
};

TEST_F(ViewerDeleteProgram, ExitAfterDeleteEndsTheProgramOpenedFromTheCommandLine) {
    driver::SetSetting("ExitAfterDelete", 1);
    driver::SetSetting("ConfirmDelete", 0);
    Program program;
    ASSERT_TRUE(StartAndDelete(&program));
    EXPECT_EQ(program.WaitForExit(15000), 0u);
    EXPECT_FALSE(Exists(file_));
}

TEST_F(ViewerDeleteProgram, RefusingTheShellsQuestionKeepsTheFile) {
    driver::SetSetting("ExitAfterDelete", 1);
    driver::SetSetting("ConfirmDelete", 1);
    Program program;
    HWND viewer = StartAndDelete(&program);
    ASSERT_TRUE(viewer);
    HWND box = program.WaitForMessageBox();
    ASSERT_TRUE(box);
    // Escape must reach the box: another test's window coming to the front
    // meanwhile takes the key, which is then pressed again.
    const auto boxGone = [&] { return !IsWindow(box) || !IsWindowVisible(box); };
    {
        gui::ScreenLock screen;
        for (int attempt = 0; attempt < 3 && !boxGone(); ++attempt) {
            SetForegroundWindow(box);
            if (!WaitFor([&] { return GetForegroundWindow() == box; }, 3000)) continue;
            gui::PressKey(VK_ESCAPE);
            WaitFor(boxGone, 3000);
        }
    }
    EXPECT_TRUE(boxGone());
    gui::PumpMessages(300);
    EXPECT_TRUE(Exists(file_));
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_EQ(driver::ViewerStatusText(viewer, 0), "1/1");
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
