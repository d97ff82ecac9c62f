// The window base's slot and lifetime rules and the handle owners' moves.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "ui/handles.h"
#include "ui/window.h"

namespace {

class CountingWindow : public ui::Window {
public:
    bool Create() {
        WNDCLASSA wc = {};
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PixoraWindowBaseTest";
        if (!RegisterWindowClass(wc)) return false;
        return CreateHandle(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            wc.hInstance);
    }
    void Destroy() { DestroyHandle(); }

    HWND handleAtCreate = nullptr;
    int messagesAfterDestroy = 0;
    int ncDestroys = 0;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) handleAtCreate = hwnd_;
        if (ncDestroys > 0) ++messagesAfterDestroy;
        return DefaultProc(message, wParam, lParam);
    }
    void OnNcDestroy() override { ++ncDestroys; }
};

TEST(WindowBase, TheSlotIsSetAtCreationAndClearedAtTheLastMessage) {
    CountingWindow window;
    ASSERT_TRUE(window.Create());
    HWND handle = window.Handle();
    EXPECT_EQ(window.handleAtCreate, handle);
    EXPECT_EQ(GetWindowLongPtrA(handle, 0), reinterpret_cast<LONG_PTR>(&window));
    // Destroyed by someone else: the object hears WM_NCDESTROY last.
    DestroyWindow(handle);
    EXPECT_EQ(window.ncDestroys, 1);
    EXPECT_EQ(window.messagesAfterDestroy, 0);
    EXPECT_EQ(window.Handle(), nullptr);
}

TEST(WindowBase, DestroyingFromTheObjectDetachesItFirst) {
    CountingWindow window;
    ASSERT_TRUE(window.Create());
    HWND handle = window.Handle();
    window.Destroy();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.Handle(), nullptr);
    // Detached before the window went: nothing reached the object.
    EXPECT_EQ(window.ncDestroys, 0);
}

bool IsOpenHandle(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

TEST(Handles, OwnersCloseOnceAndMovesLeaveNothingBehind) {
    ui::KernelHandle none(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    ui::KernelHandle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    ui::KernelHandle moved(std::move(event));
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.get(), raw);
    EXPECT_TRUE(IsOpenHandle(raw));
    // Given up, it stays open for its new owner.
    HANDLE released = moved.release();
    EXPECT_FALSE(moved);
    EXPECT_TRUE(IsOpenHandle(released));
    moved.reset(released);
    moved.reset();
    EXPECT_FALSE(IsOpenHandle(raw));
}

TEST(Handles, ASelectionPutsTheContextsObjectBack) {
    ui::MemoryDC dc(nullptr);
    ASSERT_TRUE(dc);
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_PEN);
    ui::Pen pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    {
        ui::Selection selected(dc.get(), pen.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
        ui::Selection taken(std::move(selected));
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), original);

    ui::Bitmap first(CreateBitmap(4, 4, 1, 1, nullptr));
    ui::Bitmap second(CreateBitmap(4, 4, 1, 1, nullptr));
    dc.Select(first.get());
    dc.Select(second.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), second.get());
    ui::MemoryDC other(std::move(dc));
    EXPECT_FALSE(dc);
    const HDC raw = other.get();
    other.reset();
    EXPECT_FALSE(other);
    EXPECT_EQ(GetObjectType(raw), 0u);
}

}  // namespace
