/*
 * Binds a C++ object to a Win32 window through the window's extra bytes. CreateHandle hands the
 * object over as the creation parameter, Procedure stores it at offset 0 on WM_NCCREATE, and later
 * messages go from there to HandleMessage. WM_NCDESTROY or DestroyHandle cuts the link, clearing
 * the stored pointer and hwnd_ together.
 */
#include "ui/window.h"

namespace ui {

Window::~Window() { DestroyHandle(); }

bool Window::RegisterWindowClass(WNDCLASSA wc) {
    WNDCLASSA existing = {};
    if (GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing)) return true;
    wc.lpfnWndProc = Procedure;
    wc.cbWndExtra = kExtraBytes;
    return RegisterClassA(&wc) != 0;
}

bool Window::CreateHandle(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance) {
    CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menuOrId, instance, this);
    return hwnd_ != nullptr;
}

void Window::DestroyHandle() {
    if (!hwnd_) return;
    HWND window = hwnd_;
    // Cut before DestroyWindow, so its messages fall through to DefWindowProcA: neither
    // HandleMessage nor OnNcDestroy runs on this path. The destructor needs that, as the derived
    // part of the object is gone by then.
    SetWindowLongPtrA(window, 0, 0);
    hwnd_ = nullptr;
    DestroyWindow(window);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = window;
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, 0));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE has stored an object.
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        self->hwnd_ = nullptr;
        self->OnNcDestroy();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

}  // namespace ui
