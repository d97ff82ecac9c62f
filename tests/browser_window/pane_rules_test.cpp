// The plain rules of the preview and shortcuts panes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/window/preview_rules.h"
#include "browser/window/shortcut_order.h"
#include "browser/window/file_list_rules.h"
#include "common/options.h"

namespace {

// Each mode turns the picture's size into a limit: a half of 1600 × 1200 is 800 × 600, an eighth
// 200 × 150. Fit and the unlisted mode 17 both give the area, and full size gives 0 × 0. An eighth
// of 5 is 0 in whole numbers, so the tiny picture checks the lift to 1.
TEST(PreviewRules, LoadLimitFollowsTheMode) {
    const preview::Size image{1600, 1200};
    const preview::Size area{500, 300};
    struct Case {
        int mode;
        int width, height;
    } cases[] = {
        {preview::kFullSize, 0, 0}, {preview::kHalf, 800, 600}, {preview::kQuarter, 400, 300},
        {preview::kEighth, 200, 150}, {preview::kFit, 500, 300}, {17, 500, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const preview::Size limit = preview::LoadLimit(c.mode, image, area);
        EXPECT_EQ(limit.width, c.width);
        EXPECT_EQ(limit.height, c.height);
    }
    // A tiny picture still asks for a pixel; an unknown size asks for none.
    EXPECT_EQ(preview::LoadLimit(preview::kEighth, {5, 3}, area).width, 1);
    EXPECT_EQ(preview::LoadLimit(preview::kEighth, {0, 0}, area).width, 0);
}

TEST(PreviewRules, ControlIsCentredAndNeverLargerThanPictureOrArea) {
    const preview::Box area{10, 20, 510, 320};  // 500 × 300
    struct Case {
        preview::Size zoomed;
        preview::Box expected;
    } cases[] = {
        {{200, 100}, {160, 120, 360, 220}},  // smaller: its own size, centred
        {{800, 600}, {10, 20, 510, 320}},    // larger: the area
        {{800, 50}, {10, 145, 510, 195}},    // wide and flat
        {{0, 0}, {}},                        // nothing to show
    };
    // Each axis is worked out apart. For 200 × 100 in 500 × 300 the left edge is 10 + (500 - 200)
    // / 2 = 160 and the top 20 + (300 - 100) / 2 = 120. For 800 × 50 the width is cut to the
    // area's, while the top becomes 20 + (300 - 50) / 2 = 145.
    for (const Case& c : cases) {
        const preview::Box b = preview::PlaceInArea(area, c.zoomed);
        EXPECT_EQ(b.left, c.expected.left);
        EXPECT_EQ(b.top, c.expected.top);
        EXPECT_EQ(b.right, c.expected.right);
        EXPECT_EQ(b.bottom, c.expected.bottom);
    }
    // The frame lies one pixel outside the box: left 160 - 1, bottom 220 + 1.
    const preview::Box frame = preview::FrameAround({160, 120, 360, 220});
    EXPECT_EQ(frame.left, 159);
    EXPECT_EQ(frame.bottom, 221);
}

TEST(PreviewRules, ZoomCommandsAndTheirCheckMarks) {
    EXPECT_EQ(preview::ModeForCommand(20138, preview::kHalf), preview::kFit);
    EXPECT_EQ(preview::ModeForCommand(20139, preview::kFit), preview::kFullSize);
    EXPECT_EQ(preview::ModeForCommand(20140, preview::kFit), preview::kHalf);
    EXPECT_EQ(preview::ModeForCommand(20141, preview::kFit), preview::kQuarter);
    EXPECT_EQ(preview::ModeForCommand(20142, preview::kFit), preview::kEighth);
    // Numpad*: fit and full size in turn; any other mode goes to fit.
    EXPECT_EQ(preview::ModeForCommand(20168, preview::kFit), preview::kFullSize);
    EXPECT_EQ(preview::ModeForCommand(20168, preview::kFullSize), preview::kFit);
    EXPECT_EQ(preview::ModeForCommand(20168, preview::kQuarter), preview::kFit);
    EXPECT_EQ(preview::ModeForCommand(20137, preview::kFit), -1);
    // Each of these five ids must come back from the mode it selects. 20168 is left out because it
    // ends in fit or full size, which map back to 20138 and 20139.
    for (int id = 20138; id <= 20142; ++id) EXPECT_EQ(preview::CommandForMode(preview::ModeForCommand(id, 0)), id);
}

// The preview is hidden by BrowserPreview 0, or by style 4 together with AutoHidePreview 1;
// neither of those two hides it alone.
TEST(PreviewRules, ShownUnlessHiddenInTheThumbnailView) {
    struct Case {
        int browserPreview, style, autoHide;
        bool shown;
    } cases[] = {
        {1, 3, 0, true}, {1, 4, 0, true}, {1, 4, 1, false}, {1, 3, 1, true}, {0, 3, 0, false},
    };
    for (const Case& c : cases) {
        Options o;
        o.BrowserPreview = c.browserPreview;
        o.LVStyle = c.style;
        o.AutoHidePreview = c.autoHide;
        EXPECT_EQ(preview::IsShown(o), c.shown) << c.browserPreview << c.style << c.autoHide;
    }
}

// Kind outranks the rest: "zz gone" precedes the folders since unresolved entries come first.
// Among folders an empty extension precedes ".2020", so "photos" comes before "Archive". Case is
// ignored in extensions: ".TXT" equals ".txt", which leaves "Alpha" and "notes" to their labels;
// by character code "notes" would come even before "picture".
TEST(ShortcutOrder, KindThenExtensionThenLabel) {
    using shortcuts::SortKey;
    std::vector<SortKey> keys = {
        {shortcuts::kOtherFile, "C:\\b\\notes.TXT", "notes"},
        {shortcuts::kFolder, "C:\\photos", "photos"},
        {shortcuts::kOtherFile, "C:\\a\\picture.png", "picture"},
        {shortcuts::kProgram, "C:\\tools\\edit.exe", "Editor"},
        {shortcuts::kFolder, "C:\\archive.2020", "Archive"},
        {shortcuts::kUnresolved, "C:\\gone\\x.txt", "zz gone"},
        {shortcuts::kFolder, "C:\\my.place\\albums", "albums"},
        {shortcuts::kOtherFile, "C:\\b\\readme.txt", "Alpha"},
        {shortcuts::kUnresolved, "", "aa never"},
    };
    std::stable_sort(keys.begin(), keys.end(), shortcuts::Before);
    std::vector<std::string> labels;
    for (const SortKey& k : keys) labels.push_back(k.label);
    // A dot in a parent folder is no extension: "albums" has none.
    const std::vector<std::string> expected = {"aa never", "zz gone", "albums",  "photos", "Archive",
                                               "Editor",   "picture", "Alpha",   "notes"};
    EXPECT_EQ(labels, expected);
    // The extension keeps its dot and starts at the last one in the final path part, hence ".gz"
    // and not ".tar.gz".
    EXPECT_EQ(shortcuts::TargetExtension("C:\\x.y\\file"), "");
    EXPECT_EQ(shortcuts::TargetExtension("C:\\x\\file.tar.gz"), ".gz");
}

// A name needs something before its first dot, so ".hidden" is refused in the same way as an empty
// one, while "a.b" passes. The BadCharacter cases cover the characters Windows forbids in file
// names; "c:" fails by its colon.
TEST(TypedNames, EmptyDotsAndForbiddenCharacters) {
    struct Case {
        const char* text;
        TypedNameProblem expected;
    } cases[] = {
        {"", TypedNameProblem::NoName},          {".hidden", TypedNameProblem::NoName},     {"a.b", TypedNameProblem::None},
        {"photos 2020", TypedNameProblem::None},  {"a\\b", TypedNameProblem::BadCharacter}, {"a/b", TypedNameProblem::BadCharacter},
        {"c:", TypedNameProblem::BadCharacter}, {"x*", TypedNameProblem::BadCharacter},   {"why?", TypedNameProblem::BadCharacter},
        {"\"q\"", TypedNameProblem::BadCharacter}, {"<a>", TypedNameProblem::BadCharacter}, {"a|b", TypedNameProblem::BadCharacter},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckTypedName(c.text), c.expected) << c.text;
}

}  // namespace
