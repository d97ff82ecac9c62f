// Argument classification against real files and folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "app/print_files.h"
#include "tests/app/program_driver.h"

namespace {

// Gives each test a folder named after it, holding one subfolder and one bitmap. Their names mix
// upper and lower case and contain spaces, so the spelling on disk can be told from what a test
// passes in. The folder must come without "Holiday Photos", as creating it would fail otherwise.
class Classify : public testing::Test {
protected:
    void SetUp() override {
        dir_ = driver::ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(CreateDirectoryA((dir_ + "\\Holiday Photos").c_str(), nullptr));
        ASSERT_TRUE(driver::WriteImage(dir_ + "\\Long Picture Name.bmp"));
    }

    // The classified path and whether it is a folder.
    std::pair<std::string, bool> Run(const std::string& argument) {
        // Starts empty, so a call that sets no path shows up in the comparison.
        std::string path;
        const bool folder = ClassifyArgument(argument.c_str(), &path);
        return {path, folder};
    }

    std::string dir_;
};

TEST_F(Classify, FilesFoldersPatternsAndMissingNames) {
    struct Case {
        std::string argument;
        std::string path;
        bool folder;
    };
    const Case cases[] = {
        // Spelling as stored on disk, whatever case the user typed.
        {dir_ + "\\long picture name.BMP", dir_ + "\\Long Picture Name.bmp", false},
        {dir_ + "\\holiday photos", dir_ + "\\Holiday Photos", true},
        // A trailing backslash goes, so the folder is the same folder.
        {dir_ + "\\Holiday Photos\\", dir_ + "\\Holiday Photos", true},
        // A pattern keeps its last component, its folder is normalised.
        {dir_ + "\\HOLIDAY photos\\*.JPG", dir_ + "\\Holiday Photos\\*.JPG", false},
        {dir_ + "\\Lo?g*", dir_ + "\\Lo?g*", false},
        // Missing names are files, expanded as given.
        {dir_ + "\\gone.jpg", dir_ + "\\gone.jpg", false},
        {dir_ + "\\no folder\\gone.jpg", dir_ + "\\no folder\\gone.jpg", false},
        // Relative parts are resolved.
        {dir_ + "\\Holiday Photos\\..\\Long Picture Name.bmp", dir_ + "\\Long Picture Name.bmp", false},
    };
    for (const Case& c : cases) {
        const auto [path, folder] = Run(c.argument);
        // Both checks let the loop go on after a mismatch, and the argument in the message tells
        // which row failed.
        EXPECT_EQ(path, c.path) << c.argument;
        EXPECT_EQ(folder, c.folder) << c.argument;
    }
}

// The exception to dropping a trailing backslash: "C:" alone would mean the current folder of that
// drive, not its root.
TEST_F(Classify, DriveRootKeepsItsBackslash) {
    // Needs the scratch folder to be on a lettered drive, since a network path has no root of
    // three characters.
    const std::string root = dir_.substr(0, 3);  // "X:\"
    const auto [path, folder] = Run(root);
    EXPECT_EQ(path, root);
    EXPECT_TRUE(folder);
}

TEST_F(Classify, ShortNameBecomesLongName) {
    char shortName[MAX_PATH] = {};
    const std::string longName = dir_ + "\\Long Picture Name.bmp";
    if (!GetShortPathNameA(longName.c_str(), shortName, sizeof(shortName)))
        GTEST_SKIP() << "no short names on this file system";
    // Only the last component is looked up; the folders stay as given.
    const std::string shortLast = std::string(shortName).substr(std::string(shortName).rfind('\\') + 1);
    // If the two spellings were equal, the check below would prove nothing.
    ASSERT_NE(shortLast, "Long Picture Name.bmp");
    EXPECT_EQ(Run(dir_ + "\\" + shortLast).first, longName);
}

// The current folder belongs to the whole process. Both calls are made while it is switched, and
// it is put back before the results are checked, so later tests are not affected by it.
TEST_F(Classify, RelativeNamesAgainstTheCurrentFolder) {
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof(saved), saved);
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    const auto file = Run("long picture name.bmp");
    const auto folder = Run("Holiday Photos\\");
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(file.first, dir_ + "\\Long Picture Name.bmp");
    EXPECT_FALSE(file.second);
    EXPECT_EQ(folder.first, dir_ + "\\Holiday Photos");
    EXPECT_TRUE(folder.second);
}

