// External programs under Wine: verbs run through the shell, the program
// chooser, the handler commands it stores and the shell's context menu. A
// small program of the tests' own (command_recorder) stands in for other
// programs: each copy logs its command line beside itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <objbase.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/class_registry_win32.h"
#include "output/external_programs.h"
#include "resources/resource.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

// Each test writes its own file type and class into the registry, calls the function under test
// and then compares what it started, stored or showed. Started programs are copies of one
// recorder, so a test learns the command line by polling the log beside the copy, and an empty log
// beside the decoy shows that the path was quoted. The chooser and the message boxes block their
// caller, so a test sets up its dialog steps before the call that opens them. The fixture clears
// its keys before and after each test and puts the class of ".txt" back.
constexpr char kTextClass[] = "PixoraTest.Text";

// Cuts at the last backslash and drops it, so callers add their own separator. A string without a
// backslash comes back whole, because rfind then gives npos.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// Folder of the running test binary. SetUp expects command_recorder.exe to lie beside it.
std::string TestProgramFolder() {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof(module));
    return Folder(module);
}

// A file that can't be opened reads as "", which is how the tests see that the decoy was not
// started. Binary mode keeps the "\r\n" that the exact log comparisons expect.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stored handler commands and icons hold the short form of a path, so the expected text is
// computed with the same system call instead of being written out. The file must exist: on failure
// the zeroed buffer gives "".
std::string ShortPath(const std::string& path) {
    char out[MAX_PATH] = {};
    GetShortPathNameA(path.c_str(), out, sizeof(out));
    return out;
}

// Polls for a recorder's log (its program runs on its own).
std::string WaitForLog(const std::string& program, size_t lines = 1, DWORD timeoutMs = 10000) {
    // Lives outside the polling lambda, so after a timeout the caller still gets the last text
    // read and can print it in its failure message.
    std::string text;
    gui::PumpUntil(
        [&] {
            text = ReadText(program + ".log");
            size_t n = 0;
            // Counts line ends, not text, so a line that is still being written doesn't count. A
            // log grows with each start of its program: a test that starts it twice has to wait
            // for 2 lines.
            for (size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1)) ++n;
            return n >= lines;
        },
        timeoutMs);
    return text;
}

// Puts both states of the "always" box into one string, such as "checked" or "clear,disabled", so
// that a table of cases can compare them at once.
std::string ButtonState(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_CHOOSE_ALWAYS);
    std::string s = IsDlgButtonChecked(dialog, IDC_CHOOSE_ALWAYS) == BST_CHECKED ? "checked" : "clear";
    if (!IsWindowEnabled(box)) s += ",disabled";
    return s;
}

// Texts of column 0 from top to bottom, so the order of the rows can be tested as well.
std::vector<std::string> Rows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
    std::vector<std::string> rows;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        char text[MAX_PATH] = {};
        ListView_GetItemText(list, i, 0, text, sizeof(text));
        rows.push_back(text);
    }
    return rows;
}

// Looks for a row by its full text, from the top (-1 means before the first row). When no row
// matches, the selection stays as it was and the result is false, so callers can leave before they
// press OK.
bool SelectRowNamed(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = name;
    const int row = ListView_FindItem(list, -1, &find);
    if (row < 0) return false;
    // The list control reports a state change to its dialog just as it does for a click, so the
    // dialog can react to the new selection.
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return true;
}

