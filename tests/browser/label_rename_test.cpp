/*
 * Runs a table of typed names through CheckTypedLabel and compares each refusal with its row. A
 * refusal carries its message in one of two ways: literal text with a literal caption, or string
 * resource ids with both pointers null. A row therefore fills in either text or textId, and the
 * loop checks the matching pair. ReadOnlyRefusal takes no name, so it is checked once after the
 * loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/label_rename.h"
#include "resources/resource.h"

namespace {

TEST(LabelRename, RefusesNamesWithTheirMessages) {
    struct Case {
        std::string typed;
        bool refused;
        const char* text;
        unsigned textId;
    };
    const Case cases[] = {
        {"photo.jpg", false, nullptr, 0},
        {"two words", false, nullptr, 0},
        {"", true, "You must enter a file name", 0},
        {".hidden", true, "You must enter a file name", 0},
        {"a\\b", true, nullptr, IDS_NAME_CHARACTERS},
        {"a/b", true, nullptr, IDS_NAME_CHARACTERS},
        {"what?", true, nullptr, IDS_NAME_CHARACTERS},
        {"x\"y", true, nullptr, IDS_NAME_CHARACTERS},
        {"<>", true, nullptr, IDS_NAME_CHARACTERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const LabelRefusal refusal = CheckTypedLabel(c.typed);
        EXPECT_EQ(refusal.refused, c.refused);
        // An accepted name ends here, so the message fields of its refusal are left unchecked.
        if (!c.refused) continue;
        if (c.text) {
            EXPECT_STREQ(refusal.text, c.text);
            EXPECT_STREQ(refusal.caption, "Rename");
        } else {
            EXPECT_EQ(refusal.text, nullptr);
            EXPECT_EQ(refusal.textId, c.textId);
            EXPECT_EQ(refusal.caption, nullptr);
            EXPECT_EQ(refusal.captionId, static_cast<unsigned>(IDS_RENAME));
        }
    }
    const LabelRefusal readOnly = ReadOnlyRefusal();
    EXPECT_TRUE(readOnly.refused);
    EXPECT_EQ(readOnly.textId, static_cast<unsigned>(IDS_READ_ONLY_RENAME));
    EXPECT_EQ(readOnly.captionId, static_cast<unsigned>(IDS_RENAME));
}

}  // namespace
