/*
 * Places windows, keeps their placement in the registry, and runs the folder chooser and the
 * splitter drag. A saved placement is the raw WINDOWPLACEMENT structure under HKEY_CURRENT_USER;
 * restoring reads it back, adjusts the show command, fits the normal rectangle to a monitor's work
 * area and only then applies it. TrackSplitter takes over the thread's message loop until the drag
 * ends, and puts back the cursor, clip rectangle and capture it changed. ShowWaitCursorWhileBusy
 * keeps the replaced cursor between its two calls.
 */
#include "ui/window_helpers.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ui/handles.h"
#include "ui/placement_fit.h"

void CentreWindow(HWND window, HWND reference) {
    if (!reference) reference = GetParent(window);
    RECT ref;
    if (!reference || !IsWindow(reference) || IsIconic(reference)) {
        ref.left = ref.top = 0;
        ref.right = GetSystemMetrics(SM_CXSCREEN);
        ref.bottom = GetSystemMetrics(SM_CYSCREEN);
    } else {
        GetWindowRect(reference, &ref);
    }
    RECT own;
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Half the size is rounded up: a window 301 wide over a reference from 0 to 1024 starts at 512
    // - 151 = 361.
    int x = (ref.left + ref.right) / 2 - (width + 1) / 2;
    int y = (ref.top + ref.bottom) / 2 - (height + 1) / 2;
    // The lower bound is applied last, so a window larger than the screen starts at 0 and keeps
    // its caption and left edge visible.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width - 1));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height - 1));
    // SetWindowPos takes a child's position in its parent's client coordinates, while x and y are
    // screen coordinates up to here.
    if (HWND parent = GetParent(window); parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
        POINT p = {x, y};
        ScreenToClient(parent, &p);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SaveWindowPlacement(const char* keyPath, const char* valueName, HWND window) {
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement requires the length to be set beforehand.
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) return false;
    HKEY created;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &created,
                        nullptr) != ERROR_SUCCESS)
        return false;
    ui::RegistryKey key(created);
    return RegSetValueExA(key.get(), valueName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&placement),
                          sizeof(placement)) == ERROR_SUCCESS;
}

bool LoadWindowPlacement(const char* keyPath, const char* valueName, WINDOWPLACEMENT* placement) {
    *placement = {};
    // Holds the buffer size going in and the stored size coming out. A longer value makes the
    // query fail, and a shorter one is caught by the size test.
    DWORD size = sizeof(*placement);
    HKEY opened;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ui::RegistryKey key(opened);
    return RegQueryValueExA(key.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(placement), &size) ==
               ERROR_SUCCESS &&
           size == sizeof(*placement);
}

namespace {

// A restored normal rectangle moved and cut to the work area of the
// monitor nearest to it, so a stored placement larger than the screen or off
// it cannot put the window where it cannot be seen or reached. Placements
// of top-level windows are in workspace coordinates (from the primary
// monitor's work area).
void FitToWorkArea(HWND window, RECT* normal) {
    POINT origin = {0, 0};
    MONITORINFO primary{};
    primary.cbSize = sizeof(primary);
    // Tool windows and windows with a parent do not use workspace coordinates, so their origin
    // stays 0, 0.
    const bool workspace = !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && !GetParent(window);
    if (workspace && GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &primary))
        origin = {primary.rcWork.left, primary.rcWork.top};
    // The monitor is looked up and the box fitted in screen coordinates, then the shift is undone.
    // With a task bar 40 high at the top of the primary monitor, a stored top of 0 is 40 on the
    // screen and goes back as 0.
    RECT screen = *normal;
    OffsetRect(&screen, origin.x, origin.y);
    MONITORINFO nearest{};
    nearest.cbSize = sizeof(nearest);
    // Without monitor data the rectangle stays as stored.
    if (!GetMonitorInfoA(MonitorFromRect(&screen, MONITOR_DEFAULTTONEAREST), &nearest)) return;
    const RECT& work = nearest.rcWork;
    const PlacementBox fitted = FitBoxInArea({screen.left, screen.top, screen.right, screen.bottom},
                                             {work.left, work.top, work.right, work.bottom});
    SetRect(normal, fitted.left - origin.x, fitted.top - origin.y, fitted.right - origin.x, fitted.bottom - origin.y);
}

}  // namespace

int RestoreWindowPlacement(const char* keyPath, const char* valueName, HWND window, int showCommand) {
    WINDOWPLACEMENT placement;
    if (!LoadWindowPlacement(keyPath, valueName, &placement)) {
        ShowWindow(window, showCommand);
        return showCommand;
    }
    // Taken before the changes below, so the caller learns of a window that was saved minimised
    // even though it comes back normal.
    const int stored = static_cast<int>(placement.showCmd);
    // The length comes from the registry with the rest, so it is set again for SetWindowPlacement.
    placement.length = sizeof(placement);
    if (placement.showCmd == SW_MINIMIZE || placement.showCmd == SW_SHOWMINIMIZED) placement.showCmd = SW_SHOWNORMAL;
    if (showCommand != SW_SHOWDEFAULT) placement.showCmd = showCommand;
    FitToWorkArea(window, &placement.rcNormalPosition);
    SetWindowPlacement(window, &placement);
    return stored;
}

namespace {

// The chooser calls this with the lParam given in BROWSEINFO as data, here the start folder's
// path. The selection can be set only once the dialog is initialised; TRUE says that data is a
// path, not an item list.
int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

}  // namespace