// The tests' own types and programs: a folder with a blank in its name holds
// the recorder ("rec dir\\recordN.exe"); beside that folder lies a second
// copy named after the folder's first word ("rec.exe"), which a bare path
// would start.
class ExternalProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof(temp), temp);
        // The test's name is part of the folder, so tests running side by side don't delete each
        // other's files.
        root_ = std::string(temp) + "PixoraPrograms_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes what an interrupted run left behind. An old log would otherwise satisfy
        // WaitForLog before the program has run.
        gui::RemoveTree(root_);
        CreateDirectoryA(root_.c_str(), nullptr);
        // Each test has types and programs of its own: tests run side by
        // side, and the chooser lists one program per name.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A short number made from the test's name: with tag 4711 the type is ".pxt4711" and the
        // program "record4711". It needs to be the same only within one run.
        const std::string tag = std::to_string(std::hash<std::string>()(name) % 100000);
        type_ = ".pxt" + tag;
        class_ = "PixoraTest." + name;
        // "record" has six letters, and other tests rely on that: they take the tag back with
        // substr(6) to name further copies.
        programName_ = "record" + tag;
        CreateDirectoryA((root_ + "\\rec dir").c_str(), nullptr);
        recorder_ = root_ + "\\rec dir\\" + programName_ + ".exe";
        // With an unquoted command line, Windows cuts at the first blank and tries "rec.exe"
        // before it tries the longer path. A missing quote therefore leaves a log beside this
        // copy.
        decoy_ = root_ + "\\rec.exe";
        const std::string built = TestProgramFolder() + "\\command_recorder.exe";
        ASSERT_TRUE(CopyFileA(built.c_str(), recorder_.c_str(), FALSE)) << built;
        ASSERT_TRUE(CopyFileA(built.c_str(), decoy_.c_str(), FALSE));
        CleanRegistry();
        // Other programs of the account use ".txt" too, so its class is kept here before a test
        // points it elsewhere. An empty string stands for no class.
        ReadClassValue(".txt", &savedText_);
        // The blank shows whether the file is quoted on a command line, and the "%s" shows whether
        // the name is ever used as a format string.
        file_ = root_ + "\\a picture %s" + type_;
        // The unnamed stream closes at the end of this statement, so the file is complete and
        // unlocked before a program is started on it.
        std::ofstream(file_) << "data";
    }

    void TearDown() override {
        CleanRegistry();
        // ".txt" gets back its class, or no class when it had none.
        if (!savedText_.empty()) {
            WriteClassValue(".txt", savedText_);
        } else {
            // Deletes the unnamed value of ".txt" and nothing else, so other values and subkeys
            // under that key stay.
            ClassKey text;
            if (text.Create(".txt")) RegDeleteValueA(text.get(), nullptr);
        }
        gui::RemoveTree(root_);
    }

    // Covers the names that any of the tests may create, including the "n" and "b" types of the
    // association test with the automatic class of the first. A test that writes a new key has to
    // add it here, or the key outlives the run.
    void CleanRegistry() {
        for (const std::string& key : {type_, class_, std::string(kTextClass), type_ + "n",
                                       AutoFileClassName((type_ + "n").c_str()), type_ + "b"})
            DeleteClassTree(key);
    }

    // type_ handled by the recorder for verb open.
    void RegisterType(const std::string& command) {
        // Two links lead to the program: the extension names the class, and the class holds the
        // command under shell\open\command. Tests that leave out this helper have a type with no
        // handler.
        ASSERT_TRUE(WriteClassValue(type_, class_));
        ASSERT_TRUE(WriteClassValue(class_ + "\\shell\\open\\command", command));
    }

    std::string Quoted(const std::string& s) const { return "\"" + s + "\""; }

    // The chooser and the menus take the foreground: not while another
    // test types into its own window.
    gui::ScreenLock screen_;
    // root_ has no trailing backslash, type_ includes its dot, and programName_ is the recorder's
    // file name without ".exe", which is also the text of its row in the chooser.
    std::string root_, recorder_, decoy_, file_, savedText_, type_, class_, programName_;
};

// Covers two ways to the open verb, RunVerb and a menu command for a ".txt" file. Both must hand
// over the file in quotes.
TEST_F(ExternalProgramsTest, OpenVerbReachesTheTypesProgramWithTheFileQuoted) {
    RegisterType(Quoted(recorder_) + " \"%1\"");
    // ".txt" gets a class of the tests' own, so the class that it normally names is left
    // untouched.
    ASSERT_TRUE(WriteClassValue(std::string(kTextClass) + "\\shell\\open\\command", Quoted(recorder_) + " \"%1\""));
    ASSERT_TRUE(WriteClassValue(".txt", kTextClass));
    const std::string text = root_ + "\\notes 100%.txt";
    std::ofstream(text) << "x";

    ASSERT_TRUE(RunVerb(nullptr, file_.c_str(), root_.c_str(), "Open"));
    std::string log = WaitForLog(recorder_);
    EXPECT_NE(log.find(Quoted(file_)), std::string::npos) << log;
    ASSERT_TRUE(RunExternalProgramCommand(nullptr, 20116, text.c_str()));
    // The same recorder serves both types, so its log holds the first line already. Waiting for
    // one line would return at once, without the second file.
    log = WaitForLog(recorder_, 2);
    EXPECT_NE(log.find(Quoted(text)), std::string::npos) << log;
    // Read after both waits, when a wrongly started decoy would have had time to write.
    EXPECT_EQ(ReadText(decoy_ + ".log"), "");
}

