/*
 * Supplies display names, type texts, shortcut targets and stamps for file items by asking
 * Windows. A drive's name comes from its volume label or from the shell, while type and shortcut
 * questions go on to the shell helpers. The stamp needs the write time in MS-DOS form, which
 * FactsOf provides.
 */
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "browser/file_item.h"
#include "browser/file_types.h"
#include "browser/item_platform.h"
#include "browser/shell_types.h"
#include "browser/stored_image_info.h"
#include "common/file_system.h"
#include "imagelib/image_kind_platform.h"

namespace itemplatform {

namespace {

std::string DriveDisplayName(const std::string& root) {
    const char letter = root.empty() ? '?' : root[0];
    char text[300];
    if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM) {
        char label[256] = {};
        if (!GetVolumeLabel(root.c_str(), label, sizeof(label))) label[0] = 0;
        if (label[0]) {
            OemToCharBuffA(label, label, static_cast<DWORD>(strlen(label)));
            std::snprintf(text, sizeof(text), "%s (%c:)", label, letter);
        } else {
            std::snprintf(text, sizeof(text), "(%c:)", letter);
        }
        return text;
    }
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(root.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME) && info.szDisplayName[0])
        return info.szDisplayName;
    std::snprintf(text, sizeof(text), "(%s)", root.c_str());
    return text;
}

}  // namespace

std::string BuildDisplayName(const FileItem& item) {
    switch (item.type) {
    case FileItemType::Parent: return item.name;
    case FileItemType::Drive: return DriveDisplayName(item.name);
    default: return kindtext::FileTitle(item.name.c_str());
    }
}

std::string UncachedTypeName(const FileItem& item) { return ShellTypeName(item.name, item.attributes, false); }

bool ShortcutTarget(const std::string& path, std::string* target) {
    ShortcutInfo info;
    // On failure target keeps what the caller had in it.
    if (!ResolveShortcut(path, &info)) return false;
    *target = info.target;
    return true;
}

}  // namespace itemplatform

uint32_t InfoStamp(const FileItem& item) {
    const FileFacts facts = FactsOf(item);
    return InfoStamp(item, facts.dosDate, facts.dosTime);
}
