/*
 * Checks the string rules for paths, wildcards and file sizes, mostly with tables of inputs and
 * expected results run through one loop. Functions that build a path write into a buffer given
 * with its size and report success as a bool, whereas the root lookup edits the caller's string in
 * place. The unique-name rule depends on which files exist, so its test creates some in a fixture
 * folder first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/path_helpers.h"
#include "common/size_format.h"
#include "common/wildcard.h"
#include "tests/fixtures/byte_writer.h"

#include <sys/stat.h>

namespace {

TEST(PathRules, JoinPath) {
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\", "a.jpg", "C:\\a.jpg"},
        {"", "a.jpg", "a.jpg"},
        {"C:\\dir", "a.jpg", "C:\\dir\\a.jpg"},
        {"C:\\dir", "", "C:\\dir"},
    };
    for (const Case& c : cases) {
        char out[kMaxPath];
        ASSERT_TRUE(JoinPath(out, sizeof(out), c.folder, c.name));
        EXPECT_STREQ(out, c.expected) << c.folder << " + " << c.name;
    }
    // The joined path has 16 characters and cannot fit in 8 bytes. The call then fails and leaves
    // an empty string, not a cut-off path.
    char small[8];
    EXPECT_FALSE(JoinPath(small, sizeof(small), "C:\\long", "name.jpg"));
    EXPECT_STREQ(small, "");
}

TEST(PathRules, FileNamePartAndExtension) {
    EXPECT_STREQ(FileNamePart("C:\\dir\\a.jpg"), "a.jpg");
    // A drive colon ends the folder part just as a backslash does.
    EXPECT_STREQ(FileNamePart("C:a.jpg"), "a.jpg");
    EXPECT_STREQ(FileNamePart("a.jpg"), "a.jpg");
    // The dot belongs to the folder name, so it does not start an extension.
    EXPECT_STREQ(ExtensionPart("C:\\my.dir\\pic"), "");
    EXPECT_STREQ(ExtensionPart("x.tar.gz"), ".gz");
}

// The new extension is given without its dot; null and the empty string both take the old one
// away, dot included.
TEST(PathRules, ChangeExtension) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\a.jpg", "bmp", "C:\\a.bmp"},
        {"C:\\a.jpg", nullptr, "C:\\a"},
        {"C:\\a.jpg", "", "C:\\a"},
        {"C:\\a", "pcx", "C:\\a.pcx"},
        {"C:\\my.dir\\a", "pcx", "C:\\my.dir\\a.pcx"},
    };
    for (const Case& c : cases) {
        char out[kMaxPath];
        ASSERT_TRUE(ChangeExtension(c.path, c.ext, out, sizeof(out)));
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(PathRules, RootOfPathAndIsRoot) {
    struct Case {
        const char* path;
        bool ok;
        const char* expected;
    } cases[] = {
        {"C:\\dir\\a.jpg", true, "C:\\"},
        {"C:", true, "C:\\"},
        {"\\\\server\\share\\dir\\x", true, "\\\\server\\share\\"},
        {"\\\\server\\share", true, "\\\\server\\share\\"},
        {"\\\\server", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        char buf[kMaxPath];
        // The root is written back into the same buffer and can be longer than the input, as "C:"
        // becomes "C:\", so the literal is copied into a full-size buffer first.
        std::strcpy(buf, c.path);
        EXPECT_EQ(GetRootOfPath(buf), c.ok) << c.path;
        if (c.ok) {
            EXPECT_STREQ(buf, c.expected);
            EXPECT_TRUE(IsRootPath(buf));
        }
    }
    EXPECT_FALSE(IsRootPath("C:\\dir"));
    EXPECT_FALSE(IsRootPath("C:"));
    EXPECT_FALSE(IsRootPath("\\\\server\\share\\dir"));
}

TEST(PathRules, MakeUniqueFileNameCountsOn) {
    // Native paths use "/" but the rules only look at the file part.
    std::string dir = FixturePath("unique");
#ifdef _WIN32
    std::string sep = "\\";
    mkdir(dir.c_str());
#else
    std::string sep = "/";
    mkdir(dir.c_str(), 0755);
#endif
    ASSERT_TRUE(WriteFileBytes(dir + sep + "pic.jpg", {1}));
    ASSERT_TRUE(WriteFileBytes(dir + sep + "pic_2.jpg", {1}));
    // A number already at the end of the name is counted on: shot_9 leads to shot_10, not to
    // shot_9_2. For pic.jpg counting starts at 2, which is taken, so 3 is used.
    ASSERT_TRUE(WriteFileBytes(dir + sep + "shot_9.jpg", {1}));
    char out[kMaxPath];
    ASSERT_TRUE(MakeUniqueFileName((dir + sep + "pic.jpg").c_str(), out, sizeof(out)));
    EXPECT_STREQ(std::strrchr(out, sep[0]) + 1, "pic_3.jpg");
    ASSERT_TRUE(MakeUniqueFileName((dir + sep + "shot_9.jpg").c_str(), out, sizeof(out)));
    EXPECT_STREQ(std::strrchr(out, sep[0]) + 1, "shot_10.jpg");
    ASSERT_TRUE(MakeUniqueFileName((dir + sep + "free.jpg").c_str(), out, sizeof(out)));
    EXPECT_STREQ(std::strrchr(out, sep[0]) + 1, "free.jpg");
    // With '-' as separator pic_2.jpg no longer stands in the way, so the count stops at 2.
    ASSERT_TRUE(MakeUniqueFileName((dir + sep + "pic.jpg").c_str(), out, sizeof(out), '-'));
    EXPECT_STREQ(std::strrchr(out, sep[0]) + 1, "pic-2.jpg");
}

// Matching is case-sensitive, a "*" may stand for nothing and a "?" needs exactly one character.
// For abcbc against *bc the star must pass over the first bc and go on to the last one.
TEST(Wildcards, MatchWildcard) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.jpg", "*.jpg", true},   {"a.jpg", "*.JPG", false}, {"a.jpg", "?.jpg", true},
        {"ab.jpg", "?.jpg", false}, {"", "*", true},           {"abc", "a*c", true},
        {"abc", "a*b", false},      {"a", "a*b", false},  // the name ended at a "*"
        {"a", "a*", true},          {"a", "a**", true},        {"a", "a*?", false},
        {"abcbc", "*bc", true},     {"abc", "abcd", false},    {"abc", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// Compared with the plain wildcards this matcher adds sets, ranges, "!" for negation and a
// backslash that makes the next character literal.
TEST(Wildcards, MatchPatternSetsRangesAndEscapes) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a1.jpg", "a[0-9].jpg", true}, {"ax.jpg", "a[0-9].jpg", false}, {"ax.jpg", "a[!0-9].jpg", true},
        {"b.gif", "[abc]*", true},      {"d.gif", "[abc]*", false},     {"a*b", "a\\*b", true},
        {"axb", "a\\*b", false},        {"a[b", "a[b", false},  // unclosed set never matches
        {"ab", "ab\\", false},          {"", "[a", false},       {"x.jpg", "*.jpg", true},
        {"a", "a*[b]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// Units are steps of 1024, but 1000 bytes already count as kilobytes: 1000 / 1024 = 0.98 prints as
// 1.0 KB. Rounding also explains 1000.0 KB, as 1023999 bytes are 999.999 KB. The separator
// argument is the decimal sign.
TEST(SizeFormat, UnitsAndSeparator) {
    struct Case {
        uint64_t bytes;
        char sep;
        const char* expected;
    } cases[] = {
        {0, '.', "0 bytes"},           {999, '.', "999 bytes"},        {1000, '.', "1.0 KB"},
        {1000, ',', "1,0 KB"},         {1023999, '.', "1000.0 KB"},     {1048576, '.', "1.0 MB"},
        {1048575999, '.', "1000.0 MB"}, {4294967295u, '.', "4.0 GB"},
        {5368709120ull, '.', "5.0 GB"},  // past 32 bits
    };
    for (const Case& c : cases) {
        char out[32];
        FormatFileSizeWith(c.bytes, c.sep, out, sizeof(out));
        EXPECT_STREQ(out, c.expected) << c.bytes;
    }
}

}  // namespace