// The type has an open command but none for edit, so the command falls back to the chooser, and
// the "always" box starts checked because there is no handler to replace.
TEST_F(ExternalProgramsTest, EditWithoutEditVerbOpensTheChooserWithItsBoxChecked) {
    RegisterType(Quoted(recorder_) + " \"%1\"");
    std::string caption, box, first, text;
    bool listed = false;
    // Has to exist before the call below, which doesn't return until the chooser closes. The
    // lambda stores what it sees, and the checks follow once the call is back.
    gui::DialogSteps driver("Edit With", {[&](HWND dialog) {
                                caption = gui::WindowText(dialog);
                                box = ButtonState(dialog);
                                const std::vector<std::string> rows = Rows(dialog);
                                first = rows.empty() ? "" : rows[0];
                                // The recorder can be listed because RegisterType made it the
                                // handler of a type.
                                for (const std::string& r : rows) listed |= r == programName_;
                                text = gui::WindowText(GetDlgItem(dialog, IDC_CHOOSE_TEXT));
                                // "<none>" is selected: OK stays off.
                                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                                return gui::PostButtonClick(dialog, IDCANCEL);
                            }});
    EXPECT_FALSE(RunExternalProgramCommand(nullptr, 20108, file_.c_str()));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(caption, "Edit With");
    EXPECT_EQ(box, "checked");
    EXPECT_EQ(first, "<none>");
    EXPECT_TRUE(listed);
    // The file's title holding "%s" is shown as it is.
    EXPECT_NE(text.find("\"a picture %s" + type_ + "\""), std::string::npos) << text;
    // The box was checked when the chooser was cancelled, so this proves that Cancel stores
    // nothing.
    EXPECT_EQ(HandlerCommand(type_.c_str(), "Edit"), "");
}

// Follows one choice through both of its results, the program started at once and the command
// stored for later. Then it runs the verb again to use the stored command.
TEST_F(ExternalProgramsTest, ChosenProgramStartsQuotedAndBecomesTheHandler) {
    RegisterType(Quoted(recorder_) + " \"%1\"");
    gui::DialogSteps driver("Edit With", {[&](HWND dialog) {
                                if (!SelectRowNamed(dialog, programName_.c_str())) return false;
                                // The parameters go between program and file in the started
                                // command line as well as in the stored one.
                                SetDlgItemTextA(dialog, IDC_CHOOSE_PARAMETERS, "-x");
                                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
                                return gui::PostButtonClick(dialog, IDOK);
                            }});
    ASSERT_TRUE(RunVerb(nullptr, file_.c_str(), root_.c_str(), "Edit"));
    EXPECT_TRUE(driver.Finished());
    // The program in the folder with a blank was started, not rec.exe.
    const std::string log = WaitForLog(recorder_);
    // The whole line is compared, so a second start or a stray argument fails too. The chooser
    // starts the program by its long path in quotes.
    EXPECT_EQ(log, Quoted(recorder_) + " -x " + Quoted(file_) + "\r\n");
    EXPECT_EQ(ReadText(decoy_ + ".log"), "");
    // The stored command differs from the started one: it has the short path, and "%1" where the
    // file goes.
    EXPECT_EQ(HandlerCommand(type_.c_str(), "Edit"), Quoted(ShortPath(recorder_)) + " -x \"%1\"");

    // Now the type has its Edit verb: the shell starts the program itself.
    ASSERT_TRUE(RunVerb(nullptr, file_.c_str(), root_.c_str(), "Edit"));
    const std::string both = WaitForLog(recorder_, 2);
    // Guards the substr below, which throws when its start lies past the end of the string.
    ASSERT_GT(both.size(), log.size());
    // Looks only at what the second start added, and only from the parameters on, because the
    // shell uses the stored short path and the program's own name may be spelled differently.
    EXPECT_NE(both.substr(log.size()).find(" -x " + Quoted(file_)), std::string::npos) << both;
    EXPECT_EQ(ReadText(decoy_ + ".log"), "");
}

