/*
 * The Windows file steps behind StagedFile; clearing temporary_ makes a repeated Discard do
 * nothing.
 */
#include "common/staged_file.h"

#include <windows.h>

void StagedFile::Discard() {
    if (temporary_.empty()) return;
    // A copied file may bring its read-only attribute along.
    SetFileAttributesA(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(temporary_.c_str());
    temporary_.clear();
}

bool CreateTemporaryFileIn(const std::string& folder, const char* prefix, std::string* path) {
    char name[MAX_PATH];
    // The 0 makes Windows choose a unique name and create the empty file, which reserves it.
    if (!GetTempFileNameA(folder.c_str(), prefix, 0, name)) return false;
    *path = name;
    return true;
}

bool MoveFileReplacing(const char* from, const char* to) {
    // Write-through returns only once the move has reached the disk.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }
