// The file list's order, sort commands and header markers over a small set
// of items made in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "browser/item_order.h"

namespace {

struct FileSpec {
    const char* name;
    uint64_t size;
    const char* typeName;
    uint64_t lastWrite;
    int kind;
    int colourClass;
    int width, height;
    const char* description;  // null: no entry at all
};

// Each method orders these five files differently.
constexpr FileSpec kFiles[] = {
    {"b.doc", 300, "DOC File", 30, -1, 0, 0, 0, "zeta"},
    {"A.jpg", 100, "JPEG Image", 50, 0, 24, 640, 480, ""},
    {"c.JPG", 200, "JPEG Image", 10, 0, 8, 100, 100, "alpha"},
    {"d", 50, "", 40, -1, 0, 0, 0, nullptr},
    {"e.png", 400, "PNG Image", 20, 7, 24, 10, 10, "Beta"},
};

std::unique_ptr<FileItem> MakeItem(FileItemType type, const char* name) {
    auto item = std::make_unique<FileItem>();
    item->type = type;
    item->isContainer = type != FileItemType::File;
    item->name = name;
    return item;
}

// Drives and folders first in the list, so the order has to move them.
void FillMixedList(FileList& list) {
    list.Add(MakeDriveItem("D:\\"));
    list.Add(MakeItem(FileItemType::Folder, "Zed"));
    for (const FileSpec& f : kFiles) {
        auto item = MakeItem(FileItemType::File, f.name);
        item->size = f.size;
        item->typeName = f.typeName;
        item->lastWrite = f.lastWrite;
        item->kind = f.kind;
        item->colourClass = f.colourClass;
        item->width = f.width;
        item->height = f.height;
        if (f.description) {
            item->description = std::make_unique<ItemDescription>();
            item->description->name = f.name;
            item->description->text = f.description;
        }
        list.Add(std::move(item));
    }
    list.Add(MakeDriveItem("C:\\"));
    list.Add(MakeItem(FileItemType::Parent, ".."));
    list.Add(MakeItem(FileItemType::Folder, "apple"));
}

std::vector<std::string> Names(const FileList& list) {
    std::vector<std::string> names;
    for (const FileItem* item : list) names.push_back(item->name);
    return names;
}

// The sort compares names by keys made once; every neighbour pair it leaves
// must still be in the order the names' own comparison gives.
TEST(ItemOrder, SortAgreesWithTheNameComparison) {
    const char* const names[] = {"a-b",  "ab",   "a'b",   "a b",     "A_b",  "a.b",     "a1",     "a10",
                                 "a2",   "AB",   "co-op", "coop",    "co op", "x~",    "x!",     "x#",
                                 "x$",   "x%",   "x&",    "x(",      "x+",   "x,",      "x;",     "x=",
                                 "x@",   "x[",   "x^",    "x`",      "x{",   "\xc3\xa9t\xc3\xa9", "ete", "\xc3\x89TE",
                                 "图片", "子目录", "zz",   "Zz.txt",  "_a",   "-a",      "'a",     "0"};
    FileList list;
    int size = 0;
    for (const char* name : names) {
        for (FileItemType type : {FileItemType::File, FileItemType::Folder}) {
            auto item = MakeItem(type, name);
            item->size = static_cast<uint64_t>(size++ % 3);
            list.Add(std::move(item));
        }
    }
    list.Add(MakeItem(FileItemType::Parent, ".."));
    for (const SortOrder order : {SortOrder{sortmethod::kName, false}, SortOrder{sortmethod::kName, true},
                                  SortOrder{sortmethod::kSize, false}}) {
        SCOPED_TRACE(testing::Message() << "method " << order.method << (order.reverse ? " reverse" : ""));
        list.Sort(order);
        for (size_t i = 1; i < list.Count(); ++i)
            EXPECT_FALSE(Less(*list.At(i), *list.At(i - 1), order))
                << list.At(i - 1)->name << " before " << list.At(i)->name;
    }
}

// The names' keys stay with the items from one sort to the next, but a
// renamed item sorts by its new name.
TEST(ItemOrder, ARenamedItemSortsByItsNewName) {
    FileList list;
    for (const char* name : {"cherry", "apple", "banana"}) list.Add(MakeItem(FileItemType::File, name));
    const SortOrder byName{sortmethod::kName, false};
    list.Sort(byName);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"apple", "banana", "cherry"}));
    list.Find("apple")->Rename("date");
    list.Sort(byName);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"banana", "cherry", "date"}));
    // Ties of another method fall back on the new name too.
    list.Find("banana")->Rename("elder");
    list.Sort(SortOrder{sortmethod::kSize, false});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"cherry", "date", "elder"}));
}

