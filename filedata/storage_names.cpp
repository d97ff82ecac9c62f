/*
 * Turns file and folder names into names a compound file accepts, and folder paths into component
 * lists for nested storages. MakeStorageKey first builds one backslash-separated path, with the
 * label or serial number in place of a removable drive's letter, and then splits it. The
 * components keep their spelling until ElementNameAnsi is applied to them one by one.
 */
#include "filedata/storage_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "filedata/name_hash.h"

namespace {

// Counted in bytes and set above kMaxElementName, because a double-byte character takes two bytes
// but only one UTF-16 unit.
constexpr size_t kElementNameSource = 33;

void SplitAtBackslashes(const std::string& path, std::vector<std::string>* out) {
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) out->push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace

std::string ElementNameAnsi(const char* name) {
    // A longer name cannot fit once converted; cutting it instead would give
    // two long multibyte names the same element.
    if (std::strlen(name) > kElementNameSource) return std::string();
    std::string out(name);
    for (char& c : out) {
        switch (c) {
        case '.': c = '*'; break;
        case '!': c = '?'; break;
        case ':': c = '|'; break;
        default: c = AsciiLower(c); break;
        }
    }
    return out;
}

StorageKey MakeStorageKey(const char* folder, VolumeClass volume, const char* label, uint32_t serial) {
    StorageKey key;
    std::string path;
    if (volume == VolumeClass::Removable) {
        key.removable = true;
        if (label && *label) {
            path = label;
        } else {
            char serialText[16];
            std::snprintf(serialText, sizeof serialText, "%08X", static_cast<unsigned>(serial));
            path = serialText;
        }
        path += '\\';
        // Skips the drive letter and colon. A:\photos with the label HOLIDAY becomes
        // HOLIDAY\\photos, and the split drops the empty piece between the two backslashes.
        if (std::strlen(folder) > 2) path += folder + 2;
    } else {
        path = folder;
        if (!path.empty() && path[0] == '\\') path.erase(0, std::min<size_t>(2, path.size()));
    }
    SplitAtBackslashes(path, &key.components);
    return key;
}
