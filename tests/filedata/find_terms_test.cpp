// Terms, widened patterns and the test of one entry in finding images, and
// the set of folders a search has entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/find_terms.h"
#include "filedata/visited_folders.h"

namespace {

using Terms = std::vector<std::string>;

// Checks the text rules of the search on plain strings, without touching a disk. SplitTerms cuts
// what the user typed into lower-case terms, WidenPattern loosens a bare name, and FindMatcher
// applies patterns and keywords to one entry at a time. VisitedFolders is tested apart from these,
// as the memory that keeps a search from entering a folder twice. Tables of cases carry the first
// and third tests, with a trace naming the row that failed.
TEST(SplitTerms, BlanksSemicolonsAndQuotes) {
    struct Case {
        const char* text;
        Terms expected;
    } cases[] = {
        {"*.gif;*.png", {"*.gif", "*.png"}},
        {"  Cat   DOG ;; ", {"cat", "dog"}},
        {"\"blue sky;sea\" Sun", {"blue sky;sea", "sun"}},
        {"a\"b c\"d", {"a", "b c", "d"}},
        {"\"open quote rest", {"open", "quote", "rest"}},  // unmatched: up to the next blank
        {"x \"unclosed;y", {"x", "unclosed", "y"}},
        {"\"\"", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitTerms(c.text), c.expected);
    }
}

// Two separate steps: a pattern without a star gets one on each side, then a pattern without a dot
// gets ".*" at the end. So "cat" becomes "*cat*" and then "*cat*.*", while "c*t" already has a
// star and only gains the ending.
TEST(WidenPattern, StarsAroundThenAnyExtension) {
    EXPECT_EQ(WidenPattern("cat"), "*cat*.*");
    EXPECT_EQ(WidenPattern("cat.gif"), "*cat.gif*");
    EXPECT_EQ(WidenPattern("*.gif"), "*.gif");
    EXPECT_EQ(WidenPattern("c*t"), "c*t.*");
}

TEST(FindMatcher, NamesPatternsAndKeywords) {
    // Descriptions are passed by pointer so that a missing one (null) and an empty one can both be
    // tried. Either fails once a keyword is asked for, but null does no harm when there are no
    // keywords.
    const std::string sea = "A Sunny day by the SEA";
    const std::string empty;
    struct Case {
        const char* what;
        Terms patterns;
        Terms keywords;
        const char* name;
        bool plainFile;
        const std::string* description;
        bool expected;
    } cases[] = {
        {"widened, case ignored", {"cat"}, {}, "mycat.jpg", true, nullptr, true},
        {"upper-case name", {"cat"}, {}, "CAT01.GIF", true, nullptr, true},
        {"not an image", {"cat"}, {}, "cat.txt", true, nullptr, false},
        {"folders never", {"cat"}, {}, "cat.jpg", false, nullptr, false},
        {"no patterns: every image", {}, {}, "x.png", true, nullptr, true},
        {"one of two patterns", {"*.gif", "*.png"}, {}, "b.PNG", true, nullptr, true},
        {"neither pattern", {"*.gif", "*.png"}, {}, "b.jpg", true, nullptr, false},
        {"sets", {"[a-c]*.jpg"}, {}, "b1.jpg", true, nullptr, true},
        {"negated set", {"[!a-c]*.jpg"}, {}, "b1.jpg", true, nullptr, false},
        {"unclosed [ never matches", {"[ab"}, {}, "[ab.jpg", true, nullptr, false},
        {"all keywords", {}, {"sunny", "sea"}, "a.jpg", true, &sea, true},
        {"one keyword missing", {}, {"sunny", "snow"}, "a.jpg", true, &sea, false},
        {"no description", {}, {"sea"}, "a.jpg", true, nullptr, false},
        {"empty description", {}, {"sea"}, "a.jpg", true, &empty, false},
        {"pattern and keyword", {"a"}, {"day by"}, "a.jpg", true, &sea, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FindMatcher matcher(c.patterns, c.keywords);
        EXPECT_EQ(matcher.MatchesRequest(c.name, c.plainFile, c.description), c.expected);
    }
}

TEST(VisitedFolders, EachPathOnceIgnoringCase) {
    VisitedFolders visited;
    EXPECT_TRUE(visited.Add("C:\\photos"));
    EXPECT_FALSE(visited.Add("c:\\PHOTOS"));
    EXPECT_TRUE(visited.Add("C:\\photos\\sub"));
    EXPECT_TRUE(visited.Contains("C:\\Photos\\Sub"));
    // "su" is only the beginning of the stored "sub", so whole paths must be compared and not
    // prefixes.
    EXPECT_FALSE(visited.Contains("C:\\photos\\su"));
    // Far more folders than buckets: chains hold them all.
    for (int i = 0; i < 12000; ++i) ASSERT_TRUE(visited.Add("Z:\\tree\\" + std::to_string(i)));
    // The 12000 folders of the loop plus the two photo paths added before; the refused duplicate
    // in capitals is not counted.
    EXPECT_EQ(visited.Count(), 12002u);
    EXPECT_TRUE(visited.Contains("z:\\TREE\\11999"));
}

}  // namespace
