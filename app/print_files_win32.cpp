#include "app/print_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "output/path_helpers.h"

namespace {

bool IsPattern(const char* path) { return std::strpbrk(FileNamePart(path), "*?") != nullptr; }

// The files of pattern's folder matching it; FindFirstFileA does the matching.
void ExpandPattern(const char* pattern, StringList* out) {
    const std::string folder(pattern, FileNamePart(pattern));
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
    char path[kMaxPath];
    for (const std::string& name : names) {
        if (JoinPath(path, sizeof(path), folder.c_str(), name.c_str())) out->Add(path);
    }
}

}  // namespace

void BuildPrintList(const StringList& files, StringList* out) {
    for (size_t i = 0; i < files.Count(); ++i) {
        if (IsPattern(files[i]))
            ExpandPattern(files[i], out);
        else
            out->Add(files[i]);
    }
}

bool PrintFileList(HINSTANCE, const StringList& files, PrintOptions*) {
    if (files.Empty()) return false;
    MessageBoxA(nullptr, "Printing is not available in this version of Pixora 32 yet.", "Pixora 32",
                MB_OK | MB_ICONINFORMATION);
    return false;
}
