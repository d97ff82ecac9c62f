// The real program started with command lines: where each one goes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using driver::Program;

// Each test gets a cleared settings key and a scratch folder named after it, holding just a.bmp,
// b.bmp and c.bmp; expected positions such as 2/3 rest on that.
class Routing : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) ASSERT_TRUE(driver::WriteImage(dir_ + "\\" + name));
    }

    // The text string 510 shows for what.
    static std::string CannotOpen(const std::string& what) {
        std::string format = gui::Utf8(gui::LoadResourceString(IDS_CANNOT_OPEN));
        // The two characters of the placeholder are replaced by hand; a format without it comes
        // back unchanged.
        const size_t at = format.find("%s");
        return at == std::string::npos ? format : format.replace(at, 2, what);
    }

    // Runs a command line that must end with a message box: its text, and
    // the exit code after OK.
    static std::string EndsWithBox(const std::string& arguments, DWORD* exitCode) {
        Program program;
        // A failure returns a note in parentheses that matches no expected message and leaves
        // exitCode alone, so the 0 the callers start with fails their check for 1.
        if (!program.Start(arguments)) return "(not started)";
        HWND box = program.WaitForMessageBox();
        if (!box) return "(no message box)";
        const std::string text = driver::MessageBoxText(box);
        EXPECT_EQ(gui::WindowText(box), "Pixora 32");
        // Has to be checked while the box is still up, before OK lets the process end.
        EXPECT_EQ(driver::CountWindows(L"QRNViewer", program.Pid()), 0) << "no window while ending";
        driver::PressOk(box);
        *exitCode = program.WaitForExit(10000);
        return text;
    }

    // Built before SetUp runs and destroyed after the test body's Program, so the settings are
    // cleared once that process has ended.
    driver::ProgramLock lock_;
    std::string dir_;
};

// The switch stands alone in upper case here, and in lower case behind a file in the next test;
// both must end with a box and exit code 1.
TEST_F(Routing, PrintWithoutFilesSaysSo) {
    DWORD code = 0;
    EXPECT_EQ(EndsWithBox("/P", &code), gui::Utf8(gui::LoadResourceString(IDS_NOTHING_TO_PRINT)));
    EXPECT_EQ(code, 1u);
}

TEST_F(Routing, PrintWithFilesEndsWithoutViewer) {
    // The print setup comes first; cancelling it ends the program.
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\\a.bmp\" /p"));
    HWND setup = program.WaitForMessageBox();
    ASSERT_TRUE(setup);
    EXPECT_EQ(gui::WindowText(setup), "Pixora 32 \xE6\x89\x93\xE5\x8D\xB0\xE8\xAE\xBE\xE7\xBD\xAE   ");
    EXPECT_EQ(driver::CountWindows(L"QRNViewer", program.Pid()), 0) << "no window while printing";
    // Escape once the box is in front (under load that can take a while).
    for (int tries = 0; tries < 10 && IsWindow(setup); ++tries) {
        SetForegroundWindow(setup);
        if (GetForegroundWindow() == setup) gui::PressKey(VK_ESCAPE);
        Sleep(300);
    }
    EXPECT_EQ(program.WaitForExit(10000), 1u);
}

// With a file among the arguments the folder is left alone: the missing file
// goes to the viewer, which refuses it.
TEST_F(Routing, AMissingFileBesideAFolderCannotBeOpened) {
    DWORD code = 0;
    // The message shows the command line up to the end of its first argument.
    EXPECT_EQ(EndsWithBox("\"" + dir_ + "\\\" more", &code), CannotOpen("\"" + dir_ + "\\"));
    EXPECT_EQ(code, 1u);
}

// An empty quoted argument and a lone quote name no file, and the message shows the command line
// whole.
TEST_F(Routing, NothingUsableCannotBeOpened) {
    DWORD code = 0;
    EXPECT_EQ(EndsWithBox("\"\" \"", &code), CannotOpen("\"\" \""));
    EXPECT_EQ(code, 1u);
}

