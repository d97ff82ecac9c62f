// The image information exchanged with the thumbnail database.
#include <gtest/gtest.h>

#include "browser/file_item.h"
#include "browser/stored_image_info.h"
#include "imagelib/image_kind.h"

namespace {

// Items made here share size and write time, so a database record saved from one is fresh for
// another.
FileItem File(int kind) {
    FileItem item;
    item.name = "p.jpg";
    item.size = 0xFFFFFF00u;
    item.lastWrite = (uint64_t{0x01D9A000} << 32) | 0x00000200u;  // the stamp wraps past 32 bits
    item.kind = kind;
    return item;
}

// The return value and the kind are separate answers: a fresh record of something that is no image
// yields false, yet its kind is taken. Only the stale record leaves the item as it was.
TEST(StoredImageInfo, LoadingTakesOnlyFreshRecords) {
    // Size plus both halves of the write time in unsigned 32-bit arithmetic: 0xFFFFFF00 + 0x200
    // wraps to 0x100, and adding 0x01D9A000 gives 0x01D9A100.
    const uint32_t stamp = 0xFFFFFF00u + 0x200u + 0x01D9A000u;
    struct Case {
        const char* what;
        ThumbnailEntry record;
        bool taken;
        int kind, colourClass, width, height;
    } cases[] = {
        {"fresh image", {"", "", stamp, 0, 0, true, 24, 640, 480}, true, 0, 24, 640, 480},
        {"stale", {"", "", stamp + 1, 0, 0, true, 24, 640, 480}, false, -2, 0, 0, 0},
        // No image data: the kind is taken, but the thumbnail goes.
        {"not an image", {"", "", stamp, 0, 0xFF, false, 0, 0, 0}, false, -1, 0, 0, 0},
        {"stored 255 comes back as -1", {"", "", stamp, 0, 255, false, 0, 0, 0}, false, -1, 0, 0, 0},
        {"widest", {"", "", stamp, 0, 12, true, 255, 65535, 65535}, true, 12, 255, 65535, 65535},
    };
    for (const Case& c : cases) {
        FileItem item = File(itemkind::kUnknown);
        EXPECT_EQ(TakeStoredImageInfo(item, c.record), c.taken) << c.what;
        EXPECT_EQ(item.kind, c.kind) << c.what;
        EXPECT_EQ(item.colourClass, c.colourClass) << c.what;
        EXPECT_EQ(item.width, c.width) << c.what;
        EXPECT_EQ(item.height, c.height) << c.what;
    }
}

TEST(StoredImageInfo, SavingKeepsImageDataOfImagesOnly) {
    FileItem image = File(7);
    image.colourClass = 8;
    image.width = 320;
    image.height = 200;
    image.description = std::make_unique<ItemDescription>();
    image.description->text = "Beach";
    ThumbnailEntry record = StoredImageInfoOf(image);
    EXPECT_EQ(record.name, "p.jpg");
    EXPECT_EQ(record.description, "Beach");
    EXPECT_EQ(record.stamp, image.DatabaseStamp());
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.kind, 7);
    EXPECT_TRUE(record.hasImageData);
    EXPECT_EQ(record.colorClass, 8);
    EXPECT_EQ(record.width, 320);
    EXPECT_EQ(record.height, 200);

    // The width is set although the kind is unknown, so the zero expected below shows that saving
    // drops it.
    FileItem shortcut = File(itemkind::kUnknown);
    shortcut.isContainer = true;
    shortcut.width = 5;
    record = StoredImageInfoOf(shortcut);
    EXPECT_EQ(record.flags, kEntryContainer);
    EXPECT_EQ(record.kind, -2);  // as the index's signed byte holds it
    EXPECT_FALSE(record.hasImageData);
    EXPECT_EQ(record.width, 0);
    // And back: an unknown kind stays unknown.
    FileItem again = File(3);
    // The item starts at kind 3 with the same size and write time, so the record is fresh and its
    // -2 has to replace a known kind.
    TakeStoredImageInfo(again, record);
    EXPECT_EQ(again.kind, -2);
}

}  // namespace

namespace {

TEST(CachedImageInfo, TheDescriptionsRecordRoundTripsUntilTheFileChanges) {
    // Packed the DOS way: years since 1980 from bit 9, the month from bit 5, the day below; the
    // hour from bit 11. The lowest time bit stands for two seconds, so the +1 in the cases is the
    // smallest change of time that can be told.
    const FileFacts facts{5000, (44 << 9) | (5 << 5) | 10, 8 << 11};
    FileItem image = File(kind::kJpeg);
    image.size = 5000;
    image.width = 640;
    image.height = 480;
    image.colourClass = 24;
    image.description = std::make_unique<ItemDescription>();
    image.description->name = image.name;
    PutCachedImageInfo(image, true, facts);
    ASSERT_FALSE(image.description->sections.empty());

    struct Case {
        const char* what;
        FileFacts facts;
        int kind, width;
    } cases[] = {
        {"same file", facts, kind::kJpeg, 640},
        {"other size", {5001, facts.dosDate, facts.dosTime}, itemkind::kUnknown, 0},
        {"other time", {5000, facts.dosDate, static_cast<uint16_t>(facts.dosTime + 1)}, itemkind::kUnknown, 0},
    };
    for (const Case& c : cases) {
        // This item keeps the size File gives it, not 5000, so freshness is judged by the facts
        // passed in.
        FileItem loaded = File(itemkind::kUnknown);
        // An item owns its description, so each case works on a copy and the original keeps its
        // record for the next.
        loaded.description = std::make_unique<ItemDescription>(*image.description);
        TakeCachedImageInfo(loaded, c.facts);
        EXPECT_EQ(loaded.kind, c.kind) << c.what;
        EXPECT_EQ(loaded.width, c.width) << c.what;
    }

    // Off, or a kind the record cannot hold: the record goes.
    for (bool cacheImgDim : {false, true}) {
        // Each round has one reason to drop the record: first the setting is off with a kind that
        // could be kept, then it is on with a kind taken from the name.
        FileItem item = File(cacheImgDim ? itemkind::kByExtension : kind::kJpeg);
        item.description = std::make_unique<ItemDescription>(*image.description);
        PutCachedImageInfo(item, cacheImgDim, facts);
        EXPECT_TRUE(item.description->sections.empty()) << cacheImgDim;
    }
    // Not an image is kept as such.
    FileItem text = File(itemkind::kNotImage);
    text.description = std::make_unique<ItemDescription>();
    PutCachedImageInfo(text, true, facts);
    // Starts as unknown, so the kind expected below can only come from the record.
    FileItem back = File(itemkind::kUnknown);
    back.description = std::make_unique<ItemDescription>(*text.description);
    TakeCachedImageInfo(back, facts);
    EXPECT_EQ(back.kind, itemkind::kNotImage);
    // Without a description nothing happens.
    FileItem bare = File(3);
    TakeCachedImageInfo(bare, facts);
    EXPECT_EQ(bare.kind, 3);
}

}  // namespace
