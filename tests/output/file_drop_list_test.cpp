// The file list, preferred effect, camera list and identifier-list array
// blocks: built lists read back, and blocks from other programs refused
// unless complete.
#include "output/file_drop_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first whatever the machine's own byte order: 20 becomes 14 00 00 00 in hex.
void PutU32(Bytes* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Five 32-bit fields make the shell's 20-byte DROPFILES header: the offset of the names, three
// zeros for the drop point and its flag, and the flag for wide names.
Bytes Header(uint32_t offset, bool wide) {
    Bytes b;
    PutU32(&b, offset);
    for (int i = 0; i < 3; ++i) PutU32(&b, 0);
    PutU32(&b, wide ? 1 : 0);
    return b;
}

TEST(FileDropList, BuiltListHasTheShellLayoutAndReadsBack) {
    const std::vector<std::string> paths = {"C:\\a.jpg", "D:\\photos\\b c.png"};
    const Bytes block = filedrop::BuildFileList(paths);
    // Header 20, first path 8 and its zero, second path 17 and its zero, then the zero that closes
    // the list: 48 bytes.
    ASSERT_EQ(block.size(), 20u + 8 + 1 + 17 + 1 + 1);
    const Bytes header = Header(20, false);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), block.begin()));
    EXPECT_EQ(block[block.size() - 1], 0);
    EXPECT_EQ(block[block.size() - 2], 0);
    filedrop::ParsedFileList parsed;
    ASSERT_TRUE(filedrop::ParseFileList(block.data(), block.size(), &parsed));
    EXPECT_FALSE(parsed.wide);
    EXPECT_EQ(parsed.narrow, paths);

    // One path: the path and two zeros; no path at all still reads as empty.
    EXPECT_EQ(filedrop::BuildFileList({"C:\\x"}).size(), 20u + 4 + 2);
    const Bytes none = filedrop::BuildFileList({});
    // parsed still holds the two paths from above, so a count of 0 also shows that parsing clears
    // old results.
    ASSERT_TRUE(filedrop::ParseFileList(none.data(), none.size(), &parsed));
    EXPECT_EQ(parsed.Count(), 0u);
}

TEST(FileDropList, WideListAndRoundedUpBlock) {
    Bytes block = Header(20, true);
    for (char16_t c : std::u16string(u"C:\\\u732b.jpg")) {
        // Each UTF-16 unit goes in low byte first, so U+732B becomes 2B 73.
        block.push_back(static_cast<uint8_t>(c & 0xFF));
        block.push_back(static_cast<uint8_t>(c >> 8));
    }
    // Two wide zeros, one ending the name and one ending the list.
    block.insert(block.end(), 4, 0);
    // Seven is odd on purpose: the parser has to stop at the closing zero and can't expect an even
    // number of bytes after it.
    block.insert(block.end(), 7, 0xCD);  // allocation slack after the list
    filedrop::ParsedFileList parsed;
    ASSERT_TRUE(filedrop::ParseFileList(block.data(), block.size(), &parsed));
    ASSERT_TRUE(parsed.wide);
    ASSERT_EQ(parsed.wideNames.size(), 1u);
    EXPECT_EQ(parsed.wideNames[0], u"C:\\\u732b.jpg");
}

