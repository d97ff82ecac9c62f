// The target of a shell shortcut (.lnk) file, read through the shell's link
// object. Windows only.
#pragma once

#include <string>

// raw: the path as the link stores it (environment variables unexpanded).
// False when path is no readable link or names no file.
bool ShortcutTarget(const char* path, bool raw, std::string* target);