// First shows that the current handler is preselected, then walks through the rules for the
// "always" box when the file is itself a program.
TEST_F(ExternalProgramsTest, ChooserMarksTheCurrentHandlerAndKeepsProgramFilesOpenVerbAlone) {
    RegisterType(Quoted(recorder_) + " \"%1\"");
    std::string selected, box;
    gui::DialogSteps driver("Open With", {[&](HWND dialog) {
                                HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
                                char text[MAX_PATH] = {};
                                const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
                                // The buffer starts zeroed, so with no selected row the text stays
                                // empty and the comparison with programName_ fails clearly.
                                ListView_GetItemText(list, row, 0, text, sizeof(text));
                                selected = text;
                                box = ButtonState(dialog);
                                return gui::PostButtonClick(dialog, IDCANCEL);
                            }});
    // The -1 leaves the state of the box to the chooser. The last argument asks for a start, yet
    // Cancel must leave choice.started false.
    const ProgramChoice choice = ChooseProgram(nullptr, file_.c_str(), "Open", -1, true);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(selected, programName_);
    EXPECT_EQ(box, "clear");  // the type has its open command
    EXPECT_TRUE(choice.commandLine.empty());
    EXPECT_FALSE(choice.started);
    // The extension is filled in even when the user cancels.
    EXPECT_EQ(choice.extension, type_);

    // No such file is created: the chooser needs just the name to see that it is dealing with an
    // ".exe".
    const std::string program = root_ + "\\tool.exe";
    // For a program file the open verb gives a clear, disabled box even when useAlways is 1, and
    // "open" in small letters is treated the same. Edit follows the argument: 1 gives a checked
    // box, 0 a clear one.
    struct Case {
        const char* verb;
        int useAlways;
        const char* box;
    } cases[] = {{"Open", 1, "clear,disabled"}, {"open", -1, "clear,disabled"}, {"Edit", 1, "checked"},
                 {"Edit", 0, "clear"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.useAlways));
        std::string state;
        // The caption takes the verb as it was passed in, so "open" leads to "open With" with a
        // small letter.
        gui::DialogSteps d(c.verb[0] == 'E' ? "Edit With" : (c.verb[0] == 'O' ? "Open With" : "open With"),
                           {[&](HWND dialog) {
                               state = ButtonState(dialog);
                               return gui::PostButtonClick(dialog, IDCANCEL);
                           }});
        ChooseProgram(nullptr, program.c_str(), c.verb, c.useAlways, false);
        EXPECT_TRUE(d.Finished());
        EXPECT_EQ(state, c.box);
    }
}

// The type stays unregistered here, so the picked program can get into the list through the file
// dialog alone.
TEST_F(ExternalProgramsTest, SelectedProgramIsAddedAsCurrentAndStarted) {
    // A program no type names yet, picked with "Select program".
    const std::string picked = root_ + "\\picked" + programName_.substr(6) + ".exe";
    ASSERT_TRUE(CopyFileA(recorder_.c_str(), picked.c_str(), FALSE));
    std::string selected, lastRow;
    // The three steps run in order. The first and the last meet the same chooser window, before
    // and after the file dialog, so the last one must make sure that the picked program has
    // arrived.
    gui::DialogSteps driver(
        {gui::InDialog("Open With", [&](HWND dialog) { return gui::PostButtonClick(dialog, IDC_CHOOSE_OTHER); }),
         gui::InDialog("Select program",
                       [&](HWND dialog) {
                           TypeNames(dialog, picked);
                           return gui::PostButtonClick(dialog, IDOK);
                       }),
         gui::InDialog("Open With", [&](HWND dialog) {
             if (IsWindowEnabled(GetDlgItem(dialog, IDOK)) == FALSE) return false;
             const std::vector<std::string> rows = Rows(dialog);
             lastRow = rows.empty() ? "" : rows.back();
             HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
             char text[MAX_PATH] = {};
             ListView_GetItemText(list, ListView_GetNextItem(list, -1, LVNI_SELECTED), 0, text, sizeof(text));
             selected = text;
             // BM_SETCHECK sets the state without a click. With the box clear, the program is
             // started but not stored, which the empty HandlerCommand below confirms.
             SendMessageA(GetDlgItem(dialog, IDC_CHOOSE_ALWAYS), BM_SETCHECK, BST_UNCHECKED, 0);
             return gui::PostButtonClick(dialog, IDOK);
         })});
    const ProgramChoice choice = ChooseProgram(nullptr, file_.c_str(), "Open", 0, true);
    EXPECT_TRUE(driver.Finished());
    const std::string title = "picked" + programName_.substr(6);
    EXPECT_EQ(lastRow, title);  // appended at the end, after the sorted ones
    EXPECT_EQ(selected, title);
    EXPECT_TRUE(choice.started);
    EXPECT_FALSE(choice.associated);
    // With no parameters exactly one blank stands between program and file.
    EXPECT_EQ(WaitForLog(picked), Quoted(picked) + " " + Quoted(file_) + "\r\n");
    EXPECT_EQ(HandlerCommand(type_.c_str(), "Open"), "");
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_GT(choice.programs.Count(), 0u);
    EXPECT_TRUE(choice.programs.Entries().back().current);
}

