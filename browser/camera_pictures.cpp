/*
 * Turns the library's raw name array into a list of pictures, dropping entries whose names fail
 * the file-name test.
 */
#include <cstring>

#include "browser/camera_pictures.h"

namespace {

bool UsableName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Unsigned, so bytes from 128 up are not below 32; testing that first keeps NUL from matching
    // strchr's terminator.
    for (unsigned char c : name)
        if (c < 32 || std::strchr("\\/:*?\"<>|", c)) return false;
    return true;
}

}  // namespace

std::vector<CameraPicture> CameraPictures(const camera::NameEntry* entries, size_t count) {
    std::vector<CameraPicture> pictures;
    for (size_t i = 0; i < count; ++i) {
        const camera::NameEntry& e = entries[i];
        CameraPicture p;
        // Three entries with a bad second name give numbers 1 and 3.
        p.number = static_cast<int>(i + 1);
        const void* end = std::memchr(e.name, 0, sizeof e.name);
        p.name.assign(e.name, end ? static_cast<const char*>(end) - e.name : sizeof e.name);
        p.size = e.size;
        if (UsableName(p.name)) pictures.push_back(std::move(p));
    }
    return pictures;
}
