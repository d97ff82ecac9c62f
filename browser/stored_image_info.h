// A plain file's image information as the thumbnail database keeps it, one
// record per file of the folder: what loading a folder takes from a record
// and what leaving it puts back.
#pragma once

#include <cstdint>

struct FileItem;

struct StoredImageInfo {
    uint32_t stamp = 0;  // FileItem::DatabaseStamp() when stored
    uint8_t flags = 0;   // kContainerFlag for a shortcut to a folder
    uint8_t kind = 0;    // the low 8 bits of the item's kind
    bool hasImage = false;
    uint8_t colourClass = 0;
    uint16_t width = 0;
    uint16_t height = 0;

    static constexpr uint8_t kContainerFlag = 128;
};

// Takes kind (read back as a signed byte, so a stored 255 returns as -1) and,
// with image data, colour class and size from a record whose stamp matches
// the item. False, the item unchanged, when the record is stale or has no
// image data: the file's stored thumbnail is then to be removed.
bool TakeStoredImageInfo(FileItem& item, const StoredImageInfo& record);
// The record of a plain file: image data only when its kind is 0 or more.
StoredImageInfo StoredImageInfoOf(const FileItem& item);
