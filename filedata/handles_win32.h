// Owners of the kernel handles and COM interfaces the file-data code holds.
#pragma once

#include <windows.h>

#include <utility>

// A kernel file handle (INVALID_HANDLE_VALUE when empty), closed with the owner.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.release();
        }
        return *this;
    }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void Reset() {
        if (valid()) CloseHandle(release());
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// One reference to a COM interface, released with the owner.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = other.release();
        }
        return *this;
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    T* release() { return std::exchange(pointer_, nullptr); }
    // For the out parameter of a call that hands over a reference.
    T** Receive() {
        Reset();
        return &pointer_;
    }
    void Reset() {
        if (pointer_) release()->Release();
    }

private:
    T* pointer_ = nullptr;
};
