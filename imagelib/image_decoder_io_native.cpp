// POSIX files; resources come from a NativeModule table.
#include "imagelib/image_decoder_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagelib/image_decoder.h"

namespace decoder_io {

// Backs the decoder's source I/O with POSIX descriptors and a table of named memory blocks.
// Opening yields a descriptor that the read, seek and size calls share until it is closed, and its
// file position carries over between them. Resource lookup stands apart: it hands out pointers
// into the caller's table and copies nothing.
gfx::FileHandle InvalidFile() { return -1; }
bool IsOpen(gfx::FileHandle file) { return file >= 0; }

bool OpenForRead(const char* name, gfx::FileHandle* out) {
    *out = -1;
    if (!name || !*name) return false;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A directory can be opened read-only too, so it is refused here instead of at the first read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    *out = fd;
    return true;
}

void CloseFile(gfx::FileHandle file) {
    if (file >= 0) ::close(file);
}

bool ReadFile(gfx::FileHandle file, void* buffer, size_t count, size_t* got) {
    *got = 0;
    auto* p = static_cast<uint8_t*>(buffer);
    // One read may bring less than was asked: if 60 of 100 bytes arrive, the next pass asks for 40
    // at offset 60.
    while (*got < count) {
        const ssize_t n = ::read(file, p + *got, count - *got);
        if (n < 0) {
            // A signal arrived before data did, so asking again loses nothing.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        *got += static_cast<size_t>(n);
    }
    return true;
}

bool SeekFile(gfx::FileHandle file, int64_t offset, int origin, int64_t* newPosition) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return false;
    const off_t result = ::lseek(file, static_cast<off_t>(offset), kWhence[origin]);
    if (result < 0) return false;
    if (newPosition) *newPosition = result;
    return true;
}

bool FileSize(gfx::FileHandle file, int64_t* size) {
    struct stat st;
    if (::fstat(file, &st) != 0) return false;
    *size = st.st_size;
    return true;
}

bool LoadRcData(gfx::ModuleHandle module, const char* name, uintptr_t id, void** handle, const uint8_t** data,
                int64_t* size) {
    *handle = nullptr;
    const auto* table = static_cast<const NativeModule*>(module);
    // Table entries have names alone, so an integer id cannot be looked up.
    if (!table || !name || id != 0) return false;
    for (size_t i = 0; i < table->count; ++i) {
        const NativeResource& r = table->resources[i];
        if (r.name && std::strcmp(r.name, name) == 0 && r.data) {
            *handle = const_cast<NativeResource*>(&r);
            *data = static_cast<const uint8_t*>(r.data);
            *size = static_cast<int64_t>(r.size);
            return true;
        }
    }
    return false;
}

// The handle points into the module's own table; there is nothing to release.
void FreeRcData(void*) {}

}  // namespace decoder_io