TEST_F(Classify, ChineseNames) {
    // The four characters are written as twelve UTF-8 bytes, so the name does not depend on how
    // the compiler reads the source.
    const std::string name = dir_ + "\\\xE5\x81\x87\xE6\x97\xA5\xE7\x85\xA7\xE7\x89\x87.bmp";  // 假日照片.bmp
    ASSERT_TRUE(driver::WriteImage(name));
    const auto [path, folder] = Run(name);
    EXPECT_EQ(path, name);
    EXPECT_FALSE(folder);
}

// Feeds in names beyond MAX_PATH, runs of backslashes, device prefixes, a lone quote and an empty
// string. For these it is enough that the call returns and reports no folder.
TEST_F(Classify, OverlongAndOddNamesDoNotBreak) {
    const std::string longName = dir_ + "\\" + std::string(400, 'a') + ".jpg";
    const std::string cases[] = {longName, std::string(5000, '\\'), "\\\\", "::::", "\\\\?\\", "*", "\"", ""};
    for (const std::string& c : cases) {
        const auto [path, folder] = Run(c);
        // Cuts the message short, as one of the cases is 5000 characters long.
        EXPECT_FALSE(folder) << c.substr(0, 40);
    }
    // A name too long for the usual 260-byte buffer has to come back whole, neither cut nor
    // emptied.
    EXPECT_EQ(Run(longName).first, longName);
}

TEST_F(Classify, ListsKeepCommandLineOrder) {
    // This list stores pointers without copying, so the four strings have to outlive it.
    StringList arguments(false);
    const std::string a = dir_ + "\\Holiday Photos", b = dir_ + "\\x.jpg", c = dir_ + "\\*.bmp", d = dir_;
    for (const std::string* s : {&a, &b, &c, &d}) arguments.Add(s->c_str());
    StringList files, folders;
    ClassifyArguments(arguments, &files, &folders);
    // Files and folders alternate in the input, and each output list keeps their relative order.
    // "x.jpg" does not exist and "*.bmp" is a pattern, yet both count as files.
    ASSERT_EQ(files.Count(), 2u);
    EXPECT_EQ(files[0], b);
    EXPECT_EQ(files[1], c);
    ASSERT_EQ(folders.Count(), 2u);
    EXPECT_EQ(folders[0], a);
    EXPECT_EQ(folders[1], d);
}

// The missing file stays first because the arguments keep their order; sorting applies to the
// names found by one pattern. "folder.bmp" matches the pattern but is a folder, and "c.txt" does
// not match.
TEST_F(Classify, PrintListExpandsPatternsSortedWithoutFolders) {
    for (const char* name : {"b.bmp", "A.bmp", "c.txt"}) ASSERT_TRUE(driver::WriteImage(dir_ + "\\" + name));
    ASSERT_TRUE(CreateDirectoryA((dir_ + "\\folder.bmp").c_str(), nullptr));
    StringList files;
    const std::string pattern = dir_ + "\\*.bmp", missing = dir_ + "\\missing.bmp";
    files.Add(missing.c_str());
    files.Add(pattern.c_str());
    StringList list;
    BuildPrintList(files, &list);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[0], missing);
    EXPECT_EQ(list[1], dir_ + "\\A.bmp");
    EXPECT_EQ(list[2], dir_ + "\\b.bmp");
    // The fixture's own bitmap is the fourth entry. Its place after "b.bmp" shows that sorting
    // ignores case, since "L" comes before "b" in byte order.
    EXPECT_EQ(list[3], dir_ + "\\Long Picture Name.bmp");
}

}  // namespace
