// What the image texts need from the platform: full path names, the shell's
// file title, code-page conversion and shortcut resolution.
#pragma once

#include <string>

namespace kindtext {

// The full path name of path (made absolute against the current folder).
std::string FullPathName(const char* path);
// The name the shell shows for path (at most 255 characters).
std::string FileTitle(const char* path);
// OEM code page to ANSI; unchanged where there is no such distinction.
std::string FromOemCodePage(const std::string& text);
// The target of a shell shortcut file; false when it has none.
bool ResolveShortcut(const char* path, std::string* target);

}  // namespace kindtext
