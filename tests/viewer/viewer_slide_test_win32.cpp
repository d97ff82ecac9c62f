// Slide shows on the real viewer: the ticks are sent to the frame as the
// slide timer would, so the order of moves does not depend on timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/byte_writer.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/slide_order.h"

namespace {

using viewer_test::FileNamePart;
using viewer_test::ViewerTest;

class SlideShowTest : public ViewerTest {
protected:
    void Configure() override {
        // Long enough that the real timer never ticks during a test.
        options.SSDelayMS = 600000;
        options.SSWrap = 0;
    }
    // The five pictures a … e in name order, showing `start`.
    void OpenFive(int start) {
        std::vector<std::string> names;
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) names.push_back(Path(n));
        ASSERT_TRUE(Open(names, start));
        ASSERT_EQ(viewer->CurrentIndex(), start);
    }
    // a.bmp decoded and shown, `next` still being read ahead, the slide show
    // started; *ahead is the read-ahead document.
    void StartWhileReadingAhead(const char* next, ImageDocument** ahead) {
        ASSERT_TRUE(OpenNoSettle({Path("a.bmp"), Path(next)}));
        ImageDocument* small = viewer->CurrentDocument();
        for (int i = 0; i < 1000 && small->IsLoading(); ++i) IdleStepOnce();
        ASSERT_FALSE(small->IsLoading());
        *ahead = viewer->Loads().ReadAhead();
        ASSERT_NE(*ahead, nullptr);
        ASSERT_TRUE((*ahead)->IsLoading());  // begun once the shown picture was complete
        viewer->OnCommand(IDM_SLIDE_SHOW);
        ASSERT_TRUE(viewer->SlideShow().Running());
    }
};

struct SlideCase {
    const char* name;
    int mode;
    bool wrap;
    int start;
    std::vector<int> visits;  // the index shown after each tick
    bool runningAtEnd;
};

const SlideCase kSlideCases[] = {
    {"ForwardStopsOnTheLastFile", direction::kForward, false, 2, {3, 4}, false},
    {"ForwardWrapsToTheFirst", direction::kForward, true, 3, {4, 0, 1}, true},
    {"BackwardStopsOnTheFirstFile", direction::kBackward, false, 2, {1, 0}, false},
    {"BackwardWrapsToTheLast", direction::kBackward, true, 1, {0, 4, 3}, true},
};

TEST_F(SlideShowTest, ForwardAndBackwardWithAndWithoutWrap) {
    for (const SlideCase& c : kSlideCases) {
        SCOPED_TRACE(c.name);
        options.SSSequenceMode = c.mode;
        options.SSWrap = c.wrap;
        OpenFive(c.start);
        viewer->OnCommand(IDM_SLIDE_SHOW);
        ASSERT_TRUE(viewer->SlideShow().Running());
        EXPECT_TRUE(viewer->CommandChecked(IDM_SLIDE_SHOW));
        for (int expected : c.visits) {
            ASSERT_TRUE(viewer->SlideShow().Running());
            Tick();
            Settle();
            EXPECT_EQ(viewer->CurrentIndex(), expected);
        }
        EXPECT_EQ(viewer->SlideShow().Running(), c.runningAtEnd);
        if (viewer->SlideShow().Running()) viewer->OnCommand(IDM_SLIDE_SHOW);
        EXPECT_FALSE(viewer->SlideShow().Running());
    }
}

TEST_F(SlideShowTest, RandomOrderVisitsEveryFileOnceAndStopsWithoutWrap) {
    options.SSSequenceMode = direction::kRandom;
    OpenFive(3);
    viewer->OnCommand(IDM_SLIDE_SHOW);
    ASSERT_TRUE(viewer->SlideShow().Running());
    const SlideOrder& order = viewer->SlideShow().Order();
    ASSERT_TRUE(order.HasRandomOrder());
    EXPECT_EQ(order.RandomEntry(0), 3);
    EXPECT_EQ(order.RandomPosition(3), 0);
    std::vector<int> entries;
    for (int p = 0; p < 5; ++p) {
        entries.push_back(order.RandomEntry(p));
        EXPECT_EQ(order.RandomPosition(order.RandomEntry(p)), p);
    }
    std::vector<int> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

    std::vector<int> shown = {viewer->CurrentIndex()};
    while (viewer->SlideShow().Running() && shown.size() < 10) {
        Tick();
        Settle();
        shown.push_back(viewer->CurrentIndex());
    }
    // The show follows the order and stops on its last position.
    EXPECT_EQ(shown, entries);
    EXPECT_FALSE(viewer->SlideShow().Running());
}

TEST_F(SlideShowTest, RandomWithWrapComesBackToTheStart) {
    options.SSSequenceMode = direction::kRandom;
    options.SSWrap = 1;
    OpenFive(1);
    viewer->OnCommand(IDM_SLIDE_SHOW);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Tick();
        Settle();
        seen.push_back(viewer->CurrentIndex());
    }
    EXPECT_EQ(seen.back(), 1);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(viewer->SlideShow().Running());
}

