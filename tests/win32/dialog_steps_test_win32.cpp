// The dialog-step driver on real message boxes of the test's own thread:
// steps run inside the box's modal loop, two drivers alive at once each run
// their own, and past the deadline the box is cancelled instead of hanging.
// Every test holds the screen: a message box takes the foreground, and keys
// that other tests type would go to it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

int Box(const wchar_t* caption, const wchar_t* text = L"Asked") {
    return MessageBoxW(nullptr, text, caption, MB_OKCANCEL);
}

TEST(DialogSteps, KeyPressedInTheBoxAnswersIt) {
    gui::ScreenLock screen;
    std::string text;
    gui::DialogSteps steps({gui::InDialog("Steps key",
                                          [&](HWND box) {
                                              text = gui::MessageText(box);
                                              return true;
                                          }),
                            gui::PressIn("Steps key", VK_RETURN)});
    EXPECT_EQ(Box(L"Steps key", L"Is this \x4e2d\x6587?"), IDOK);
    EXPECT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(gui::Wide(text), L"Is this \x4e2d\x6587?");
}

TEST(DialogSteps, TwoDriversAliveAtOnceEachRunTheirSteps) {
    gui::ScreenLock screen;
    gui::DialogSteps first("Steps first", {[](HWND box) { return gui::PostButtonClick(box, IDOK); },
                                           [](HWND box) { return gui::PostButtonClick(box, IDCANCEL); }});
    gui::DialogSteps second({gui::InDialog("Steps second", [](HWND box) { return gui::PostButtonClick(box, IDOK); })});
    EXPECT_EQ(Box(L"Steps first"), IDOK);
    EXPECT_EQ(Box(L"Steps second"), IDOK);
    EXPECT_EQ(Box(L"Steps first"), IDCANCEL);
    EXPECT_TRUE(first.Finished()) << first.StepsDone();
    EXPECT_TRUE(second.Finished()) << second.StepsDone();
    EXPECT_EQ(first.DialogsSeen(), 2);
    EXPECT_EQ(second.DialogsSeen(), 0);  // no caption of its own
}

TEST(DialogSteps, PastTheDeadlineTheBoxIsCancelledAndTheRunFails) {
    gui::ScreenLock screen;
    struct Case {
        const char* name;
        bool withCaption;
    } cases[] = {{"steps that find their own box", false}, {"steps on the driver's box", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto never = [](HWND) { return false; };
        gui::DialogSteps steps = c.withCaption ? gui::DialogSteps("Steps late", {never}, 300)
                                               : gui::DialogSteps({gui::InDialog("Steps late", never)}, 300);
        const DWORD start = GetTickCount();
        EXPECT_EQ(Box(L"Steps late"), IDCANCEL);
        EXPECT_LT(GetTickCount() - start, 20000u);
        EXPECT_TRUE(steps.TimedOut());
        EXPECT_FALSE(steps.Finished());
        EXPECT_EQ(steps.StepsDone(), 0u);
    }
}

TEST(DialogSteps, WithACaptionTheDeadlineWaitsForTheDialog) {
    gui::ScreenLock screen;
    gui::DialogSteps steps("Steps waited", {[](HWND box) { return gui::PostButtonClick(box, IDOK); }}, 200);
    gui::PumpMessages(500);  // past the deadline, with no dialog up
    EXPECT_FALSE(steps.TimedOut());
    EXPECT_EQ(Box(L"Steps waited"), IDCANCEL);  // up now: too late, cancelled
    EXPECT_TRUE(steps.TimedOut());
}

}  // namespace
