#include "browser/stored_image_info.h"

#include "browser/file_item.h"

bool TakeStoredImageInfo(FileItem& item, const StoredImageInfo& record) {
    if (record.stamp != item.DatabaseStamp()) return false;
    item.kind = static_cast<int8_t>(record.kind);
    if (!record.hasImage) return false;
    item.colourClass = record.colourClass;
    item.width = record.width;
    item.height = record.height;
    return true;
}

StoredImageInfo StoredImageInfoOf(const FileItem& item) {
    StoredImageInfo record;
    record.stamp = item.DatabaseStamp();
    record.flags = item.isContainer ? StoredImageInfo::kContainerFlag : 0;
    record.kind = static_cast<uint8_t>(item.kind);
    if (item.kind >= 0) {
        record.hasImage = true;
        record.colourClass = static_cast<uint8_t>(item.colourClass);
        record.width = static_cast<uint16_t>(item.width);
        record.height = static_cast<uint16_t>(item.height);
    }
    return record;
}
