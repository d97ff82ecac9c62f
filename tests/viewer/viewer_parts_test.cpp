// The viewer's plain parts: the status texts, the slide show's end rule and
// the zoom state's reset for a new picture.
#include <gtest/gtest.h>

#include <string>

#include "viewer/slide_show_state.h"
#include "viewer/status_model.h"
#include "viewer/zoom_state.h"

namespace {

// Facts for a plain one-page file, which the cases then alter one by one. `current` counts from
// zero while the text counts from one: Shown(0, 5) gives "1/5".
StatusFacts Shown(int current, int count) {
    StatusFacts f;
    f.count = count;
    f.current = current;
    f.hasDocument = true;
    f.pages = 1;
    f.fileTitle = "a.bmp";
    f.pictureText = "40x30x16M bmp";
    return f;
}

TEST(StatusModel, PartsForTheShownFile) {
    struct Case {
        const char* name;
        StatusFacts facts;
        int part;
        const char* expected;
    };
    StatusFacts empty;
    empty.noImagesText = "no images";
    // Both indexes count from zero: file 1 of 3 and page 2 of 4 read "2/3 [page 3/4]".
    StatusFacts pages = Shown(1, 3);
    pages.pages = 4;
    pages.page = 2;
    // With `gif` set, the same page count is worded as a number of frames, and no current frame is
    // named.
    StatusFacts frames = Shown(0, 1);
    frames.gif = true;
    frames.pages = 12;
    StatusFacts locked = Shown(0, 1);
    locked.percent = 150;
    locked.locked = true;
    // The total comes first, then its two factors: a bitmap decoded at 50% and drawn at 67% is
    // shown at about 33%.
    StatusFacts detailed = Shown(0, 1);
    detailed.percent = 33;
    detailed.detailedZoom = true;
    detailed.decodedPercent = 50;
    detailed.viewZoom = 67;
    // Both flags are set on purpose, so the case settles which of the two texts has priority.
    StatusFacts loading = Shown(0, 1);
    loading.loading = true;
    loading.decoded = true;
    StatusFacts loaded = Shown(0, 1);
    loaded.decoded = true;
    loaded.decodeMs = 1250;  // half a tenth rounds up: 1.3 s
    StatusFacts quick = Shown(0, 1);
    quick.decoded = true;
    quick.decodeMs = 1950;  // carries into the next second
    const Case cases[] = {
        {"empty list", empty, StatusModel::kPosition, "no images"},
        {"empty list has no zoom", empty, StatusModel::kZoom, ""},
        {"empty list has no file", empty, StatusModel::kFileName, ""},
        {"position", Shown(0, 5), StatusModel::kPosition, "1/5"},
        {"page of a multi-page file", pages, StatusModel::kPosition, "2/3 [page 3/4]"},
        {"frames of an animation", frames, StatusModel::kPosition, "1/1 [12 frames]"},
        {"locked zoom", locked, StatusModel::kZoom, "*150%"},
        {"detailed zoom", detailed, StatusModel::kZoom, "33% (s=50% z=67%)"},
        {"loading wins over a bitmap", loading, StatusModel::kProgress, "Loading..."},
        {"load time in tenths", loaded, StatusModel::kProgress, "Loaded in 1.3 s"},
        {"load time carries", quick, StatusModel::kProgress, "Loaded in 2.0 s"},
        {"nothing decoded yet", Shown(0, 1), StatusModel::kProgress, ""},
        {"picture", Shown(0, 1), StatusModel::kPicture, "40x30x16M bmp"},
    };
    // A new model for each case, so no text can be left over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusModel model;
        model.Build(c.facts);
        EXPECT_STREQ(model.Text(c.part), c.expected);
    }
}

// A text keeps at most kTextSize - 1 characters, which leaves room for the terminating zero. Parts
// run from 0 to kParts - 1; an index on either side gives an empty string, not null, and setting a
// null text empties the part.
TEST(StatusModel, LongTextsAreCutAndUnknownPartsAreEmpty) {
    StatusModel model;
    StatusFacts f = Shown(0, 1);
    f.description = std::string(1000, 'x');
    model.Build(f);
    EXPECT_EQ(std::string(model.Text(StatusModel::kDescription)).size(), StatusModel::kTextSize - 1);
    EXPECT_STREQ(model.Text(-1), "");
    EXPECT_STREQ(model.Text(StatusModel::kParts), "");
    model.Set(StatusModel::kFileName, nullptr);
    EXPECT_STREQ(model.Text(StatusModel::kFileName), "");
}

