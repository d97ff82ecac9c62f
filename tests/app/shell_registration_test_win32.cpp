// The shell registration against the real HKEY_CLASSES_ROOT of the build
// tree's Wine prefix; every key a test touches is put back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "app/command_line.h"
#include "app/shell_registration.h"
#include "tests/app/class_registry.h"

namespace {

// Serves only as text to write and compare; no test here runs it. Its blanks make the quotes
// around the path in the expected commands necessary.
constexpr char kExe[] = "C:\\Program Files\\Pixora Test\\Pixora32.exe";
// Another program's class for JPEG files, with verbs of its own.
constexpr char kOtherClass[] = "PixoraTests.OtherJpeg";
constexpr char kOtherOpen[] = "\"C:\\Other\\other.exe\" \"%1\"";
constexpr char kOtherPrint[] = "\"C:\\Other\\other.exe\" /print \"%1\"";

// The flags go by position: open, view, print, browse. Verbs(true, false, true, true) therefore
// leaves out the view verb alone.
ShellVerbs Verbs(bool open, bool view, bool print, bool browse) {
    ShellVerbs verbs;
    verbs.open = open;
    verbs.view = view;
    verbs.print = print;
    verbs.browse = browse;
    return verbs;
}

// Makes .jpg point to a class with a description, an icon, a default verb and two commands, so
// that a test can tell which of these are taken over and which are replaced. It overwrites real
// keys, so the caller must already hold a Guard for .jpg and kOtherClass.
void MakeOtherJpegClass() {
    classreg::SetDefault(".jpg", kOtherClass);
    classreg::SetDefault(kOtherClass, "Other JPEG");
    classreg::SetDefault(std::string(kOtherClass) + "\\DefaultIcon", "C:\\Other\\other.exe,1");
    classreg::SetDefault(std::string(kOtherClass) + "\\shell", "open");
    classreg::SetDefault(std::string(kOtherClass) + "\\shell\\open\\command", kOtherOpen);
    classreg::SetDefault(std::string(kOtherClass) + "\\shell\\print\\command", kOtherPrint);
    // A named value: ours must never be touched.
    HKEY key;
    RegOpenKeyExA(HKEY_CLASSES_ROOT, kOtherClass, 0, KEY_WRITE, &key);
    const DWORD flags = 0x10000;
    RegSetValueExA(key, "EditFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof(flags));
    RegCloseKey(key);
}

// Compares exactly, so the extension is given as the registration lists it: upper case and without
// the dot.
bool Has(const std::vector<std::string>& list, const std::string& ext) {
    return std::find(list.begin(), list.end(), ext) != list.end();
}

TEST(ShellRegistration, JpegOfAnotherClassRoundTripsToTheRegistryAsItWas) {
    // The guard has to exist before the delete below, or there would be nothing to put back.
    // Deleting .jpg then gives a known start, free of values left there by other programs.
    classreg::Guard guard({".jpg", kOtherClass, "QRNC_JPG"});
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".jpg");
    MakeOtherJpegClass();
    // Both trees are recorded after the other class is made and before Associate runs. The
    // comparisons at the end therefore cover every recorded key and value, not just the defaults.
    const classreg::Tree jpgBefore = classreg::Dump(".jpg");
    const classreg::Tree otherBefore = classreg::Dump(kOtherClass);

    const ShellRegistration registration(kExe, Verbs(true, false, true, true));
    ASSERT_TRUE(registration.Associate("JPG"));
    const std::string exe = kExe;
    EXPECT_EQ(classreg::Default(".jpg"), "QRNC_JPG");
    EXPECT_EQ(classreg::Default(".jpg\\UndoClass"), kOtherClass);
    EXPECT_EQ(classreg::Default("QRNC_JPG"), "Pixora JPG Image");
    // The other program's verbs stay available, its open as edit.
    EXPECT_EQ(classreg::Default("QRNC_JPG\\shell\\edit\\command"), kOtherOpen);
    EXPECT_EQ(classreg::Default("QRNC_JPG\\shell\\print\\command"), kOtherPrint);
    // JPG has icon 5 in the type table, and it replaces the other program's "other.exe,1".
    EXPECT_EQ(classreg::Default("QRNC_JPG\\DefaultIcon"), exe + ",5");
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell"), "Open");
    // The open command carries no file name: /v makes the program wait, and the DDEExec string
    // then hands over the file in place of %1. Print has no such exchange here, so its command
    // names the file itself.
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell\\Open\\Command"), "\"" + exe + "\" /v");
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell\\Open\\DDEExec"), "[open(\"%1\")]");
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell\\Open\\DDEExec\\Application"), "Pixora 32");
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell\\Open\\DDEExec\\Topic"), "System");
    EXPECT_EQ(classreg::Default("QRNC_JPG\\Shell\\Print with Pixora\\Command"), "\"" + exe + "\" /p \"%1\"");
    EXPECT_FALSE(classreg::Exists("QRNC_JPG\\Shell\\View with Pixora"));
    EXPECT_TRUE(classreg::Dump(kOtherClass) == otherBefore);
    EXPECT_TRUE(Has(registration.FindAssociatedExtensions(), "JPG"));

    // Unassociate must delete the program's class and put the old class name back. The comparison
    // with jpgBefore also requires the UndoClass key to be gone, since it was not there at the
    // start.
    registration.Unassociate("JPG");
    EXPECT_FALSE(classreg::Exists("QRNC_JPG"));
    EXPECT_TRUE(classreg::Dump(".jpg") == jpgBefore);
    EXPECT_TRUE(classreg::Dump(kOtherClass) == otherBefore);
    EXPECT_FALSE(Has(registration.FindAssociatedExtensions(), "JPG"));
}

TEST(ShellRegistration, AssociatingAnAssociatedTypeKeepsItsUndoClass) {
    classreg::Guard guard({".jpg", kOtherClass, "QRNC_JPG"});
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".jpg");
    MakeOtherJpegClass();
    const ShellRegistration registration(kExe, Verbs(true, false, true, true));
    ASSERT_TRUE(registration.Associate("JPG"));
    // By now .jpg already points to QRNC_JPG. If the second call stored that as the undo class,
    // Unassociate would send .jpg back to a class it had just deleted.
    ASSERT_TRUE(registration.Associate("JPG"));
    EXPECT_EQ(classreg::Default(".jpg\\UndoClass"), kOtherClass);
    EXPECT_EQ(classreg::Default("QRNC_JPG\\shell\\edit\\command"), kOtherOpen);
    registration.Unassociate("JPG");
    EXPECT_EQ(classreg::Default(".jpg"), kOtherClass);
}