TEST(ItemOrder, EveryMethodInBothDirections) {
    struct Case {
        int method;
        bool reverse;
        std::vector<std::string> files;
    } cases[] = {
        {sortmethod::kName, false, {"A.jpg", "b.doc", "c.JPG", "d", "e.png"}},
        {sortmethod::kName, true, {"e.png", "d", "c.JPG", "b.doc", "A.jpg"}},
        {sortmethod::kSize, false, {"d", "A.jpg", "c.JPG", "b.doc", "e.png"}},
        {sortmethod::kSize, true, {"e.png", "b.doc", "c.JPG", "A.jpg", "d"}},
        // An empty type text goes after the others; equal texts by name.
        {sortmethod::kType, false, {"b.doc", "A.jpg", "c.JPG", "e.png", "d"}},
        {sortmethod::kType, true, {"d", "e.png", "c.JPG", "A.jpg", "b.doc"}},
        {sortmethod::kDate, false, {"c.JPG", "e.png", "b.doc", "d", "A.jpg"}},
        {sortmethod::kDate, true, {"A.jpg", "d", "b.doc", "e.png", "c.JPG"}},
        // Images first in both directions: colour class, then pixel count.
        {sortmethod::kImage, false, {"c.JPG", "e.png", "A.jpg", "b.doc", "d"}},
        {sortmethod::kImage, true, {"A.jpg", "e.png", "c.JPG", "d", "b.doc"}},
        // No entry first, then the texts with case ignored.
        {sortmethod::kDescription, false, {"d", "A.jpg", "c.JPG", "e.png", "b.doc"}},
        {sortmethod::kDescription, true, {"b.doc", "e.png", "c.JPG", "A.jpg", "d"}},
        // No dot first; ".jpg" and ".JPG" tie and go by name.
        {sortmethod::kExtension, false, {"d", "b.doc", "A.jpg", "c.JPG", "e.png"}},
        {sortmethod::kExtension, true, {"e.png", "c.JPG", "A.jpg", "b.doc", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << (c.reverse ? " reverse" : " forward"));
        FileList list;
        FillMixedList(list);
        list.Sort(SortOrder{c.method, c.reverse});
        std::vector<std::string> expected = {"..", "apple", "Zed"};
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        expected.push_back("C:\\");
        expected.push_back("D:\\");
        EXPECT_EQ(Names(list), expected);
    }
}

TEST(ItemOrder, ThreeWayComparison) {
    FileItem upper, lower, other;
    upper.name = "PIC.jpg";
    lower.name = "pic.JPG";
    other.name = "zz.jpg";
    upper.size = 10;
    lower.size = 20;
    const SortOrder byName{sortmethod::kName, false};
    // Names equal but for case: neither goes first.
    EXPECT_EQ(CompareItems(upper, lower, byName), 0);
    EXPECT_EQ(CompareItems(lower, upper, byName), 0);
    EXPECT_EQ(CompareItems(upper, other, byName), -1);
    EXPECT_EQ(CompareItems(other, upper, byName), 1);
    const SortOrder bySize{sortmethod::kSize, false};
    EXPECT_EQ(CompareItems(upper, lower, bySize), -1);
    EXPECT_EQ(CompareItems(lower, upper, bySize), 0);  // not before, and the same name
}

TEST(ItemOrder, PixelCountIsAnUnsigned32BitProduct) {
    FileItem wide, small;
    wide.name = "wide.tif";
    small.name = "small.tif";
    wide.kind = small.kind = 5;
    wide.width = wide.height = 65536;  // 2^32 wraps to 0
    small.width = small.height = 2;
    EXPECT_TRUE(Less(wide, small, SortOrder{sortmethod::kImage, false}));
}

TEST(SortCommands, CommandsChecksClicksAndMarkers) {
    struct Command {
        int command;
        int method;
        bool reverse;
    } commands[] = {
        {sortcmd::kByName, 0, false},        {sortcmd::kBySize, 1, false}, {sortcmd::kByType, 2, false},
        {sortcmd::kByDate, 3, false},        {sortcmd::kByImage, 4, false}, {sortcmd::kByDescription, 5, false},
        {sortcmd::kByExtension, -1, false},  {sortcmd::kReverse, 3, true}, {sortcmd::kForward, 3, false},
    };
    SortOrder order{sortmethod::kDate, false};
    for (const Command& c : commands) {
        SortOrder o{sortmethod::kDate, c.command == sortcmd::kForward};
        ASSERT_TRUE(ApplySortCommand(c.command, &o)) << c.command;
        EXPECT_EQ(o.method, c.method) << c.command;
        EXPECT_EQ(o.reverse, c.reverse) << c.command;
        EXPECT_TRUE(SortCommandChecked(c.command, o)) << c.command;
    }
    EXPECT_FALSE(ApplySortCommand(20131, &order));
    EXPECT_FALSE(SortCommandChecked(sortcmd::kBySize, order));
    EXPECT_TRUE(SortCommandChecked(sortcmd::kForward, order));
    EXPECT_FALSE(SortCommandChecked(sortcmd::kReverse, order));

    // The sort column toggles the direction; another keeps it.
    ClickColumnHeader(3, &order);
    EXPECT_EQ(order.method, 3);
    EXPECT_TRUE(order.reverse);
    ClickColumnHeader(1, &order);
    EXPECT_EQ(order.method, 1);
    EXPECT_TRUE(order.reverse);
    std::string markers;
    for (int id = 0; id < 6; ++id) markers += HeaderMarker(id, order);
    EXPECT_EQ(markers, " -    ");
    ClickColumnHeader(1, &order);
    EXPECT_EQ(HeaderMarker(1, order), '+');
    markers.clear();
    for (int id = 0; id < 6; ++id) markers += HeaderMarker(id, SortOrder{sortmethod::kExtension, false});
    EXPECT_EQ(markers, "      ");
}

}  // namespace
