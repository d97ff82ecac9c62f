// Copying, moving and comparing single files, and the destination's
// writability probe.
#include <cstring>
#include <string>
#include <vector>

#include "common/handles.h"
#include "common/staged_file.h"
#include "filedata/file_operations.h"
#include "filedata/transfer_rules.h"

namespace {

// Bytes per read in FilesIdentical; a shorter read there marks the end of the file.
constexpr DWORD kCompareBlock = 65000;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares drive letters only. A path without one, such as a network share, never matches, so
// MoveOneFile copies and deletes instead. Testing the first character before the second keeps an
// empty string from being read past its end.
bool SameDrive(const char* a, const char* b) {
    return a[0] && a[1] == ':' && b[0] && b[1] == ':' && Upper(a[0]) == Upper(b[0]);
}

}  // namespace

DWORD CopyOneFile(const char* source, const char* target) {
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!GetFileAttributesExA(source, GetFileExInfoStandard, &facts)) {
        const DWORD error = GetLastError();
        // A zero here would read as success to the caller.
        return error ? error : ERROR_FILE_NOT_FOUND;
    }
    const std::string folder = FolderOfPath(target);
    ULARGE_INTEGER freeBytes;
    // The size comes in two halves: high 1 and low 0 is 4294967296 bytes.
    const ULONGLONG size = (static_cast<ULONGLONG>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    // If the free space cannot be found out, the copy is tried anyway. A target without a folder
    // part is checked against the current directory's disk.
    if (GetDiskFreeSpaceExA(folder.empty() ? nullptr : folder.c_str(), &freeBytes, nullptr, nullptr) &&
        freeBytes.QuadPart < size)
        return ERROR_DISK_FULL;

    // The copy is made under a temporary name beside the target and put in
    // its place only when complete: a failed copy leaves no partial file,
    // and a target being replaced survives it.
    StagedFile staged(target);
    if (!staged.Create()) return GetLastError();
    const char* temporary = staged.TemporaryPath().c_str();
    DWORD error = 0;
    if (!CopyFileA(source, temporary, FALSE)) {
        error = GetLastError();
    } else {
        const DWORD attributes = GetFileAttributesA(temporary);
        // CopyFile carries the source's attributes over, so a read-only source gives a read-only
        // temporary file. That one bit is cleared before the commit and the others stay.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(temporary, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!staged.Commit()) error = GetLastError();
    }
    // Windows has two codes for a full disk; callers get the same one as from the check made
    // before copying.
    if (error == ERROR_HANDLE_DISK_FULL) error = ERROR_DISK_FULL;
    return error;
}

DWORD MoveOneFile(const char* source, const char* target) {
    if (SameDrive(source, target)) {
        if (MoveFileA(source, target)) return 0;
        DWORD error = GetLastError();
        // The plain rename refuses an existing target, so replacing is a second, explicit attempt.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            // Replaced in one step, so a failure keeps the old target.
            if (MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING)) return 0;
            return GetLastError();
        }
        // One drive letter can span several file systems.
        if (error != ERROR_NOT_SAME_DEVICE) return error;
    }
    if (const DWORD error = CopyOneFile(source, target)) return error;
    // The source goes only after the copy is complete. If the deletion fails, both files exist and
    // the error is returned.
    if (!DeleteFileA(source)) return GetLastError();
    return 0;
}

// Returns -1 when the first file cannot be opened, -2 for the second and -3 when a size or a read
// fails. Sharing allows other readers only, so a file someone has open for writing cannot be
// opened here.
int FilesIdentical(const char* a, const char* b) {
    KernelHandle first(CreateFileA(a, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!first) return -1;
    KernelHandle second(CreateFileA(b, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!second) return -2;
    LARGE_INTEGER sizeA, sizeB;
    if (!GetFileSizeEx(first.get(), &sizeA) || !GetFileSizeEx(second.get(), &sizeB)) return -3;
    if (sizeA.QuadPart != sizeB.QuadPart) return 0;
    std::vector<char> blockA(kCompareBlock), blockB(kCompareBlock);
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!ReadFile(first.get(), blockA.data(), kCompareBlock, &readA, nullptr) ||
            !ReadFile(second.get(), blockB.data(), kCompareBlock, &readB, nullptr))
            return -3;
        if (readA != readB || std::memcmp(blockA.data(), blockB.data(), readA) != 0) return 0;
        // A file of exactly 130000 bytes gives two full blocks and then a read of 0 bytes, which
        // compares equal and ends the loop here.
        if (readA < kCompareBlock) return 1;
    }
}

ProbeResult ProbeWritable(const std::string& folder, DWORD* errorOut) {
    DWORD error = 0;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_PATH_NOT_FOUND;
    } else {
        // A file of the probe's name that is already there is somebody's:
        // the probe takes another name instead of touching it, and removes
        // only the file it created itself.
        for (int n = 1; n <= 20; ++n) {
            const std::string name = n == 1 ? "~~~~~~~~.qrn" : "~~~~~~~~" + std::to_string(n) + ".qrn";
            // CREATE_NEW fails on an existing name instead of opening it, and the delete-on-close
            // flag needs the DELETE access asked for here.
            KernelHandle probe(CreateFileA(JoinFolder(folder, name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
            if (probe) {
                error = 0;
                break;
            }
            error = GetLastError();
            // Only a name already taken is worth another try. If all 20 names are taken, the last
            // error stays and ends up as OtherError.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
    }
    if (errorOut) *errorOut = error;
    switch (error) {
    case 0:
        return ProbeResult::Writable;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ProbeResult::PathNotFound;
    case ERROR_ACCESS_DENIED:
        return ProbeResult::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return ProbeResult::WriteProtected;
    case ERROR_NOT_READY:
        return ProbeResult::NotReady;
    default:
        return ProbeResult::OtherError;
    }
}
