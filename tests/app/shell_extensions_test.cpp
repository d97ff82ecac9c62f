/*
 * Checks the plain-data helpers behind the choice of file types: icon numbers, the words typed for
 * other extensions, the state of each group and the program path inside a command. The tests pass
 * strings, lists and sets in and compare what comes back, without touching the registry. The group
 * test chains two steps, since the states that StateOf gives are what Wanted turns into the list
 * of types to associate.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/shell_extensions.h"

namespace {

using shellext::GroupState;

TEST(ShellExtensions, IconNumbersFollowTheTypeTable) {
    const struct {
        const char* ext;
        int icon;
    } cases[] = {{"BMP", 2}, {"RLE", 2}, {"GIF", 3}, {"ILBM", 4}, {"JFIF", 5}, {"PCD", 6}, {"DCX", 7},
                 {"PIC", 8}, {"PNG", 9}, {"PSD", 10}, {"TGA", 11}, {"TIFF", 12}, {"WMF", 13}, {"XYZ", 0},
                 {"QIS", 0}, {"bmp", 0}};
    // The lookup is exact: BMP gives 2 but bmp gives 0, the same answer as for XYZ, so the
    // extension has to be passed in upper case.
    for (const auto& c : cases) EXPECT_EQ(shellext::IconNumber(c.ext), c.icon) << c.ext;
    // Every grouped type has its icon.
    for (const shellext::Group& group : shellext::Groups())
        for (const std::string& ext : group.extensions) EXPECT_GT(shellext::IconNumber(ext), 0) << ext;
}

TEST(ShellExtensions, WordsSplitAtBlanksAndDotsUpperCased) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {".XYZ ABC", {"XYZ", "ABC"}},
        {"  xyz..abc . ", {"XYZ", "ABC"}},
        {"raw Raw RAW", {"RAW"}},
        {"", {}},
        {" . ", {}},
        {"a-b_c 1", {"A-B_C", "1"}},
    };
    // Repeats that differ only in case count once: "raw Raw RAW" gives the single word RAW.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        std::string refused;
        ASSERT_TRUE(shellext::ParseWords(c.text, &words, &refused));
        EXPECT_EQ(words, c.words);
    }
}

// Such a word would name another key (".A\B" is the key B under ".A").
TEST(ShellExtensions, WordsThatNoFileNameCouldEndWithAreRefused) {
    const struct {
        const char* text;
        const char* refused;
    } cases[] = {{"XYZ A\\B", "A\\B"}, {"C:", "C:"}, {"A/B", "A/B"}, {"*", "*"},   {"J?G", "J?G"},
                 {"\"Q\"", "\"Q\""}, {"<x>", "<x>"}, {"a|b", "a|b"}, {"A\tB", "A\tB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts filled to show that a refusal empties it, even when a good word came
        // first, as XYZ does before A\B. The refused word comes back as typed: a|b, not A|B.
        std::vector<std::string> words = {"OLD"};
        std::string refused;
        EXPECT_FALSE(shellext::ParseWords(c.text, &words, &refused));
        EXPECT_EQ(refused, c.refused);
        EXPECT_TRUE(words.empty());
    }
}

// JPG and JPEG are two of the five JPEG types, so that group is mixed. QIS is associated too, but
// it is neither grouped nor typed, so Wanted leaves it out.
TEST(ShellExtensions, GroupStatesAndTheWantedList) {
    const std::set<std::string> associated = {"JPG", "JPEG", "GIF", "XYZ", "QIS"};
    const std::vector<shellext::Group>& groups = shellext::Groups();
    std::vector<GroupState> states;
    for (const shellext::Group& group : groups) states.push_back(shellext::StateOf(group, associated));
    ASSERT_EQ(groups[1].control, 295);  // GIF
    ASSERT_EQ(groups[3].control, 296);  // the JPEG group
    EXPECT_EQ(states[0], GroupState::kClear);
    EXPECT_EQ(states[1], GroupState::kChecked);
    EXPECT_EQ(states[3], GroupState::kMixed);

    // Left as shown: exactly what was associated, the typed words after.
    EXPECT_EQ(shellext::Wanted(states, associated, true, {"XYZ"}),
              (std::vector<std::string>{"GIF", "JPG", "JPEG", "XYZ"}));
    // The mixed group checked gives all five; the others box cleared drops the words.
    states[3] = GroupState::kChecked;
    EXPECT_EQ(shellext::Wanted(states, associated, false, {"XYZ"}),
              (std::vector<std::string>{"GIF", "JPG", "JPEG", "JPE", "JIF", "JFIF"}));
}

TEST(ShellExtensions, OtherWordsLeaveOutStandardTypesAndSequenceFiles) {
    EXPECT_EQ(shellext::OtherWords({"JPG", "XYZ", "QIS", "ABC", "TIFF"}), "XYZ ABC");
    EXPECT_EQ(shellext::OtherWords({"JPG"}), "");
}

TEST(ShellExtensions, ACommandNamesTheProgramWhateverTheCase) {
    const std::string exe = "C:\\Program Files\\Pixora\\Pixora32.exe";
    EXPECT_TRUE(shellext::CommandNamesProgram("\"c:\\program files\\PIXORA\\pixora32.EXE\" /v", exe));
    EXPECT_FALSE(shellext::CommandNamesProgram("\"C:\\Program Files\\Other\\Pixora32.exe\" /v", exe));
    EXPECT_FALSE(shellext::CommandNamesProgram("anything", ""));
}

}  // namespace