TEST(ShellRegistration, WithoutTheProgramPathNothingIsWritten) {
    classreg::Guard guard({".jpg", kOtherClass, "QRNC_JPG"});
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".jpg");
    MakeOtherJpegClass();
    const classreg::Tree before = classreg::Dump(".jpg");
    EXPECT_FALSE(ShellRegistration("", Verbs(true, true, true, true)).Associate("JPG"));
    EXPECT_TRUE(classreg::Dump(".jpg") == before);
    EXPECT_FALSE(classreg::Exists("QRNC_JPG"));
}

TEST(ShellRegistration, ATypeWithoutAPreviousClassIsLeftWithoutOne) {
    classreg::Guard guard({".PXNEW", "QRNC_PXNEW"});
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".PXNEW");
    const ShellRegistration registration(kExe, Verbs(true, false, false, false));
    ASSERT_TRUE(registration.Associate("PXNEW"));
    EXPECT_FALSE(classreg::Exists(".PXNEW\\UndoClass"));
    // PXNEW is not in the type table, so it gets icon 0.
    EXPECT_EQ(classreg::Default("QRNC_PXNEW\\DefaultIcon"), std::string(kExe) + ",0");
    registration.Unassociate("PXNEW");
    EXPECT_FALSE(classreg::Exists("QRNC_PXNEW"));
    // With no earlier class to return to, .PXNEW must not keep naming the deleted QRNC_PXNEW.
    EXPECT_EQ(classreg::Default(".PXNEW"), "<none>");
}

TEST(ShellRegistration, AnIconDrawnByTheTypeItselfIsKept) {
    classreg::Guard guard({".PXICON", "PixoraTests.SelfIcon", "QRNC_PXICON"});
    classreg::SetDefault(".PXICON", "PixoraTests.SelfIcon");
    classreg::SetDefault("PixoraTests.SelfIcon\\DefaultIcon", "%1");
    const ShellRegistration registration(kExe, Verbs(true, false, false, false));
    ASSERT_TRUE(registration.Associate("PXICON"));
    // An icon of "%1" means that each file supplies its own picture, so it is carried over. An
    // ordinary icon is replaced, as the JPEG test shows.
    EXPECT_EQ(classreg::Default("QRNC_PXICON\\DefaultIcon"), "%1");
}

