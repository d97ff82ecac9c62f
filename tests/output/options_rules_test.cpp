// The Options dialog's value rules: delay choices and words, gamma texts
// with a chosen decimal separator, the rename separator.
#include <gtest/gtest.h>

#include <string>

#include "output/options_rules.h"

namespace {

// Feeds tables of inputs to the rule functions and compares the answers, with no window involved.
// The delay cases cover the wording of a time in ms and the mapping from a typed time to a
// position in kSlideDelayChoices; the gamma cases cover formatting, parsing and the spin position.
// Inputs cluster at the edges where an answer changes: 59999 ms still reads as 60 seconds because
// the unit is picked before rounding, and 60000 is the first to read as a minute.
TEST(SlideDelay, WordsForEachUnitAndItsRounding) {
    struct Case {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {0, "(No delay)"},          {999, ""},
        {1000, "(1 second)"},       {1499, "(1 second)"},
        {1500, "(2 seconds)"},      {59999, "(60 seconds)"},
        {60000, "(1 minute)"},      {89999, "(1 minute)"},
        {90000, "(2 minutes)"},     {3599999, "(60 minutes)"},
        {3600000, "(1 hour)"},      {86399999, "(24 hours)"},
        {86400000, "(1 day)"},      {172800000, "(2 days)"},
        {4294967295u, "(50 days)"},
    };
    for (const Case& c : cases) {
        char out[32];
        DelayText(c.ms, out, sizeof(out));
        EXPECT_STREQ(out, c.text) << c.ms;
    }
}

// A tie lies exactly halfway between two neighbouring choices: 37500 is midway between 30000 and
// 45000 and goes to 45000, while 37499 falls back to 30000. The upper pairs work the same way,
// with 2100000 midway between 600000 and 3600000.
TEST(SlideDelay, NearestChoiceTakesTheLargerOnATie) {
    struct Case {
        uint32_t ms;
        uint32_t choice;
    } cases[] = {
        {0, 0},
        {499, 0},
        {500, 1000},
        {5000, 5000},
        {12500, 15000},
        {40000, 45000},
        {37500, 45000},
        {37499, 30000},
        {2099999, 600000},
        {2100000, 3600000},
        {45000000, 86400000},
        {4294967295u, 86400000},
    };
    for (const Case& c : cases) EXPECT_EQ(kSlideDelayChoices[NearestDelayPosition(c.ms)], c.choice) << c.ms;
    // A choice must map back to its own position, so two equal entries in the table would fail
    // here.
    for (int p = 0; p < kSlideDelayChoiceCount; ++p) EXPECT_EQ(NearestDelayPosition(kSlideDelayChoices[p]), p);
}

TEST(Gamma, TextsWithTheUsersSeparator) {
    EXPECT_EQ(FormatGamma(1.2, "."), "1.20");
    EXPECT_EQ(FormatGamma(0.5, ","), "0,50");
    EXPECT_EQ(FormatGamma(0.29, ","), "0,29");  // 28.999... hundredths still show as 29
    EXPECT_EQ(FormatGamma(3.0, "::"), "3::00");

    struct Case {
        const char* text;
        const char* separator;
        bool accepted;
        double value;
    } cases[] = {
        {"0,5", ",", true, 0.5},   {"0.5", ",", true, 0.5},  {" 1,25 ", ",", true, 1.25}, {"3", ",", true, 3.0},
        {"3,00", ",", true, 3.0},  {"0,10", ",", true, 0.1}, {"3,01", ",", false, 0},     {"3.01", ".", false, 0},
        {"0,09", ",", false, 0},   {"0", ".", false, 0},     {"", ",", false, 0},         {",", ",", false, 0},
        {"abc", ",", false, 0},    {"1,2x", ",", false, 0},  {"1,2,3", ",", false, 0},    {"-1", ".", false, 0},
        {"1e0", ".", false, 0},    {"0x1", ".", false, 0},   {"inf", ".", false, 0},      {"0,5", ".", false, 0},
        {"1::5", "::", true, 1.5},
    };
    for (const Case& c : cases) {
        // The -7 marks the output as untouched: a refused text has to leave the caller's value
        // alone.
        double value = -7;
        EXPECT_EQ(ParseGamma(c.text, c.separator, &value), c.accepted) << c.text;
        EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -7) << c.text;
    }
}

// Spin positions are hundredths, so 1,5 gives 150. Numbers outside the range are pulled to 10 or
// 300 here although ParseGamma refuses them, and text that is no number leaves the position as it
// was.
TEST(Gamma, SpinFollowsTheTextClamped) {
    int position = -1;
    EXPECT_TRUE(GammaSpinPosition("1,5", ",", &position));
    EXPECT_EQ(position, 150);
    EXPECT_TRUE(GammaSpinPosition("9", ",", &position));
    EXPECT_EQ(position, 300);
    EXPECT_TRUE(GammaSpinPosition("0,01", ",", &position));
    EXPECT_EQ(position, 10);
    position = -1;
    EXPECT_FALSE(GammaSpinPosition("x", ",", &position));
    EXPECT_EQ(position, -1);
}

TEST(RenameSeparator, RefusesWhatNamesCannotHoldOrWouldMisread) {
    for (char c : std::string("-_ .~!#$%&'()+,;=@[]^`{}")) EXPECT_TRUE(IsRenameSeparator(c)) << c;
    for (char c : std::string("aZ09\\/:*?\"<>|\t\x7f")) EXPECT_FALSE(IsRenameSeparator(c)) << static_cast<int>(c);
    // NUL needs its own check, since inside the literal above it would end the string early.
    EXPECT_FALSE(IsRenameSeparator('\0'));
    EXPECT_FALSE(IsRenameSeparator('\xC2'));  // the lead byte of a two-byte character
}

}  // namespace
