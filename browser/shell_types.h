// The shell's and the registry's knowledge of files, for the file list: type
// texts, system icon indexes, shortcut targets. Windows only.
#pragma once

#include <windows.h>

#include <string>

// The type text of the file at path, in order: the shell's for the file,
// (when byNameToo) the shell's for an ordinary file of that name, "File
// Folder" for a folder, the registry's class text for the extension ("%s
// File" when it is not registered); "" for a name without an extension.
std::string ShellTypeName(const std::string& path, DWORD attributes, bool byNameToo);
// The system image list index of path's icon, small or large; asked again
// by name and attributes alone when the file itself gives none; -1 if both
// fail. byName asks by name and attributes first, for a file whose icon is
// its extension's: asked by path, Wine finds the file on disk again, about
// 50 ms an extension in a folder of 100 000 files.
int ShellIconIndex(const std::string& path, DWORD attributes, bool small, bool byName = false);
// Whether files of the extension (without dot) have icons of their own:
// ".lnk", ".exe", a "DefaultIcon" with "%" in it or an icon handler on the
// extension's key or on its class.
bool IconsDifferPerFile(const std::string& extension);

struct ShortcutInfo {
    std::string target;
    bool targetIsFolder = false;
};
// Resolves the shortcut file at path without any user interface, giving up
// after 1000 ms; false when it does not resolve (no target, or a target that
// is gone).
bool ResolveShortcut(const std::string& path, ShortcutInfo* info);
