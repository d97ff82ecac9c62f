// Description records: emptiness, sections and the image-information record.
#include <gtest/gtest.h>

#include "filedata/description_record.h"

namespace {

// A record counts as empty when it has no name, or when its text is nothing but blanks and it has
// no sections. A section alone is enough to keep a named record.
TEST(DescriptionRecord, EmptyRecords) {
    const struct {
        DescriptionRecord record;
        bool empty;
    } cases[] = {
        {{"", "text", ""}, true},
        {{"a.jpg", "", ""}, true},
        {{"a.jpg", "   ", ""}, true},
        {{"a.jpg", "  x ", ""}, false},
        {{"a.jpg", "", "\x04" "A0"}, false},
        {{"a.jpg", " ", "\x04" "A0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.name + "|" + c.record.text + "|" + c.record.sections);
        EXPECT_EQ(c.record.IsEmpty(), c.empty);
    }
}

// A section is replaced by removing the old one and appending the new one at the end, so A moves
// behind B in the third case. A null payload only removes, and a lone mark without a key is left
// where it stands.
TEST(DescriptionRecord, SetSectionReplacesRemovesAndAppends) {
    const struct {
        const char* before;
        char key;
        const char* payload;
        const char* after;
    } cases[] = {
        {"", 'A', "123", "\x04" "A123"},
        {"\x04" "A123", 'A', "456", "\x04" "A456"},
        {"\x04" "A123\x04" "Bxy", 'A', "9", "\x04" "Bxy\x04" "A9"},
        {"\x04" "Bxy\x04" "A123\x04" "Cz", 'A', nullptr, "\x04" "Bxy\x04" "Cz"},
        {"\x04" "Bxy", 'A', nullptr, "\x04" "Bxy"},
        {"\x04" "A", 'A', nullptr, ""},
        {"\x04", 'A', "1", "\x04\x04" "A1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string sections = c.before;
        SetSection(&sections, c.key, c.payload);
        EXPECT_EQ(sections, c.after);
    }
    std::string payload;
    // The payload comes back without the mark and the key, and the section is found even when it
    // is not the first.
    EXPECT_TRUE(FindSection("\x04" "Bxy\x04" "A123", 'A', &payload));
    EXPECT_EQ(payload, "123");
    EXPECT_FALSE(FindSection("\x04" "Bxy", 'A', &payload));
}

TEST(DescriptionRecord, ImageInfoFormatAndCheckByte) {
    const CachedImageInfo info{0, 640, 480, 24};
    const FileFacts file{1000, 0x5A21, 0x6000};
    // 24 + 480 + 640 + 0 + 1000 + 0x5A21 + 0x6000 + 1 = 0xC282 → 0x82.
    EXPECT_EQ(ImageInfoCheck(info, file), 0x82);
    // The digits are the kind plus one (1), width 640 (0280), height 480 (01e0), colour class 24
    // (18) and the check byte (82), all in lower-case hex.
    EXPECT_EQ(FormatImageInfo(info, file), "1028001e01882");
    // Kind -1 is stored as the digit 0, so it still fits the one place a kind has and the length
    // stays at 13.
    EXPECT_EQ(FormatImageInfo(CachedImageInfo{-1, 0, 0, 0}, file).size(), kImageInfoLength);
}

TEST(DescriptionRecord, ImageInfoReadsBackOnlyWhenValidAndCurrent) {
    const FileFacts file{123456, 0x5A21, 0x6000};
    const CachedImageInfo info{7, 1024, 768, 16};
    std::string sections;
    // The record is tied to the file through its check byte alone; size and times are not stored
    // in it.
    SetSection(&sections, kImageInfoKey, FormatImageInfo(info, file).c_str());

    CachedImageInfo back;
    ASSERT_EQ(ReadImageInfo(sections, file, &back), ImageInfoState::Valid);
    EXPECT_EQ(back.kind, 7);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    EXPECT_EQ(back.colorClass, 16);

    // A changed size or time makes the record stale.
    for (FileFacts changed : {FileFacts{123457, 0x5A21, 0x6000}, FileFacts{123456, 0x5A22, 0x6000},
                              FileFacts{123456, 0x5A21, 0x6001}}) {
        EXPECT_EQ(ReadImageInfo(sections, changed, &back), ImageInfoState::Stale);
    }
    // Kind 15 writes a 14-character record, which is never read.
    std::string fourteen;
    // Kind 15 is stored as 16, hex 10, and that second digit makes the record one character too
    // long.
    SetSection(&fourteen, kImageInfoKey, FormatImageInfo(CachedImageInfo{15, 1, 1, 1}, file).c_str());
    EXPECT_EQ(ReadImageInfo(fourteen, file, &back), ImageInfoState::Missing);
    // In turn: no payload, a g among the height digits, one character too few, the right shape
    // under the wrong key, and a blank in place of the first digit.
    for (const char* bad : {"\x04" "A", "\x04" "A10280g1e01846", "\x04" "A1028001e0184", "\x04" "B10280001e01846",
                            "\x04" "A 0280001e0184"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ReadImageInfo(bad, file, &back), ImageInfoState::Missing);
    }
}

// Kinds -1 to 15 are kept while the setting is on. In the other cases the section already present
// is removed, not left as it was.
TEST(DescriptionRecord, ImageSectionKeptOnlyForKnownKindsWithTheSetting) {
    const FileFacts file{1000, 0x5A21, 0x6000};
    const struct {
        int kind;
        bool cacheImgDim;
        bool kept;
    } cases[] = {
        {0, true, true}, {-1, true, true}, {15, true, true}, {-2, true, false},
        {16, true, false}, {255, true, false}, {0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.cacheImgDim ? " cached" : " not cached"));
        // The all-zero payload differs from what is written below, so a section left untouched
        // would not pass for an updated one.
        DescriptionRecord record{"a.jpg", "", "\x04" "A0000000000000"};
        UpdateImageInfo(&record, c.cacheImgDim, CachedImageInfo{c.kind, 640, 480, 24}, file);
        std::string payload;
        EXPECT_EQ(FindSection(record.sections, kImageInfoKey, &payload), c.kept);
        if (c.kept) {
            EXPECT_EQ(payload, FormatImageInfo(CachedImageInfo{c.kind, 640, 480, 24}, file));
        }
        // A record without text keeps its line through the section alone.
        EXPECT_EQ(record.IsEmpty(), !c.kept);
    }
    DescriptionRecord other{"b.jpg", "text", "\x04" "Kother"};
    UpdateImageInfo(&other, true, CachedImageInfo{0, 1, 1, 1}, file);
    // rfind with position 0 tests for a prefix: the section of another key stays first and the new
    // one follows it.
    EXPECT_EQ(other.sections.rfind("\x04" "Kother\x04" "A", 0), 0u);
}

}  // namespace
