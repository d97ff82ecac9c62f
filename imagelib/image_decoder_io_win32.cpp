// Win32 files and module resources.
#include "imagelib/image_decoder_io.h"

namespace decoder_io {

// Backs the decoder's source I/O with Win32 file handles and resources embedded in a module.
// Opening yields a handle that the read, seek and size calls share until it is closed, and its
// file pointer carries over between them. Resource data is used in place, so its pointer depends
// on the module staying loaded.
gfx::FileHandle InvalidFile() { return INVALID_HANDLE_VALUE; }
// CreateFile reports failure as INVALID_HANDLE_VALUE, while a zero-initialised handle is null;
// both count as closed.
bool IsOpen(gfx::FileHandle file) { return file != INVALID_HANDLE_VALUE && file != nullptr; }

bool OpenForRead(const char* name, gfx::FileHandle* out) {
    *out = INVALID_HANDLE_VALUE;
    if (!name || !*name) return false;
    HANDLE file = ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    *out = file;
    return true;
}

void CloseFile(gfx::FileHandle file) {
    if (IsOpen(file)) ::CloseHandle(file);
}

bool ReadFile(gfx::FileHandle file, void* buffer, size_t count, size_t* got) {
    *got = 0;
    auto* p = static_cast<uint8_t*>(buffer);
    while (*got < count) {
        // The system call takes a 32-bit count, so large requests are split into pieces of 1 GiB:
        // 2.5 GiB takes reads of 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(count - *got > 0x40000000u ? 0x40000000u : count - *got);
        DWORD n = 0;
        if (!::ReadFile(file, p + *got, chunk, &n, nullptr)) return false;
        // Success with zero bytes marks the end of the file; the caller learns of it from a short
        // *got.
        if (n == 0) break;
        *got += n;
    }
    return true;
}

bool SeekFile(gfx::FileHandle file, int64_t offset, int origin, int64_t* newPosition) {
    static const DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (origin < 0 || origin > 2) return false;
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!::SetFilePointerEx(file, distance, &result, kMethod[origin])) return false;
    if (newPosition) *newPosition = result.QuadPart;
    return true;
}

bool FileSize(gfx::FileHandle file, int64_t* size) {
    LARGE_INTEGER result;
    if (!::GetFileSizeEx(file, &result)) return false;
    *size = result.QuadPart;
    return true;
}

bool LoadRcData(gfx::ModuleHandle module, const char* name, uintptr_t id, void** handle, const uint8_t** data,
                int64_t* size) {
    *handle = nullptr;
    LPCSTR key = name ? name : MAKEINTRESOURCEA(id);
    // Id 0 with no name identifies nothing, so it is refused before the key is used.
    if (!name && id == 0) return false;
    HRSRC found = ::FindResourceA(module, key, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!found) return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    if (!loaded) return false;
    const void* locked = ::LockResource(loaded);
    if (!locked) return false;
    *handle = loaded;
    *data = static_cast<const uint8_t*>(locked);
    *size = static_cast<int64_t>(::SizeofResource(module, found));
    return true;
}

void FreeRcData(void* handle) {
    if (handle) ::FreeResource(static_cast<HGLOBAL>(handle));
}

}  // namespace decoder_io
