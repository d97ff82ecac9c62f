// The registered open verb as the shell uses it: ShellExecute on an
// associated file hands it to a running program by DDE, or starts one with
// "/v" that then takes it by DDE.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/shell_registration.h"
#include "tests/app/class_registry.h"
#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Each test starts with one image, shot.bmp, in a scratch folder and with BMP associated to the
// program under the default ShellVerbs. Members are built in declaration order and destroyed in
// reverse, so lock_ is held before guard_ is set up and released after guard_ is gone.
class ShellOpen : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = dir_ + "\\shot.bmp";
        ASSERT_TRUE(driver::WriteImage(file_));
        driver::SetSetting("ViewAll", 0);
        ASSERT_TRUE(ShellRegistration(driver::ProgramPath(), ShellVerbs()).Associate("BMP"));
    }

    bool Execute() const {
        // The null verb makes the shell use the default one for the file's class. ShellExecute
        // reports success as a value above 32, not as a real handle; 32 and below are error codes.
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteA(nullptr, nullptr, file_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        return result > 32;
    }

    driver::ProgramLock lock_;
    classreg::Guard guard_{{".bmp", "QRNC_BMP"}};
    std::string dir_;
    std::string file_;
};

TEST_F(ShellOpen, ARunningProgramTakesTheFileByDde) {
    driver::Program program;
    ASSERT_TRUE(program.Start("/v"));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(Execute());
    EXPECT_TRUE(driver::WaitForTitle(viewer, "shot.bmp", 30000)) << gui::WindowText(viewer);
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    EXPECT_EQ(driver::CountWindows(L"QRNViewer"), 1);
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(ShellOpen, WithoutARunningProgramOneIsStartedAndTakesTheFile) {
    ASSERT_EQ(driver::CountWindows(L"QRNViewer"), 0);
    ASSERT_TRUE(Execute());
    // ShellExecute gives no process id, so the viewer is looked up with process 0 and then
    // adopted, which lets Close end it and return its exit code.
    HWND viewer = driver::WaitForWindow(0, L"QRNViewer", true, 30000);
    ASSERT_TRUE(viewer);
    driver::Program started;
    ASSERT_TRUE(started.Adopt(viewer));
    EXPECT_TRUE(driver::WaitForTitle(viewer, "shot.bmp", 30000)) << gui::WindowText(viewer);
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    EXPECT_EQ(started.Close(), 0u);
}

}  // namespace
