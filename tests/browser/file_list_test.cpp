// The file list's listing rules, filter, totals, type cache, column texts and
// the folder load's platform-neutral steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "browser/column_text.h"
#include "browser/file_list.h"
#include "browser/folder_model.h"

namespace {

// Builds an item by hand, as a listing would leave it. Whatever is not a plain file counts as a
// container here; a shortcut to a folder, a file that is also a container, cannot be made this
// way.
std::unique_ptr<FileItem> Item(FileItemType type, const char* name, int kind = itemkind::kUnknown,
                               uint32_t attributes = 0) {
    auto item = std::make_unique<FileItem>();
    item->type = type;
    item->isContainer = type != FileItemType::File;
    item->name = name;
    item->kind = kind;
    item->attributes = attributes;
    return item;
}

// Runs one fixed list through several rule sets. The order of the Add calls matters, since each
// expected string has one letter per item in that order.
TEST(ListRules, WhichItemsAreListed) {
    FileList list;
    list.Add(Item(FileItemType::Parent, ".."));
    list.Add(Item(FileItemType::Folder, "sub"));
    list.Add(Item(FileItemType::File, "pic.jpg", 0));
    list.Add(Item(FileItemType::File, "new.png", itemkind::kByExtension));
    list.Add(Item(FileItemType::File, "notes.txt", itemkind::kNotImage));
    list.Add(Item(FileItemType::File, "unread.dat", itemkind::kUnknown));
    list.Add(Item(FileItemType::File, "show.QIS", itemkind::kNotImage));
    list.Add(Item(FileItemType::File, "secret.jpg", 0, kAttributeHidden));
    list.Add(Item(FileItemType::Folder, "hidden", itemkind::kUnknown, kAttributeHidden | kAttributeDirectory));
    list.Add(Item(FileItemType::File, "filtered.jpg", 0));
    // This item is otherwise an ordinary image, so only the filter flag can keep it out; its
    // letter, the tenth, is a dot in each case.
    list.At(list.Count() - 1)->matchesFilter = false;
    list.Add(MakeDriveItem("C:\\"));

    // show.QIS stays listed with images only although its kind says it is no image, because
    // sequence files count as viewable. In the last case the drive is left out even though drives
    // are asked for: without folders in the thumbnail view, the parent, the folder and the drive
    // all go.
    struct Case {
        const char* what;
        ListRules rules;
        const char* listed;  // one letter per item: x listed, . not
    } cases[] = {
        {"defaults", ListRules::From(false, false, false, 1, false, true), "xxxxxxx...."},
        {"hidden shown", ListRules::From(false, true, false, 1, false, true), "xxxxxxxxx.."},
        {"drives shown", ListRules::From(false, false, true, 1, false, true), "xxxxxxx...x"},
        {"images only", ListRules::From(true, false, false, 1, false, true), "xxxx..x...."},
        {"thumbnails", ListRules::From(false, false, false, kThumbnailViewStyle, false, true), "xxxx..x...."},
        {"thumbnails with files", ListRules::From(false, false, false, kThumbnailViewStyle, true, true), "xxxxxxx...."},
        {"thumbnails, no folders", ListRules::From(false, false, true, kThumbnailViewStyle, true, false),
         "..xxxxx...."},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const FileItem* item : list) got += IsListed(*item, c.rules) ? 'x' : '.';
        EXPECT_EQ(got, c.listed) << c.what;
    }
}

TEST(ListRules, RowsAndTotalsCountListedPlainFilesIn64Bits) {
    FileList list;
    list.Add(Item(FileItemType::Folder, "sub"));
    list.Add(Item(FileItemType::File, "big.tif", 5));
    list.Add(Item(FileItemType::File, "small.jpg", 0));
    list.Add(Item(FileItemType::File, "secret.jpg", 0, kAttributeHidden));
    list.At(0)->size = 4096;  // folders never count
    list.At(1)->size = 5000000000ull;
    list.At(2)->size = 1000;
    list.At(3)->size = 7;
    // Listed numbers the rows as it goes and gives -1 to what it leaves out. Totals takes no rules
    // of its own, so it is called after Listed, on the same list.
    const std::vector<FileItem*> rows = list.Listed(ListRules{});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(list.At(0)->listIndex, 0);
    EXPECT_EQ(list.At(2)->listIndex, 2);
    EXPECT_EQ(list.At(3)->listIndex, -1);
    const ListTotals totals = list.Totals();
    EXPECT_EQ(totals.files, 2);
    // 5000000000 + 1000: the sum is above 4294967295, so a 32-bit total would wrap. The folder's
    // 4096 and the hidden file's 7 are not in it.
    EXPECT_EQ(totals.bytes, 5000001000ull);
}