TEST(FileDropList, MalformedBlocksAreRefused) {
    const Bytes good = filedrop::BuildFileList({"C:\\a.jpg", "C:\\b.jpg"});
    struct Case {
        const char* name;
        Bytes block;
    };
    // The good block has 20 + 9 + 9 + 1 = 39 bytes, so an offset of 200 lies far outside, while
    // the 8 used next points into the header itself.
    Bytes offsetPast = good;
    offsetPast[0] = 200;
    Bytes offsetInHeader = good;
    offsetInHeader[0] = 8;
    Bytes unterminated(good.begin(), good.end() - 2);  // the last name runs to the end
    // Here the last name has its own zero, and just the one that closes the list is gone.
    Bytes noClosingZero(good.begin(), good.end() - 1);
    Bytes wideOdd = Header(20, true);
    wideOdd.insert(wideOdd.end(), {'C', 0, ':', 0, 0});  // a wide name cut mid-character
    Bytes tooLong = Header(20, false);
    // One character over the limit, with both zeros in place, so the length is the sole reason to
    // refuse it.
    tooLong.insert(tooLong.end(), filedrop::kMaxPathChars + 1, 'a');
    tooLong.insert(tooLong.end(), 2, 0);
    const Case cases[] = {
        {"empty", {}},
        {"half header", Bytes(good.begin(), good.begin() + 10)},
        {"header only", Bytes(good.begin(), good.begin() + 20)},
        {"offset past end", offsetPast},
        {"offset in header", offsetInHeader},
        {"unterminated name", unterminated},
        {"no closing zero", noClosingZero},
        {"wide cut", wideOdd},
        {"name too long", tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filedrop::ParsedFileList parsed;
        EXPECT_FALSE(filedrop::ParseFileList(c.block.data(), c.block.size(), &parsed));
        // A refused block must not leave behind the names that were read before the error.
        EXPECT_EQ(parsed.Count(), 0u);
    }
    // The longest allowed name passes.
    Bytes longest = Header(20, false);
    longest.insert(longest.end(), filedrop::kMaxPathChars, 'a');
    longest.insert(longest.end(), 2, 0);
    filedrop::ParsedFileList parsed;
    EXPECT_TRUE(filedrop::ParseFileList(longest.data(), longest.size(), &parsed));
    // A null pointer is refused even when the size claims 100 bytes.
    EXPECT_FALSE(filedrop::ParseFileList(nullptr, 100, &parsed));
}

TEST(FileDropList, PreferredEffectMovesOnlyForExactlyMove) {
    struct Case {
        Bytes block;
        bool move;
    };
    // Copy is 1 and move is 2, so 3 allows both and doesn't count as a move. All four bytes
    // matter: {2, 0} is too short and {2, 0, 0, 1} has a high byte set. Bytes after the fourth are
    // ignored.
    const Case cases[] = {
        {filedrop::PreferredEffectBytes(true), true},  {filedrop::PreferredEffectBytes(false), false},
        {{3, 0, 0, 0}, false},                          {{2, 0}, false},
        {{2, 0, 0, 0, 9, 9}, true},                     {{}, false},
        {{2, 0, 0, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(filedrop::PreferredEffectIsMove(c.block.data(), c.block.size()), c.move);
    EXPECT_EQ(filedrop::PreferredEffectBytes(true), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(filedrop::PreferredEffectBytes(false), (Bytes{1, 0, 0, 0}));
}

// Header size and count are written as given, not worked out from the records, so a test can make
// them disagree with the data.
Bytes CameraList(uint32_t header, uint32_t count, const std::vector<std::pair<std::string, uint16_t>>& records) {
    Bytes b;
    PutU32(&b, header);
    PutU32(&b, count);
    for (const auto& r : records) {
        uint8_t record[16] = {};
        // Copies at most 14 bytes into a zeroed record. A shorter name is therefore ended by a
        // zero, while one of 15 letters fills the field and has no end.
        std::memcpy(record, r.first.data(), std::min<size_t>(r.first.size(), 14));
        record[14] = static_cast<uint8_t>(r.second & 0xFF);
        record[15] = static_cast<uint8_t>(r.second >> 8);
        b.insert(b.end(), record, record + 16);
    }
    return b;
}

TEST(FileDropList, CameraList) {
    std::vector<filedrop::CameraPicture> pictures;
    // 300 needs both bytes of the number (2C 01 in hex), so a parser that reads just one fails.
    const Bytes good = CameraList(8, 2, {{"DCP00001.JPG", 1}, {"DCP00300.JPG", 300}});
    ASSERT_TRUE(filedrop::ParseCameraList(good.data(), good.size(), &pictures));
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1].name, "DCP00300.JPG");
    EXPECT_EQ(pictures[1].number, 300);
    // A count of 3 needs 8 + 3 * 16 = 56 bytes where 24 exist. 0x40000000 records of 16 bytes make
    // 2^34, which is 0 in 32 bits and would slip through a size check done that way.
    const Bytes bad[] = {
        CameraList(12, 1, {{"A.JPG", 1}}),            // wrong header size
        CameraList(8, 3, {{"A.JPG", 1}}),             // count past the block
        CameraList(8, 1, {{"ABCDEFGHIJKLMNO", 1}}),   // name fills the record
        CameraList(8, 0x40000000, {{"A.JPG", 1}}),    // count that would overflow
        CameraList(8, 1, {{"..\\..\\X.JPG", 1}}),      // names that would leave the folder
        CameraList(8, 1, {{"C:X.JPG", 1}}),
        CameraList(8, 1, {{"..", 1}}),
        CameraList(8, 1, {{"", 1}}),
        Bytes{8, 0, 0},
    };
    for (const Bytes& b : bad) EXPECT_FALSE(filedrop::ParseCameraList(b.data(), b.size(), &pictures));
}

TEST(FileDropList, IdListArray) {
    // Two items: the folder's list (one item) and two one-item children.
    auto item = [](Bytes* b, uint8_t fill, uint16_t bytes) {
        // The length in front counts its own two bytes, so 6 gives 06 00 and four fill bytes.
        b->push_back(static_cast<uint8_t>(bytes));
        b->push_back(static_cast<uint8_t>(bytes >> 8));
        b->insert(b->end(), bytes - 2u, fill);
    };
    Bytes block;
    PutU32(&block, 2);
    const size_t table = block.size();
    // Room for three offsets, one more than the count of 2, because the folder's list comes before
    // the children. They are filled in once the positions are known.
    block.resize(block.size() + 12);
    std::vector<uint32_t> starts;
    for (uint8_t k = 0; k < 3; ++k) {
        // The count and the table take 16 bytes and each list 6 + 2, so the lists start at 16, 24
        // and 32 and the block ends at 40.
        starts.push_back(static_cast<uint32_t>(block.size()));
        item(&block, k, 6);
        block.insert(block.end(), {0, 0});
    }
    for (size_t i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b) block[table + 4 * i + b] = static_cast<uint8_t>(starts[i] >> (8 * b));
    std::vector<size_t> offsets;
    ASSERT_TRUE(filedrop::ParseIdListArray(block.data(), block.size(), &offsets));
    EXPECT_EQ(offsets, (std::vector<size_t>{starts[0], starts[1], starts[2]}));

    // Every prefix that cuts a list off is refused, never read past.
    for (size_t n = 0; n < block.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(filedrop::ParseIdListArray(block.data(), n, &offsets));
    }
    Bytes badCount = block;
    // 200 children would need a table of 201 offsets, 804 bytes, in a block of 40.
    badCount[0] = 200;
    EXPECT_FALSE(filedrop::ParseIdListArray(badCount.data(), badCount.size(), &offsets));
    Bytes oneByteItem = block;
    // A length of 1 is smaller than the length field itself, so no valid item can have it.
    oneByteItem[starts[2]] = 1;
    EXPECT_FALSE(filedrop::ParseIdListArray(oneByteItem.data(), oneByteItem.size(), &offsets));
}

}  // namespace
