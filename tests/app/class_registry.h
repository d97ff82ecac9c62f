// Helpers for tests of the shell registration: HKEY_CLASSES_ROOT of the
// build tree's own Wine prefix, read back as whole trees, and one test at a
// time (ctest runs tests side by side and they share keys such as ".jpg").
#pragma once

#include <windows.h>

#include "tests/win32/harness/gui_harness.h"

#include <map>
#include <string>
#include <vector>

namespace classreg {

// Every key under a root with every value (type and bytes), by path.
struct Value {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const Value& o) const { return type == o.type && data == o.data; }
};
using Tree = std::map<std::string, std::map<std::string, Value>>;

inline void DumpInto(HKEY parent, const std::string& path, Tree* tree) {
    HKEY key;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    auto& values = (*tree)[path];
    char name[16384];
    BYTE data[16384];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name), dataSize = sizeof(data), type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        values[name] = Value{type, std::vector<BYTE>(data, data + dataSize)};
    }
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name);
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.push_back(name);
    }
    RegCloseKey(key);
    for (const std::string& child : children) DumpInto(parent, path + "\\" + child, tree);
}

// The key at path under HKEY_CLASSES_ROOT with everything below it; empty
// when the key does not exist.
inline Tree Dump(const std::string& path) {
    Tree tree;
    DumpInto(HKEY_CLASSES_ROOT, path, &tree);
    return tree;
}

// Puts a dumped tree back exactly: the key is removed first.
inline void Restore(const std::string& path, const Tree& tree) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, path.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str());
    for (const auto& [keyPath, values] : tree) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            continue;
        for (const auto& [name, value] : values)
            RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
    }
}

// The default value of a key ("<none>" when the key or the value is missing).
inline std::string Default(const std::string& path) {
    char text[1024];
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<none>";
    DWORD type = 0, bytes = sizeof(text);
    const LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<none>";
    return std::string(text, bytes ? bytes - 1 : 0);
}

inline bool Exists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

inline void SetDefault(const std::string& path, const std::string& value) {
    RegSetValueA(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size()));
}

// Holds HKEY_CLASSES_ROOT for one test at a time, and puts back the keys it
// was told about when it goes.
class Guard {
public:
    explicit Guard(std::vector<std::string> keys) : keys_(std::move(keys)) {
        for (const std::string& key : keys_) saved_[key] = Dump(key);
    }
    ~Guard() {
        for (const auto& [key, tree] : saved_) Restore(key, tree);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    gui::NamedLock lock_{L"PixoraTests.ClassesRoot"};
    std::vector<std::string> keys_;
    std::map<std::string, Tree> saved_;
};

}  // namespace classreg
