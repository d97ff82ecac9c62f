// The record table: lookups, chains, the write order and the transfer merges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/description_table.h"
#include "filedata/name_hash.h"

namespace {

// Gives the names in the order in which ForEach visits the records, which lets the tests see the
// order inside a chain.
std::vector<std::string> Names(const DescriptionTable& table) {
    std::vector<std::string> names;
    table.ForEach([&names](const DescriptionRecord& r) { names.push_back(r.name); });
    return names;
}

TEST(NameHash, FollowsTheStoredFormula) {
    EXPECT_EQ(NameHash(""), 0u);
    EXPECT_EQ(NameHash("ab"), 4356u);  // (0 + 1) × 'A' = 65, (65 + 1) × 'B'
    // Letters are folded to upper case before hashing, so a lookup that ignores case starts in the
    // right chain.
    EXPECT_EQ(NameHash("AB"), NameHash("ab"));
    // 0xE9 as a signed byte is -23, and (0 + 1) × -23 wraps to 0xFFFFFFE9 in 32 bits. Unsigned
    // bytes would give 0xE9 and put such names in other chains.
    EXPECT_EQ(NameHash("\xe9"), 0xFFFFFFE9u);  // bytes are signed
}

TEST(DescriptionTable, FindsIgnoringCaseAndRemovesOnlyOneRecord) {
    DescriptionTable table(1);  // one chain: every record collides
    table.Add({"a.jpg", "first", ""});
    table.Add({"b.jpg", "second", ""});
    table.Add({"c.jpg", "third", ""});
    // A new record goes to the head of its chain, so the last one added is visited first.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));
    ASSERT_NE(table.Find("B.JPG"), nullptr);
    EXPECT_EQ(table.Find("B.JPG")->text, "second");

    // b.jpg sits in the middle of the chain, so its removal has to join c.jpg to a.jpg.
    EXPECT_TRUE(table.Remove("B.jpg"));
    EXPECT_FALSE(table.Remove("b.jpg"));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c.jpg", "a.jpg"}));
    EXPECT_EQ(table.Count(), 2u);

    // A rename keeps the record's text and the count; only the name under which it is found
    // changes.
    EXPECT_TRUE(table.Rename("a.jpg", "z.jpg"));
    EXPECT_EQ(table.Find("a.jpg"), nullptr);
    ASSERT_NE(table.Find("z.jpg"), nullptr);
    EXPECT_EQ(table.Find("z.jpg")->text, "first");
    EXPECT_EQ(table.Count(), 2u);
}

TEST(DescriptionTable, WritesNonEmptyRecordsQuoted) {
    DescriptionTable table(7);
    table.Add({"My Photo.jpg", "beach", ""});
    table.Add({"blank.jpg", "   ", ""});
    table.Add({"info.jpg", "", "\x04" "A1028001e01882"});
    table.Add({"descript.ion", "", "\x04" "A0000000000001"});
    // blank.jpg is left out as empty, and descript.ion, the description file itself, is left out
    // although it has a section.
    EXPECT_EQ(table.WritableCount(), 2u);

    // Without a converter the text goes through unchanged, both here and in the parse below.
    const std::string bytes = FormatDescriptions(table, nullptr);
    DescriptionTable back(7);
    ParseDescriptions(bytes.data(), bytes.size(), kFolderLineLimit, nullptr, &back);
    EXPECT_EQ(back.Find("blank.jpg"), nullptr);
    ASSERT_NE(back.Find("My Photo.jpg"), nullptr);
    EXPECT_EQ(back.Find("My Photo.jpg")->text, "beach");
    EXPECT_NE(bytes.find("\"My Photo.jpg\" beach\r\n"), std::string::npos);
    ASSERT_NE(back.Find("info.jpg"), nullptr);
    EXPECT_EQ(back.Find("info.jpg")->sections, "\x04" "A1028001e01882");
}

TEST(DescriptionTable, TextConversionLeavesNamesAndSections) {
    DescriptionTable table;
    table.Add({"Name.jpg", "text", "\x04" "Araw"});
    // Changes every letter it is given, so a name or section passed through it by mistake would
    // show up in upper case.
    const TextConverter upper = [](const std::string& s) {
        std::string out = s;
        for (char& c : out) c = AsciiUpper(c);
        return out;
    };
    const std::string bytes = FormatDescriptions(table, upper);
    EXPECT_EQ(bytes, "Name.jpg TEXT\x04" "Araw\r\n");
    DescriptionTable back;
    // The converter runs after the line has been split: the added mark ends up behind the text and
    // not behind the sections.
    ParseDescriptions(bytes.data(), bytes.size(), kFolderLineLimit, [](const std::string& s) { return s + "!"; },
                      &back);
    EXPECT_EQ(back.Find("name.jpg")->text, "TEXT!");
    EXPECT_EQ(back.Find("name.jpg")->sections, "\x04" "Araw");
}

TEST(DescriptionTable, CopiedRecordsMergeKeepingTheTargetsSections) {
    const DescriptionRecord source{"src.jpg", "new text", "\x04" "A1028001e01882\x04" "Kkeep"};
    // With false the image-information section is dropped and the others go along; with true the
    // sections are copied whole.
    const DescriptionRecord dropped = TransferredRecord(source, "a.jpg", false);
    EXPECT_EQ(dropped.name, "a.jpg");
    EXPECT_EQ(dropped.sections, "\x04" "Kkeep");
    EXPECT_EQ(TransferredRecord(source, "a.jpg", true).sections, source.sections);

    DescriptionTable destination;
    // The name differs in case from the incoming record, which must still find this one and not
    // add a second.
    destination.Add({"A.JPG", "old text", "\x04" "A0000000000000"});
    MergeTransferred({dropped, TransferredRecord(source, "b.jpg", false)}, &destination);
    ASSERT_EQ(destination.Count(), 2u);
    EXPECT_EQ(destination.Find("a.jpg")->name, "A.JPG");
    EXPECT_EQ(destination.Find("a.jpg")->text, "new text");
    // An existing record takes over just the text. Its name and sections stay, and the incoming K
    // section is not added to it.
    EXPECT_EQ(destination.Find("a.jpg")->sections, "\x04" "A0000000000000");
    EXPECT_EQ(destination.Find("b.jpg")->text, "new text");
}

TEST(DescriptionTable, SingleLineReplacedOrAppended) {
    // ReplaceLine swaps the whole rest of a line, so the section behind "one" goes with it. A name
    // that is not found gets a new line at the end.
    std::vector<DescriptionLine> lines = {{"a.jpg", "one\x04" "Ax"}, {"b.jpg", "two"}};
    ReplaceLine(&lines, "A.JPG", "uno");
    ReplaceLine(&lines, "c.jpg", "tres");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rest, "uno");
    EXPECT_EQ(lines[1].rest, "two");
    EXPECT_EQ(lines[2].name, "c.jpg");
    EXPECT_EQ(lines[2].rest, "tres");
}

}  // namespace
