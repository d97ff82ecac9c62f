// Without a shell: labels are the names (a drive "(C:\)"), type texts as the
// registry would give them for an unregistered extension, and shortcuts never
// resolve.
#include <cstdio>

#include "browser/file_item.h"
#include "browser/file_types.h"
#include "browser/item_platform.h"

namespace itemplatform {

std::string BuildDisplayName(const FileItem& item) {
    if (item.type == FileItemType::Drive) return "(" + item.name + ")";
    return item.name;
}

std::string UncachedTypeName(const FileItem& item) {
    if (item.type == FileItemType::Folder) return kFolderTypeName;
    return UnregisteredTypeName(NameExtension(item.name));
}

bool ShortcutTarget(const std::string&, std::string*) { return false; }

}  // namespace itemplatform
