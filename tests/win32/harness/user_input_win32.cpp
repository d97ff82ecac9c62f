#include "tests/win32/harness/user_input.h"

#include "tests/win32/harness/gui_harness.h"

namespace gui {

namespace {

// A mouse event at the screen point, in the absolute coordinates SendInput
// takes (0 to 65535 across the screen). Buttons carry the point too, so a
// press lands where it is meant even if the move before it is still on its
// way.
INPUT MouseEvent(POINT screen, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

bool SendInputs(const std::vector<INPUT>& inputs) {
    if (inputs.empty()) return true;
    std::vector<INPUT> sent = inputs;  // SendInput takes a non-const array
    return SendInput(static_cast<UINT>(sent.size()), sent.data(), sizeof(INPUT)) == sent.size();
}

INPUT KeyEvent(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

bool PressKey(WORD key, std::initializer_list<WORD> held) {
    std::vector<INPUT> inputs;
    for (WORD vk : held) inputs.push_back(KeyEvent(vk, false));
    inputs.push_back(KeyEvent(key, false));
    inputs.push_back(KeyEvent(key, true));
    for (auto it = held.end(); it != held.begin();) inputs.push_back(KeyEvent(*--it, true));
    return SendInputs(inputs);
}

bool TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    return SendInputs(inputs);
}

bool ToFront(HWND window) {
    SetForegroundWindow(window);
    return GetForegroundWindow() == window;
}

POINT PointOn(HWND window, int dx, int dy) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {dx < 0 ? (r.left + r.right) / 2 : r.left + dx, dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy};
}

bool MoveMouse(POINT screen) { return SendInputs({MouseEvent(screen, 0)}); }

bool ClickAt(POINT screen, int clicks, bool right, std::initializer_list<WORD> held) {
    const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    std::vector<INPUT> inputs;
    for (WORD vk : held) inputs.push_back(KeyEvent(vk, false));
    inputs.push_back(MouseEvent(screen, 0));
    for (int i = 0; i < clicks; ++i) {
        inputs.push_back(MouseEvent(screen, down));
        inputs.push_back(MouseEvent(screen, up));
    }
    for (auto it = held.end(); it != held.begin();) inputs.push_back(KeyEvent(*--it, true));
    return SendInputs(inputs);
}

bool ClickControl(HWND control, int dx, int dy, int clicks) { return ClickAt(PointOn(control, dx, dy), clicks); }

void Click(HWND window, POINT client, bool right, int clicks) {
    POINT screen = client;
    ClientToScreen(window, &screen);
    // The cursor is put there first: a window that asks where the cursor is
    // before the move arrives finds it on the point.
    SetCursorPos(screen.x, screen.y);
    ClickAt(screen, clicks, right);
}

void DragMouse(POINT from, POINT to, int moves, DWORD pauseMs) {
    SendInputs({MouseEvent(from, 0), MouseEvent(from, MOUSEEVENTF_LEFTDOWN)});
    PumpMessages(pauseMs);
    for (int step = 1; step <= moves; ++step) {
        const POINT at = {from.x + (to.x - from.x) * step / moves, from.y + (to.y - from.y) * step / moves};
        SendInputs({MouseEvent(at, 0)});
        PumpMessages(pauseMs);
    }
    SendInputs({MouseEvent(to, MOUSEEVENTF_LEFTUP)});
    PumpMessages(pauseMs);
}

}  // namespace gui