// Covers both places where a start can fail: the chooser's own start names the program in its
// message, and the shell's start names the file.
TEST_F(ExternalProgramsTest, ProgramThatIsGoneSaysCannotOpen) {
    // Listed while it exists, gone when it is to be started.
    const std::string goneName = "gone" + programName_.substr(6);
    const std::string gone = root_ + "\\" + goneName + ".exe";
    ASSERT_TRUE(CopyFileA(recorder_.c_str(), gone.c_str(), FALSE));
    RegisterType(Quoted(gone) + " \"%1\"");
    std::wstring format = gui::LoadResourceString(IDS_CANNOT_OPEN);
    ASSERT_FALSE(format.empty());
    std::string boxCaption;
    // The box shows its message as its caption, so this text both finds the box and checks it. It
    // is the resource text up to "%s" followed by the path.
    const std::string expected = gui::Utf8(format.substr(0, format.find(L"%s"))) + gone;
    gui::DialogSteps driver({gui::InDialog("Open With",
                                           [&](HWND dialog) {
                                               if (!SelectRowNamed(dialog, goneName.c_str())) return false;
                                               // Deleted between selection and OK: earlier, the
                                               // chooser might not have listed the program at all.
                                               DeleteFileA(gone.c_str());
                                               SendMessageA(GetDlgItem(dialog, IDC_CHOOSE_ALWAYS), BM_SETCHECK,
                                                            BST_UNCHECKED, 0);
                                               return gui::PostButtonClick(dialog, IDOK);
                                           }),
                             gui::InDialog(expected, [&](HWND dialog) {
                                 boxCaption = gui::WindowText(dialog);
                                 return gui::PostButtonClick(dialog, IDOK);
                             })});
    const ProgramChoice choice = ChooseProgram(nullptr, file_.c_str(), "Open", -1, true);
    EXPECT_FALSE(choice.started);
    EXPECT_EQ(boxCaption, expected);
    // The chosen program is reported although its start failed.
    EXPECT_EQ(choice.program, gone);

    // The shell's handler naming a missing program: the same message.
    RegisterType(Quoted(root_ + "\\missing.exe") + " \"%1\"");
    const std::string shellExpected = gui::Utf8(format.substr(0, format.find(L"%s"))) + file_;
    // Emptied so that the caption of the first box can't stand in for the second.
    boxCaption.clear();
    gui::DialogSteps shellBox(shellExpected, {[&](HWND dialog) {
                                  boxCaption = gui::WindowText(dialog);
                                  return gui::PostButtonClick(dialog, IDOK);
                              }});
    EXPECT_FALSE(RunVerb(nullptr, file_.c_str(), root_.c_str(), "Open"));
    EXPECT_EQ(boxCaption, shellExpected);
}