// A constant in place of a random source, so the shuffled order is the same on each run.
int FixedRandom() { return 12345; }

// With five files the end is index 4 going forward and index 0 going backward; the opposite end
// does not count, and wrap removes the end altogether. The random cases in the table have no order
// built yet, so they report no end either.
TEST(SlideShowState, StopsAtTheEndItHeadsForOnlyWithoutWrap) {
    struct Case {
        int direction;
        int current;
        bool wrap;
        bool atEnd;
    };
    const Case cases[] = {
        {direction::kForward, 4, false, true},   {direction::kForward, 0, false, false},
        {direction::kForward, 4, true, false},   {direction::kBackward, 0, false, true},
        {direction::kBackward, 4, false, false}, {direction::kRandom, 2, false, false},
        {direction::kRandomBackward, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " at " << c.current);
        SlideShowState state;
        state.SetMove(c.direction, c.wrap);
        EXPECT_EQ(state.AtEnd(c.current, 5, c.wrap), c.atEnd);
    }
    // A random show ends at the last position of its order.
    SlideShowState random;
    // Here the end is a place in the shuffled order, not a file index: whichever file stands at
    // position 4 of the five ends the show, and the one at position 0 does not.
    random.SetMove(direction::kRandom, false);
    random.Order().BuildRandom(5, 1, FixedRandom);
    const int last = random.Order().RandomEntry(4);
    EXPECT_TRUE(random.AtEnd(last, 5, false));
    EXPECT_FALSE(random.AtEnd(random.Order().RandomEntry(0), 5, false));
}

// Every property is first moved away from its reset value, so a field that Reset forgot would show
// up in the checks.
TEST(SlideShowState, ReverseAndReset) {
    EXPECT_EQ(SlideShowState::Reverse(direction::kForward), direction::kBackward);
    EXPECT_EQ(SlideShowState::Reverse(direction::kBackward), direction::kForward);
    EXPECT_EQ(SlideShowState::Reverse(direction::kRandom), direction::kRandomBackward);
    SlideShowState state;
    state.SetMove(direction::kRandom, true);
    state.SetWaitingForReadAhead(true);
    state.SetRunning(true);
    // Without an order built here, the HasRandomOrder check after Reset would prove nothing.
    state.Order().BuildRandom(3, 0, FixedRandom);
    state.Reset();
    EXPECT_EQ(state.Direction(), direction::kForward);
    EXPECT_FALSE(state.Wrap());
    EXPECT_FALSE(state.WaitingForReadAhead());
    EXPECT_FALSE(state.Order().HasRandomOrder());
    // Whether the show runs is the timer's business, not the list's.
    EXPECT_TRUE(state.Running());
}

// The factor 0.25 survives NewPicture only when locked, otherwise it returns to 1.0. The selection
// and both window-size flags are cleared in either case, since they belong to the picture that is
// leaving.
TEST(ZoomState, ANewPictureKeepsOnlyALockedFactor) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        ZoomState zoom;
        zoom.SetFactor(0.25);
        zoom.SetLocked(locked);
        zoom.SetSelection({100, 200, 300, 400});
        zoom.SetUserResized(true);
        zoom.SetAutoSized(true);
        zoom.NewPicture();
        EXPECT_DOUBLE_EQ(zoom.Factor(), locked ? 0.25 : 1.0);
        EXPECT_TRUE(zoom.Selection().Empty());
        EXPECT_FALSE(zoom.UserResized());
        EXPECT_FALSE(zoom.AutoSized());
    }
    // The four numbers act as edges: 10 to 10 has no extent, so the rectangle is empty despite its
    // length on the other axis, while 10 to 11 both ways is one unit large and counts. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_TRUE((UnitRect{10, 10, 10, 20}.Empty()));
    EXPECT_FALSE((UnitRect{10, 10, 11, 11}.Empty()));
}

}  // namespace
