// Image texts without the Windows shell: paths are taken as written, the file
// title is the last path component, and shortcuts never resolve.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>

#include "imagelib/image_kind_platform.h"

namespace kindtext {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAbsolute(const char* path) {
    if (IsSeparator(path[0])) return true;
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

std::string FullPathName(const char* path) {
    if (IsAbsolute(path)) return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder))) return path;
    std::string full = folder;
    if (full.empty() || !IsSeparator(full.back())) full += '/';
    return full + path;
}

std::string FileTitle(const char* path) {
    const char* title = path;
    for (const char* p = path; *p; ++p)
        if (IsSeparator(*p) || *p == ':') title = p + 1;
    return std::string(title).substr(0, 255);
}

std::string FromOemCodePage(const std::string& text) { return text; }

bool ResolveShortcut(const char*, std::string*) { return false; }

}  // namespace kindtext
