// Argument classification against the file system.
#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "common/file_system.h"

namespace {

constexpr DWORD kFullPathBuffer = 261;

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

bool ClassifyArgument(const char* argument, std::string* path) {
    std::string name(argument ? argument : "");
    if (name.size() > 3 && name.back() == '\\') name.pop_back();

    char full[kFullPathBuffer];
    char* filePart = nullptr;
    const DWORD n = GetFullPathNameA(name.c_str(), kFullPathBuffer, full, &filePart);
    // Too long or not a path at all: the name goes on as given and fails
    // later as a missing file.
    if (n == 0 || n >= kFullPathBuffer) {
        *path = name;
        return false;
    }
    char resolved[MAX_PATH];
    *path = ResolveFileNameCase(full, resolved, sizeof(resolved)) ? resolved : full;

    if (HasWildcards(*path)) return false;
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path->c_str(), 0, &info, sizeof(info), SHGFI_ATTRIBUTES)) return false;
    return (info.dwAttributes & SFGAO_FOLDER) != 0;
}

void ClassifyArguments(const StringList& arguments, StringList* files, StringList* folders) {
    std::string path;
    for (size_t i = 0; i < arguments.Count(); ++i) {
        if (ClassifyArgument(arguments[i], &path))
            folders->Add(path.c_str());
        else
            files->Add(path.c_str());
    }
}
