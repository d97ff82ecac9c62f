// DDE from a second process (this test) to the real program, and handing
// files to a new instance.
#include <gtest/gtest.h>

#include <windows.h>
#include <ddeml.h>

#include <string>

#include "app/dde_client.h"
#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"
#include "resources/resource.h"

namespace {

using driver::DdeConversation;
using driver::Program;

class Dde : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) ASSERT_TRUE(driver::WriteImage(Path(name)));
        // Only the named files: the counts below are the names sent.
        driver::SetSetting("ViewAll", 0);
    }

    std::string Path(const char* name) const { return dir_ + "\\" + name; }
    std::string Open(const char* word, const char* name) const {
        return std::string("[") + word + "(\"" + Path(name) + "\")]";
    }

    // Connects once the program has registered its service.
    // Generous: a DDE connect asks every top-level window on the desktop, and
    // under a loaded parallel run other test programs answer slowly.
    static constexpr DWORD kConnectMs = 60000;

    static bool ConnectWithin(DdeConversation* dde, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        while (!dde->Connect()) {
            if (GetTickCount() - start >= timeoutMs) return false;
            Sleep(20);
        }
        return true;
    }

    // The program started with one file, shown.
    HWND StartWith(Program* program, const char* name) {
        if (!program->Start("\"" + Path(name) + "\"")) return nullptr;
        HWND viewer = program->WaitForViewer();
        if (viewer && driver::WaitForStatus(viewer, 0, "1/1") == "1/1") return viewer;
        return nullptr;
    }

    driver::ProgramLock lock_;
    std::string dir_;
};

TEST_F(Dde, OpenArrivesBeforeTheStartupWaitEnds) {
    Program program;
    ASSERT_TRUE(program.Start("/v"));
    DdeConversation dde;
    ASSERT_TRUE(ConnectWithin(&dde, kConnectMs));
    EXPECT_TRUE(dde.Execute(Open("open", "b.bmp")));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Dde, OnlyTheSystemTopic) {
    Program program;
    ASSERT_TRUE(program.Start("/v"));
    DdeConversation system;
    ASSERT_TRUE(ConnectWithin(&system, 10000));
    DdeConversation other("Images");
    UINT error = 0;
    EXPECT_FALSE(other.Connect(&error));
    EXPECT_EQ(error, static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(Dde, ShowingViewerRefusesNewConversationsUnlessImagesOpenInIt) {
    Program program;
    ASSERT_TRUE(StartWith(&program, "a.bmp"));
    DdeConversation dde;
    UINT error = 0;
    // StartupMode 0: a viewer showing an image sends the shell to a new instance.
    EXPECT_FALSE(dde.Connect(&error));
    EXPECT_EQ(error, static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    EXPECT_EQ(program.Close(), 0u);

    driver::SetSetting("StartupMode", 1);
    Program second;
    ASSERT_TRUE(StartWith(&second, "a.bmp"));
    EXPECT_TRUE(dde.Connect(&error)) << error;
    EXPECT_EQ(second.Close(), 0u);
}

TEST_F(Dde, AddWordsAndTheirDefaults) {
    struct Case {
        int startupMode;
        std::string command;
        const char* status;
    };
    const Case cases[] = {
        {1, Open("open", "b.bmp"), "1/1"},                     // replaces
        {1, Open("whatever -add", "b.bmp"), "2/2"},            // any word opens; -add adds
        {2, Open("open", "b.bmp"), "2/2"},                     // StartupMode 2 adds by default
        {2, Open("open-noadd-add", "b.bmp"), "1/1"},           // the negative word wins
        {1, Open("open-add-noadd", "b.bmp"), "1/1"},
        {1, "[open-add(\"" + Path("b.bmp") + "\", \"" + Path("c.bmp") + "\")]", "2/3"},
        {1, "[open-add(\"\" \"" + Path("c.bmp") + "\")]", "2/2"},  // an empty name is passed over
    };
    for (const Case& c : cases) {
        driver::SetSetting("StartupMode", c.startupMode);
        Program program;
        HWND viewer = StartWith(&program, "a.bmp");
        ASSERT_TRUE(viewer);
        DdeConversation dde;
        ASSERT_TRUE(dde.Connect()) << c.command;
        EXPECT_TRUE(dde.Execute(c.command)) << c.command;
        EXPECT_EQ(driver::WaitForStatus(viewer, 0, c.status), c.status) << c.command;
        EXPECT_EQ(program.Close(), 0u);
    }
}

TEST_F(Dde, ViewAllWordsExpandTheFolder) {
    driver::SetSetting("StartupMode", 1);
    Program program;
    HWND viewer = StartWith(&program, "a.bmp");
    ASSERT_TRUE(viewer);
    DdeConversation dde;
    ASSERT_TRUE(dde.Connect());
    EXPECT_TRUE(dde.Execute(Open("open-viewall", "b.bmp")));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "2/3"), "2/3");
    EXPECT_TRUE(dde.Execute(Open("open-viewall-noviewall", "c.bmp")));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    EXPECT_EQ(program.Close(), 0u);
}

// Malformed, over-long, unterminated and quote-filled executes are answered
// "not processed" and leave the list as it was; the program goes on.
TEST_F(Dde, BadExecutesAreRefusedWithoutHarm) {
    driver::SetSetting("StartupMode", 1);
    Program program;
    HWND viewer = StartWith(&program, "a.bmp");
    ASSERT_TRUE(viewer);
    DdeConversation dde;
    ASSERT_TRUE(dde.Connect());

    const std::string b = Path("b.bmp");
    const std::string cases[] = {
        "",
        "open(\"" + b + "\")",
        "[open \"" + b + "\"]",
        "[open(\"" + b + "\"]",
        "(\"" + b + "\")[open]",
        "[open()]",
        "[open(\")]",
        "[open(" + b + ")]",
        "[open(\"\")]",
        "[open(\"\" \"\" \"\")]",
        "[open(\"x\")]",
        "[" + std::string(40, 'w') + "(\"" + b + "\")]",
        "[open(\"" + std::string(5000, 'n') + "\")]",
        "[open(" + std::string(300000, '"') + ")]",
        // Beyond what is read at all. (Far larger executes, about 3 MB, make
        // Wine end the receiving process before the program sees them.)
        "[open(\"" + b + "\"" + std::string(1536 * 1024, ' ') + ")]",
        std::string(100000, '['),
    };
    for (const std::string& c : cases) {
        UINT error = 0;
        EXPECT_FALSE(dde.Execute(c, &error)) << c.substr(0, 60);
        EXPECT_EQ(error, static_cast<UINT>(DMLERR_NOTPROCESSED)) << c.substr(0, 60);
    }
    // Data without a terminating NUL, cut in the middle of a name.
    const std::string cut = "[open-add(\"" + b + "\")]";
    UINT error = 0;
    EXPECT_FALSE(dde.Execute(cut.data(), static_cast<DWORD>(cut.size() - 4), &error));
    // Unterminated but complete: read only as far as the data goes.
    EXPECT_TRUE(dde.Execute(cut.data(), static_cast<DWORD>(cut.size()), &error)) << error;
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "2/2"), "2/2");
    EXPECT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));
    EXPECT_EQ(program.Close(), 0u);
}

