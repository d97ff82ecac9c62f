// Drives the system open dialog from inside its modal loop, for window
// tests: a thread timer finds the dialog by its title and runs steps on it.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Runs steps against the open dialog from a thread timer; each step gets
// the dialog and returns true when it is done. Past the deadline the dialog
// is cancelled so a failing test cannot hang in the modal loop.
class DialogDriver {
public:
    using Step = std::function<bool(HWND dialog)>;

    DialogDriver(const char* title, std::vector<Step> steps, DWORD timeoutMs = 20000)
        : title_(title), steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMs) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    ~DialogDriver() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    bool Finished() const { return next_ == steps_.size() && !timedOut_; }
    int DialogsSeen() const { return dialogsSeen_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (active_) active_->OnTick();
    }

    void OnTick() {
        if (busy_) return;
        HWND dialog = FindDialog();
        if (!dialog) {
            current_ = nullptr;
            return;
        }
        if (dialog != current_) {
            current_ = dialog;
            ++dialogsSeen_;
        }
        if (static_cast<LONG>(GetTickCount() - deadline_) > 0) {
            timedOut_ = true;
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (next_ >= steps_.size()) return;
        busy_ = true;
        if (steps_[next_](dialog)) ++next_;
        busy_ = false;
    }

    HWND FindDialog() const {
        struct Search {
            const char* title;
            HWND found;
        } search = {title_, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                char text[256] = {};
                char cls[64] = {};
                GetClassNameA(window, cls, sizeof(cls));
                GetWindowTextA(window, text, sizeof(text));
                if (IsWindowVisible(window) && std::strcmp(cls, "#32770") == 0 && std::strcmp(text, s->title) == 0) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static inline DialogDriver* active_ = nullptr;
    const char* title_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD deadline_;
    UINT_PTR timer_ = 0;
    HWND current_ = nullptr;
    int dialogsSeen_ = 0;
    bool timedOut_ = false;
    bool busy_ = false;
};

inline HWND FileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, edt1);
    if (!field) field = GetDlgItem(dialog, cmb13);
    return field;
}

inline std::string FileNameText(HWND dialog) {
    char text[1024] = {};
    GetWindowTextA(FileNameField(dialog), text, sizeof(text));
    return text;
}

inline bool TypeNames(HWND dialog, const std::string& text) {
    SendMessageA(dialog, CDM_SETCONTROLTEXT, GetDlgCtrlID(FileNameField(dialog)),
                 reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

inline bool Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    return true;
}
