#include "output/class_registry_win32.h"

#include <algorithm>

bool ClassKey::Open(const std::string& path) {
    if (key_) RegCloseKey(std::exchange(key_, nullptr));
    return RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key_) == ERROR_SUCCESS;
}

bool ClassKey::Create(const std::string& path) {
    if (key_) RegCloseKey(std::exchange(key_, nullptr));
    return RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                           nullptr) == ERROR_SUCCESS;
}

bool ReadClassValue(const std::string& path, std::string* out) {
    out->clear();
    ClassKey key;
    if (path.empty() || !key.Open(path)) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return false;
    std::string text(size, '\0');
    if (RegQueryValueExA(key.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]), &size) !=
        ERROR_SUCCESS)
        return false;
    // A stored value need not end with its NUL.
    text.resize(std::min<size_t>(size, text.size()));
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    *out = text;
    return true;
}

bool WriteClassValue(const std::string& path, const std::string& value) {
    ClassKey key;
    if (!key.Create(path)) return false;
    return RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool ClassKeyExists(const std::string& path) {
    ClassKey key;
    return !path.empty() && key.Open(path);
}

std::vector<std::string> ClassSubKeys(const std::string& path, size_t limit) {
    std::vector<std::string> names;
    HKEY key = HKEY_CLASSES_ROOT;
    ClassKey opened;
    if (!path.empty()) {
        if (!opened.Open(path)) return names;
        key = opened.get();
    }
    char name[MAX_PATH];
    for (DWORD i = 0; names.size() < limit; ++i) {
        DWORD length = sizeof(name);
        const LONG result = RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;  // a name too long for any path: skipped
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

void DeleteClassTree(const std::string& path) {
    if (path.empty()) return;
    for (const std::string& sub : ClassSubKeys(path)) DeleteClassTree(path + "\\" + sub);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str());
}