TEST(ShellRegistration, VerbsSwitchedOffAreRemovedOnTheNextAssociation) {
    classreg::Guard guard({".PXVERB", "QRNC_PXVERB"});
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".PXVERB");
    const std::string exe = kExe;
    ASSERT_TRUE(ShellRegistration(kExe, Verbs(true, true, true, false)).Associate("PXVERB"));
    EXPECT_EQ(classreg::Default("QRNC_PXVERB\\Shell\\View with Pixora\\Command"), "\"" + exe + "\" /v");
    EXPECT_EQ(classreg::Default("QRNC_PXVERB\\Shell\\View with Pixora\\DDEExec\\Topic"), "System");
    // An IFExec would make the shell send something else when it starts us.
    classreg::SetDefault("QRNC_PXVERB\\Shell\\Open\\DDEExec\\IFExec", "[other()]");
    ASSERT_TRUE(ShellRegistration(kExe, Verbs(true, true, true, false)).Associate("PXVERB"));
    EXPECT_FALSE(classreg::Exists("QRNC_PXVERB\\Shell\\Open\\DDEExec\\IFExec"));

    // Associating again with all verbs off removes the three verb keys written before, yet .PXVERB
    // still points to the program's class.
    ASSERT_TRUE(ShellRegistration(kExe, Verbs(false, false, false, false)).Associate("PXVERB"));
    EXPECT_FALSE(classreg::Exists("QRNC_PXVERB\\Shell\\Open"));
    EXPECT_FALSE(classreg::Exists("QRNC_PXVERB\\Shell\\View with Pixora"));
    EXPECT_FALSE(classreg::Exists("QRNC_PXVERB\\Shell\\Print with Pixora"));
    EXPECT_EQ(classreg::Default(".PXVERB"), "QRNC_PXVERB");
    // Without an open verb the type no longer counts as the program's.
    EXPECT_FALSE(Has(ShellRegistration(kExe, ShellVerbs()).FindAssociatedExtensions(), "PXVERB"));
}

// The browser does not exist yet, so the verb is checked up to start-up's
// routing: the command the shell builds for a folder is one argument that
// the command line classifies as a folder.
TEST(ShellRegistration, BrowseVerbStartsTheProgramOnTheFolder) {
    const char* const kVerbs[] = {"Directory\\shell\\Browse with Pixora", "Drive\\shell\\Browse with Pixora"};
    classreg::Guard guard({kVerbs[0], kVerbs[1]});
    const classreg::Tree directoryShell = classreg::Dump("Directory\\shell");

    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    // The blanks in the folder name test the quotes around %1: without them the path would break
    // into several arguments. The folder is really created, and it is removed only after the last
    // check.
    std::string target = std::string(folder) + "Pixora Browse Verb";
    CreateDirectoryA(target.c_str(), nullptr);

    ShellRegistration(kExe, Verbs(true, false, true, true)).ApplyBrowseVerb();
    for (const char* verb : kVerbs) {
        SCOPED_TRACE(verb);
        const std::string command = classreg::Default(std::string(verb) + "\\command");
        ASSERT_EQ(command, "\"" + std::string(kExe) + "\" \"%1\"");
        // Does the shell's part by hand: it puts the folder in place of %1, then drops the program
        // name and passes the rest through the same steps as start-up. The result must be one
        // folder, no files and no print mode.
        std::string shellLine = command;
        shellLine.replace(shellLine.find("%1"), 2, target);
        std::string line = ArgumentsOfCommandLine(shellLine.c_str());
        StringList tokens(false);
        bool printMode = false;
        TokenizeCommandLine(&line[0], &tokens, &printMode);
        StringList files, folders;
        ClassifyArguments(tokens, &files, &folders);
        EXPECT_FALSE(printMode);
        EXPECT_TRUE(files.Empty());
        ASSERT_EQ(folders.Count(), 1u);
        EXPECT_STREQ(folders[0], target.c_str());
    }

    // With browse off, the same call removes the verb from both Directory and Drive.
    ShellRegistration(kExe, Verbs(true, false, true, false)).ApplyBrowseVerb();
    for (const char* verb : kVerbs) EXPECT_FALSE(classreg::Exists(verb)) << verb;
    // Every other verb is as it was and nothing of ours is left. Keys that
    // other programs of the test run add here meanwhile are not ours to judge.
    const classreg::Tree without = classreg::Dump("Directory\\shell");
    // Finding the prefix at position 0 means that the path starts with it. Keys under the
    // program's own verb are skipped, as they may have been there before the test and are now
    // rightly gone; the others must still have the same values.
    for (const auto& [path, values] : directoryShell) {
        if (path.rfind(kVerbs[0], 0) == 0) continue;
        auto it = without.find(path);
        ASSERT_NE(it, without.end()) << path;
        EXPECT_TRUE(it->second == values) << path;
    }
    for (const auto& entry : without) EXPECT_NE(entry.first.rfind(kVerbs[0], 0), 0u) << entry.first;
    RemoveDirectoryA(target.c_str());
}

}  // namespace