// An open whose names bring in no file leaves the list and its position as
// they were, replacing or adding, and is answered "not processed".
TEST_F(Dde, OpenOfNothingShowableKeepsTheList) {
    driver::SetSetting("StartupMode", 1);
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    Program program;
    ASSERT_TRUE(program.Start("\"" + Path("a.bmp") + "\" \"" + Path("b.bmp") + "\" \"" + Path("c.bmp") + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/3"), "1/3");
    PostMessageA(viewer, WM_COMMAND, IDM_NEXT_IMAGE, 0);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "2/3"), "2/3");
    ASSERT_TRUE(driver::WaitForTitle(viewer, "b.bmp"));

    DdeConversation dde;
    ASSERT_TRUE(dde.Connect());
    const std::string cases[] = {
        Open("open", "missing.jpg"),
        Open("open-add", "missing.jpg"),
        Open("open-viewall", "nodir\\missing.jpg"),
        Open("open", "sub"),
        Open("open-add", "sub"),
        Open("open", "*.xyz"),
        Open("open", "CON"),
        "[open(\"CON\")]",
        "[open-add(\"NUL\")]",
        "[open(\"\\\\nohost\\share\\a.jpg\")]",
        "[open(\"" + Path("missing.jpg") + "\" \"" + Path("sub") + "\")]",
    };
    for (const std::string& c : cases) {
        UINT error = 0;
        EXPECT_FALSE(dde.Execute(c, &error)) << c;
        EXPECT_EQ(error, static_cast<UINT>(DMLERR_NOTPROCESSED)) << c;
        EXPECT_EQ(driver::ViewerStatusText(viewer, 0), "2/3") << c;
    }
    EXPECT_TRUE(driver::WaitForTitle(viewer, "b.bmp")) << gui::WindowText(viewer);
    // A name that does bring in a file is still taken beside the others.
    EXPECT_TRUE(dde.Execute("[open-add(\"" + Path("missing.jpg") + "\" \"" + Path("a.bmp") + "\")]"));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "4/5"), "4/5");
    EXPECT_EQ(program.Close(), 0u);
}