TEST_F(Routing, FileOpensTheViewer) {
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\\b.bmp\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));
    // ViewAll (on by default) brings in the folder's other images.
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "2/3"), "2/3");
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Routing, WithoutViewAllOnlyTheNamedFiles) {
    driver::SetSetting("ViewAll", 0);
    Program program;
    // Naming c.bmp before a.bmp makes the order visible: title c.bmp with 1/2 means the command
    // line's order is kept and b.bmp stays out.
    ASSERT_TRUE(program.Start(dir_ + "\\c.bmp " + dir_ + "\\a.bmp"));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(driver::WaitForTitle(viewer, "c.bmp"));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/2"), "1/2");
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Routing, PatternOpensEveryMatch) {
    driver::SetSetting("ViewAll", 0);
    // A folder whose name fits the pattern must not be counted, so the total stays 3. The
    // upper-case pattern also requires a match that ignores case.
    ASSERT_TRUE(CreateDirectoryA((dir_ + "\\sub.bmp").c_str(), nullptr));
    Program program;
    ASSERT_TRUE(program.Start(dir_ + "\\*.BMP"));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/3"), "1/3");
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Routing, QuotedChineseNameWithBlanks) {
    const std::string name = "\xE5\x81\x87\xE6\x97\xA5 \xE7\x85\xA7\xE7\x89\x87.bmp";  // 假日 照片.bmp
    ASSERT_TRUE(driver::WriteImage(dir_ + "\\" + name));
    driver::SetSetting("ViewAll", 0);
    Program program;
    // The blank in the name makes the quotes necessary to keep it one argument.
    ASSERT_TRUE(program.Start("\"" + dir_ + "\\" + name + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(driver::WaitForTitle(viewer, name)) << gui::WindowText(viewer);
    EXPECT_EQ(program.Close(), 0u);
}

// Names that begin with a character beyond ASCII, as a command prompt in
// their folder passes them and as the shell does (full paths).
TEST_F(Routing, NamesInEveryScriptRelativeAndFull) {
    const std::vector<std::string> names = {
        "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.bmp",          // Cyrillic
        "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.bmp",  // Greek
        "\xD8\xB5\xD9\x88\xD8\xB1\xD8\xA9.bmp",          // Arabic
        "\xD7\xAA\xD7\x9E\xD7\x95\xD7\xA0\xD7\x94.bmp",  // Hebrew
        "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\x9E.bmp",      // Thai
        "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9.bmp",      // kana
        "\xEC\x82\xAC\xEC\xA7\x84.bmp",                  // Hangul
        "\xE6\x97\xA5\xE6\x9C\xAC.bmp",                  // Han
        "\xC4\x85\xC4\x99.bmp",                          // Polish
        "\xF0\x9F\x98\x80.bmp",                          // emoji
        "\xC3\xA9" "a.bmp",                               // Latin, another file's first letter
    };
    for (const std::string& name : names) ASSERT_TRUE(driver::WriteImage(dir_ + "\\" + name)) << name;
    driver::SetSetting("ViewAll", 0);

    // Shows the first name and the number of names.
    const auto opens = [](const std::string& arguments, const std::string& folder, const std::string& first,
                          size_t count) {
        Program program;
        ASSERT_TRUE(program.Start(arguments, folder));
        HWND viewer = program.WaitForViewer();
        ASSERT_TRUE(viewer) << arguments;
        EXPECT_TRUE(driver::WaitForTitle(viewer, first)) << arguments << " shows " << gui::WindowText(viewer);
        const std::string position = "1/" + std::to_string(count);
        EXPECT_EQ(driver::WaitForStatus(viewer, 0, position), position) << arguments;
        EXPECT_EQ(program.Close(), 0u);
    };
    std::string relative;
    std::string full;
    for (const std::string& name : names) {
        opens(name, dir_, name, 1);
        relative += name + " ";
        full += "\"" + dir_ + "\\" + name + "\" ";
    }
    opens(relative, dir_, names[0], names.size());
    opens(full, std::string(), names[0], names.size());
    opens("\"" + dir_ + "\\" + names[9] + "\"", std::string(), names[9], 1);
}

// A stored viewer placement far larger than the screen comes back as the
// work area, not off the screen.
TEST_F(Routing, OversizedPlacementFillsTheWorkArea) {
    driver::SetSetting("AutoSizeWindow", 0);
    WINDOWPLACEMENT stored{};
    stored.length = sizeof(stored);
    stored.showCmd = SW_SHOWNORMAL;
    stored.rcNormalPosition = {-40000, -40000, 40000, 40000};
    driver::SetSettingBytes("ViewerWndPos", &stored, sizeof(stored));
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\\a.bmp\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(driver::WaitForTitle(viewer, "a.bmp"));
    RECT shown = {};
    GetWindowRect(viewer, &shown);
    EXPECT_EQ(shown.left, work.left);
    EXPECT_EQ(shown.top, work.top);
    EXPECT_EQ(shown.right, work.right);
    EXPECT_EQ(shown.bottom, work.bottom);
    EXPECT_EQ(program.Close(), 0u);
}

// "/v" anywhere, even inside a name, ignores the arguments: the empty
// viewer appears once the start-up wait is over.
TEST_F(Routing, WaitForDdeShowsTheEmptyViewer) {
    for (const std::string& arguments : {std::string("/v"), dir_ + "\\a.bmp x/vy"}) {
        // Declared inside the loop so that one instance is gone before the next starts.
        Program program;
        ASSERT_TRUE(program.Start(arguments));
        const DWORD start = GetTickCount();
        HWND viewer = program.WaitForViewer();
        ASSERT_TRUE(viewer) << arguments;
        EXPECT_GE(GetTickCount() - start, 400u) << "shown before the wait ended";
        // For the second command line, which names a.bmp, this shows that the file was not opened.
        EXPECT_EQ(gui::WindowText(viewer).find(".bmp"), std::string::npos) << gui::WindowText(viewer);
        EXPECT_EQ(program.Close(), 0u);
    }
}

TEST_F(Routing, NoArgumentsWithoutBrowserShowsTheEmptyViewer) {
    driver::SetSetting("DisableBrowser", 1, 1);
    Program program;
    ASSERT_TRUE(program.Start(""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Routing, DisabledBrowserTakesAFolderAsCurrentFolder) {
    // Stored as one byte. Without this setting a folder ends in the cannot-open box, as
    // FolderWithoutBrowserCannotBeOpened expects.
    driver::SetSetting("DisableBrowser", 1, 1);
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer) << "no 510: the empty viewer shows instead";
    EXPECT_EQ(program.Close(), 0u);
}

// What a run leaves in the settings key: the layout group, written at every
// end, also when the command line ended the program; never the preferences.
TEST_F(Routing, EveryEndSavesLayoutButNotPreferences) {
    // The -1 makes a short entry visible: a single stored byte 00 would give 0xFFFFFF00, or -256,
    // and not 0. An entry of another type or longer than 4 bytes counts as not stored.
    const auto stored = [](const char* name, int32_t* value) {
        *value = -1;
        DWORD size = sizeof(*value);
        return RegGetValueA(HKEY_CURRENT_USER, "Software\\Tessel Works\\Pixora32", name, RRF_RT_REG_BINARY,
                            nullptr, value, &size) == ERROR_SUCCESS;
    };
    for (const bool viaViewer : {true, false}) {
        // Needed in each round: the first leaves SortMethod behind, and the second would then pass
        // without saving anything.
        driver::ResetSettings();
        driver::SetSetting("ViewerStatBar", 0);
        Program program;
        if (viaViewer) {
            ASSERT_TRUE(program.Start("\"" + dir_ + "\\a.bmp\""));
            ASSERT_TRUE(program.WaitForViewer());
            EXPECT_EQ(program.Close(), 0u);
        } else {
            ASSERT_TRUE(program.Start("/p"));
            HWND box = program.WaitForMessageBox();
            ASSERT_TRUE(box);
            driver::PressOk(box);
            EXPECT_EQ(program.WaitForExit(10000), 1u);
        }
        int32_t value = 0;
        EXPECT_TRUE(stored("ViewerStatBar", &value)) << viaViewer;
        EXPECT_EQ(value, 0) << "loaded before and saved back";
        // The test itself never sets SortMethod, so finding it proves that the program wrote it;
        // ViewerStatBar was there before the start.
        EXPECT_TRUE(stored("SortMethod", &value)) << viaViewer;
        EXPECT_FALSE(stored("ViewAll", &value)) << viaViewer;
        EXPECT_FALSE(stored("StartupMode", &value)) << viaViewer;
    }
}

// Odd quoting, missing files and names longer than MAX_PATH end in the
// viewer or in a message box, never in a crash.
TEST_F(Routing, OddCommandLinesNeverCrash) {
    const std::string cases[] = {
        "\"" + dir_ + "\\unterminated",
        "\"\"\"\"\"\"",
        "a\"b\"c\"",
        dir_ + "\\missing.jpg",
        std::string(3000, 'x') + ".jpg",
        "\"" + dir_ + "\\" + std::string(600, 'y') + "\\z.jpg\"",
        std::string(2000, '\\'),
        "* ? *.* \\\\?\\ :::",
    };
    for (const std::string& arguments : cases) {
        Program program;
        ASSERT_TRUE(program.Start(arguments));
        const DWORD start = GetTickCount();
        HWND box = nullptr, viewer = nullptr;
        // With a timeout of 0 each call is one look, so box and viewer are watched in turn for up
        // to 10 seconds.
        while (!box && !viewer && GetTickCount() - start < 10000) {
            box = driver::WaitForWindow(program.Pid(), L"#32770", true, 0);
            viewer = driver::WaitForWindow(program.Pid(), L"QRNViewer", true, 0);
            if (!box && !viewer) Sleep(20);
        }
        ASSERT_TRUE(box || viewer) << arguments.substr(0, 60);
        // The viewer may report a file it cannot load with a box of its own.
        if (box) driver::PressOk(box);
        DWORD code = viewer ? program.Close() : program.WaitForExit(10000);
        // A viewer may have appeared only after the box was dismissed, so Close looks for one
        // again before the code is judged.
        if (code == STILL_ACTIVE) code = program.Close();
        // A closed viewer gives 0 and an end after a message box gives 1; a crash code or
        // STILL_ACTIVE fails here.
        EXPECT_TRUE(code == 0 || code == 1) << arguments.substr(0, 60) << " ended with " << code;
    }
}

}  // namespace