// Both sides are lower-cased before matching, so case never decides. "*.*" also takes "noext",
// which has no dot, and an empty filter matches each name.
TEST(FileFilter, NamesAndFilterAreLowerCased) {
    struct Case {
        const char* filter;
        const char* matching;  // per name below: x matches
    } cases[] = {
        {"*.jpg", "xx...."}, {"*.JPG", "xx...."}, {"*.*", "xxxxxx"}, {"", "xxxxxx"},
        {"?.gif", "..x..."}, {"a*b", "....x."},  // "a" alone does not match "a*b"
        {"*", "xxxxxx"},
    };
    const char* names[] = {"PIC.JPG", "pic.jpg", "a.gif", "noext", "aXb", "a"};
    for (const Case& c : cases) {
        FileList list;
        for (const char* n : names) list.Add(Item(FileItemType::File, n));
        list.MatchFilter(c.filter);
        std::string got;
        for (const FileItem* item : list) got += item->matchesFilter ? 'x' : '.';
        EXPECT_EQ(got, c.matching) << c.filter;
    }
}

TEST(FileTypeCache, KeysHashAndEntries) {
    // The key is the upper-cased text after the last dot, without the dot. A name without one has
    // the empty key, and a name that starts with its only dot is nothing but extension.
    EXPECT_EQ(FileTypeCache::KeyOf("photo.jpeg"), "JPEG");
    EXPECT_EQ(FileTypeCache::KeyOf("a.tar.Gz"), "GZ");
    EXPECT_EQ(FileTypeCache::KeyOf("README"), "");
    EXPECT_EQ(FileTypeCache::KeyOf(".hidden"), "HIDDEN");
    // ((0 + 1) * 'J' + 1) * 'P' ... in 32 bits; bytes count as signed.
    EXPECT_EQ(FileTypeCache::Hash("JPG"), 426071u);
    // Worked through, 1 * 74 = 74, 75 * 80 = 6000 and 6001 * 71 = 426071. The expected buckets are
    // remainders by 1001: 426071 leaves 646.
    EXPECT_EQ(FileTypeCache::BucketOf("JPG"), 646u);
    // As a signed byte 0xE4 is -28, which is 4294967268 in 32 bits and leaves 592. With unsigned
    // bytes the hash would be 228 and the bucket another one.
    EXPECT_EQ(FileTypeCache::BucketOf("\xE4"), 592u);
    EXPECT_EQ(FileTypeCache::Hash(""), 0u);

    FileTypeCache cache;
    EXPECT_EQ(cache.Find("JPG"), nullptr);
    // Get makes the entry when it is missing, with both icon indexes at -1 for not looked up yet,
    // whereas the Find before it made none.
    FileTypeEntry& jpg = cache.Get("JPG");
    jpg.typeName = "JPEG Image";
    EXPECT_EQ(jpg.smallIcon, -1);
    EXPECT_EQ(jpg.largeIcon, -1);
    // Keys of one bucket are chained, each found by its own text.
    std::string sameBucket;
    // Searches the two-byte keys for one that falls into the bucket of "JPG", so the test needs no
    // hand-computed collision. Bytes start at 1 to keep NUL out of the key, and the outer loop
    // ends once a key is found.
    for (int c = 1; c < 256 && sameBucket.empty(); ++c) {
        for (int d = 1; d < 256; ++d) {
            const std::string key{static_cast<char>(c), static_cast<char>(d)};
            if (key != "JPG" && FileTypeCache::BucketOf(key) == 646u) {
                sameBucket = key;
                break;
            }
        }
    }
    ASSERT_FALSE(sameBucket.empty());
    cache.Get(sameBucket).typeName = "other";
    // The entry keeps its address when another key joins its bucket, so references handed out by
    // Get, such as jpg, stay valid across insertions.
    EXPECT_EQ(&cache.Get("JPG"), &jpg);
    EXPECT_EQ(cache.Find("JPG")->typeName, "JPEG Image");
    EXPECT_EQ(cache.Find(sameBucket)->typeName, "other");
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(UnregisteredTypeName("xyz"), "XYZ File");
    EXPECT_EQ(UnregisteredTypeName(""), "");
}

// Stands in for the locale: each text is a letter for the formatter that was called followed by
// the raw value it got. The expected texts below therefore do not depend on the machine's
// settings.
class FakeFormats : public ColumnFormats {
public:
    void Number(uint64_t value, char* out, size_t outSize) const override {
        std::snprintf(out, outSize, "n%llu", static_cast<unsigned long long>(value));
    }
    void DateTime(uint64_t time, char* out, size_t outSize) const override {
        std::snprintf(out, outSize, "t%llu", static_cast<unsigned long long>(time));
    }
    const char* ParentFolderText() const override { return "PARENT"; }
    const char* DriveText() const override { return "DRIVE"; }
};

