// The program's message loop around a real browser window in tests: its
// accelerators first, then its idle steps; and the window brought to the
// front with the keyboard focus in one of its panes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <string>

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

// The row of the item of that name (case ignored) in the file list; -1 for none.
inline int RowOf(BrowserWindow& browser, const std::string& name) {
    for (int row = 0; row < ListView_GetItemCount(browser.FileListWindow()); ++row) {
        const FileItem* entry = browser.FileList().ItemAt(row);
        if (entry && _stricmp(entry->name.c_str(), name.c_str()) == 0) return row;
    }
    return -1;
}

// Selects the rows of these names alone, the first one focused.
inline void SelectRows(BrowserWindow& browser, std::initializer_list<const char*> names) {
    HWND list = browser.FileListWindow();
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    bool first = true;
    for (const char* name : names) {
        const int row = RowOf(browser, name);
        if (row < 0) ADD_FAILURE() << "no row " << name;
        const UINT state = LVIS_SELECTED | (first ? LVIS_FOCUSED : 0);
        if (row >= 0) ListView_SetItemState(list, row, state, state);
        first = false;
    }
    Settle(&browser, 50);
}

}  // namespace browser_test
