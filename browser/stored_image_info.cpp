/*
 * Carries kind, size and colour class between a file item and its two stores, the thumbnail
 * database record and the description's image section. Reading checks the store against the item's
 * present stamp or facts first, so values saved for an earlier state of the file are not taken as
 * current.
 */
#include "browser/stored_image_info.h"

#include "browser/file_item.h"

bool TakeStoredImageInfo(FileItem& item, const ThumbnailEntry& record) {
    if (record.stamp != item.DatabaseStamp()) return false;
    item.kind = static_cast<int8_t>(record.kind);
    if (!record.hasImageData) return false;
    item.colourClass = record.colorClass;
    item.width = record.width;
    item.height = record.height;
    return true;
}

ThumbnailEntry StoredImageInfoOf(const FileItem& item) {
    ThumbnailEntry record;
    record.name = item.name;
    if (item.description) record.description = item.description->text;
    record.stamp = item.DatabaseStamp();
    record.flags = item.isContainer ? kEntryContainer : 0;
    record.kind = static_cast<int8_t>(item.kind);
    // A kind below 0 has no size or colour worth storing, so those fields stay as the record was
    // constructed.
    if (item.kind >= 0) {
        record.hasImageData = true;
        record.colorClass = static_cast<uint8_t>(item.colourClass);
        record.width = static_cast<uint16_t>(item.width);
        record.height = static_cast<uint16_t>(item.height);
    }
    return record;
}

CachedImageInfo CachedInfoOf(const FileItem& item) {
    CachedImageInfo info;
    info.kind = item.kind;
    info.width = item.width;
    info.height = item.height;
    info.colorClass = item.colourClass;
    return info;
}

void TakeCachedImageInfo(FileItem& item, const FileFacts& facts) {
    if (!item.description) return;
    CachedImageInfo info;
    // info is filled for the Valid case and read only there.
    switch (ReadImageInfo(item.description->sections, facts, &info)) {
    case ImageInfoState::Valid:
        item.kind = info.kind;
        item.width = info.width;
        item.height = info.height;
        item.colourClass = info.colorClass;
        break;
    case ImageInfoState::Stale:
        // Only the kind is reset; width, height and colour class keep their values until the file
        // is identified again.
        item.kind = itemkind::kUnknown;
        break;
    case ImageInfoState::Missing:
        break;
    }
}

void PutCachedImageInfo(FileItem& item, bool cacheImgDim, const FileFacts& facts) {
    // An item without a description has nowhere to keep the section and is passed over.
    if (item.description) UpdateImageInfo(item.description.get(), cacheImgDim, CachedInfoOf(item), facts);
}
