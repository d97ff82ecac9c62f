/*
 * Checks MergeChildren by letting single letters stand for both the existing children and the
 * fresh entries. Merge turns what the callbacks report into two strings, and the table test
 * compares both with the expected ones for each row. In every row both inputs are in ascending
 * order, matching the three-way comparison that pairs them up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/window/child_merge.h"

namespace {

// Children are letters; a child keeps its identity through a "#" mark so the
// test sees which ones stayed and which were made anew.
struct Case {
    const char* name;
    std::string children;
    std::string fresh;
    std::string result;  // upper case: kept, lower case: inserted
    std::string removed;
};

// Appends to removed without clearing it, so the caller passes an empty string for each merge.
std::string Merge(const std::string& childText, const std::string& freshText, std::string* removed) {
    std::vector<char> children(childText.begin(), childText.end());
    std::vector<char> fresh(freshText.begin(), freshText.end());
    std::string result;
    MergeChildren(
        children, fresh, [](char child, char entry) { return child < entry ? -1 : child == entry ? 0 : 1; },
        [&](char child, char&) { result += static_cast<char>(child - 'a' + 'A'); },
        [&](char child) { *removed += child; }, [&](char& entry) { result += entry; });
    return result;
}

TEST(ChildMerge, KeepsRemovesAndInsertsInOrder) {
    // In the mixed row, a and d have no fresh partner and go, c and f match and stay as capitals,
    // and b and g come in, giving bCFg.
    const Case cases[] = {
        {"empty tree fills", "", "abc", "abc", ""},
        {"nothing listed empties", "abc", "", "", "abc"},
        {"unchanged", "abc", "abc", "ABC", ""},
        {"new before, between and after", "bd", "abcde", "aBcDe", ""},
        {"gone at both ends and between", "abcde", "bd", "BD", "ace"},
        {"replaced one by one", "ace", "bdf", "bdf", "ace"},
        {"mixed", "acdf", "bcfg", "bCFg", "ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string removed;
        EXPECT_EQ(Merge(c.children, c.fresh, &removed), c.result);
        EXPECT_EQ(removed, c.removed);
    }
}

}  // namespace