TEST_F(SlideShowTest, SlideNextAndPreviousFollowTheSequenceMode) {
    options.SSSequenceMode = direction::kBackward;
    OpenFive(2);
    viewer->OnCommand(IDM_SLIDE_NEXT);  // backward is "next" here
    Settle();
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    viewer->OnCommand(IDM_SLIDE_PREVIOUS);
    viewer->OnCommand(IDM_SLIDE_PREVIOUS);
    Settle();
    EXPECT_EQ(viewer->CurrentIndex(), 3);
    EXPECT_FALSE(viewer->SlideShow().Running());

    // Random without wrap and no order yet: slide previous has nowhere to go.
    options.SSSequenceMode = direction::kRandom;
    OpenFive(2);
    viewer->OnCommand(IDM_SLIDE_PREVIOUS);
    EXPECT_EQ(viewer->CurrentIndex(), 2);
    viewer->OnCommand(IDM_SLIDE_NEXT);
    Settle();
    EXPECT_NE(viewer->CurrentIndex(), 2);
    EXPECT_EQ(viewer->SlideShow().Order().RandomPosition(viewer->CurrentIndex()), 1);
}

TEST_F(SlideShowTest, DirectNavigationAndMinimisingStopTheShow) {
    OpenFive(0);
    viewer->OnCommand(IDM_SLIDE_SHOW);
    ASSERT_TRUE(viewer->SlideShow().Running());
    viewer->OnCommand(IDM_LAST_IMAGE);
    Settle();
    EXPECT_FALSE(viewer->SlideShow().Running());
    EXPECT_EQ(viewer->CurrentIndex(), 4);
    // At the last file the read-ahead looks backwards.
    ASSERT_NE(viewer->Loads().ReadAhead(), nullptr);
    EXPECT_STREQ(FileNamePart(viewer->Loads().ReadAhead()->FileName()), "d.bmp");

    viewer->OnCommand(IDM_SLIDE_SHOW);
    ASSERT_TRUE(viewer->SlideShow().Running());
    ShowWindow(viewer->Handle(), SW_MINIMIZE);
    gui::PumpMessages(50);
    EXPECT_FALSE(viewer->SlideShow().Running());
}

TEST_F(SlideShowTest, TheNextPictureIsDecodedBeforeTheMove) {
    OpenFive(0);
    viewer->OnCommand(IDM_SLIDE_SHOW);
    Settle();
    ImageDocument* ahead = viewer->Loads().ReadAhead();
    ASSERT_NE(ahead, nullptr);
    EXPECT_STREQ(FileNamePart(ahead->FileName()), "b.bmp");
    EXPECT_FALSE(ahead->IsLoading());
    EXPECT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
    Tick();
    // Shown at once, without another decoding step.
    EXPECT_EQ(viewer->CurrentDocument(), ahead);
    EXPECT_FALSE(ahead->IsLoading());
    EXPECT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
    EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u) << viewer->Status().Text(5);
    // Every other document has let its pictures go.
    ImageDocument* first = viewer->List().At(0);
    EXPECT_FALSE(first->MainBitmap() || first->SourceBitmap());
}

TEST_F(SlideShowTest, AutoFlipReadyHoldsThePictureUntilTheReadAheadIsComplete) {
    options.SSAutoFlipReady = 1;
    ImageDocument* ahead = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWhileReadingAhead("big.bmp", &ahead));
    ImageDocument* small = viewer->CurrentDocument();
    Tick();
    EXPECT_TRUE(viewer->SlideShow().WaitingForReadAhead());
    EXPECT_EQ(viewer->CurrentDocument(), small);
    IdleStepOnce();
    IdleStepOnce();
    EXPECT_EQ(viewer->CurrentDocument(), small);
    int steps = 0;
    while (ahead->IsLoading() && steps < 10000) {
        EXPECT_EQ(viewer->CurrentDocument(), small);
        IdleStepOnce();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    // The step that completed the read-ahead made the move.
    EXPECT_EQ(viewer->CurrentDocument(), ahead);
    EXPECT_FALSE(viewer->SlideShow().WaitingForReadAhead());
    EXPECT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
    // The end of a sequence without wrap.
    EXPECT_FALSE(viewer->SlideShow().Running());
}

// A read-ahead that fails part-way still ends the wait: the show moves on
// to the file and its error.
TEST_F(SlideShowTest, AutoFlipReadyMovesOnWhenTheReadAheadFails) {
    options.SSAutoFlipReady = 1;
    std::vector<uint8_t> cut = ReadFileBytes(Path("big.bmp"));
    ASSERT_GT(cut.size(), 1000u);
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(WriteFileBytes(Path("cut.bmp"), cut));
    ImageDocument* ahead = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWhileReadingAhead("cut.bmp", &ahead));
    ImageDocument* small = viewer->CurrentDocument();
    Tick();
    ASSERT_TRUE(viewer->SlideShow().WaitingForReadAhead());
    for (int i = 0; i < 10000 && viewer->CurrentDocument() == small; ++i) IdleStepOnce();
    EXPECT_EQ(viewer->CurrentDocument(), ahead);
    EXPECT_FALSE(viewer->SlideShow().WaitingForReadAhead());
}

TEST_F(SlideShowTest, WithoutAutoFlipReadyTheTickMovesAtOnce) {
    options.SSAutoFlipReady = 0;
    ImageDocument* ahead = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWhileReadingAhead("big.bmp", &ahead));
    Tick();
    EXPECT_FALSE(viewer->SlideShow().WaitingForReadAhead());
    EXPECT_EQ(viewer->CurrentDocument(), ahead);
    Settle();
    EXPECT_TRUE(ahead->MainBitmap() || ahead->SourceBitmap());
}

}  // namespace