// Takes an extension through its three starting states: no key, a key without a class, and a key
// that names a class.
TEST_F(ExternalProgramsTest, AssociateMakesClassesAndFollowsTheIconRule) {
    // No key at all: an automatic class with its description.
    const std::string fresh = type_ + "n";
    // For ".pxt4711n" the word is "PXT4711N", which gives the class "PXT4711N_auto_file" and the
    // description "PXT4711N File".
    std::string word = fresh.substr(1);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(AssociateProgram(fresh.c_str(), recorder_.c_str(), "open", ""));
    std::string value;
    ReadClassValue(fresh, &value);
    EXPECT_EQ(value, word + "_auto_file");
    std::string description;
    ReadClassValue(value, &description);
    EXPECT_EQ(description, word + " File");
    EXPECT_EQ(HandlerCommand(fresh.c_str(), "open"), Quoted(ShortPath(recorder_)) + " \"%1\"");
    ReadClassValue(AutoFileClassName(fresh.c_str()) + "\\DefaultIcon", &value);
    EXPECT_EQ(value, ShortPath(recorder_));

    // A key without a value: the extension is its own class.
    const std::string bareType = type_ + "b";
    ClassKey bare;
    ASSERT_TRUE(bare.Create(bareType));
    ASSERT_TRUE(AssociateProgram(bareType.c_str(), recorder_.c_str(), "print", ""));
    ReadClassValue(bareType + "\\shell\\print\\command", &value);
    EXPECT_EQ(value, Quoted(ShortPath(recorder_)) + " \"%1\"");
    EXPECT_FALSE(ClassKeyExists(bareType + "\\DefaultIcon"));  // only open sets the icon

    // An icon of "%1" means that each file shows its own picture, so it is kept. Another icon is
    // replaced by the program's, and a missing one is added.
    struct Case {
        const char* before;
        bool present;
        bool keeps;
    } cases[] = {{"%1", true, true}, {"C:\\x.dll,3", true, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Each round starts from an empty class. Otherwise the icon written in the second round
        // would still be there in the third, which tests a missing one.
        DeleteClassTree(class_);
        RegisterType("x.exe");
        if (c.present) WriteClassValue(class_ + "\\DefaultIcon", c.before);
        ASSERT_TRUE(AssociateProgram(type_.c_str(), recorder_.c_str(), "Open", ""));
        ReadClassValue(class_ + "\\DefaultIcon", &value);
        EXPECT_EQ(value, c.keeps ? std::string(c.before) : ShortPath(recorder_));
    }
    EXPECT_FALSE(AssociateProgram("", recorder_.c_str(), "open", ""));
}

TEST_F(ExternalProgramsTest, ChoosingThisProgramWritesTheDdeOpen) {
    CreateDirectoryA((root_ + "\\Pixora").c_str(), nullptr);
    // A copy of the recorder under another name: its contents are the same, so only the path can
    // tell AssociateProgram that this is the program itself.
    const std::string self = root_ + "\\Pixora\\Pixora32.exe";
    ASSERT_TRUE(CopyFileA(recorder_.c_str(), self.c_str(), FALSE));
    RegisterType("x.exe");
    ASSERT_TRUE(AssociateProgram(type_.c_str(), self.c_str(), "open", "-ignored"));
    const std::string verb = class_ + "\\shell\\open";
    std::string value;
    ReadClassValue(verb + "\\command", &value);
    // The passed parameters "-ignored" don't appear. The command has its fixed "/v", and the file
    // travels in the DDE text instead of on the command line.
    EXPECT_EQ(value, Quoted(ShortPath(self)) + " /v");
    ReadClassValue(verb + "\\DDEExec", &value);
    EXPECT_EQ(value, "[open(\"%1\")]");
    ReadClassValue(verb + "\\DDEExec\\Application", &value);
    EXPECT_EQ(value, "Pixora 32");
    ReadClassValue(verb + "\\DDEExec\\Topic", &value);
    EXPECT_EQ(value, "System");

    // Another program chosen later takes the DDE keys away.
    ASSERT_TRUE(AssociateProgram(type_.c_str(), recorder_.c_str(), "open", ""));
    // While a DDEExec key exists, the shell sends the open request by DDE, so leaving it would
    // keep the new program from getting its file in the usual way.
    EXPECT_FALSE(ClassKeyExists(verb + "\\DDEExec"));
    ReadClassValue(verb + "\\command", &value);
    EXPECT_EQ(value, Quoted(ShortPath(recorder_)) + " \"%1\"");
}

// Builds the menu from registry keys, puts it into a real popup and then runs verbs from it by
// index.
TEST_F(ExternalProgramsTest, VerbMenusOfFilesFoldersAndDrives) {
    const std::string shell = class_ + "\\shell";
    RegisterType("x.exe");
    WriteClassValue(shell + "\\print\\command", "x.exe");
    // The key's name is the verb and its unnamed value the menu text. Verbs without such a value,
    // open and print here, show their name.
    WriteClassValue(shell + "\\Play 100%s", "&Play %s");
    // The unnamed value of the shell key names the default verb. Written in capitals, it must
    // still find "print".
    WriteClassValue(shell, "PRINT");
    VerbMenu menu = BuildVerbMenu(file_.c_str(), ShellItemKind::kFile);
    ASSERT_EQ(menu.names.size(), 3u);
    std::vector<std::string> texts;
    for (size_t i = 0; i < menu.names.size(); ++i) texts.push_back(menu.names[i] + "=" + menu.texts[i]);
    // Sorting makes the check independent of the order in which the registry lists keys. Capitals
    // sort before small letters, so "Play" comes first.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Play 100%s=&Play %s", "open=open", "print=print"}));
    EXPECT_EQ(menu.names[menu.defaultIndex], "print");

    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 20166, "Open With...");
    // The three verbs go in at position 0 with the ids 30000 to 30002, and the item that was there
    // moves to position 3.
    EXPECT_EQ(InsertVerbItems(popup, 0, menu), 3);
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 0), 30000u);
    EXPECT_EQ(GetMenuItemID(popup, 2), 30002u);
    EXPECT_EQ(GetMenuItemID(popup, 3), 20166u);
    DestroyMenu(popup);

    EXPECT_TRUE(BuildVerbMenu((root_ + "\\noextension").c_str(), ShellItemKind::kFile).names.empty());
    // Folders and drives read their own shell keys.
    const size_t folderVerbs = ClassSubKeys("Directory\\shell").size();
    // The machine's own verbs are counted because they differ between systems. The menu stops at
    // 21, so 25 verbs would give 21 entries.
    EXPECT_EQ(BuildVerbMenu(root_.c_str(), ShellItemKind::kFolder).names.size(), std::min<size_t>(folderVerbs, 21));
    const size_t driveVerbs = ClassSubKeys("Drive\\shell").size();
    EXPECT_EQ(BuildVerbMenu("C:\\", ShellItemKind::kDrive).names.size(), std::min<size_t>(driveVerbs, 21));

    // Running the default verb of the menu: print, through the shell.
    WriteClassValue(shell + "\\print\\command", Quoted(recorder_) + " /p \"%1\"");
    // Built anew after the print command changed. In the next call, -1 picks the default verb,
    // print, whose "/p" in the log tells it apart from open.
    menu = BuildVerbMenu(file_.c_str(), ShellItemKind::kFile);
    ASSERT_TRUE(RunShellVerb(nullptr, menu, -1, file_.c_str(), root_.c_str()));
    EXPECT_NE(WaitForLog(recorder_).find("/p " + Quoted(file_)), std::string::npos);
    // The menu has three verbs, so index 7 lies outside and must be refused.
    EXPECT_FALSE(RunShellVerb(nullptr, menu, 7, file_.c_str(), root_.c_str()));
}

