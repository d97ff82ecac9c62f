// ui::Window: the base of the program's window classes. The class's window
// extra bytes hold the object pointer (slot 0), set at WM_NCCREATE from the
// creation parameter; before that and after WM_NCDESTROY the procedure
// answers with DefWindowProc. The procedure only forwards: each class's
// HandleMessage is a switch that unpacks the parameters once and calls a
// named On... method.
//
// Lifetime: the object outlives its window. DestroyHandle (and the
// destructor) detach the object before destroying the window, so a window
// being destroyed sends nothing to a half-destroyed object; a window
// destroyed by others clears the slot at WM_NCDESTROY, after which nothing
// touches the object's members.
#pragma once

#include <windows.h>

namespace ui {

class Window {
public:
    // The bytes of the pointer slot in the class's window extra bytes.
    static constexpr int kExtraBytes = sizeof(void*);

    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }

protected:
    // Registers the class once per instance: the procedure and the extra
    // bytes are the base's, the rest comes from wc. False when it fails.
    static bool RegisterWindowClass(WNDCLASSA wc);
    // CreateWindowExA with this object as the creation parameter.
    bool CreateHandle(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                      int height, HWND parent, HMENU menuOrId, HINSTANCE instance);
    // Detaches the object and destroys the window (no-op without one).
    void DestroyHandle();

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
    // The last message the object sees; the slot is cleared after it.
    virtual void OnNcDestroy() {}

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ui
