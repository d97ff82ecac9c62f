// Small helpers over HKEY_CLASSES_ROOT for the external-programs code: an
// owned key, default values read and written, sub-keys listed.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class ClassKey {
public:
    ClassKey() = default;
    ~ClassKey() {
        if (key_) RegCloseKey(key_);
    }
    ClassKey(ClassKey&& other) noexcept : key_(other.release()) {}
    ClassKey& operator=(ClassKey&& other) noexcept {
        if (this != &other) {
            if (key_) RegCloseKey(key_);
            key_ = other.release();
        }
        return *this;
    }
    ClassKey(const ClassKey&) = delete;
    ClassKey& operator=(const ClassKey&) = delete;

    // HKEY_CLASSES_ROOT\path for reading; false when it does not exist.
    bool Open(const std::string& path);
    // Opened for writing, created when missing.
    bool Create(const std::string& path);
    HKEY get() const { return key_; }
    HKEY release() { return std::exchange(key_, nullptr); }

private:
    HKEY key_ = nullptr;
};

// The default value of HKEY_CLASSES_ROOT\path; false when the key or its
// value is missing (out is then empty).
bool ReadClassValue(const std::string& path, std::string* out);
bool WriteClassValue(const std::string& path, const std::string& value);
bool ClassKeyExists(const std::string& path);
// Names of the sub-keys of HKEY_CLASSES_ROOT\path (of the root itself for "").
std::vector<std::string> ClassSubKeys(const std::string& path, size_t limit = static_cast<size_t>(-1));
// Deletes the key with everything below it.
void DeleteClassTree(const std::string& path);
