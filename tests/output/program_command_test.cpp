/*
 * Checks the string rules for starting other programs and registering them for file types.
 * Commands are taken apart to find the program and put together from program, parameters and file,
 * within a length limit. Further tests cover extension and class names, a list of programs merged
 * by display name, and the choice of a default verb. The builders return false when a line would
 * be too long and then leave the output string as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "output/program_command.h"

namespace {

TEST(ProgramCommand, ProgramInCommand) {
    struct Case {
        const char* command;
        const char* program;
    } cases[] = {
        {"c:\\tools\\viewer.exe %1", "c:\\tools\\viewer.exe"},
        // ".exe" in any case; the path keeps its own.
        {"C:\\Tools\\Viewer.EXE \"%1\"", "C:\\Tools\\Viewer.EXE"},
        {"\"C:\\Program Files\\Paint\\paint.exe\" \"%1\"", "C:\\Program Files\\Paint\\paint.exe"},
        // Quoted: whatever the quotes hold, with or without ".exe".
        {"\"C:\\Tools\\run.bat\" %1", "C:\\Tools\\run.bat"},
        // Unquoted blanks stay part of the path up to the first ".exe".
        {"C:\\Program Files\\Paint\\paint.exe %1", "C:\\Program Files\\Paint\\paint.exe"},
        {"rundll32.exe shell32.dll,OpenAs_RunDLL %1", "rundll32.exe"},
        {"c:\\my.exe.files\\tool.exe %1", "c:\\my.exe"},
        // No program: an unclosed quote, no ".exe", nothing at all.
        {"\"C:\\Program Files\\Paint\\paint.exe %1", ""},
        {"notepad %1", ""},
        {"", ""},
        {"\"\" %1", ""},
    };
    // An empty result means that no program was found, so a missing program needs no separate
    // error value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(ProgramInCommand(c.command), c.program);
    }
    EXPECT_EQ(ProgramInCommand(nullptr), "");
}

// The windows flag picks the form of the file name: the long path in quotes, or the short path
// without them. Empty parameters add no extra blank. With an empty program the file itself is run,
// so it moves to the front in quotes and the parameters follow it.
TEST(ProgramCommand, CommandLineQuotesTheProgram) {
    struct Case {
        const char* program;
        const char* parameters;
        const char* file;
        const char* dosFile;
        bool windows;
        const char* line;
    } cases[] = {
        {"C:\\Program Files\\Edit\\edit.exe", "", "C:\\My Pictures\\a b.jpg", "C:\\MYPICT~1\\AB~1.JPG", true,
         "\"C:\\Program Files\\Edit\\edit.exe\" \"C:\\My Pictures\\a b.jpg\""},
        {"c:\\tools\\viewer.exe", "/s -x", "C:\\a.jpg", "C:\\A.JPG", true,
         "\"c:\\tools\\viewer.exe\" /s -x \"C:\\a.jpg\""},
        // An MS-DOS program gets the short path as it is.
        {"C:\\DOS\\VIEW.EXE", "/q", "C:\\My Pictures\\a b.jpg", "C:\\MYPICT~1\\AB~1.JPG", false,
         "\"C:\\DOS\\VIEW.EXE\" /q C:\\MYPICT~1\\AB~1.JPG"},
        // A file name holding "%" is copied, never read as a format.
        {"C:\\e.exe", "", "C:\\100%s%d.jpg", "C:\\100SD~1.JPG", true, "\"C:\\e.exe\" \"C:\\100%s%d.jpg\""},
        {"", "-p", "C:\\a b.exe", "C:\\AB~1.EXE", true, "\"C:\\a b.exe\" -p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line;
        ASSERT_TRUE(BuildProgramCommandLine(c.program, c.parameters, c.file, c.dosFile, c.windows, &line));
        EXPECT_EQ(line, c.line);
    }
}

TEST(ProgramCommand, OverlongCommandLinesAreRefused) {
    // The path is 3 + 240 + 12 = 255 characters long. Quotes around it, the quoted program of 19
    // characters and a blank bring the line to 277, over the limit.
    const std::string folder(240, 'd');
    const std::string file = "C:\\" + folder + "\\picture.jpg";
    // The preset text shows that a refused build does not touch the output.
    std::string line = "unchanged";
    EXPECT_FALSE(BuildProgramCommandLine("C:\\tools\\edit.exe", "", file.c_str(), "", true, &line));
    EXPECT_EQ(line, "unchanged");
    const std::string program = "C:\\" + std::string(kMaxCommandLine, 'p') + ".exe";
    EXPECT_FALSE(BuildHandlerCommand(program.c_str(), "", true, false, &line));
    EXPECT_EQ(line, "unchanged");
    // Quotes and " /v" add five characters: 255 fit exactly, 256 do not.
    const std::string atLimit(kMaxCommandLine - 5, 'x');
    ASSERT_TRUE(BuildHandlerCommand(atLimit.c_str(), "", true, true, &line));
    EXPECT_EQ(line.size(), kMaxCommandLine);
    EXPECT_FALSE(BuildHandlerCommand((atLimit + "x").c_str(), "", true, true, &line));
}

// A handler command has the placeholder %1 where a command line has the file, and follows the same
// quoting: in quotes for a Windows program, bare for an MS-DOS one.
TEST(ProgramCommand, HandlerCommands) {
    struct Case {
        const char* program;
        const char* parameters;
        bool windows;
        bool self;
        const char* command;
    } cases[] = {
        {"C:\\TOOLS\\VIEWER.EXE", "", true, false, "\"C:\\TOOLS\\VIEWER.EXE\" \"%1\""},
        {"C:\\TOOLS\\VIEWER.EXE", "-e", true, false, "\"C:\\TOOLS\\VIEWER.EXE\" -e \"%1\""},
        {"C:\\DOS\\VIEW.EXE", "/q", false, false, "\"C:\\DOS\\VIEW.EXE\" /q %1"},
        // This program takes its files by DDE: "/v" and no placeholder,
        // whatever parameters were typed.
        {"C:\\PIXORA~1\\PIXORA32.EXE", "-x", true, true, "\"C:\\PIXORA~1\\PIXORA32.EXE\" /v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string command;
        ASSERT_TRUE(BuildHandlerCommand(c.program, c.parameters, c.windows, c.self, &command));
        EXPECT_EQ(command, c.command);
    }
}

TEST(ProgramCommand, ExtensionRulesAndClassNames) {
    // The whole extension must match, dot included and in any case, so ".exe2" and "exe" both
    // fail. A null pointer is simply no program extension.
    for (const char* e : {".exe", ".EXE", ".Bat", ".com"}) EXPECT_TRUE(IsProgramExtension(e)) << e;
    const char* const others[] = {"", ".", ".exe2", "exe", ".cmd", ".jpg", nullptr};
    for (const char* e : others) EXPECT_FALSE(IsProgramExtension(e)) << (e ? e : "(null)");
    // The dot is dropped and the rest put in upper case. The "%s" in ".a%sb" must come through as
    // plain text, which would break if the extension were used as a format string.
    EXPECT_EQ(AutoFileClassName(".jpx"), "JPX_auto_file");
    EXPECT_EQ(AutoFileClassDescription(".jpx"), "JPX File");
    EXPECT_EQ(AutoFileClassName(".a%sb"), "A%SB_auto_file");
    // The end of the path is compared without regard to case, and no folder separator is needed
    // before the name, so mypixora32.exe matches too. An empty name matches nothing, although it
    // would trivially end any path.
    EXPECT_TRUE(IsThisProgram("C:\\PIXORA~1\\PIXORA32.EXE", "Pixora32.exe"));
    EXPECT_TRUE(IsThisProgram("c:\\tools\\mypixora32.exe", "Pixora32.exe"));
    EXPECT_FALSE(IsThisProgram("C:\\PIXORA~1\\PIXORA.EXE", "Pixora32.exe"));
    EXPECT_FALSE(IsThisProgram("C:\\a.exe", ""));
}

TEST(ProgramCommand, ProgramListMergesByNameAndKeepsTheLastCurrent) {
    // Seven additions leave four entries. The second viewer only sets the flag on the first one,
    // whose path stays, and the names "%odd" and "" are not taken. Sorting ignores case, which
    // puts Beta between alpha and viewer. Both viewer and Zed are then flagged current, and the
    // later one, index 3, is reported.
    ProgramList list;
    list.Add("c:\\tools\\viewer.exe", "viewer", false);
    list.Add("c:\\other\\VIEWER.exe", "VIEWER", true);  // same name: only the flag
    list.Add("c:\\a\\alpha.exe", "alpha", false);
    list.Add("c:\\x\\%odd.exe", "%odd", false);
    list.Add("c:\\x\\.exe", "", false);
    list.Add("c:\\z\\Zed.exe", "Zed", true);
    list.Add("c:\\b\\beta.exe", "Beta", false);
    list.Sort();
    ASSERT_EQ(list.Count(), 4u);
    const char* order[] = {"alpha", "Beta", "viewer", "Zed"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list.Entries()[i].displayName, order[i]);
    EXPECT_EQ(list.Entries()[2].path, "c:\\tools\\viewer.exe");
    EXPECT_TRUE(list.Entries()[2].current);
    EXPECT_EQ(list.CurrentIndex(), 3);
    EXPECT_EQ(list.Entries()[0].iconIndex, -1);

    // Choosing a known name returns its index and leaves its flag alone. A new name goes to the
    // end without sorting again and is flagged, so it takes over from Zed as the last current
    // entry. Indexes handed out earlier stay valid.
    EXPECT_EQ(list.AddChosen("C:\\A\\ALPHA.EXE", "ALPHA"), 0u);
    EXPECT_FALSE(list.Entries()[0].current);
    EXPECT_EQ(list.AddChosen("c:\\new\\tool.exe", "tool"), 4u);
    EXPECT_TRUE(list.Entries()[4].current);
    EXPECT_EQ(list.CurrentIndex(), 4);
    EXPECT_EQ(ProgramList().CurrentIndex(), -1);
}

TEST(ProgramCommand, DefaultVerbIndex) {
    // An empty or null name falls back to "open", found here at 1. An unknown name gives 0, and so
    // does an empty list, so a caller must check that the list has entries before using the index.
    const std::vector<std::string> names = {"edit", "open", "print"};
    EXPECT_EQ(DefaultVerbIndex(names, ""), 1);
    EXPECT_EQ(DefaultVerbIndex(names, nullptr), 1);
    EXPECT_EQ(DefaultVerbIndex(names, "PRINT"), 2);
    EXPECT_EQ(DefaultVerbIndex(names, "play"), 0);
    EXPECT_EQ(DefaultVerbIndex({}, "open"), 0);
}

}  // namespace
