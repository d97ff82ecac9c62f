// Probe services on Windows: files opened with sharing allowed, shortcuts
// resolved through the shell's link object, RCDATA resources, the screen's
// logical resolution.
#include "imagelib/probes.h"
#include "imagelib/shell_link.h"
#include "imagelib/win32_handles.h"

#include <cstring>

namespace probe_platform {

namespace {

// The length test comes first so that path + n - 4 stays inside the string; the extension matches
// in any letter case, so "a.LNK" counts.
bool EndsWithLnk(const char* path) {
    const size_t n = std::strlen(path);
    return n >= 4 && _stricmp(path + n - 4, ".lnk") == 0;
}

HANDLE OpenForReading(const char* path) {
    return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// ReadFile may deliver fewer bytes than asked for, so the loop goes on until max is reached or a
// successful read of 0 bytes marks the end of the file. A short file is a success with *got below
// max; after a read error *got is left unset.
bool ReadFully(HANDLE file, uint8_t* buffer, size_t max, size_t* got) {
    size_t total = 0;
    while (total < max) {
        DWORD n = 0;
        if (!::ReadFile(file, buffer + total, static_cast<DWORD>(max - total), &n, nullptr)) return false;
        if (n == 0) break;
        total += n;
    }
    *got = total;
    return true;
}

}  // namespace

std::string ResolveShortcut(const char* path) {
    if (!path) return "";
    if (!EndsWithLnk(path)) return path;
    std::string target;
    return ShortcutTarget(path, false, &target) ? target : std::string(path);
}

bool IsReadable(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return static_cast<bool>(KernelHandle(OpenForReading(path)));
}

bool ReadFileHead(const char* path, uint8_t* buffer, size_t max, size_t* got) {
    const KernelHandle file(OpenForReading(path));
    return file && ReadFully(file.get(), buffer, max, got);
}

bool SeekHandle(gfx::FileHandle file, int64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = offset;
    return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

bool ReadSliceHead(gfx::FileHandle file, int64_t offset, uint8_t* buffer, size_t max, size_t* got) {
    if (!SeekHandle(file, offset)) return false;
    const bool ok = ReadFully(file, buffer, max, got);
    // The seek stands before ok so that the position is restored after a failed read too.
    return SeekHandle(file, offset) && ok;
}

bool FindResourceData(gfx::ModuleHandle module, const char* name, const void** data, size_t* size) {
    HRSRC info = ::FindResourceA(module, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!info) return false;
    HGLOBAL loaded = ::LoadResource(module, info);
    // The pointer leads into the loaded module's own data, so there is nothing to free here or in
    // the caller.
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return false;
    *data = bytes;
    *size = ::SizeofResource(module, info);
    return *size > 0;
}

// 96 is set first and stays as the answer when no screen context is available.
void ScreenPixelsPerInch(int* x, int* y) {
    *x = 96;
    *y = 96;
    HDC dc = ::GetDC(nullptr);
    if (!dc) return;
    *x = ::GetDeviceCaps(dc, LOGPIXELSX);
    *y = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
}

}  // namespace probe_platform
