// Templates, names and numbering of sequence rename.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "filedata/sequence_names.h"

namespace {

// Checks the naming rules of sequence rename without touching a disk. DeriveTemplate turns a file
// name into a template and a start number, RenameFormat::FromTemplate prepares a template, and
// MakeSequenceName fills in one number. On top of these, AssignSequenceNames picks names for a
// whole selection and FirstClash reports the first name held by some other file. Both ask a
// NameTaken callback what exists, which Folder imitates here with a set of names.
TEST(DeriveTemplate, LastDigitRunBeforeTheExtension) {
    struct Case {
        const char* name;
        const char* text;
        uint32_t start;
    } cases[] = {
        {"img0012.jpg", "img####", 12},
        {"photo.jpg", "photo###", 0},
        {"0012.jpg", "####", 12},
        {"DCP_0117.JPG", "DCP_####", 117},
        {"a1b22c.tif", "a1b##c", 22},   // the last run, letters after it stay
        {"scan7", "scan#", 7},          // no extension
        {"v2.1.png", "v2.#", 1},        // only the last "." starts the extension
        {".jpg", "###", 0},
        {"", "###", 0},
        {"big12345678901234.jpg", "big##############", 999999999},  // capped
    };
    // The extension is set aside first, then each digit of the last run becomes one "#":
    // img0012.jpg gives img#### from 12. A name without digits gets "###" appended and starts at
    // 0. The cap applies to the start number only, so the field keeps its 14 places.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DerivedTemplate t = DeriveTemplate(c.name);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.start, c.start);
    }
}

// The run of "#" sets the smallest width, not the largest: 3 in "##" gives 03, while 1000 keeps
// its four digits.
TEST(MakeSequenceName, ExtensionRulesAndFieldWidth) {
    struct Case {
        const char* templ;
        const char* oldName;
        uint64_t number;
        const char* expected;
    } cases[] = {
        {"pic##.", "a.jpg", 1, "pic01"},          // ending in ".": no extension
        {"pic##.png", "a.jpg", 2, "pic02.png"},   // the template's own extension
        {"pic##", "a.jpg", 3, "pic03.jpg"},       // the file's own extension
        {"pic##", "noext", 3, "pic03"},
        {"a##", "x.jpg", 1000, "a1000.jpg"},      // a wider number in full
        {"#-#x", "y.gif", 5, "5-#x.gif"},         // only the first run is a field
        {"%s%n#", "z.bmp", 7, "%s%n7.bmp"},       // no format is built from the text
        {"Holiday###", "DCP_0117.JPG", 1, "Holiday001.JPG"},
        {"plain", "a.jpg", 1, ""},                // no field, no name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        EXPECT_EQ(MakeSequenceName(c.oldName, RenameFormat::FromTemplate(c.templ), c.number), c.expected);
    }
}

TEST(CheckRenameTemplate, NumberFieldFirstThenForbiddenCharacters) {
    EXPECT_EQ(CheckRenameTemplate("holiday").kind, TemplateProblem::NoNumberField);
    // Holds both problems, a missing field and a ":", and shows that the missing field is reported
    // first.
    EXPECT_EQ(CheckRenameTemplate("a:b").kind, TemplateProblem::NoNumberField);
    EXPECT_EQ(CheckRenameTemplate("ok##").kind, TemplateProblem::None);
    for (char bad : std::string("\\/:*?\"<>|")) {
        // The bad character stands at index 3 and again at 5; position has to name the first one,
        // counted from 0.
        const std::string text = std::string("ab#") + bad + "c" + bad;
        SCOPED_TRACE(text);
        TemplateProblem p = CheckRenameTemplate(text);
        EXPECT_EQ(p.kind, TemplateProblem::ForbiddenCharacter);
        EXPECT_EQ(p.position, 3u);
    }
}

// A folder holding some names, looked up ignoring case as the system does.
NameTaken Folder(std::set<std::string> names) {
    // Captures the set by value, because the returned function outlives the parameter.
    return [names](const std::string& name) {
        // A plain scan, since the set is ordered by exact bytes and its find would miss a01.jpg
        // when A01.JPG is stored.
        for (const std::string& n : names) {
            // The sizes must match before std::equal runs: it takes no end for the second range
            // and would read past a shorter name.
            if (n.size() == name.size() &&
                std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return tolower(a) == tolower(b); }))
                return true;
        }
        return false;
    };
}

// In "around a02" number 2 is taken, so the second file moves on to 3 and the third to 4; a
// skipped number is not used again.
TEST(AssignSequenceNames, NumbersSkipOtherFilesButNotTheRenamedOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> oldNames;
        std::set<std::string> others;  // files present besides the renamed ones
        const char* templ;
        uint32_t start;
        std::vector<std::string> expected;
    } cases[] = {
        {"selection order", {"b.jpg", "a.jpg"}, {}, "#", 1, {"1.jpg", "2.jpg"}},
        {"swap", {"x2.jpg", "x1.jpg"}, {}, "x#", 1, {"x1.jpg", "x2.jpg"}},
        {"around a02", {"p.jpg", "q.jpg", "r.jpg"}, {"a02.jpg"}, "a##", 1, {"a01.jpg", "a03.jpg", "a04.jpg"}},
        {"case ignored", {"p.jpg", "q.jpg"}, {"A01.JPG"}, "a##", 1, {"a02.jpg", "a03.jpg"}},
        {"start 1000", {"p.jpg", "q.png"}, {}, "a##", 1000, {"a1000.jpg", "a1001.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> present = c.others;
        // The old names are in the folder too, as on a real disk, so the function itself has to
        // discount them. Otherwise "swap" would find both x1.jpg and x2.jpg taken.
        present.insert(c.oldNames.begin(), c.oldNames.end());
        std::vector<std::string> names;
        ASSERT_TRUE(AssignSequenceNames(c.oldNames, RenameFormat::FromTemplate(c.templ), c.start, Folder(present),
                                        &names));
        EXPECT_EQ(names, c.expected);
    }
}

TEST(AssignSequenceNames, ClashIsReportedAndNumbersCanRunOut) {
    const std::vector<std::string> oldNames = {"p.jpg", "q.jpg"};
    const RenameFormat format = RenameFormat::FromTemplate("a##");
    // Two files from 1 want a01.jpg and a02.jpg. A foreign a02.jpg is therefore a clash, while
    // a03.jpg in the next check lies beyond the numbers needed.
    EXPECT_EQ(FirstClash(oldNames, format, 1, Folder({"p.jpg", "q.jpg", "a02.jpg"})), "a02.jpg");
    EXPECT_EQ(FirstClash(oldNames, format, 1, Folder({"p.jpg", "q.jpg", "a03.jpg"})), "");
    // Renamed files never clash with themselves, whatever their order.
    EXPECT_EQ(FirstClash({"x2.jpg", "x1.jpg"}, RenameFormat::FromTemplate("x#"), 1, Folder({"x1.jpg", "x2.jpg"})),
              "");

    // Starts non-empty to show that a failed call clears the result.
    std::vector<std::string> names = {"left over"};
    // The start lies 15 below the largest uint32_t and every name counts as taken, so the search
    // has to give up instead of finding a number.
    EXPECT_FALSE(AssignSequenceNames(oldNames, format, 0xFFFFFFF0u, [](const std::string&) { return true; },
                                     &names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(AssignSequenceNames(oldNames, RenameFormat::FromTemplate("none"), 1, Folder({}), &names));
}

}  // namespace
