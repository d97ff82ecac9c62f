// Move-only owners of window-system handles, one per cleanup rule: GDI
// objects, icons, cursors, menus, window and memory device contexts, paint
// contexts, objects selected into a context, DDE string handles. The kernel
// and registry owners come from common/handles.h and are named here too.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <utility>

#include "common/handles.h"

namespace ui {

using ::ComPtr;
using ::FindHandle;
using ::KernelHandle;
using ::NullIsNone;
using ::RegistryKey;
using ::UniqueHandle;

using Brush = UniqueHandle<NullIsNone<HBRUSH, DeleteObject>>;
using Pen = UniqueHandle<NullIsNone<HPEN, DeleteObject>>;
using Region = UniqueHandle<NullIsNone<HRGN, DeleteObject>>;
using Bitmap = UniqueHandle<NullIsNone<HBITMAP, DeleteObject>>;
using Font = UniqueHandle<NullIsNone<HFONT, DeleteObject>>;
using Palette = UniqueHandle<NullIsNone<HPALETTE, DeleteObject>>;
using Icon = UniqueHandle<NullIsNone<HICON, DestroyIcon>>;
using Cursor = UniqueHandle<NullIsNone<HCURSOR, DestroyCursor>>;
using Menu = UniqueHandle<NullIsNone<HMENU, DestroyMenu>>;

// An object selected into a device context, put back on destruction (before
// the object itself may be deleted: declare the owner of the object first).
class Selection {
public:
    Selection() = default;
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~Selection() { Restore(); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    Selection(Selection&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), old_(std::exchange(other.old_, nullptr)) {}
    Selection& operator=(Selection&& other) noexcept {
        if (this != &other) {
            Restore();
            dc_ = std::exchange(other.dc_, nullptr);
            old_ = std::exchange(other.old_, nullptr);
        }
        return *this;
    }
    bool Active() const { return dc_ != nullptr; }
    void Restore() {
        if (dc_ && old_) SelectObject(dc_, old_);
        dc_ = nullptr;
        old_ = nullptr;
    }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// GetDC / ReleaseDC; a null window is the screen.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    WindowDC(WindowDC&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDC& operator=(WindowDC&&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// CreateCompatibleDC / DeleteDC, with the first object selected into it put
// back before the context goes.
class MemoryDC {
public:
    MemoryDC() = default;
    explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    MemoryDC(MemoryDC&&) noexcept = default;
    MemoryDC& operator=(MemoryDC&& other) noexcept {
        if (this != &other) {
            reset();
            dc_ = std::move(other.dc_);
            selection_ = std::move(other.selection_);
        }
        return *this;
    }

    // Selects object; the context's original object comes back at the end.
    void Select(HGDIOBJ object) {
        if (!dc_ || !object) return;
        if (selection_.Active())
            SelectObject(dc_.get(), object);
        else
            selection_ = Selection(dc_.get(), object);
    }
    HDC get() const { return dc_.get(); }
    explicit operator bool() const { return static_cast<bool>(dc_); }
    void reset() {
        selection_.Restore();
        dc_.reset();
    }

private:
    // The context before the selection: the selection is undone first.
    UniqueHandle<NullIsNone<HDC, DeleteDC>> dc_;
    Selection selection_;
};

// BeginPaint / EndPaint.
class PaintContext {
public:
    explicit PaintContext(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintContext() { EndPaint(window_, &paint_); }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    HDC get() const { return dc_; }
    const RECT& Update() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_ = nullptr;
};

// A DDEML string handle of one DDE instance.
class DdeString {
public:
    DdeString() = default;
    DdeString(DWORD instance, const char* text)
        : instance_(instance), handle_(DdeCreateStringHandleA(instance, text, CP_WINANSI)) {}
    ~DdeString() { reset(); }
    DdeString(const DdeString&) = delete;
    DdeString& operator=(const DdeString&) = delete;
    DdeString(DdeString&& other) noexcept
        : instance_(std::exchange(other.instance_, 0)), handle_(std::exchange(other.handle_, nullptr)) {}
    DdeString& operator=(DdeString&& other) noexcept {
        if (this != &other) {
            reset();
            instance_ = std::exchange(other.instance_, 0);
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    HSZ get() const { return handle_; }
    HSZ release() { return std::exchange(handle_, nullptr); }
    void reset() {
        if (handle_) DdeFreeStringHandle(instance_, handle_);
        handle_ = nullptr;
    }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    DWORD instance_ = 0;
    HSZ handle_ = nullptr;
};

}  // namespace ui