TEST(ColumnText, EveryColumnForEveryKindOfItem) {
    auto file = Item(FileItemType::File, "pic.jpg", 0);
    file->size = 5000000000ull;
    file->typeName = "JPEG Image";
    file->lastWrite = 77;
    file->width = 640;
    file->height = 480;
    file->colourClass = 24;
    file->description = std::make_unique<ItemDescription>();
    file->description->text = "a beach";
    // Left without a size, type or date, to show what each column gives for fields that are not
    // filled: the size column still prints 0, the others stay blank.
    auto unprobed = Item(FileItemType::File, "new.png", itemkind::kByExtension);
    auto folder = Item(FileItemType::Folder, "sub");
    folder->typeName = "File Folder";
    folder->lastWrite = 5;
    auto parent = Item(FileItemType::Parent, "..");
    parent->lastWrite = 9;
    // Drives have a display name apart from their path, and the name column shows that one. The
    // description is set only to prove that its column stays empty for a drive.
    auto drive = MakeDriveItem("C:\\");
    drive->SetDisplayName("Local (C:)");
    drive->description = std::make_unique<ItemDescription>();
    drive->description->text = "never shown";

    struct Case {
        FileItem* item;
        const char* texts[6];
    } cases[] = {
        {file.get(), {"pic.jpg", "n5000000000", "JPEG Image", "t77", "640x480x16M jpeg", "a beach"}},
        // Kind 255: an image by its name whose size is not known yet.
        {unprobed.get(), {"new.png", "n0", "", "", "", ""}},
        {folder.get(), {"sub", "", "File Folder", "t5", "", ""}},
        {parent.get(), {"..", "", "PARENT", "", "", ""}},
        {drive.get(), {"Local (C:)", "", "DRIVE", "", "", ""}},
    };
    FakeFormats formats;
    for (const Case& c : cases) {
        for (int id = 0; id < column::kCount; ++id) {
            // Filled beforehand so that a column with nothing to say must write an empty string;
            // leaving the buffer alone would show as "junk".
            char out[64] = "junk";
            ColumnText(*c.item, id, formats, out, sizeof(out));
            EXPECT_STREQ(out, c.texts[id]) << c.item->name << " column " << id;
        }
    }
    // Four bytes hold three characters and the NUL, so "a beach" is cut to "a b" and still
    // terminated.
    char small[4];
    ColumnText(*file, column::kDescription, formats, small, sizeof(small));
    EXPECT_STREQ(small, "a b");
    EXPECT_TRUE(ColumnRightAligned(column::kSize));
    EXPECT_TRUE(ColumnRightAligned(column::kImage));
    EXPECT_FALSE(ColumnRightAligned(column::kName));
}

// Only wildcards after the last backslash make a filter; the "?" in a middle component stays part
// of the folder. For a drive root the backslash is kept, since "C:" alone would mean the current
// folder of that drive.
TEST(FolderRequest, LastComponentWithWildcardsIsTheFilter) {
    struct Case {
        const char* path;
        const char* folder;
        const char* filter;
    } cases[] = {
        {"C:\\photos", "C:\\photos", ""},
        {"C:\\photos\\*.jpg", "C:\\photos", "*.jpg"},
        {"C:\\*.jpg", "C:\\", "*.jpg"},
        {"C:\\a?c\\trip", "C:\\a?c\\trip", ""},
        {"C:\\photos\\img??", "C:\\photos", "img??"},
    };
    for (const Case& c : cases) {
        // The filter starts with old text to show that a path without wildcards clears it.
        std::string folder, filter = "old";
        FolderModel::SplitRequest(c.path, &folder, &filter);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(filter, c.filter) << c.path;
    }
}

// Applies the load's steps to one list in turn. Descriptions go to files and folders but not to
// the parent entry or drives, and each carries its item's name.
TEST(FolderLoadSteps, DescriptionsKindsAndFixedImages) {
    FileList list;
    list.Add(Item(FileItemType::Parent, ".."));
    list.Add(Item(FileItemType::Folder, "trip.jpg"));
    list.Add(Item(FileItemType::File, "descript.ion"));
    list.Add(Item(FileItemType::File, "new.JPG"));
    list.Add(Item(FileItemType::File, "stale.gif", itemkind::kNotImage));  // the database's stored 255
    list.Add(Item(FileItemType::File, "known.png", 7));
    list.Add(Item(FileItemType::File, "notes.txt"));
    list.Add(MakeDriveItem("C:\\"));

    FolderModel::GiveEmptyDescriptions(list);
    FolderModel::NeverProbeDescriptionFile(list);
    FolderModel::SettleKinds(list, FolderLoadSettings{false});
    // The fixed thumbnail indexes are 1 for the parent, 2 for a folder and 3 for a drive. An image
    // extension turns both -2 (unknown) and a stored -1 into 255, but a kind already known, such
    // as 7, is kept. The folder "trip.jpg" stays at -2 because extensions count for files only.
    struct Expected {
        bool hasDescription;
        int kind;
        int thumbIndex;
    } expected[] = {
        {false, -2, 1}, {true, -2, 2}, {true, -1, -1}, {true, 255, -1},
        {true, 255, -1}, {true, 7, -1}, {true, -2, -1}, {false, -2, 3},
    };
    for (size_t i = 0; i < list.Count(); ++i) {
        const FileItem& item = *list.At(i);
        EXPECT_EQ(item.description != nullptr, expected[i].hasDescription) << item.name;
        if (item.description) {
            EXPECT_EQ(item.description->name, item.name);
        }
        EXPECT_EQ(item.kind, expected[i].kind) << item.name;
        EXPECT_EQ(item.thumbIndex, expected[i].thumbIndex) << item.name;
    }
    // With system icons the thumbnail indexes are left alone.
    list.At(0)->thumbIndex = -1;
    FolderModel::SettleKinds(list, FolderLoadSettings{true});
    EXPECT_EQ(list.At(0)->thumbIndex, -1);
}

