/*
 * Holds the steps of a folder load that need no system call: one cuts the requested path into
 * folder and filter, the others pass over the enumerated items. Load runs them in a fixed order,
 * with the FolderData calls in between. Kinds are settled last, so information restored from the
 * descriptions or the database wins over a guess from the file name.
 */
#include "browser/folder_model.h"

#include "browser/text_compare.h"
#include "imagelib/image_kind.h"

void FolderModel::SplitRequest(const std::string& absolute, std::string* folder, std::string* filter) {
    const size_t slash = absolute.find_last_of("\\/");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Only the last component is searched. "C:\pics\*.jpg" splits at index 7 into "C:\pics" and
    // "*.jpg", and "C:\*.jpg" into "C:\" and "*.jpg".
    if (absolute.find_first_of("*?", start) == std::string::npos) {
        *folder = absolute;
        filter->clear();
        return;
    }
    *filter = absolute.substr(start);
    if (slash == std::string::npos) {
        folder->clear();
        return;
    }
    // A drive root keeps its backslash.
    const bool root = slash > 0 && absolute[slash - 1] == ':';
    *folder = absolute.substr(0, root ? slash + 1 : slash);
}

void FolderModel::GiveEmptyDescriptions(FileList& items) {
    for (FileItem* item : items) {
        // Parent and drive items get none, so code that uses description must test for null.
        if (item->type != FileItemType::File && item->type != FileItemType::Folder) continue;
        item->description = std::make_unique<ItemDescription>();
        item->description->name = item->name;
    }
}

void FolderModel::NeverProbeDescriptionFile(FileList& items) {
    for (FileItem* item : items)
        if (item->kind == itemkind::kUnknown && CompareNoCase(item->name.c_str(), kDescriptionFileName) == 0)
            item->kind = itemkind::kNotImage;
}

void FolderModel::SettleKinds(FileList& items, const FolderLoadSettings& settings) {
    for (FileItem* item : items) {
        if (!settings.useSysIcons) {
            switch (item->type) {
            case FileItemType::Folder: item->thumbIndex = 2; break;
            case FileItemType::Parent: item->thumbIndex = 1; break;
            case FileItemType::Drive: item->thumbIndex = 3; break;
            default: item->thumbIndex = -1; break;
            }
        }
        // A kind of 0 or above is already known and stays.
        if (item->IsPlainFile() && item->kind < 0 && IsImageFileName(item->name.c_str()))
            item->kind = itemkind::kByExtension;
    }
}
