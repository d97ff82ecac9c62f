// Drives the real Pixora32.exe from a test: starts it, finds its windows and
// message boxes, reads its status bar, talks DDE to it. Tests that start the
// program hold a ProgramLock: every instance answers the same DDE service
// and reads the same settings key, so such tests must not overlap.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <cstdint>
#include <string>

#include "tests/win32/harness/gui_harness.h"

namespace driver {

// The program's path beside the test programs.
std::string ProgramPath();

// A folder of its own for one test (full Windows path, emptied, created).
std::string ScratchFolder(const std::string& name);
// Writes a small 24-bit BMP; false on failure.
bool WriteImage(const std::string& path);

// One program test at a time, holding the screen (see gui::ScreenLock),
// with no program left running and the settings key removed at both ends.
class ProgramLock {
public:
    ProgramLock();
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

private:
    gui::ScreenLock screen_;
};

// The program's settings key: removed when the test starts and ends.
void ResetSettings();
// A numeric setting stored in `bytes` bytes (flags such as DisableBrowser take 1).
void SetSetting(const char* name, int32_t value, DWORD bytes = 4);
// A setting stored as the given bytes (a placement, a string, an empty value).
void SetSettingBytes(const char* name, const void* data, DWORD bytes);

// A top-level window of process pid of that class (visible ones only when
// asked; pid 0: of any running Pixora32.exe), polled until timeoutMs passes;
// null when none appeared.
HWND WaitForWindow(DWORD pid, const wchar_t* className, bool visible, DWORD timeoutMs);
// A visible one of a Pixora32.exe other than exceptPid.
HWND WaitForOtherWindow(DWORD exceptPid, const wchar_t* className, DWORD timeoutMs);
HWND WaitForWindowExcept(DWORD pid, DWORD exceptPid, const wchar_t* className, bool visible, DWORD timeoutMs);
// Every visible top-level window of that class.
int CountWindows(const wchar_t* className, DWORD pid = 0);

// One run of the program; killed when the object goes if it still runs.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // arguments is UTF-8 (the program gets it as its command line); folder,
    // when given, is its current folder.
    bool Start(const std::string& arguments, const std::string& folder = std::string());
    // Adopts a process started elsewhere (found by its window).
    bool Adopt(HWND window);
    DWORD Pid() const { return pid_; }
    // The exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(DWORD timeoutMs);
    HWND WaitForViewer(DWORD timeoutMs = 10000) { return WaitForWindow(pid_, L"QRNViewer", true, timeoutMs); }
    HWND WaitForMessageBox(DWORD timeoutMs = 10000) { return WaitForWindow(pid_, L"#32770", true, timeoutMs); }
    // Closes the viewer the way the user does and waits for the end.
    DWORD Close(DWORD timeoutMs = 10000);

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// The text of a message box and its caption; pressing its OK button.
std::string MessageBoxText(HWND box);
void PressOk(HWND box);

// Status-bar part n of another process's viewer (its status bar is the
// frame's child of class msctls_statusbar32).
std::string ViewerStatusText(HWND viewer, int part);
// The viewer's owner-drawn progress part ("Loading...", "Loaded in ..."):
// its data is the address of its text in the viewer's process.
std::string ViewerProgressText(HWND viewer);
// Polls until part n equals text; returns the last text seen.
std::string WaitForStatus(HWND viewer, int part, const std::string& text, DWORD timeoutMs = 10000);
// Polls until the viewer's title contains needle.
bool WaitForTitle(HWND viewer, const std::string& needle, DWORD timeoutMs = 10000);

// Brings window to the front and types text into its focused control as a
// user does: one batch of Unicode key events (typed key by key while
// re-activating, an edit control selects its text each time).
bool TypeText(HWND window, const std::wstring& text);
// The control with the keyboard focus in window's thread.
HWND FocusOf(HWND window);

// A DDE client conversation with "Pixora 32" / topic.
class DdeConversation {
public:
    explicit DdeConversation(const char* topic = "System");
    ~DdeConversation();
    DdeConversation(const DdeConversation&) = delete;
    DdeConversation& operator=(const DdeConversation&) = delete;

    // False with the DDEML error in *error when no server accepted.
    bool Connect(UINT* error = nullptr);
    // Sends `size` bytes of data as an execute; true when acknowledged.
    bool Execute(const void* data, DWORD size, UINT* error = nullptr);
    bool Execute(const std::string& text, UINT* error = nullptr) {
        return Execute(text.c_str(), static_cast<DWORD>(text.size() + 1), error);
    }

private:
    DWORD instance_ = 0;
    HSZ service_ = nullptr;
    HSZ topic_ = nullptr;
    HCONV conversation_ = nullptr;
};

}  // namespace driver
