// File, folder and volume helpers over the Win32 file system calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The folder of path's full path (drive roots keep their backslash); fails
// when the path has no file part. out holds 256 bytes.
bool GetFolderOfPath(const char* path, char* out, size_t outSize = 256);
// The file (or a pattern's folder) as the file system spells it.
bool ResolveFileNameCase(const char* nameOrPattern, char* out, size_t outSize);
bool GetFileTimeAndSize(const char* path, FILETIME* lastWrite, DWORD* size);
// Names of the files (folders left out) in folder matching pattern, in the
// file list's name order: user locale, case ignored, string sort.
std::vector<std::string> FolderFileNames(const std::string& folder, const char* pattern);
bool GetVolumeLabel(const char* root, char* out, size_t outSize = 256);
// Free and total bytes of the volume of path, as 64-bit counts.
bool GetDiskSpace(const char* path, uint64_t* freeBytes, uint64_t* totalBytes);
// Creates every missing folder of path from the top down; on failure shows
// "Could not create path" with the reason and fails.
bool MakeFolderPath(const char* path);
DWORD GetPlatformId();
bool IsNewShell();
