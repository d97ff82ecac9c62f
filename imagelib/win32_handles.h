// Move-only owners of kernel handles and COM pointers, and the one handle
// template every layer builds on (common/handles.h adds its find and
// registry owners, ui/handles.h the window-system ones).
// Each has get(), release() (gives the handle up without closing it),
// reset(), a deleted copy and a real move; a moved-from owner holds nothing.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>

#include <utility>

// Traits: Handle, Invalid() and Close(h), called only for valid handles.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    void reset(Handle handle = Traits::Invalid()) {
        if (Valid(handle_) && handle_ != handle) Traits::Close(handle_);
        handle_ = handle;
    }
    explicit operator bool() const { return Valid(handle_); }

private:
    static bool Valid(Handle h) { return h != Handle{} && h != Traits::Invalid(); }
    Handle handle_ = Traits::Invalid();
};

// Traits of a handle type whose "none" is null, closed by CloseFunction.
template <typename H, auto CloseFunction>
struct NullIsNone {
    using Handle = H;
    static H Invalid() { return nullptr; }
    static void Close(H h) { CloseFunction(h); }
};

// Traits of a kernel-style handle: both null and INVALID_HANDLE_VALUE mean none.
template <auto CloseFunction>
struct InvalidIsNone {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseFunction(h); }
};

using KernelHandle = UniqueHandle<InvalidIsNone<CloseHandle>>;

// A COM interface pointer, released at the end.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* p) : p_(p) {}
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : p_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // For calls that hand out a new reference: what was held goes first.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    T* release() { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) {
        if (p_) p_->Release();
        p_ = p;
    }
    explicit operator bool() const { return p_ != nullptr; }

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
#endif
