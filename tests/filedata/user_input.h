// User input for window tests, sent as the user makes it (SendInput): keys,
// typed text and clicks on controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace user_input {

inline INPUT KeyInput(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

inline void SendInputs(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The whole text as one batch of Unicode key events, replacing the selection.
inline void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = c;
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(in);
        in.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInputs(inputs);
}

// A left click near the left end of a control, its middle in height.
inline void ClickOn(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    const int x = (r.left + 8) * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    const int y = ((r.top + r.bottom) / 2) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<INPUT> in(3);
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = x;
        i.mi.dy = y;
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInputs(in);
}

inline bool Front(HWND window) {
    SetForegroundWindow(window);
    return GetForegroundWindow() == window;
}

}  // namespace user_input
