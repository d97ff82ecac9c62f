// Path and file-name rules shared by every window. Paths are ANSI text of at
// most kMaxPath bytes (terminator included); a result that would not fit
// makes the helper fail and leaves a valid (possibly empty) output.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

constexpr size_t kMaxPath = 260;

// A heap copy (free with delete[]); null gives an empty string.
char* DuplicateString(const char* text);

// out = folder, a backslash when needed, name.
bool JoinPath(char* out, size_t outSize, const char* folder, const char* name);

// The text after the last backslash, else after the last colon, else all.
const char* FileNamePart(const char* path);

// The extension of the file part, from its last "." (or the end when none).
const char* ExtensionPart(const char* path);

// path with the text after the last "." of its file part replaced by ext
// (without a dot); null or empty ext removes the dot; no dot appends one.
bool ChangeExtension(const char* path, const char* ext, char* out, size_t outSize);

// In place: appends a missing backslash, cuts a drive path to "X:\" and a
// UNC path after its fourth backslash. Fails for an empty text or a UNC
// path with fewer than four backslashes. path holds kMaxPath bytes.
bool GetRootOfPath(char* path, size_t pathSize = kMaxPath);

// True for exactly "X:\" or a UNC path ending right after its fourth backslash.
bool IsRootPath(const char* path);

// The first path, trying name_2, name_3 … (or counting on from a number
// after the separator), for which no readable file exists.
bool MakeUniqueFileName(const char* path, char* out, size_t outSize, char separator = 0);

// The counting rule of MakeUniqueFileName with its own test of a taken
// name; empty when no free name of at most maxLength characters was found.
std::string NextFreeName(const std::string& path, char separator,
                         const std::function<bool(const std::string&)>& taken, size_t maxLength);

// True when a file of that name exists and can be opened for reading.
bool FileReadable(const char* path);
