// The stored lists of recently used texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/history_list.h"
#include "tests/common/memory_settings_key.h"

namespace {

using Texts = std::vector<std::string>;

// Checks how a list of recent texts is read from bytes, updated and stored. The stored form is
// each text followed by a NUL, with an empty text as the end mark. ParseHistory takes at most 20
// texts of 80 bytes each, PushHistory keeps the newest text in front, and SaveHistory and
// LoadHistory carry the list through a settings key, here one held in memory.
Texts Parse(const std::string& data) { return ParseHistory(data.data(), data.size()); }

TEST(HistoryList, StoredValuesReadBack) {
    struct Case {
        const char* what;
        // Cases with inner NULs pass an explicit length, because a plain literal would end at its
        // first NUL.
        std::string data;
        Texts expected;
    } cases[] = {
        {"two texts", std::string("b##\0a#\0\0", 8), {"b##", "a#"}},
        {"no final NUL", std::string("b##\0a#", 6), {"b##", "a#"}},
        {"empty", std::string(), {}},
        {"only the end", std::string("\0", 1), {}},
        {"stops at the empty text", std::string("a\0\0b\0\0", 6), {"a"}},
        {"long text cut", std::string(100, 'x') + '\0', {std::string(80, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.data), c.expected);
    }
}

TEST(HistoryList, AtMostTwentyTextsAndFourKilobytes) {
    std::string many;
    for (int i = 0; i < 30; ++i) many += "t" + std::to_string(i) + '\0';
    Texts texts = Parse(many);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.back(), "t19");

    // 60 texts of 70 bytes pass 4095 bytes: the text cut at that point is dropped.
    std::string over;
    // Each text takes 71 bytes with its NUL, 4260 in all; the twentieth ends at byte 1420, before
    // the byte limit.
    for (int i = 0; i < 60; ++i) over += std::string(70, static_cast<char>('a' + i % 26)) + '\0';
    texts = Parse(over);
    EXPECT_EQ(texts.size(), 20u);
    // The first text and its NUL fill 4091 bytes, so only 4 of the b's lie below 4095. That cut
    // text is dropped, whereas text that simply ends with the data is kept.
    std::string cutInside = std::string(4090, 'a') + '\0' + std::string(50, 'b') + '\0';
    texts = Parse(cutInside);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string(80, 'a'));
}

TEST(HistoryList, PushMovesToFrontAndDropsTheTwentyFirst) {
    Texts texts = {"a", "b", "c"};
    PushHistory(&texts, "c", false);
    EXPECT_EQ(texts, (Texts{"c", "a", "b"}));
    // With true the comparison ignores case, so "A" replaces "a"; the "B" pushed with false joins
    // "b" instead.
    PushHistory(&texts, "A", true);
    EXPECT_EQ(texts, (Texts{"A", "c", "b"}));
    PushHistory(&texts, "B", false);
    EXPECT_EQ(texts, (Texts{"B", "A", "c", "b"}));
    PushHistory(&texts, "", false);
    EXPECT_EQ(texts.size(), 4u);
    // 4 texts plus 25 pushes would make 29; the oldest fall off the end.
    for (int i = 0; i < 25; ++i) PushHistory(&texts, "n" + std::to_string(i), false);
    EXPECT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), "n24");
}

TEST(HistoryList, SavedAndLoadedThroughTheSettingsKey) {
    MemorySettingsKey key;
    EXPECT_TRUE(LoadHistory(key, kKeywordHistory).empty());
    ASSERT_TRUE(SaveHistory(key, kKeywordHistory, {"sea", "two words"}));
    EXPECT_EQ(key.values_[kKeywordHistory], std::vector<uint8_t>({'s', 'e', 'a', 0, 't', 'w', 'o', ' ', 'w', 'o',
                                                                  'r', 'd', 's', 0, 0}));
    EXPECT_EQ(LoadHistory(key, kKeywordHistory), (Texts{"sea", "two words"}));
    // A value longer than the buffer is still read from its start.
    std::string big;
    // An entry takes 67 or 68 bytes, 6790 in all, which is well past the 4095 that are read.
    for (int i = 0; i < 100; ++i) big += "entry" + std::to_string(i) + std::string(60, '-') + '\0';
    key.SetBinary(kFileFilterHistory, big.data(), static_cast<uint32_t>(big.size()));
    Texts texts = LoadHistory(key, kFileFilterHistory);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts[0].substr(0, 6), "entry0");
}

}  // namespace
