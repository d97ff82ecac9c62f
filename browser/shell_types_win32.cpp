#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>

#include "browser/file_item.h"
#include "browser/file_types.h"
#include "browser/shell_types.h"
#include "browser/text_compare.h"
#include "common/handles.h"

namespace {

// root\path opened for reading; empty when it does not exist.
RegistryKey OpenKey(HKEY root, const char* path) {
    HKEY key = nullptr;
    return RegistryKey(RegOpenKeyExA(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr);
}

// The default value of root\path; false when the key or its value is missing.
bool DefaultValue(HKEY root, const char* path, std::string* value) {
    const RegistryKey key = OpenKey(root, path);
    if (!key) return false;
    char text[MAX_PATH] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(text) - 1;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    *value = text;
    return true;
}

bool KeyExists(const std::string& path) {
    return static_cast<bool>(OpenKey(HKEY_CLASSES_ROOT, path.c_str()));
}

std::string RegistryTypeName(const char* extension) {
    if (!*extension) return std::string();
    const std::string extKey = std::string(".") + extension;
    if (!KeyExists(extKey)) return UnregisteredTypeName(extension);
    std::string className, text;
    if (DefaultValue(HKEY_CLASSES_ROOT, extKey.c_str(), &className) && !className.empty() &&
        DefaultValue(HKEY_CLASSES_ROOT, className.c_str(), &text) && !text.empty())
        return text;
    return UnregisteredTypeName(extension);
}

bool ShellTypeText(const std::string& path, DWORD attributes, UINT extraFlags, std::string* text) {
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path.c_str(), attributes, &info, sizeof(info), SHGFI_TYPENAME | extraFlags)) return false;
    if (!info.szTypeName[0]) return false;
    *text = info.szTypeName;
    return true;
}

// Whether the key's "DefaultIcon" names an icon per file ("%1"), or, without
// one, whether the key has an icon handler. known is false when neither exists.
bool KeyIconsPerFile(const std::string& key, bool* known) {
    std::string icon;
    const std::string iconKey = key + "\\DefaultIcon";
    if (KeyExists(iconKey)) {
        *known = true;
        DefaultValue(HKEY_CLASSES_ROOT, iconKey.c_str(), &icon);
        return icon.find('%') != std::string::npos;
    }
    *known = KeyExists(key + "\\shellex\\IconHandler");
    return *known;
}

}  // namespace

std::string ShellTypeName(const std::string& path, DWORD attributes, bool byNameToo) {
    std::string text;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Where the name may decide, a listed file (its attributes known) is
    // asked about by name and attributes at once: the shell's text for an
    // ordinary file is its name's, and asked by path Wine finds the file on
    // disk again, about 50 ms an extension in a folder of 100 000 files.
    if (byNameToo && !folder && attributes != 0 && attributes != INVALID_FILE_ATTRIBUTES) {
        if (ShellTypeText(path, attributes, SHGFI_USEFILEATTRIBUTES, &text)) return text;
    } else {
        if (ShellTypeText(path, 0, 0, &text)) return text;
        if (byNameToo && ShellTypeText(path, folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL,
                                       SHGFI_USEFILEATTRIBUTES, &text))
            return text;
    }
    if (folder) return kFolderTypeName;
    return RegistryTypeName(NameExtension(path));
}

int ShellIconIndex(const std::string& path, DWORD attributes, bool small, bool byName) {
    const UINT size = small ? SHGFI_SMALLICON : SHGFI_LARGEICON;
    const DWORD plain = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    SHFILEINFOA info = {};
    const UINT byNameFlags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size;
    if (byName && SHGetFileInfoA(path.c_str(), plain, &info, sizeof(info), byNameFlags)) return info.iIcon;
    if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | size)) return info.iIcon;
    if (!byName && SHGetFileInfoA(path.c_str(), plain, &info, sizeof(info), byNameFlags)) return info.iIcon;
    return -1;
}

bool IconsDifferPerFile(const std::string& extension) {
    if (extension.empty() || CompareNoCase(extension.c_str(), "lnk") == 0 ||
        CompareNoCase(extension.c_str(), "exe") == 0)
        return true;
    const std::string extKey = "." + extension;
    bool known = false;
    const bool perFile = KeyIconsPerFile(extKey, &known);
    if (known) return perFile;
    std::string className;
    if (!DefaultValue(HKEY_CLASSES_ROOT, extKey.c_str(), &className) || className.empty()) return false;
    return KeyIconsPerFile(className, &known);
}

bool ResolveShortcut(const std::string& path, ShortcutInfo* info) {
    ComApartment com;
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return false;
    wchar_t widePath[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH) == 0) return false;
    if (FAILED(file->Load(widePath, STGM_READ))) return false;
    // No user interface; the high word is the search time-out in ms.
    constexpr DWORD kResolveTimeoutMs = 1000;
    if (link->Resolve(nullptr, SLR_NO_UI | (kResolveTimeoutMs << 16)) != S_OK) return false;
    char target[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, 0)) || !target[0]) return false;
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES) return false;
    info->target = target;
    SHFILEINFOA shell = {};
    info->targetIsFolder = SHGetFileInfoA(target, 0, &shell, sizeof(shell), SHGFI_ATTRIBUTES) &&
                           (shell.dwAttributes & SFGAO_FOLDER) != 0;
    return true;
}