TEST_F(ExternalProgramsTest, ShellContextMenuShowsForFilesOnly) {
    // A menu opens only for the foreground window: the screen is ours while it is up.
    gui::ScreenLock screen;
    // The shell's context menus need a single-threaded apartment. The result is kept because
    // CoUninitialize may be called only for a successful CoInitializeEx.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    gui::TestWindow owner(L"Shell menu owner", 200, 120);
    ASSERT_TRUE(owner.valid());
    SetForegroundWindow(owner.get());
    // The menu's own loop runs thread timers: one ends it.
    bool ended = false;
    // A timer callback can't carry captures, so the lambda reaches the local flag through this
    // static pointer.
    static bool* endedFlag = nullptr;
    endedFlag = &ended;
    // A timer without a window gets its id from the system, and KillTimer needs that id. It fires
    // every 300 ms until then, so a menu that opens late is closed by a later tick.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) {
        // EndMenu succeeds only while a menu is up, so the flag proves that one was really shown.
        if (EndMenu()) *endedFlag = true;
    });
    EXPECT_TRUE(ShowShellContextMenu(owner.get(), {file_}, POINT{100, 100}));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ended);
    // The timer is gone by now, and nothing would close a menu. This call and the next must return
    // before they open one.
    EXPECT_FALSE(ShowShellContextMenu(owner.get(), {root_ + "\\missing.jpg"}, POINT{100, 100}));
    EXPECT_FALSE(ShowShellContextMenu(owner.get(), {}, POINT{100, 100}));
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
