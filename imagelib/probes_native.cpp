// Probe services without Windows: plain POSIX files, no shortcuts, modules
// as tables of named blocks, a 96 pixels-per-inch screen.
#include "imagelib/probes.h"

#include <fcntl.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace probe_platform {

std::string ResolveShortcut(const char* path) { return path ? path : ""; }

// Only regular files: opening a pipe or a device for a look at its header
// could block or never end.
bool IsReadable(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// Reads until max bytes or the end of the file.
bool ReadFully(int fd, uint8_t* buffer, size_t max, size_t* got) {
    size_t total = 0;
    while (total < max) {
        const ssize_t n = ::read(fd, buffer + total, max - total);
        if (n < 0) return false;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    *got = total;
    return true;
}

}  // namespace

bool ReadFileHead(const char* path, uint8_t* buffer, size_t max, size_t* got) {
    if (!IsReadable(path)) return false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool ok = ReadFully(fd, buffer, max, got);
    ::close(fd);
    return ok;
}

bool SeekHandle(gfx::FileHandle file, int64_t offset) {
    return ::lseek(file, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool ReadSliceHead(gfx::FileHandle file, int64_t offset, uint8_t* buffer, size_t max, size_t* got) {
    if (!SeekHandle(file, offset)) return false;
    const bool ok = ReadFully(file, buffer, max, got);
    return SeekHandle(file, offset) && ok;
}

bool FindResourceData(gfx::ModuleHandle module, const char* name, const void** data, size_t* size) {
    // Integer resource ids have no native table entries.
    if (!module || reinterpret_cast<uintptr_t>(name) < 0x10000) return false;
    const NativeModule* table = static_cast<const NativeModule*>(module);
    for (size_t i = 0; i < table->count; ++i) {
        const NativeResource& resource = table->resources[i];
        if (resource.name && std::strcmp(resource.name, name) == 0 && resource.data && resource.size > 0) {
            *data = resource.data;
            *size = resource.size;
            return true;
        }
    }
    return false;
}

void ScreenPixelsPerInch(int* x, int* y) {
    *x = 96;
    *y = 96;
}

}  // namespace probe_platform
