/*
 * Wraps the ANSI Win32 calls for paths, folder listings, volumes and the system version. The path
 * functions work in MAX_PATH buffers, build their result in a std::string and hand it over through
 * CopyOut, which refuses to truncate. Failure is reported by the return value, and MakeFolderPath
 * can also show a message box.
 */
#include "common/file_system.h"

#include "common/handles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/path_helpers.h"

namespace {

// Copies all or nothing: five characters need an outSize of 6 for the terminator. When the text
// does not fit, out becomes an empty string, provided it has room for one.
bool CopyOut(const std::string& text, char* out, size_t outSize) {
    if (outSize == 0 || text.size() >= outSize) {
        if (outSize) out[0] = 0;
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool HasWildcards(const char* s) { return std::strpbrk(s, "*?") != nullptr; }

// The on-disk spelling of one existing path.
bool ResolveExisting(const char* path, std::string* out) {
    char full[MAX_PATH];
    char* filePart = nullptr;
    DWORD n = GetFullPathNameA(path, sizeof(full), full, &filePart);
    // A result of sizeof(full) or more is the size the call would have needed, and full is then
    // not usable.
    if (n == 0 || n >= sizeof(full)) return false;
    WIN32_FIND_DATAA data;
    // The temporary owner closes the find handle at the end of this condition; data is already
    // filled by then.
    if (!FindHandle(FindFirstFileA(full, &data))) return false;
    std::string folder(full, static_cast<size_t>(FileNamePart(full) - full));
    *out = folder + data.cFileName;
    return true;
}

}  // namespace

bool GetFolderOfPath(const char* path, char* out, size_t outSize) {
    char full[MAX_PATH];
    char* filePart = nullptr;
    DWORD n = GetFullPathNameA(path, sizeof(full), full, &filePart);
    // filePart is null when the path ends in a backslash, as "C:\a\" does.
    if (n == 0 || n >= sizeof(full) || !filePart || !*filePart) return false;
    std::string folder(static_cast<const char*>(full), static_cast<const char*>(filePart));
    // "C:\a\b.txt" gives "C:\a\", which is cut to "C:\a". "C:\b.txt" gives "C:\", kept because
    // "C:" would mean the drive's current folder.
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
    return CopyOut(folder, out, outSize);
}

bool ResolveFileNameCase(const char* nameOrPattern, char* out, size_t outSize) {
    std::string resolved;
    if (!HasWildcards(nameOrPattern)) {
        return ResolveExisting(nameOrPattern, &resolved) && CopyOut(resolved, out, outSize);
    }
    const char* name = FileNamePart(nameOrPattern);
    std::string folder(nameOrPattern, name);
    // A bare pattern such as "*.bmp" refers to the current folder; the next line cuts this to ".".
    if (folder.empty()) folder = ".\\";
    // FindFirstFileA fails on a name with a trailing backslash, so it goes before the folder is
    // looked up.
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
    if (!ResolveExisting(folder.c_str(), &resolved)) return false;
    char joined[MAX_PATH];
    // The pattern itself is joined back as typed.
    return JoinPath(joined, sizeof(joined), resolved.c_str(), name) && CopyOut(joined, out, outSize);
}

std::vector<std::string> FolderFileNames(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    char search[MAX_PATH];
    if (!JoinPath(search, sizeof(search), folder.c_str(), pattern)) return names;
    WIN32_FIND_DATAA data;
    FindHandle find(FindFirstFileA(search, &data));
    if (!find) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find.get(), &data));
    // The file system returns names in no promised order, so they are sorted here.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a.c_str(), -1, b.c_str(), -1) ==
               CSTR_LESS_THAN;
    });
    return names;
}

// Reads the directory entry without opening the file, so a file locked by another program still
// answers. Either output may be null; the time is converted to local time.
bool GetFileTimeAndSize(const char* path, FILETIME* lastWrite, DWORD* size) {
    WIN32_FIND_DATAA data;
    if (!FindHandle(FindFirstFileA(path, &data))) return false;
    if (lastWrite) FileTimeToLocalFileTime(&data.ftLastWriteTime, lastWrite);
    if (size) *size = data.nFileSizeLow;
    return true;
}

bool GetVolumeLabel(const char* root, char* out, size_t outSize) {
    return GetVolumeInformationA(root, out, static_cast<DWORD>(outSize), nullptr, nullptr, nullptr, nullptr, 0) !=
           0;
}

bool GetDiskSpace(const char* path, uint64_t* freeBytes, uint64_t* totalBytes) {
    char root[MAX_PATH];
    if (std::strlen(path) >= sizeof(root)) return false;
    // GetRootOfPath gets a copy because it works on the buffer it is given.
    std::strcpy(root, path);
    if (!GetRootOfPath(root, sizeof(root))) return false;
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return false;
    // Counted in 64 bits so volumes above 4 GB report their true size.
    const uint64_t cluster = uint64_t(sectorsPerCluster) * bytesPerSector;
    // With 8 sectors of 512 bytes a cluster has 4096 bytes, so 1048576 free clusters make
    // 4294967296 bytes.
    if (freeBytes) *freeBytes = cluster * freeClusters;
    if (totalBytes) *totalBytes = cluster * totalClusters;
    return true;
}

bool MakeFolderPath(const char* path) {
    std::string p = path;
    if (p.size() >= MAX_PATH) return false;
    size_t pos = 0;
    // UNC: the server and share are never folders to create.
    if (p.size() > 2 && p[0] == '\\' && p[1] == '\\') {
        pos = p.find('\\', 2);
        pos = pos == std::string::npos ? p.size() : p.find('\\', pos + 1);
        // A path that ends at the share leaves nothing to create.
        if (pos == std::string::npos) return true;
    } else if (!p.empty() && p[0] == '\\') {
        pos = 1;
    }
    // Each round extends the prefix by one part: "C:\a\b" yields "C:", "C:\a" and "C:\a\b".
    // Folders made before a failure stay.
    while (pos < p.size()) {
        size_t next = p.find('\\', pos);
        if (next == std::string::npos) next = p.size();
        std::string prefix = p.substr(0, next);
        pos = next + 1;
        // Skips drive names and the empty part between doubled backslashes.
        if (prefix.empty() || prefix.back() == ':' || prefix.back() == '\\') continue;
        DWORD attributes = GetFileAttributesA(prefix.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (!CreateDirectoryA(prefix.c_str(), nullptr)) {
            DWORD error = GetLastError();
            // The folder was absent a moment ago, so something else has just created it. A file of
            // that name had valid attributes above and is reported as an error.
            if (error == ERROR_ALREADY_EXISTS && attributes == INVALID_FILE_ATTRIBUTES) continue;
            std::string text = "Could not create path:\n" + prefix + "\n";
            text += error == ERROR_ACCESS_DENIED ? "Permission denied" : "Invalid path";
            MessageBoxA(nullptr, text.c_str(), "Create Directory", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

namespace {

OSVERSIONINFOA VersionInfo() {
    OSVERSIONINFOA info = {};
    // GetVersionExA requires the size to be set beforehand. If it fails, the zeros remain and
    // IsNewShell returns false.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(&info);
#pragma GCC diagnostic pop
    return info;
}

}  // namespace

DWORD GetPlatformId() { return VersionInfo().dwPlatformId; }

bool IsNewShell() { return VersionInfo().dwMajorVersion > 3; }
