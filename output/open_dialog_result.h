// The rules that turn what the system open dialog hands back into the list
// of chosen files, and the filter text it is given. Platform-neutral: the
// file system is reached through the two callbacks, so the rules are tested
// without a dialog.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

constexpr size_t kOpenNamesBufferSize = 10000;  // characters for the dialog's names
constexpr size_t kOpenMaxResults = 1000;

// Filter pairs ("text", NUL, "patterns", NUL, ...) ended by an extra NUL.
std::string BuildOpenFilter(bool offerSequences);

struct OpenResultFiles {
    // True when a path names an existing file or folder.
    std::function<bool(const std::string&)> exists;
    // The full path of a name (GetFullPathNameA on Windows); "" on failure.
    std::function<std::string(const std::string&)> fullPath;
};

// Reads the dialog's buffer (at most size characters are looked at).
// Explorer layout: the folder, then each name, each ended by NUL, the list
// ended by an empty name, or one full path. Old layout: the folder and the
// names separated by blanks, or one full path. Each entry becomes
// folder + name, or the name as given when that path does not exist, then a
// full path; at most kOpenMaxResults entries are kept. The explorer list is
// returned reversed (the last listed name first).
std::vector<std::string> BuildOpenResult(const char* buffer, size_t size, bool explorer,
                                         const OpenResultFiles& files);

// The text up to and including the path's last backslash ("" when none).
std::string FolderWithBackslash(const std::string& path);

// The name to preview from the dialog's file name text: with several names
// ("a" "b") the text between the first pair of quotes, else all of it.
std::string FirstQuotedName(const std::string& spec);
