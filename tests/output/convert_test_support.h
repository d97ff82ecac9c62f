// Shared by the conversion tests: the files of a folder and options records.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/convert_options.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace convert_test {

// The plain files of dir, sorted (a temporary output file shows as one).
inline std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "/*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
#else
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_type != DT_DIR) names.push_back(e->d_name);
        closedir(d);
    }
#endif
    std::sort(names.begin(), names.end());
    return names;
}

inline ConvertOptions Options(ImageKind format, int32_t rule, bool removeSource = false) {
    ConvertOptions options;
    options.outputFormat = format;
    options.existingFile = rule;
    options.removeSource = removeSource ? 1 : 0;
    return options;
}

}  // namespace convert_test
