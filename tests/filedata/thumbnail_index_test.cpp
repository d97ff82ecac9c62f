// The "Index" stream codec and the entry table; damaged streams keep the
// entries before the damage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "filedata/thumbnail_index.h"

namespace {

// Checks that EncodeIndex and DecodeIndex agree with each other and with a fixed byte layout, that
// decoding a damaged stream keeps the records before the damage, and how FileStamp adds. Entries
// are stored in a ThumbnailTable, encoded, patched where damage is wanted, and decoded into
// another table that is then searched by name. The numbers in the stream are little-endian.
ThumbnailEntry Entry(const char* name, int kind, const char* description = "") {
    ThumbnailEntry e;
    e.name = name;
    e.description = description;
    // Four different bytes with the top bit set, so that a wrong byte order or a sign error would
    // show.
    e.stamp = 0xDEADBEEF;
    e.kind = kind;
    // Only kinds from 0 up carry image data; for negative kinds these fields keep their defaults
    // and the record is shorter.
    if (kind >= 0) {
        e.hasImageData = true;
        e.colorClass = 24;
        e.width = 640;
        // The largest 16-bit value, which would come back as -1 if it were read as signed.
        e.height = 65535;
    }
    return e;
}

// The index of entries in the given order (one chain per name is enough).
std::vector<uint8_t> IndexOf(const std::vector<ThumbnailEntry>& entries) {
    ThumbnailTable table;
    for (const auto& e : entries) table.Store(e);
    return EncodeIndex(table);
}

void Patch32(std::vector<uint8_t>* data, size_t at, uint32_t value) {
    // Lowest byte first: 17 becomes 17, 0, 0, 0.
    for (int i = 0; i < 4; ++i) (*data)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ThumbnailIndex, RoundTripsEveryField) {
    const std::vector<ThumbnailEntry> entries = {Entry("beach.jpg", 0, "sand"), Entry("notes.txt", -1),
                                                 Entry("new.gif", -2), Entry("odd.bmp", 2)};
    ThumbnailEntry container = Entry("link.lnk", -1);
    container.flags = kEntryContainer;
    ThumbnailTable table;
    for (const auto& e : entries) table.Store(e);
    table.Store(container);
    const std::vector<uint8_t> data = EncodeIndex(table);

    ThumbnailTable back;
    // The return value is the number of entries decoded, here the four from the list and the
    // container.
    ASSERT_EQ(DecodeIndex(data.data(), data.size(), &back), 5u);
    for (const ThumbnailEntry& e : entries) {
        SCOPED_TRACE(e.name);
        const ThumbnailEntry* got = back.Lookup(e.name.c_str());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->description, e.description);
        EXPECT_EQ(got->stamp, e.stamp);
        EXPECT_EQ(got->kind, e.kind);
        EXPECT_EQ(got->hasImageData, e.kind >= 0);
        EXPECT_EQ(got->colorClass, e.colorClass);
        EXPECT_EQ(got->width, e.width);
        EXPECT_EQ(got->height, e.height);
    }
    EXPECT_EQ(back.Lookup("link.lnk")->flags, kEntryContainer);
    EXPECT_EQ(back.Lookup("BEACH.JPG"), nullptr);  // names are case-sensitive
}

TEST(ThumbnailIndex, RecordLayout) {
    const std::vector<uint8_t> data = IndexOf({Entry("ab", 1, "d")});
    // The record length counts its own four bytes. The fixed part takes 18 bytes and the image
    // data 6, hence 24, plus 2 for "ab" and 1 for "d", which makes 27. The width 640 is 0x0280,
    // stored as 0x80, 0x02.
    const uint8_t expected[] = {1, 0, 0, 0,                      // count
                                27, 0, 0, 0,                     // 24 + L + D
                                2, 0, 0, 0, 'a', 'b',            // name
                                1, 0, 0, 0, 'd',                 // description
                                0xEF, 0xBE, 0xAD, 0xDE, 0, 1,    // stamp, flags, kind
                                0, 24, 0x80, 0x02, 0xFF, 0xFF};  // image data
    ASSERT_EQ(data.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(data.data(), expected, sizeof expected), 0);
    // A negative kind drops the 6 bytes of image data: 4 for the count, 18 fixed and 2 for the
    // name make 24.
    EXPECT_EQ(IndexOf({Entry("ab", -1)}).size(), 4u + 18 + 2);
}

