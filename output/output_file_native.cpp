/*
 * Carries out the output file steps with POSIX calls; mkstemp both picks a free name and creates
 * the file, so its descriptor is closed at once.
 */
#include "output/output_file.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

bool CreateTemporaryFileIn(const std::string& folder, std::string* path) {
    std::string pattern = folder + "/.pxrXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    *path = pattern;
    return true;
}

bool MoveFileReplacing(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool RemoveFile(const char* path) { return unlink(path) == 0; }
