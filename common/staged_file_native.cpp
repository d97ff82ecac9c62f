/*
 * The POSIX file steps behind StagedFile, with an empty temporary_ meaning there is nothing to
 * remove.
 */
#include "common/staged_file.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void StagedFile::Discard() {
    if (temporary_.empty()) return;
    unlink(temporary_.c_str());
    temporary_.clear();
}

bool CreateTemporaryFileIn(const std::string& folder, const char* prefix, std::string* path) {
    std::string pattern = folder + "/." + prefix + "XXXXXX";
    // Fills in the X's in place and creates the file, so the name is taken once the descriptor is
    // closed.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    *path = pattern;
    return true;
}

bool MoveFileReplacing(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool RemoveFile(const char* path) { return unlink(path) == 0; }