// Started on a missing file, the program shows its "cannot open" box; a
// file handed over while the box is up keeps the program after OK, a
// refused open does not.
TEST_F(Dde, CannotOpenBoxEndsTheProgramUnlessAnOpenWasTaken) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"b.bmp", true}, {"missing.bmp", false}};
    for (const Case& c : cases) {
        Program program;
        ASSERT_TRUE(program.Start("\"" + Path("missing.bmp") + "\""));
        HWND box = program.WaitForMessageBox();
        ASSERT_TRUE(box);
        DdeConversation dde;
        ASSERT_TRUE(ConnectWithin(&dde, kConnectMs));
        EXPECT_EQ(dde.Execute(Open("open", c.name)), c.taken) << c.name;
        HWND viewer = nullptr;
        if (c.taken) {
            viewer = program.WaitForViewer();
            ASSERT_TRUE(viewer);
            EXPECT_TRUE(driver::WaitForTitle(viewer, c.name));
        }
        driver::PressOk(box);
        if (!c.taken) {
            EXPECT_EQ(program.WaitForExit(10000), 1u);
            continue;
        }
        EXPECT_EQ(program.WaitForExit(1500), static_cast<DWORD>(STILL_ACTIVE)) << "the program ended";
        EXPECT_TRUE(IsWindowVisible(viewer));
        EXPECT_EQ(driver::ViewerStatusText(viewer, 0), "1/1");
        EXPECT_EQ(program.Close(), 0u);
    }
}

// A file named by its short (8.3) name with the folder brought in is listed
// once, under its long name, and is the one shown.
TEST_F(Dde, ShortNameWithViewAllListsTheFileOnce) {
    const std::string longName = Path("zz long picture.bmp");
    ASSERT_TRUE(driver::WriteImage(longName));
    char shortName[MAX_PATH] = {};
    if (!GetShortPathNameA(longName.c_str(), shortName, sizeof(shortName)))
        GTEST_SKIP() << "no short names on this file system";
    ASSERT_STRNE(shortName, longName.c_str());
    std::string lowerShort = shortName;
    CharLowerA(&lowerShort[0]);
    for (const std::string& name : {std::string(shortName), lowerShort}) {
        Program program;
        ASSERT_TRUE(program.Start("/v"));
        DdeConversation dde;
        ASSERT_TRUE(ConnectWithin(&dde, kConnectMs));
        EXPECT_TRUE(dde.Execute("[open-viewall(\"" + name + "\")]")) << name;
        HWND viewer = program.WaitForViewer();
        ASSERT_TRUE(viewer);
        EXPECT_EQ(driver::WaitForStatus(viewer, 0, "4/4"), "4/4") << name;
        EXPECT_TRUE(driver::WaitForTitle(viewer, "zz long picture.bmp")) << gui::WindowText(viewer);
        EXPECT_EQ(program.Close(), 0u);
    }
}

TEST_F(Dde, RelativeNamesUseTheFolderGivenWithoutBrowser) {
    driver::SetSetting("DisableBrowser", 1, 1);
    Program program;
    ASSERT_TRUE(program.Start("\"" + dir_ + "\""));
    DdeConversation dde;
    ASSERT_TRUE(ConnectWithin(&dde, kConnectMs));
    EXPECT_TRUE(dde.Execute("[open(\"c.bmp\")]"));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(driver::WaitForTitle(viewer, "c.bmp"));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");
    EXPECT_EQ(program.Close(), 0u);
}

// No instance accepts: a new one is started with "/v" and gets the files.
TEST_F(Dde, SendToNewInstanceStartsOne) {
    StringList files;
    files.Add(Path("c.bmp").c_str());
    files.Add(Path("a.bmp").c_str());
    ASSERT_EQ(SendToNewInstance(files, driver::ProgramPath().c_str()), static_cast<UINT>(DMLERR_NO_ERROR));
    HWND viewer = driver::WaitForWindow(0, L"QRNViewer", true, 10000);
    ASSERT_TRUE(viewer);
    Program started;
    ASSERT_TRUE(started.Adopt(viewer));
    EXPECT_TRUE(driver::WaitForTitle(viewer, "c.bmp"));
    EXPECT_EQ(driver::WaitForStatus(viewer, 0, "1/2"), "1/2");
    EXPECT_EQ(started.Close(), 0u);
}

// A running instance that refuses (it shows an image, StartupMode 0) keeps
// its list; a second instance takes the file.
TEST_F(Dde, SendToNewInstanceBesideABusyOne) {
    Program first;
    HWND busy = StartWith(&first, "a.bmp");
    ASSERT_TRUE(busy);
    StringList files;
    files.Add(Path("b.bmp").c_str());
    ASSERT_EQ(SendToNewInstance(files, driver::ProgramPath().c_str()), static_cast<UINT>(DMLERR_NO_ERROR));

    HWND other = driver::WaitForOtherWindow(first.Pid(), L"QRNViewer", 10000);
    ASSERT_TRUE(other);
    Program second;
    ASSERT_TRUE(second.Adopt(other));
    EXPECT_TRUE(driver::WaitForTitle(other, "b.bmp"));
    EXPECT_EQ(driver::WaitForStatus(other, 0, "1/1"), "1/1");
    EXPECT_EQ(driver::ViewerStatusText(busy, 0), "1/1");
    EXPECT_TRUE(driver::WaitForTitle(busy, "a.bmp", 0));
    EXPECT_EQ(second.Close(), 0u);
    EXPECT_EQ(first.Close(), 0u);
}

}  // namespace
