// Drives modal dialogs and message boxes of the test's own thread as a user
// does: a thread timer runs steps while the modal loop runs; keys and clicks
// go through SendInput. Past the deadline every dialog of the thread is
// cancelled so a failing test cannot hang.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace modal {

// The visible dialog (or message box) of this thread with that caption (UTF-8).
inline HWND FindDialog(const char* caption) {
    struct Search {
        const char* caption;
        HWND found;
    } search = {caption, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[256] = {};
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof cls);
            GetWindowTextA(window, text, sizeof text);
            if (IsWindowVisible(window) && std::strcmp(cls, "#32770") == 0 && std::strcmp(text, s->caption) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a message box.
inline std::string BoxText(HWND box) {
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

inline bool Front(HWND window) {
    SetForegroundWindow(window);
    return GetForegroundWindow() == window;
}

inline void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The whole text as one batch of Unicode key events.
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
    Send(inputs);
}

inline void Press(WORD vk) {
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    Send({in[0], in[1]});
}

// A left click (double with twice) at the control's point (dx, dy) from its
// top-left corner; negative offsets mean the centre.
inline void Click(HWND control, int dx = -1, int dy = -1, bool twice = false) {
    RECT r;
    GetWindowRect(control, &r);
    const int px = dx < 0 ? (r.left + r.right) / 2 : r.left + dx;
    const int py = dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy;
    const int x = px * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    const int y = py * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<INPUT> inputs;
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs.push_back(in);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(in);
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(in);
    }
    Send(inputs);
}

class Steps {
public:
    using Step = std::function<bool()>;

    explicit Steps(std::vector<Step> steps, DWORD timeoutMs = 30000)
        : steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMs) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 60, Tick);
    }
    ~Steps() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    bool Finished() const { return next_ == steps_.size() && !timedOut_; }
    size_t Done() const { return next_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (active_) active_->OnTick();
    }
    void OnTick() {
        if (busy_) return;
        if (static_cast<LONG>(GetTickCount() - deadline_) > 0) {
            timedOut_ = true;
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) -> BOOL {
                    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                    return TRUE;
                },
                0);
            return;
        }
        if (next_ >= steps_.size()) return;
        busy_ = true;
        if (steps_[next_]()) ++next_;
        busy_ = false;
    }

    static inline Steps* active_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD deadline_;
    UINT_PTR timer_ = 0;
    bool timedOut_ = false;
    bool busy_ = false;
};

}  // namespace modal

namespace modal {

// A step that presses a key in the dialog of that caption once it is up.
inline Steps::Step PressIn(const char* caption, WORD key) {
    return [caption, key] {
        HWND d = FindDialog(caption);
        if (!d || !Front(d)) return false;
        Press(key);
        return true;
    };
}

// A step that waits for the dialog of that caption and for test to hold on it.
inline Steps::Step WaitIn(const char* caption, std::function<bool(HWND)> test) {
    return [test, caption] {
        HWND d = FindDialog(caption);
        return d && test(d);
    };
}

}  // namespace modal
