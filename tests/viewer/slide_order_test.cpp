#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/byte_writer.h"
#include "viewer/sequence_file.h"
#include "viewer/slide_order.h"

namespace {

// The seed is shared by the tests in this file, so the numbers a test gets depend on what ran
// before it. Unsigned overflow wraps by definition, and results lie in 0 to 32767.
uint32_t g_seed = 1;
int TestRandom() {
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<int>((g_seed >> 16) & 0x7FFF);
}
int AlwaysZero() { return 0; }

// Without wrap, a step past either end of the 5 files stays on the current one.
TEST(SlideOrder, ForwardAndBackwardWithAndWithoutWrap) {
    SlideOrder order;
    struct Case {
        int dir;
        bool wrap;
        int current;
        int expected;
    } cases[] = {
        {direction::kForward, false, 3, 4}, {direction::kForward, false, 4, 4}, {direction::kForward, true, 4, 0},
        {direction::kBackward, false, 0, 0}, {direction::kBackward, true, 0, 4}, {direction::kBackward, false, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order.NextIndex(c.dir, c.wrap, 5, c.current, TestRandom), c.expected) << c.dir << c.wrap << c.current;
}

TEST(SlideOrder, RandomOrderHoldsEveryFileOnceStartingAtCurrent) {
    for (int n : {1, 2, 5, 37, 1000}) {
        SlideOrder order;
        const int current = n / 2;
        order.BuildRandom(n, current, TestRandom);
        ASSERT_EQ(order.RandomEntry(0), current);
        std::vector<int> seen;
        for (int p = 0; p < n; ++p) {
            seen.push_back(order.RandomEntry(p));
            // Position and entry must be inverses, because stepping starts from a file index and
            // has to find its place in the order.
            EXPECT_EQ(order.RandomPosition(order.RandomEntry(p)), p);
        }
        // After sorting, n entries equal to 0 .. n - 1 prove that no file is missing or repeated.
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i) << n;
    }
    // A generator stuck at one value still finishes: every file probes on.
    SlideOrder stuck;
    stuck.BuildRandom(5, 3, AlwaysZero);
    EXPECT_EQ(stuck.RandomEntry(0), 3);
    EXPECT_EQ(stuck.RandomEntry(1), 0);
    EXPECT_EQ(stuck.RandomEntry(4), 4);
}

TEST(SlideOrder, RandomStepsAndEnds) {
    SlideOrder order;
    order.BuildRandom(5, 3, AlwaysZero);  // order 3, 0, 1, 2, 4
    // The current argument is a file, not a position: file 3 stands first, so the next is file 0.
    // File 4 stands last, so it stays without wrap and leads to 3 with it.
    EXPECT_EQ(order.NextIndex(direction::kRandom, false, 5, 3, AlwaysZero), 0);
    EXPECT_EQ(order.NextIndex(direction::kRandom, false, 5, 4, AlwaysZero), 4);
    EXPECT_EQ(order.NextIndex(direction::kRandom, true, 5, 4, AlwaysZero), 3);
    EXPECT_EQ(order.NextIndex(direction::kRandomBackward, false, 5, 3, AlwaysZero), 3);
    EXPECT_EQ(order.NextIndex(direction::kRandomBackward, true, 5, 3, AlwaysZero), 4);
    EXPECT_EQ(order.NextIndex(direction::kRandomBackward, false, 5, 1, AlwaysZero), 0);
    // With a single file the step works although BuildRandom was not called.
    SlideOrder single;
    EXPECT_EQ(single.NextIndex(direction::kRandom, true, 1, 0, AlwaysZero), 0);
}

TEST(SlideOrder, ReadAheadTurnsAtTheEnds) {
    SlideOrder order;
    // At an end without wrap the show cannot go on, so the neighbour on the other side is read
    // ahead: 3 from file 4. With one file there is none, and -1 says so.
    EXPECT_EQ(order.ReadAheadIndex(direction::kForward, false, 5, 4, AlwaysZero), 3);
    EXPECT_EQ(order.ReadAheadIndex(direction::kBackward, false, 5, 0, AlwaysZero), 1);
    EXPECT_EQ(order.ReadAheadIndex(direction::kForward, true, 5, 4, AlwaysZero), 0);
    EXPECT_EQ(order.ReadAheadIndex(direction::kForward, false, 1, 0, AlwaysZero), -1);
    order.BuildRandom(5, 3, AlwaysZero);
    // File 4 is last in 3, 0, 1, 2, 4, so reading ahead turns back to file 2.
    EXPECT_EQ(order.ReadAheadIndex(direction::kRandom, false, 5, 4, AlwaysZero), 2);
    EXPECT_EQ(order.ReadAheadIndex(direction::kRandomBackward, false, 5, 3, AlwaysZero), 0);
}

std::vector<std::string> ReadLines(const std::string& text) {
    const std::string path = FixturePath("sequence.qis");
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    FILE* f = std::fopen(path.c_str(), "rb");
    StringList names;
    ReadSequenceLines(f, &names);
    std::fclose(f);
    std::vector<std::string> out;
    for (size_t i = 0; i < names.Count(); ++i) out.push_back(names[i]);
    return out;
}

// A quoted name ends at its closing quote and an unquoted one at the first blank. Lines that start
// with a blank, lack the closing quote or hold an empty name give nothing. The last line counts
// even without a line break.
TEST(SequenceFile, LineRules) {
    EXPECT_EQ(ReadLines("\"C:\\a b\\x.jpg\" trailing\r\nC:\\y.jpg more\n \tC:\\skipped.jpg\r\n"
                        "\"C:\\unclosed.jpg\r\n\r\n\"\"\r\nC:\\last.jpg"),
              (std::vector<std::string>{"C:\\a b\\x.jpg", "C:\\y.jpg", "C:\\last.jpg"}));
    // The explicit length 6 keeps the zero byte and what follows it; a plain literal would stop
    // there. The name read back ends at that zero.
    std::string junk = std::string("\x01\x02\0zz\n", 6) + std::string(9000, 'q') + "\nC:\\after.jpg\n";
    std::vector<std::string> lines = ReadLines(junk);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\x01\x02");
    // An overlong line is cut to 4095 characters and its rest is skipped, not returned as further
    // names.
    EXPECT_EQ(lines[1].size(), 4095u);
    EXPECT_EQ(lines[2], "C:\\after.jpg");
}

TEST(SequenceFile, WritesQuotedCrLfLines) {
    StringList names;
    names.Add("C:\\one.jpg");
    names.Add("C:\\two words.png");
    names.Add("D:\\three.gif");
    const std::string path = FixturePath("written.qis");
    // Text mode on Windows would write an extra carriage return before each line feed.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(WriteSequenceLines(f, names));
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    char buffer[256] = {};
    size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, f);
    std::fclose(f);
    // Building the string from the byte count makes stray bytes at the end fail the comparison
    // too.
    EXPECT_EQ(std::string(buffer, n), "\"C:\\one.jpg\"\r\n\"C:\\two words.png\"\r\n\"D:\\three.gif\"\r\n");
}

}  // namespace