bool ChooseFolder(HWND owner, char* path, const char* title) {
    char start[MAX_PATH] = {};
    // A result of at least the buffer's size means the path did not fit, so the chooser opens
    // without a start folder.
    if (GetFullPathNameA(path, sizeof(start), start, nullptr) >= sizeof(start)) start[0] = 0;
    size_t n = std::strlen(start);
    // A trailing backslash is dropped, except in a root such as C:\, whose three characters are
    // needed.
    if (n > 3 && start[n - 1] == '\\') start[--n] = 0;
    // Walk up to the nearest folder that exists.
    while (n > 0 && GetFileAttributesA(start) == INVALID_FILE_ATTRIBUTES) {
        char* slash = std::strrchr(start, '\\');
        if (!slash) {
            start[0] = 0;
            break;
        }
        *slash = 0;
        n = slash - start;
        if (n == 2 && start[1] == ':') std::strcat(start, "\\");
    }
    BROWSEINFOA info = {};
    char display[MAX_PATH];
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectStartFolder;
    // The callback reads start while the chooser is open, so the buffer has to live until the call
    // returns.
    info.lParam = reinterpret_cast<LPARAM>(start);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen) return false;
    char result[MAX_PATH];
    bool ok = SHGetPathFromIDListA(chosen, result) != FALSE;
    // The item list belongs to the caller and is freed whether or not it names a folder with a
    // path.
    CoTaskMemFree(chosen);
    // The caller's path changes only on success; a cancelled dialog leaves it as it was.
    if (ok) std::strcpy(path, result);
    return ok;
}

int TrackSplitter(HWND window, HWND splitter, int minimum, int maximum, HCURSOR sidewaysCursor,
                  HCURSOR upDownCursor) {
    RECT bar;
    GetWindowRect(splitter, &bar);
    // The bar's shape decides the direction: one at least as wide as high moves up and down.
    const bool upDown = (bar.right - bar.left) >= (bar.bottom - bar.top);
    const int thickness = upDown ? bar.bottom - bar.top : bar.right - bar.left;
    RECT frame;
    GetWindowRect(window, &frame);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    // Offsets are measured from the window's left edge, or from its top edge
    // below the caption and border.
    RECT clip = frame;
    if (upDown) {
        // Limiting the cursor itself limits the drag. With the client area at 100, minimum 50,
        // maximum 400 and thickness 4, the cursor stays from 154 to 499, as the bottom edge is
        // exclusive.
        clip.top = origin.y + minimum + thickness;
        clip.bottom = origin.y + maximum;
    } else {
        clip.left = frame.left + minimum + thickness;
        clip.right = frame.left + maximum;
    }
    // Limits that leave no room still give a strip one pixel wide, so the rectangle is never
    // empty.
    if (clip.bottom <= clip.top) clip.bottom = clip.top + 1;
    if (clip.right <= clip.left) clip.right = clip.left + 1;
    RECT oldClip;
    // The clip rectangle is shared by the whole desktop, so the earlier one is kept to be put back
    // at the end.
    GetClipCursor(&oldClip);
    ClipCursor(&clip);
    // With the capture, mouse moves and the button's release arrive here even when the cursor is
    // outside the window.
    SetCapture(window);
    HCURSOR oldCursor = SetCursor(upDown ? upDownCursor : sidewaysCursor);

    ui::WindowDC screenDC(nullptr);
    const HDC screen = screenDC.get();
    POINT cursor;
    GetCursorPos(&cursor);
    // Inverting the same strip twice restores the pixels, so one call draws the line and the next
    // at the same point removes it. Each draw needs its matching second one.
    auto drawLine = [&](POINT at) {
        if (upDown)
            PatBlt(screen, bar.left, at.y - thickness / 2, bar.right - bar.left, thickness, DSTINVERT);
        else
            PatBlt(screen, at.x - thickness / 2, bar.top, thickness, bar.bottom - bar.top, DSTINVERT);
    };
    drawLine(cursor);
    bool done = false;
    MSG msg;
    while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        POINT next = cursor;
        switch (msg.message) {
        case WM_MOUSEMOVE:
            GetCursorPos(&next);
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_RETURN) done = true;
            if (msg.wParam == VK_UP) next.y -= thickness;
            if (msg.wParam == VK_DOWN) next.y += thickness;
            if (msg.wParam == VK_LEFT) next.x -= thickness;
            if (msg.wParam == VK_RIGHT) next.x += thickness;
            // The position is read back because the clip rectangle may have stopped the cursor
            // short of the requested point; the line has to follow the real one.
            if (next.x != cursor.x || next.y != cursor.y) {
                SetCursorPos(next.x, next.y);
                GetCursorPos(&next);
            }
            break;
        case WM_LBUTTONUP:
            done = true;
            break;
        default:
            // Other messages still reach their windows, so painting and timers go on during the
            // drag.
            DispatchMessageA(&msg);
            break;
        }
        if (next.x != cursor.x || next.y != cursor.y) {
            drawLine(cursor);
            cursor = next;
            drawLine(cursor);
        }
        // Another window taking the capture ends the drag, since the button's release might then
        // never arrive here.
        if (GetCapture() != window) done = true;
    }
    // Removes the last line; the pairs in the loop always leave one drawn.
    drawLine(cursor);
    ReleaseCapture();
    ClipCursor(&oldClip);
    SetCursor(oldCursor);
    POINT client = cursor;
    ScreenToClient(window, &client);
    return upDown ? client.y : client.x;
}

UINT WheelRollMessage() {
    // Registering the same name gives the same number throughout the session, so one call is
    // enough.
    static const UINT message = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    return message;
}

void ShowWaitCursorWhileBusy(bool busy) {
    // Calls have to alternate: a second busy call in a row would store the wait cursor itself as
    // the one to restore.
    thread_local HCURSOR previous = nullptr;
    if (busy) {
        previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else {
        SetCursor(previous);
    }
}
