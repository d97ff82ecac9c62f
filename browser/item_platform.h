// What a FileItem needs from the platform: its label, its type text and a
// shortcut's target. On Windows these come from the shell.
#pragma once

#include <string>

struct FileItem;

namespace itemplatform {

// Parent: the name; Drive: the shell's name for the root (CD-ROM drives by
// their label); others: the shell's file title.
std::string BuildDisplayName(const FileItem& item);
// The type text without the type cache (after a rename).
std::string UncachedTypeName(const FileItem& item);
// The target of the shortcut file at path; false when it does not resolve.
bool ShortcutTarget(const std::string& path, std::string* target);

}  // namespace itemplatform