TEST(FileItem, PathsStampsAndSequenceFiles) {
    auto parent = Item(FileItemType::Parent, "..");
    auto drive = MakeDriveItem("D:\\");
    auto file = Item(FileItemType::File, "x.jpg");
    auto nameless = Item(FileItemType::File, "");
    // The parent's path is the folder without its last component but with the backslash, so one
    // level below the root it is "C:\", a usable root path. A drive ignores the folder it is
    // listed in.
    EXPECT_EQ(parent->FullPath("C:\\photos\\trip", false), "C:\\photos\\");
    EXPECT_EQ(parent->FullPath("C:\\photos", false), "C:\\");
    EXPECT_EQ(drive->FullPath("C:\\photos", false), "D:\\");
    EXPECT_EQ(file->FullPath("C:\\photos", true), "C:\\photos\\x.jpg");
    EXPECT_EQ(file->FullPath("C:\\", false), "C:\\x.jpg");
    EXPECT_EQ(nameless->FullPath("C:\\photos", false), "");

    file->size = 0xFFFFFFF0u;
    file->lastWrite = (uint64_t{0x20} << 32) | 0x30u;  // sum wraps at 32 bits
    // Adds the low 32 bits of the size and both halves of the time: 0xFFFFFFF0 + 0x20 + 0x30 =
    // 0x100000040, of which 0x40 remains.
    EXPECT_EQ(file->DatabaseStamp(), 0x40u);

    auto image = Item(FileItemType::File, "p.jpg", 0);
    image->colourClass = 24;
    image->width = 640;
    image->height = 480;
    image->size = 0x100000000ull + 1000;  // only the low 32 bits count
    // 2024-05-10 08:00:00 in MS-DOS form.
    EXPECT_EQ(InfoStamp(*image, (44 << 9) | (5 << 5) | 10, 8 << 11), 24u + 480 + 640 + 0 + 1000 + 22698 + 16384 + 1);
    // The kind enters the sum together with a constant 1: kind 0 added 1 above, and kind -1
    // cancels it here, leaving 24 + 480 + 640 + 1000 = 2144.
    image->kind = itemkind::kNotImage;
    EXPECT_EQ(InfoStamp(*image, 0, 0), 24u + 480 + 640 + 1000);

    // The test is for a last extension of "qis" in either case, and the dot is needed: "qis" and
    // "aqis" do not count.
    struct Case {
        const char* name;
        bool sequence;
    } cases[] = {{"show.QIS", true}, {"a.qis", true}, {"qis", false}, {"a.qis.jpg", false}, {"aqis", false}};
    for (const Case& c : cases) EXPECT_EQ(Item(FileItemType::File, c.name)->IsSequenceFile(), c.sequence) << c.name;
}

// A renamed file may have another type, so the cached icon indexes go back to -1 and the type text
// is looked up again. The description stays with the item, under the new name.
TEST(FileItem, RenameCarriesTheDescriptionAndForgetsIcons) {
    auto item = Item(FileItemType::File, "old.jpg", 0);
    item->description = std::make_unique<ItemDescription>();
    item->description->name = "old.jpg";
    item->description->text = "kept";
    item->smallIcon = 4;
    item->largeIcon = 5;
    item->SetDisplayName("shown");
    item->Rename("new.xyz");
    EXPECT_EQ(item->name, "new.xyz");
    EXPECT_EQ(item->description->name, "new.xyz");
    EXPECT_EQ(item->description->text, "kept");
    EXPECT_EQ(item->smallIcon, -1);
    EXPECT_EQ(item->largeIcon, -1);
    // Only the start is compared, because the shown name may come with or without its extension.
    EXPECT_EQ(item->DisplayName().find("new"), 0u);
    EXPECT_FALSE(item->typeName.empty());
}

}  // namespace
