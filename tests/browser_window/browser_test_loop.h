// The program's message loop around a real browser window in tests: its
// accelerators first, then its idle steps; and the window brought to the
// front with the keyboard focus in one of its panes.
#pragma once

#include <windows.h>

#include "browser/window/browser_window.h"

namespace browser_test {

// Runs the loop for ms milliseconds; browser may be null.
inline void Settle(BrowserWindow* browser, DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (browser && browser->TranslateAccelerator(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (browser && browser->HasIdleWork()) browser->IdleStep();
        else Sleep(5);
    } while (GetTickCount() - start < ms);
}

// The browser in front, ready for typed keys in pane.
inline void FocusPane(BrowserWindow& browser, HWND pane) {
    HWND w = browser.Handle();
    for (int i = 0; i < 20 && GetForegroundWindow() != w; ++i) {
        SetForegroundWindow(w);
        Settle(&browser, 50);
    }
    SetFocus(pane);
    Settle(&browser, 50);
}

}  // namespace browser_test
