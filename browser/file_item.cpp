/*
 * Derives names, paths and check values from a browser item. The label and sort key are cached in
 * the item, and Rename clears both so that they are made again from the new name; setting name
 * directly would leave them stale. Shell work goes through the itemplatform functions.
 */
#include "browser/file_item.h"

#include <cstring>

#include "browser/item_platform.h"
#include "browser/stored_image_info.h"
#include "browser/text_compare.h"
#include "filedata/thumbnail_index.h"

bool FileItem::IsSequenceFile() const { return CompareNoCase(NameExtension(name), "qis") == 0; }

const std::string& FileItem::DisplayName() {
    if (displayName_.empty()) displayName_ = itemplatform::BuildDisplayName(*this);
    return displayName_;
}

void FileItem::Rename(const std::string& newName) {
    name = newName;
    nameKey.clear();
    if (description) description->name = newName;
    largeIcon = -1;
    smallIcon = -1;
    // Looked up after name is set, since the lookup gets the whole item.
    typeName = itemplatform::UncachedTypeName(*this);
    displayName_.clear();
}

std::string FileItem::FullPath(const std::string& folder, bool resolveShortcut) const {
    if (name.empty()) return std::string();
    switch (type) {
    case FileItemType::Parent: {
        // "C:\a\b" gives "C:\a\"; the kept backslash makes the parent of "C:\a" the root "C:\",
        // not "C:".
        const size_t slash = folder.find_last_of('\\');
        return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
    }
    case FileItemType::Drive:
        return name;
    default:
        break;
    }
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    if (resolveShortcut && isShortcut) {
        std::string target;
        // A shortcut that doesn't resolve falls through to its own path.
        if (itemplatform::ShortcutTarget(path, &target)) return target;
    }
    return path;
}

uint32_t FileItem::DatabaseStamp() const { return FileStamp(static_cast<uint32_t>(size), lastWrite); }

std::unique_ptr<FileItem> MakeDriveItem(const std::string& root) {
    auto item = std::make_unique<FileItem>();
    item->type = FileItemType::Drive;
    item->isContainer = true;
    item->name = root;
    return item;
}

const char* NameExtension(const char* name) {
    // The result points into name, so it lives no longer than that text.
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name + std::strlen(name);
}

uint32_t InfoStamp(const FileItem& item, uint16_t dosDate, uint16_t dosTime) {
    FileFacts facts;
    // Only the low 32 bits of the size count.
    facts.size = static_cast<uint32_t>(item.size);
    facts.dosDate = dosDate;
    facts.dosTime = dosTime;
    return ImageInfoSum(CachedInfoOf(item), facts);
}
