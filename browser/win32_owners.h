// Owners for the handles the file list's Windows code opens: find handles,
// registry keys and COM interfaces. Move-only; included by *_win32.cpp only.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

class FindHandle {
public:
    explicit FindHandle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~FindHandle() {
        if (valid()) FindClose(h_);
    }
    FindHandle(FindHandle&& other) noexcept : h_(other.release()) {}
    FindHandle& operator=(FindHandle&& other) noexcept {
        if (this != &other) {
            if (valid()) FindClose(h_);
            h_ = other.release();
        }
        return *this;
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

private:
    HANDLE h_;
};

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(RegistryKey&& other) noexcept : key_(other.release()) {}
    RegistryKey& operator=(RegistryKey&& other) noexcept {
        if (this != &other) {
            if (key_) RegCloseKey(key_);
            key_ = other.release();
        }
        return *this;
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    // Opens root\path for reading; false when it does not exist.
    bool Open(HKEY root, const char* path) {
        if (key_) RegCloseKey(std::exchange(key_, nullptr));
        return RegOpenKeyExA(root, path, 0, KEY_READ, &key_) == ERROR_SUCCESS;
    }
    HKEY get() const { return key_; }
    HKEY release() { return std::exchange(key_, nullptr); }

private:
    HKEY key_ = nullptr;
};

template <typename T>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (p_) p_->Release();
    }
    ComPointer(ComPointer&& other) noexcept : p_(other.release()) {}
    ComPointer& operator=(ComPointer&& other) noexcept {
        if (this != &other) {
            if (p_) p_->Release();
            p_ = other.release();
        }
        return *this;
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    T** put() { return &p_; }
    void** putVoid() { return reinterpret_cast<void**>(&p_); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T* release() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// COM for the calling thread while it lives (balanced even when the thread
// had initialised it already).
class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};
