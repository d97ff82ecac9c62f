// Helpers for tests that drive real windows under Wine: create windows, pump
// messages, send commands, read texts back and save screenshots. The user's
// input (user_input.h) and the thread's dialogs (dialogs.h) come with it;
// modal dialogs are driven with dialog_steps.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/harness/dialogs.h"
#include "tests/win32/harness/user_input.h"

namespace gui {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

// The string-table entry `id` of the running program ("" when missing).
std::wstring LoadResourceString(UINT id);

// Text of a window or control (WM_GETTEXT), as UTF-16 and as UTF-8.
std::wstring WindowTextW(HWND window);
std::string WindowText(HWND window);
// The text of owner-drawn part `part` of another process's status bar, whose
// data is the address of its text in that process (read with process);
// false for a text part (it answers with a length) or an unreadable one.
bool OwnerDrawnPartText(HANDLE process, HWND bar, int part, std::string* text);

// Dispatches the messages that arrive during `ms` milliseconds.
void PumpMessages(DWORD ms);
// Pumps until `done` returns true or `timeoutMs` passes; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// WM_COMMAND with the given id and notification code, as a menu or control sends it.
LRESULT SendCommand(HWND window, WORD id, WORD code = 0, HWND control = nullptr);

// A window's pixels as shown on screen: 24-bit BGR rows, bottom row first,
// each padded to 4 bytes (the layout of a BMP file).
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    // Colour at (x, y) from the top-left corner, as a COLORREF.
    COLORREF At(int x, int y) const;
};

// A machine-wide named mutex held for one test at a time, for what test
// programs running side by side share (the screen, registry keys, files).
// Waits answering messages.
class NamedLock {
public:
    explicit NamedLock(const wchar_t* name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    HANDLE mutex_ = nullptr;
    bool owned_ = false;
};

// The screen for one test at a time, between tests that start the real
// program (its windows can land above a topmost one under Wine), tests that
// keep a topmost window up, and captures.
// A thread of a test that holds the screen already (a dialog driver taking a
// screenshot) goes on without waiting for it.
class ScreenLock {
public:
    ScreenLock();
    ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

private:
    std::unique_ptr<NamedLock> lock_;  // null while another thread of this program holds it
};

// Makes the window topmost for a moment, lets it paint and copies its
// rectangle from the screen (PrintWindow returns black under Wine). False
// when nothing could be copied.
bool CaptureWindow(HWND window, Screenshot* shot);
// CaptureWindow into a 24-bit BMP file.
bool SaveScreenshot(HWND window, const std::string& path);
bool WriteBmp(const Screenshot& shot, const std::string& path);
// Path of a screenshot under the build tree's screenshots folder (created).
std::string ScreenshotPath(const std::string& name);

// A top-level window of a plain test class with a chosen procedure, destroyed
// with the object. Move-only.
class TestWindow {
public:
    TestWindow() = default;
    // Creates the window (visible, not yet painted); valid() tells success.
    TestWindow(const std::wstring& caption, int width, int height, WNDPROC proc = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    TestWindow(TestWindow&& other) noexcept;
    TestWindow& operator=(TestWindow&& other) noexcept;

    HWND get() const { return hwnd_; }
    bool valid() const { return hwnd_ != nullptr; }
    // Creates a child control of `className` with `text`; owned by the window.
    HWND AddChild(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y,
                  int width, int height, int id);

private:
    HWND hwnd_ = nullptr;
};

// Another program started by a test, terminated with the object if it is
// still running. For driving the real Pixora32.exe from outside.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (UTF-8 path) with the command-line tail `arguments`.
    bool Start(const std::string& program, const std::string& arguments = "");
    // The first visible top-level window of class `className` that belongs
    // to the process, waiting up to `timeoutMs`; nullptr when none shows.
    HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs) const;
    // Waits for the process to end; false on timeout.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr) const;
    DWORD id() const { return info_.dwProcessId; }
    HANDLE handle() const { return info_.hProcess; }

private:
    PROCESS_INFORMATION info_ = {};
};

// The font the program uses for its controls.
HFONT GuiFont();

// Draws `text` black on white with `font` and returns the pixels (32-bit,
// top-down, `size` receives the extent); empty on failure. Glyphs that a font
// cannot show come out as identical boxes, so two different strings of
// missing glyphs give identical pixels.
std::vector<uint32_t> RenderText(HFONT font, const std::wstring& text, SIZE* size = nullptr);

}  // namespace gui
