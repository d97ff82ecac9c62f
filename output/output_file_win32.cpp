/*
 * Carries out the output file steps with Win32 ANSI calls; the zero given to GetTempFileNameA
 * makes it choose a unique name and create the file.
 */
#include "output/output_file.h"

#include <windows.h>

bool CreateTemporaryFileIn(const std::string& folder, std::string* path) {
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "pxr", 0, name)) return false;
    *path = name;
    return true;
}

bool MoveFileReplacing(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }
