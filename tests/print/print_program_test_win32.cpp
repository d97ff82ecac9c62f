// "/p" on the real program: the files of a pattern printed through the print
// dialog, one page each, and the program gone afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"
#include "tests/print/printed_pages.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

TEST(PrintProgram, SlashPPrintsThePatternsFilesAndEnds) {
    driver::ProgramLock lock;
    driver::SetSetting("ShowPrintSetup", 0);
    const std::string dir = driver::ScratchFolder("PrintProgram");
    ASSERT_NE(printed::WritePicture(dir + "\\p1.bmp", 640, 480), "");
    ASSERT_NE(printed::WritePicture(dir + "\\p2.bmp", 320, 240), "");
    const std::set<std::string> before = printed::JobFiles();

    driver::Program program;
    ASSERT_TRUE(program.Start("\"" + dir + "\\p*.bmp\" /p"));
    HWND dialog = driver::WaitForWindow(program.Pid(), L"#32770", true, 10000);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(driver::CountWindows(L"QRNViewer", program.Pid()), 0);
    Sleep(200);
    for (int tries = 0; tries < 10 && IsWindow(dialog); ++tries) {
        SetForegroundWindow(dialog);
        if (GetForegroundWindow() == dialog) gui::PressKey(VK_RETURN);
        Sleep(300);
    }
    EXPECT_EQ(program.WaitForExit(20000), 1u);

    const std::string job = printed::NewJobFile(before);
    ASSERT_NE(job, "");
    std::ifstream in(job, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("%%Title: Pixora 32 print job"), std::string::npos);
    const std::vector<printed::Page> pages = printed::Render(job, "program");
    ASSERT_EQ(pages.size(), 2u);  // one picture per page, in name order
    // The stored defaults: the name line above each picture at 100 %.
    const int widths[] = {400, 200};
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::vector<printed::Box> bands = printed::DarkBands(pages[i], 160);
        ASSERT_GE(bands.size(), 2u) << i;
        EXPECT_NEAR(bands.back().Width(), widths[i], 1) << i;
    }
}

}  // namespace
