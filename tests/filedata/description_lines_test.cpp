// The descript.ion line reader and writer: names, blanks, sections, limits
// and junk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/description_lines.h"
#include "filedata/description_table.h"

namespace {

// Passes pointer and length rather than a C string, so NUL bytes inside a case reach the reader.
// Next fills the same line object each round, and push_back copies it before the following call.
std::vector<DescriptionLine> ReadAll(const std::string& bytes, size_t limit = kFolderLineLimit) {
    DescriptionLineReader reader(bytes.data(), bytes.size(), limit);
    std::vector<DescriptionLine> lines;
    DescriptionLine line;
    while (reader.Next(&line)) lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* label;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> expected;  // name, rest
};

TEST(DescriptionLines, ReadsTrickyLines) {
    // The literals are split after \x04 because a hex escape takes in as many hex digits as follow
    // it; the A of the first section would otherwise be read as part of the escape.
    const std::string sections = std::string("\x04" "A1027f01e00" "12") + "\x04" "Zraw";
    // Cases with a NUL state their length, since construction from a plain literal would stop at
    // that byte. In the first one, 8 + 1 + 2 + 2 bytes for line one and 7 + 2 for line two make
    // 22.
    const LineCase cases[] = {
        {"bare name", "a.jpg Sunset\r\n", {{"a.jpg", "Sunset"}}},
        {"quoted name with blank", "\"My Photo.jpg\" On the beach\r\n", {{"My Photo.jpg", "On the beach"}}},
        {"several blanks skipped", "a.jpg     text  with  gaps \r\n", {{"a.jpg", "text  with  gaps "}}},
        {"no text", "a.jpg\r\n", {{"a.jpg", ""}}},
        {"last line without line feed", "a.jpg x\r\nb.jpg y", {{"a.jpg", "x"}, {"b.jpg", "y"}}},
        {"bare line feeds", "a.jpg x\nb.jpg y\n", {{"a.jpg", "x"}, {"b.jpg", "y"}}},
        {"lone carriage return kept", "a.jpg x\ry\r\n", {{"a.jpg", "x\ry"}}},
        {"unclosed quote ends at the line end", "\"open name.jpg text\r\nb.jpg y\r\n",
         {{"open name.jpg text", ""}, {"b.jpg", "y"}}},
        {"quoted name without blank", "\"a.jpg\"text\r\n", {{"a.jpg", "text"}}},
        {"sections kept raw", "a.jpg desc" + sections + "\r\n", {{"a.jpg", "desc" + sections}}},
        {"nameless lines skipped", "\r\n   blank start\r\n\"\" empty quotes\r\nb.jpg y\r\n", {{"b.jpg", "y"}}},
        {"NUL ends the line's content", std::string("a.jpg ab\0cd\r\nb.jpg y\r\n", 22),
         {{"a.jpg", "ab"}, {"b.jpg", "y"}}},
        {"NUL in the name", std::string("a\0.jpg x\r\nb.jpg y\r\n", 19), {{"a", ""}, {"b.jpg", "y"}}},
        {"binary junk", std::string("\xff\xfe\x01 \x80\x81\r\n", 8), {{"\xff\xfe\x01", "\x80\x81"}}},
        {"empty file", "", {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto lines = ReadAll(c.bytes);
        // A wrong count ends the test here, before the loop could index past the shorter list.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, c.expected[i].first);
            EXPECT_EQ(lines[i].rest, c.expected[i].second);
        }
    }
}

TEST(DescriptionLines, OverlongLineIsCutAndItsRemainderSkipped) {
    // The remainder must not come back as a line of its own (with a name
    // taken from the middle of the text).
    const std::string text(kSingleLineLimit + 500, 'x');
    const std::string bytes = "a.jpg " + text + " tail.jpg not a line\r\nb.jpg y\r\n";
    const auto lines = ReadAll(bytes);
    ASSERT_EQ(lines.size(), 2u);
    // The limit counts the text after the name, not the whole line: the six bytes of "a.jpg " take
    // nothing from it.
    EXPECT_EQ(lines[0].rest, text.substr(0, kFolderLineLimit));
    EXPECT_EQ(lines[1].name, "b.jpg");
    // The single-file reader keeps more.
    EXPECT_EQ(ReadAll(bytes, kSingleLineLimit)[0].rest.size(), kSingleLineLimit);
}

TEST(DescriptionLines, LongQuotedNameIsCut) {
    // Once the name is full the reader must still go on to the closing quote, or the surplus
    // letters and the x would turn up in rest.
    const std::string name(300, 'n');
    const auto lines = ReadAll("\"" + name + " x\" text\r\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, name.substr(0, kQuotedNameLimit));
    EXPECT_EQ(lines[0].rest, "text");
}

TEST(DescriptionLines, WrittenLinesReadBack) {
    const std::vector<DescriptionLine> lines = {
        {"My Photo.jpg", "with blank"}, {"plain.jpg", "text \x04" "Aabc"}, {"e.jpg", ""}};
    std::string bytes;
    for (const auto& line : lines) AppendLine(&bytes, line.name, line.rest);
    // The quoted name takes 14 bytes, the blank 1, the text 10 and CR LF 2, which makes 27. The
    // 28th byte, p, shows that a name without blanks gets no opening quote.
    EXPECT_EQ(bytes.substr(0, 28), "\"My Photo.jpg\" with blank\r\np");
    const auto back = ReadAll(bytes);
    ASSERT_EQ(back.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(back[i].name, lines[i].name);
        EXPECT_EQ(back[i].rest, lines[i].rest);
    }
}

TEST(DescriptionLines, RestSplitsAtTheFirstSectionMark) {
    std::string text;
    std::string sections;
    // The blank before the mark stays in the text and the mark itself stays in sections, so
    // joining the two gives the input back.
    SplitRest("words \x04" "Ax\x04" "By", &text, &sections);
    EXPECT_EQ(text, "words ");
    EXPECT_EQ(sections, "\x04" "Ax\x04" "By");
    SplitRest("only words", &text, &sections);
    EXPECT_EQ(text, "only words");
    // The strings are reused, so this also shows that a call clears what the previous one left in
    // sections.
    EXPECT_TRUE(sections.empty());
}

}  // namespace
