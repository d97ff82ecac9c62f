/*
 * Checks how Options goes into a settings key and comes back, with an in-memory key whose values_
 * map shows the raw bytes stored under each name. The fields are split into groups A and B, each
 * with its own save and load call. A test either saves an Options and looks at the bytes, or
 * plants bytes by hand, loads them and looks at the fields. Where it matters which group wrote a
 * name, each group gets its own key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/options.h"
#include "tests/common/memory_settings_key.h"

namespace {

// Two records are equal in what they store when both groups save alike.
std::map<std::string, std::vector<uint8_t>> Stored(const Options& o) {
    // LastFolder is left out of a save while RememberDir is 0, so two records that differ just
    // there compare equal in that state.
    MemorySettingsKey key;
    o.SaveGroupA(key);
    o.SaveGroupB(key);
    return key.values_;
}

// Copies the bytes in host order, so {0x88, 0x13, 0, 0} gives 0x1388 = 5000 on a little-endian
// machine. The vector must hold at least four bytes, as the length is not checked here.
int32_t ReadI32(const std::vector<uint8_t>& v) {
    int32_t x = 0;
    std::memcpy(&x, v.data(), sizeof(x));
    return x;
}

TEST(Options, StoredBlocksHaveTheirFixedLayouts) {
    // Both structs are stored as blocks of exactly these sizes, so a field added or widened
    // changes what a saved key holds.
    EXPECT_EQ(sizeof(PrintOptions), 64u);
    EXPECT_EQ(sizeof(ConvertOptions), 36u);
    Options o;
    EXPECT_EQ(o.Print.scale, 100);
    EXPECT_EQ(o.Convert.existingFile, 3);
    EXPECT_EQ(o.Convert.jpeg.quality, 65);
    EXPECT_EQ(o.Convert.jpeg.sampling, 2);
    EXPECT_EQ(o.Convert.outputFormat, kind::kBmp);
}

TEST(Options, EmptyKeyKeepsEveryDefault) {
    Options defaults;
    Options loaded;
    MemorySettingsKey key;
    loaded.LoadGroupA(key);
    loaded.LoadGroupB(key);
    EXPECT_EQ(Stored(defaults), Stored(loaded));
}

TEST(Options, SavedGroupsUseExactNamesWidthsAndStringForms) {
    Options o;
    std::strcpy(o.LastFolder, "C:\\Pictures");
    MemorySettingsKey a, b;
    o.SaveGroupA(a);
    o.SaveGroupB(b);
    // Numbers are binary of their width; odd names as they stand.
    EXPECT_EQ(a.values_.at("ThumbSize").size(), 8u);
    EXPECT_EQ(a.values_.at("DisableGIFAnim").size(), 1u);
    // The blank at the end belongs to the stored name; a value saved without it is a different one
    // and is not read.
    EXPECT_EQ(a.values_.count("DisableFileOps "), 1u);
    EXPECT_EQ(a.values_.count("DisableFileOps"), 0u);
    EXPECT_EQ(a.values_.at("SSDelayMS").size(), 4u);
    EXPECT_EQ(ReadI32(a.values_.at("SSDelayMS")), 5000);
    // Colour profiles and orientation are preferences, on by default.
    EXPECT_EQ(ReadI32(a.values_.at("ColorProfiles")), 1);
    EXPECT_EQ(b.values_.count("ColorProfiles"), 0u);
    EXPECT_EQ(ReadI32(a.values_.at("AutoOrient")), 1);
    EXPECT_EQ(b.values_.count("AutoOrient"), 0u);
    EXPECT_EQ(a.values_.at("ImageDB"), std::vector<uint8_t>{0});
    EXPECT_EQ(b.values_.at("PrintOptions").size(), 64u);
    EXPECT_EQ(b.values_.at("ConvertOptions").size(), 36u);
    EXPECT_EQ(b.values_.at("FindOptions").size(), 16u);
    EXPECT_EQ(b.values_.at("ColumnWidths").size(), 24u);
    // Just the text and its terminator are stored, 11 + 1 = 12 bytes here, not the whole field.
    EXPECT_EQ(b.values_.at("LastFolder").size(), std::strlen("C:\\Pictures") + 1);
    // The gamma pair is saved with the preferences only.
    EXPECT_EQ(a.values_.count("GammaValue"), 1u);
    EXPECT_EQ(b.values_.count("GammaValue"), 0u);
    EXPECT_EQ(b.values_.count("GammaCorrect"), 0u);
}

// The gamma pair is written by group A but read by group B, so it comes back only if B loads from
// a key that A was saved to. Loading A alone leaves the defaults 1.2 and 0.
TEST(Options, GammaLoadsWithLayoutGroupOnly) {
    Options o;
    o.GammaValue = 2.0;
    o.GammaCorrect = 1;
    MemorySettingsKey a;
    o.SaveGroupA(a);
    Options fromA;
    fromA.LoadGroupA(a);
    EXPECT_EQ(fromA.GammaValue, 1.2);
    EXPECT_EQ(fromA.GammaCorrect, 0);
    Options fromB;
    fromB.LoadGroupB(a);
    EXPECT_EQ(fromB.GammaValue, 2.0);
    EXPECT_EQ(fromB.GammaCorrect, 1);
}

TEST(Options, RoundTripOfBothGroups) {
    Options o;
    o.ThumbSize[0] = 120;
    o.ThumbSize[1] = 90;
    o.SSSequenceMode = 2;
    o.DisableFileOps = 1;
    o.RenameSepChar = '-';
    o.ColumnOrder[0] = 5;
    o.Print.fitToPage = 1;
    o.Convert.jpeg.quality = 90;
    o.AutoOrient = 0;
    std::strcpy(o.ImageDB, "D:\\thumbs.qid");
    std::strcpy(o.LastFolder, "D:\\Photos");
    MemorySettingsKey key;
    o.SaveGroupA(key);
    o.SaveGroupB(key);
    Options back;
    back.LoadGroupA(key);
    back.LoadGroupB(key);
    EXPECT_EQ(Stored(o), Stored(back));
    // Comparing stored bytes cannot notice a field that is neither saved nor loaded, so some
    // fields are also checked directly.
    EXPECT_EQ(back.ThumbSize[1], 90);
    EXPECT_EQ(back.RenameSepChar, '-');
    EXPECT_EQ(back.AutoOrient, 0);
}

TEST(Options, StorageRulesForShortLongAndStrings) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stored;
    };
    MemorySettingsKey key;
    key.values_["ThumbSize"] = {100, 0, 0, 0};               // shorter: width only
    key.values_["SSDelayMS"] = {1, 2, 3, 4, 5, 6, 7, 8};     // longer: ignored
    key.values_["DisableFileOps"] = {1};                     // without the blank: no effect
    key.values_["ImageDB"] = std::vector<uint8_t>(261, 'x');  // longer than its field
    std::vector<uint8_t> noNul(5, 'a');
    key.values_["OpenFolder"] = noNul;                         // missing terminator
    std::vector<uint8_t> fullNoNul(260, 'b');
    key.values_["LastFolder"] = fullNoNul;                     // fills its field, no terminator
    Options o;
    // Set before loading, so that a refused value shows as a field left alone and not as one
    // cleared.
    std::strcpy(o.LastFolder, "keep");
    o.LoadGroupA(key);
    o.LoadGroupB(key);
    EXPECT_EQ(o.ThumbSize[0], 100);
    EXPECT_EQ(o.ThumbSize[1], 50);
    EXPECT_EQ(o.SSDelayMS, 5000);
    EXPECT_EQ(o.DisableFileOps, 0);
    EXPECT_STREQ(o.ImageDB, "");
    // Five bytes without a terminator are taken because the field has room for one; 260 bytes
    // leave no room, and that value is refused.
    EXPECT_STREQ(o.OpenFolder, "aaaaa");
    EXPECT_STREQ(o.LastFolder, "keep");
}

// A stored string shorter than its field, an empty one too, replaces the
// whole field: nothing of the default is left behind its end.
TEST(Options, ShortStringReplacesTheWholeField) {
    const std::vector<uint8_t> cases[] = {
        {},            // 0 bytes: empty
        {0},           // an empty string
        {'a', 'b', 0}, // shorter than the default
        {'a', 'b'},    // without its terminator
    };
    for (const std::vector<uint8_t>& stored : cases) {
        MemorySettingsKey key;
        key.values_["OpenFolder"] = stored;
        Options o;
        // Filling the field with 'd' makes a leftover visible: the memcmp below looks past the
        // first zero, where a string comparison would stop.
        std::memset(o.OpenFolder, 'd', sizeof(o.OpenFolder) - 1);  // a long default
        o.OpenFolder[sizeof(o.OpenFolder) - 1] = 0;
        o.LoadGroupB(key);
        char expected[sizeof(o.OpenFolder)] = {};
        for (size_t i = 0; i < stored.size(); ++i) expected[i] = static_cast<char>(stored[i]);
        EXPECT_EQ(std::memcmp(o.OpenFolder, expected, sizeof(expected)), 0) << o.OpenFolder;
        MemorySettingsKey saved;
        o.SaveGroupB(saved);
        // Saving cuts at the first zero and adds one: {'a', 'b'} and {'a', 'b', 0} both become
        // three bytes, and {} and {0} both a single zero.
        std::vector<uint8_t> text(stored.begin(), std::find(stored.begin(), stored.end(), 0));
        text.push_back(0);
        EXPECT_EQ(saved.values_["OpenFolder"], text);
    }
}

TEST(Options, LastFolderWrittenOnlyWhileRememberDir) {
    MemorySettingsKey key;
    key.SetString("LastFolder", "C:\\Old");
    Options o;
    std::strcpy(o.LastFolder, "C:\\New");
    o.RememberDir = 0;
    o.SaveGroupB(key);
    EXPECT_STREQ(reinterpret_cast<const char*>(key.values_.at("LastFolder").data()), "C:\\Old");
    o.RememberDir = 1;
    o.SaveGroupB(key);
    EXPECT_STREQ(reinterpret_cast<const char*>(key.values_.at("LastFolder").data()), "C:\\New");
}

}  // namespace
