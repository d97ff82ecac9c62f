/*
 * Checks the rules behind the file list one function at a time: whether a typed name is
 * acceptable, what name a rename results in, how large a picture is drawn, which highlight colour
 * a row gets and which row typed letters find. Each test walks a table of cases, makes one call
 * per case and names the case through SCOPED_TRACE, so a failure tells which entry broke. No
 * window or file is involved and the cases share no state, so entries can be added or reordered
 * freely.
 */
#include "browser/window/file_list_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An empty text and one with nothing before its only dot both count as having no name, while a
// trailing dot is accepted. The refused characters are the nine that Windows bars from file names.
TEST(FileListRules, TypedNamesAreCheckedBeforeRenaming) {
    struct Case {
        const char* typed;
        TypedNameProblem problem;
    } cases[] = {
        {"", TypedNameProblem::NoName},
        {".hidden", TypedNameProblem::NoName},
        {"name.", TypedNameProblem::None},
        {"a b;c,d=e+f[g]h{i}j~k!l@m#n$o%p^q&r'(s)`t", TypedNameProblem::None},
        {"\xE5\x9B\xBE\xE7\x89\x87.jpg", TypedNameProblem::None},
        {"a\\b", TypedNameProblem::BadCharacter}, {"a/b", TypedNameProblem::BadCharacter},
        {"a:b", TypedNameProblem::BadCharacter},  {"a*b", TypedNameProblem::BadCharacter},
        {"a?b", TypedNameProblem::BadCharacter},  {"a\"b", TypedNameProblem::BadCharacter},
        {"a<b", TypedNameProblem::BadCharacter},  {"a>b", TypedNameProblem::BadCharacter},
        {"a|b", TypedNameProblem::BadCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CheckTypedName(c.typed), c.problem);
    }
}

// The title is the label as shown before the edit. When it lacks the old name's extension, that
// extension is put back after the typed text: "archive.tar.gz" shown as "archive.tar" gets back
// ".gz" alone. An empty title counts as a hidden extension too.
TEST(FileListRules, AHiddenExtensionIsKeptAndAShownOneIsTyped) {
    struct Case {
        const char* oldName;
        const char* title;
        const char* typed;
        const char* result;
    } cases[] = {
        {"photo.jpg", "photo", "holiday", "holiday.jpg"},          // hidden: kept
        {"photo.jpg", "photo.jpg", "holiday", "holiday"},          // shown: as typed
        {"photo.jpg", "photo.jpg", "holiday.png", "holiday.png"},  //
        {"archive.tar.gz", "archive.tar", "b", "b.gz"},            // from the last dot
        {"README", "README", "notes", "notes"},                    // no extension
        {"a.jpg", "", "b", "b.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldName);
        EXPECT_EQ(RenameTarget(c.oldName, c.title, c.typed), c.result);
    }
}

// The smaller of the two box ratios scales both sides, and a picture that already fits keeps its
// size: 640 x 480 in 96 x 96 scales by 0.15 to 96 x 72. A side that would round away stays one
// pixel, as with 1000 x 1, but an empty picture gives 0 x 0.
TEST(FileListRules, PicturesAreFittedButNeverEnlarged) {
    struct Case {
        int width, height, boxWidth, boxHeight, drawnWidth, drawnHeight;
    } cases[] = {
        {640, 480, 96, 96, 96, 72}, {50, 40, 96, 96, 50, 40},  {480, 640, 96, 96, 72, 96},
        {96, 96, 96, 96, 96, 96},   {1000, 1, 70, 50, 70, 1},  {3, 1000, 70, 50, 1, 50},
        {0, 40, 96, 96, 0, 0},      {200, 100, 70, 50, 70, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight);
        const DrawnSize size = FitPicture(c.width, c.height, c.boxWidth, c.boxHeight);
        EXPECT_EQ(size.width, c.drawnWidth);
        EXPECT_EQ(size.height, c.drawnHeight);
    }
}

TEST(FileListRules, HighlightsFollowModeKindAndScreenDepth) {
    // The first number is the mode: 0 for none, 1 for one colour, 2 for a colour per kind. The
    // first colour serves deeper screens and the second serves 8 bits.
    const HighlightSettings off{0, 0x00C8FFFF, 0x0000FFFF};
    const HighlightSettings one{1, 0x00112233, 0x00445566};
    const HighlightSettings perKind{2, 0x00112233, 0x00445566};
    const uint32_t bmp = 230 | (230 << 8) | (255 << 16);
    struct Case {
        const char* name;
        HighlightSettings settings;
        int kind;
        int bits;
        bool lit;
        uint32_t colour;
    } cases[] = {
        {"off", off, 2, 32, false, 0},
        {"one colour", one, 2, 32, true, 0x00112233},
        {"one colour, 8 bits", one, 2, 8, true, 0x00445566},
        {"per kind", perKind, 2, 32, true, bmp},
        {"per kind, 16 bits", perKind, 2, 16, true, bmp},
        {"per kind, 15 bits falls back", perKind, 2, 15, true, 0x00112233},
        {"per kind, 8 bits falls back", perKind, 2, 8, true, 0x00445566},
        {"not probed yet", perKind, 255, 32, false, 0},
        {"not an image", perKind, -1, 32, false, 0},
        {"unknown", perKind, -2, 32, false, 0},
        {"PIC, the last kind", perKind, 12, 32, true, 225 | (255 << 8) | (225 << 16)},
        {"past the kinds", perKind, 13, 32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t colour = 0;
        EXPECT_EQ(HighlightColour(c.kind, c.settings, c.bits, &colour), c.lit);
        // The colour is compared for lit cases only; what an unlit call leaves in it is not laid
        // down here.
        if (c.lit) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

TEST(FileListRules, TypedLettersFindTheNextLabelFromTheStartAndWrap) {
    const std::vector<std::string> labels = {"..", "Alpha", "beta", "Bravo", "alpine.jpg", "B", "\xCD\xBC.png"};
    auto label = [&](int row) -> const std::string& { return labels[static_cast<size_t>(row)]; };
    const int rows = static_cast<int>(labels.size());
    // For example, "a" from row 5 passes "B" and the last row, wraps to ".." and stops at row 1,
    // "Alpha". A whole match of "b" passes "beta" and "Bravo" and takes row 5.
    struct Case {
        const char* text;
        int start;
        bool whole;
        bool wrap;
        int row;
    } cases[] = {
        {"a", 0, false, true, 1},       {"A", 2, false, true, 4},     // case ignored, from start
        {"a", 5, false, true, 1},       {"a", 5, false, false, -1},   // wraps only when asked
        {"alp", 2, false, true, 4},     {"alph", 2, false, true, 1},  // a longer prefix
        {"b", 3, false, true, 3},       {"br", 4, false, true, 3},    // start itself counts
        {"b", -1, false, true, 2},      {"b", 99, false, true, 2},    // out of range: from row 0
        {"bravo!", 0, false, true, -1}, {"z", 0, false, true, -1},    // longer than every label, none
        {"", 0, false, true, -1},       {"\xCD\xBC", 0, false, true, 6},
        {"..", 3, false, true, 0},
        {"b", 0, true, true, 5},        {"BETA", 3, true, true, 2},   // the whole label
        {"alp", 0, true, true, -1},     {"beta", 3, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start) + (c.whole ? " whole" : ""));
        EXPECT_EQ(FindRowByLabel(rows, c.start, c.text, c.whole, c.wrap, label), c.row);
    }
    // With no rows even start 0 is out of range, so the fallback to row 0 must not find anything.
    EXPECT_EQ(FindRowByLabel(0, 0, "a", false, true, label), -1);
}
