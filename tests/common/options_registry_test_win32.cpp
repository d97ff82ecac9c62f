/*
 * Checks how the two groups of Options are saved to and loaded from the real registry, including
 * value types and sizes that saving itself would not produce. SetUp gives each test an empty key
 * named after it; SetValue then plants raw values there, Options loads or saves them, and TypeOf
 * or a second Options shows what was stored.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "common/options.h"

namespace {

// A scratch key per test (tests run in parallel) so the real settings are
// never touched.
std::string g_key;

class OptionsRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        g_key = std::string("Software\\Tessel Works\\Pixora32 Tests\\") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Points into g_key's own buffer, so g_key must stay unchanged until TearDown has used it.
        kTestKey = g_key.c_str();
        // Clears what an aborted run may have left. Usually there is no key, so the result is
        // ignored.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

    static const char* kTestKey;

    static void SetValue(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        // A failed ASSERT leaves only this function, and the calling test goes on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // Gives 0 for a missing value, which no expected type equals.
    static DWORD TypeOf(const char* name) {
        DWORD type = 0;
        RegGetValueA(HKEY_CURRENT_USER, kTestKey, name, RRF_RT_ANY, &type, nullptr, nullptr);
        return type;
    }
};

const char* OptionsRegistry::kTestKey = nullptr;

TEST_F(OptionsRegistry, MissingKeyLoadsNothingAndReportsIt) {
    Options o;
    EXPECT_EQ(o.LoadGroupA(kTestKey), 0);
    EXPECT_EQ(o.LoadGroupB(kTestKey), 0);
    EXPECT_EQ(o.SSDelayMS, 5000);
}

TEST_F(OptionsRegistry, BothGroupsRoundTripThroughTheRegistry) {
    Options o;
    o.ThumbSize[0] = 150;
    o.GammaValue = 2.2;
    o.LVStyle = 4;
    std::strcpy(o.LastFolder, "C:\\Bilder");
    ASSERT_EQ(o.SaveGroupA(kTestKey), 1);
    ASSERT_EQ(o.SaveGroupB(kTestKey), 1);
    EXPECT_EQ(TypeOf("SSDelayMS"), static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(TypeOf("LastFolder"), static_cast<DWORD>(REG_SZ));
    Options back;
    ASSERT_EQ(back.LoadGroupA(kTestKey), 1);
    ASSERT_EQ(back.LoadGroupB(kTestKey), 1);
    EXPECT_EQ(back.ThumbSize[0], 150);
    EXPECT_EQ(back.GammaValue, 2.2);
    EXPECT_EQ(back.LVStyle, 4);
    EXPECT_STREQ(back.LastFolder, "C:\\Bilder");
}

TEST_F(OptionsRegistry, DwordValuesReadLikeBinaryAndAreRewrittenAsBinary) {
    DWORD delay = 1234;
    SetValue("SSDelayMS", REG_DWORD, &delay, sizeof(delay));
    DWORD width = 99;
    // Four bytes cover just the first element; the second must still be 50 with nothing stored for
    // it.
    SetValue("ThumbSize", REG_DWORD, &width, sizeof(width));
    Options o;
    ASSERT_EQ(o.LoadGroupA(kTestKey), 1);
    EXPECT_EQ(o.SSDelayMS, 1234);
    EXPECT_EQ(o.ThumbSize[0], 99);
    EXPECT_EQ(o.ThumbSize[1], 50);
    ASSERT_EQ(o.SaveGroupA(kTestKey), 1);
    EXPECT_EQ(TypeOf("SSDelayMS"), static_cast<DWORD>(REG_BINARY));
}

// OpenFolder stored as a 0-byte value, of either type, loads and saves back
// as an empty string.
TEST_F(OptionsRegistry, EmptyOpenFolderValueIsAnEmptyString) {
    // The second round meets the key as SaveGroupB left it, with OpenFolder overwritten by
    // SetValue.
    for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        SetValue("OpenFolder", type, "", 0);
        Options o;
        std::strcpy(o.OpenFolder, "C:\\Default");
        ASSERT_EQ(o.LoadGroupB(kTestKey), 1);
        EXPECT_EQ(o.OpenFolder[0], '\0') << type;
        // Index 3 held the "D" of the default, so this shows that the old text is cleared beyond
        // its first character.
        EXPECT_EQ(o.OpenFolder[3], '\0') << type;
        ASSERT_EQ(o.SaveGroupB(kTestKey), 1);
        // The filler proves that the query wrote the empty text. Asking for REG_SZ alone also
        // requires that the binary value was saved back as a string.
        char text[16] = "unset";
        DWORD size = sizeof(text);
        EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, kTestKey, "OpenFolder", RRF_RT_REG_SZ, nullptr, text, &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(text, "") << type;
    }
}

TEST_F(OptionsRegistry, RememberDirOffLeavesStoredLastFolder) {
    // Seven bytes are the six characters and the closing zero.
    SetValue("LastFolder", REG_SZ, "C:\\Old", 7);
    Options o;
    o.RememberDir = 0;
    std::strcpy(o.LastFolder, "C:\\New");
    // Saving must still report success while it skips LastFolder.
    ASSERT_EQ(o.SaveGroupB(kTestKey), 1);
    Options back;
    back.LoadGroupB(kTestKey);
    EXPECT_STREQ(back.LastFolder, "C:\\Old");
}

}  // namespace