TEST(ThumbnailIndex, StoreReplacesAndClearEmpties) {
    ThumbnailTable table;
    table.Store(Entry("a.jpg", 0));
    table.Store(Entry("a.jpg", -1));
    // The name is the key, so the second Store overwrites the first entry and adds none.
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.Lookup("a.jpg")->kind, -1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Lookup("a.jpg"), nullptr);
}

TEST(ThumbnailIndex, DamagedStreamsKeepTheEntriesBeforeTheDamage) {
    // Three records: "first" (kind 0, description "d"), "second", "third".
    const std::vector<uint8_t> good = IndexOf({Entry("first", 0, "d"), Entry("second", -1), Entry("third", -1)});
    ThumbnailTable order;
    DecodeIndex(good.data(), good.size(), &order);
    std::vector<std::string> names;
    // Collects the names in the order the table visits them; the first one is looked up below as
    // the entry that must survive.
    order.ForEach([&names](const ThumbnailEntry& e) { names.push_back(e.name); });
    // The record that follows the first one: 4 + the first record's length.
    const size_t second = 4 + (good[4] | good[5] << 8);

    // A record starts with its length, followed by the name's length at offset 4 and the
    // description's length at 8 plus the name's length. A length of 17 is one short of the fixed
    // part, and a length of 0 would never move the reader on. A count that is too high does no
    // harm, since decoding also ends with the data.
    const struct {
        const char* label;
        std::function<void(std::vector<uint8_t>*)> damage;
        size_t entries;
    } cases[] = {
        {"intact", [](std::vector<uint8_t>*) {}, 3},
        {"count zero", [](std::vector<uint8_t>* d) { Patch32(d, 0, 0); }, 0},
        {"count huge", [](std::vector<uint8_t>* d) { Patch32(d, 0, 0xFFFFFFFF); }, 3},
        {"count one", [](std::vector<uint8_t>* d) { Patch32(d, 0, 1); }, 1},
        {"empty stream", [](std::vector<uint8_t>* d) { d->clear(); }, 0},
        {"count cut short", [](std::vector<uint8_t>* d) { d->resize(3); }, 0},
        {"record length zero", [=](std::vector<uint8_t>* d) { Patch32(d, second, 0); }, 1},
        {"record length below the fixed part", [=](std::vector<uint8_t>* d) { Patch32(d, second, 17); }, 1},
        {"record length past the end", [=](std::vector<uint8_t>* d) { Patch32(d, second, 0x7FFFFFFF); }, 1},
        {"name length past the record", [=](std::vector<uint8_t>* d) { Patch32(d, second + 4, 0xFFFFFFF0); }, 1},
        {"description length past the record",
         [=](std::vector<uint8_t>* d) {
             // The lowest byte is enough, as the names here are far shorter than 256 bytes.
             const uint32_t nameLength = (*d)[second + 4];
             Patch32(d, second + 8 + nameLength, 1000);
         },
         1},
        {"last record cut short", [](std::vector<uint8_t>* d) { d->pop_back(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case damages a fresh copy, so the damage does not add up.
        std::vector<uint8_t> data = good;
        c.damage(&data);
        ThumbnailTable table;
        EXPECT_EQ(DecodeIndex(data.data(), data.size(), &table), c.entries);
        // The table must agree with the returned count: a record given up halfway leaves no entry
        // behind.
        EXPECT_EQ(table.Count(), c.entries);
        if (c.entries >= 1) {
            EXPECT_NE(table.Lookup(names[0].c_str()), nullptr);
        }
    }
}

TEST(ThumbnailIndex, ImageDataReadOnlyWhenTheRecordHoldsIt) {
    // A record longer than 18 + L + D but shorter than the block: no data.
    std::vector<uint8_t> data = IndexOf({Entry("n", -1)});
    // The record for "n" has 18 + 1 = 19 bytes. It is raised to 22 and three bytes are appended to
    // match, so the record fits the stream but holds only half of the 6 bytes of image data.
    Patch32(&data, 4, 18 + 1 + 3);
    data.insert(data.end(), {9, 9, 9});
    ThumbnailTable table;
    ASSERT_EQ(DecodeIndex(data.data(), data.size(), &table), 1u);
    EXPECT_FALSE(table.Lookup("n")->hasImageData);
}

TEST(ThumbnailIndex, StampAddsSizeAndBothTimeHalves) {
    EXPECT_EQ(FileStamp(10, 0x0000000200000003ull), 15u);
    EXPECT_EQ(FileStamp(0xFFFFFFFF, 0x0000000100000001ull), 1u);
}

}  // namespace
