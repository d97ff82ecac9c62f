// Support for the file-operation tests under Wine: a scratch folder per
// test, file helpers, user input (SendInput) and a driver that runs steps
// against the dialogs and message boxes the engine opens from its modal
// loops.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/options.h"
#include "filedata/file_operations.h"
#include "filedata/transfer_rules.h"
#include "tests/filedata/user_input.h"
#include "tests/win32/harness/gui_harness.h"

namespace fileops_test {

using namespace user_input;

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

inline void RemoveTree(const std::string& path) {
    if (!Exists(path)) return;
    std::string from = path + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
}

// Names in a folder, "." and ".." left out.
inline std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// A scratch folder with "src" and "dst" in it, removed afterwards; options
// at their defaults with the engine's host around them. The screen is held
// for the whole test: every transfer shows (and activates) its progress
// dialog, which would take the focus from other tests' dialogs.
class FileOpsTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "pixora-fileops-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        RemoveTree(root_);
        CreateDirectoryA(root_.c_str(), nullptr);
        src_ = root_ + "\\src";
        dst_ = root_ + "\\dst";
        CreateDirectoryA(src_.c_str(), nullptr);
        CreateDirectoryA(dst_.c_str(), nullptr);
        host_.instance = GetModuleHandleA(nullptr);
        host_.options = &options_;
    }
    void TearDown() override {
        for (const std::string& name : Listing(src_)) SetFileAttributesA((src_ + "\\" + name).c_str(), 0x80);
        for (const std::string& name : Listing(dst_)) SetFileAttributesA((dst_ + "\\" + name).c_str(), 0x80);
        RemoveTree(root_);
    }
    std::string Src(const std::string& name) const { return src_ + "\\" + name; }
    std::string Dst(const std::string& name) const { return dst_ + "\\" + name; }

    gui::ScreenLock screen_;
    std::string root_, src_, dst_;
    Options options_;
    FileOpsHost host_;
};

// --- the driver -------------------------------------------------------------

// The visible dialog (class #32770) of this thread with the caption (UTF-8)
// that holds a control of id controlId (0: any).
inline HWND FindDialog(const std::string& caption, int controlId = 0) {
    struct Search {
        std::wstring caption;
        int id;
        HWND found;
    } search = {L"", controlId, nullptr};
    const int n = MultiByteToWideChar(CP_UTF8, 0, caption.c_str(), -1, nullptr, 0);
    search.caption.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, caption.c_str(), -1, &search.caption[0], n);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t text[256] = {};
            wchar_t cls[64] = {};
            GetClassNameW(window, cls, 64);
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && std::wcscmp(cls, L"#32770") == 0 && s->caption == text &&
                (s->id == 0 || GetDlgItem(window, s->id))) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a message box's message (its static control 0xFFFF).
inline std::string BoxText(HWND box) {
    char text[2048] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

// Runs steps from a thread timer while the code under test sits in its
// modal loops; each returns true when done. Past the deadline every dialog
// of the thread is cancelled so that a failing test cannot hang.
class StepDriver {
public:
    using Step = std::function<bool()>;

    explicit StepDriver(std::vector<Step> steps, DWORD timeoutMs = 30000)
        : steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMs) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 40, Tick);
    }
    ~StepDriver() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    StepDriver(const StepDriver&) = delete;
    StepDriver& operator=(const StepDriver&) = delete;
    bool Finished() const { return next_ == steps_.size() && !timedOut_; }
    size_t StepsDone() const { return next_; }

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

    static inline StepDriver* active_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD deadline_;
    UINT_PTR timer_ = 0;
    bool timedOut_ = false;
    bool busy_ = false;
};

// A step that finds the dialog, brings it to the front and acts on it.
inline StepDriver::Step OnDialog(const std::string& caption, int controlId, std::function<bool(HWND)> act) {
    return [caption, controlId, act]() {
        HWND dialog = FindDialog(caption, controlId);
        if (!dialog || !Front(dialog)) return false;
        return act(dialog);
    };
}

// A step clicking a button of a dialog with the caption, as the user does.
inline StepDriver::Step ClickButton(const std::string& caption, int buttonId) {
    return OnDialog(caption, buttonId, [buttonId](HWND dialog) {
        ClickOn(GetDlgItem(dialog, buttonId));
        return true;
    });
}

constexpr char kProgramCaption[] = "Pixora 32";

}  // namespace fileops_test
