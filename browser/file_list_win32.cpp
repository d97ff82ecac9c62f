// Reading a folder into the list, the drive items and the system icons.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "browser/file_list.h"
#include "browser/shell_types.h"
#include "browser/text_compare.h"
#include "common/handles.h"

namespace {

uint64_t TimeValue(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// FileTimeToLocalFileTime applies today's offset to every time; taking it
// once keeps the per-entry work at a subtraction.
int64_t LocalTimeOffset() {
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    if (!FileTimeToLocalFileTime(&now, &local)) return 0;
    // One hour ahead of UTC gives 36,000,000,000.
    return static_cast<int64_t>(TimeValue(local) - TimeValue(now));
}

bool IsShortcutName(const char* name) { return CompareNoCase(NameExtension(name), "lnk") == 0; }

std::string JoinedPath(const std::string& folder, const char* name) {
    std::string path = folder;
    // After "C:" no backslash is added, so the path stays relative to that drive's current
    // directory; an empty folder leaves the bare name.
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    return path + name;
}

std::unique_ptr<FileItem> ItemFromEntry(const WIN32_FIND_DATAA& entry, int64_t localOffset) {
    auto item = std::make_unique<FileItem>();
    item->name = entry.cFileName;
    item->size = (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    item->attributes = entry.dwFileAttributes;
    // A negative offset becomes a large unsigned value, and the wrapping addition then subtracts:
    // one hour behind UTC takes off 36,000,000,000.
    item->lastWrite = TimeValue(entry.ftLastWriteTime) + static_cast<uint64_t>(localOffset);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        item->type = std::strcmp(entry.cFileName, "..") == 0 ? FileItemType::Parent : FileItemType::Folder;
    item->isContainer = item->type != FileItemType::File;
    return item;
}

}  // namespace

bool FileList::Enumerate(const std::string& folder, const std::string& filter, bool matchFilter) {
    const DWORD folderAttributes = GetFileAttributesA(folder.empty() ? "." : folder.c_str());
    // Tested before Clear, so a missing folder leaves the old items and folder_ in place.
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    Clear();
    // CachedTypeName builds its path from folder_, so this comes before the loop.
    folder_ = folder;
    // With matching, all entries are read and MatchFilter marks them afterwards; otherwise the
    // search itself leaves out what doesn't fit, sub-folders included.
    const std::string pattern = matchFilter || filter.empty() ? "*" : filter;
    WIN32_FIND_DATAA entry;
    FindHandle find(FindFirstFileA(JoinedPath(folder, pattern.c_str()).c_str(), &entry));
    if (find) {
        const int64_t localOffset = LocalTimeOffset();
        do {
            // continue still runs the while condition, so the search moves on.
            if (std::strcmp(entry.cFileName, ".") == 0) continue;
            std::unique_ptr<FileItem> item = ItemFromEntry(entry, localOffset);
            if (item->type != FileItemType::File) {
                item->typeName = kFolderTypeName;
            } else {
                if (IsShortcutName(entry.cFileName)) {
                    ShortcutInfo shortcut;
                    // A shortcut that doesn't resolve stays an ordinary file. One that does keeps
                    // type File, even when it opens as a folder.
                    if (ResolveShortcut(JoinedPath(folder, entry.cFileName), &shortcut)) {
                        item->isShortcut = true;
                        item->isContainer = shortcut.targetIsFolder;
                    }
                }
                item->typeName = CachedTypeName(*item);
            }
            Add(std::move(item));
        } while (FindNextFileA(find.get(), &entry));
    }
    if (matchFilter && !filter.empty() && filter != "*.*") MatchFilter(filter);
    return true;
}

// The first file of an extension supplies the path and attributes for the shell query; later ones
// reuse its text.
const std::string& FileList::CachedTypeName(const FileItem& item) {
    FileTypeEntry& type = types_.Get(FileTypeCache::KeyOf(item.name));
    if (!type.typeKnown) {
        type.typeName = ShellTypeName(JoinedPath(folder_, item.name.c_str()), item.attributes, true);
        type.typeKnown = true;
    }
    return type.typeName;
}

void FileList::AddDrives() {
    // Only the letters in use are asked about: each question costs Wine
    // about half a millisecond.
    const DWORD letters = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 is A, so C is bit 2.
        if (!(letters & (1u << (letter - 'A')))) continue;
        char root[4];
        std::snprintf(root, sizeof(root), "%c:\\", letter);
        if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) continue;
        Add(MakeDriveItem(root));
    }
}

int FileList::SmallIconIndex(FileItem& item) { return IconIndex(item, true); }
int FileList::LargeIconIndex(FileItem& item) { return IconIndex(item, false); }

// Looks for the index in the item, then in the entry of its extension, then asks the shell,
// storing the answer in the item and, when files of the type share an icon, in the type entry.
int FileList::IconIndex(FileItem& item, bool small) {
    int32_t& slot = small ? item.smallIcon : item.largeIcon;
    if (slot != -1) return slot;
    const char* extension = NameExtension(item.name);
    // Folders, drives and files without an extension have no type entry and are asked about one by
    // one.
    FileTypeEntry* type = item.IsPlainFile() && *extension ? &types_.Get(FileTypeCache::KeyOf(item.name)) : nullptr;
    if (type) {
        const int32_t cached = small ? type->smallIcon : type->largeIcon;
        if (cached >= 0) return slot = cached;
    }
    std::string path = item.type == FileItemType::Drive ? item.name : JoinedPath(folder_, item.name.c_str());
    // The parent by its own path: Wine looks a path ending in ".." up in
    // the folder's listing, about 400 ms in a folder of 100 000 files.
    if (item.type == FileItemType::Parent) {
        char parent[MAX_PATH];
        const DWORD n = GetFullPathNameA(path.c_str(), sizeof(parent), parent, nullptr);
        // A result of sizeof(parent) or more is the size needed, not a length; path then keeps its
        // "..".
        if (n > 0 && n < sizeof(parent)) path = parent;
    }
    const bool firstOfType = type && type->smallIcon == -1 && type->largeIcon == -1;
    // Whether icons differ is asked only while neither size is cached; a type with one index
    // stored is taken to share its icons.
    const bool perFile = type && (type->smallIcon == kIconPerFile || (firstOfType && IconsDifferPerFile(extension)));
    slot = ShellIconIndex(path, item.attributes, small, type && !perFile);
    if (type && type->smallIcon != kIconPerFile) {
        if (perFile) {
            // Both sizes are marked, so a later request for either finds it by testing smallIcon
            // alone.
            type->smallIcon = type->largeIcon = kIconPerFile;
        } else {
            (small ? type->smallIcon : type->largeIcon) = slot;
        }
    }
    return slot;
}
