/*
 * Runs the program as a separate process and observes it from outside, through its windows, its
 * memory, its exit code and DDE. Most waits are polls: they look, compare the elapsed ticks with a
 * timeout and sleep briefly, so a timeout of 0 means a single look. A test takes the ProgramLock
 * first, which clears the settings key, then writes its settings, and only then starts a Program.
 * The window searches share one EnumWindows callback, filtered by process, class and visibility. A
 * DdeConversation has to connect before it can execute anything.
 */
#include "tests/app/program_driver.h"

#include <commctrl.h>
#include <ddeml.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "common/options.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/user_input.h"
#include "tests/win32/harness/shell_files.h"

namespace driver {
namespace {

constexpr DWORD kPollMs = 20;

// GetFullPathName returns the length it needs when the buffer is too small, so a result of
// MAX_PATH or more means the text didn't fit. In that case, and on failure, the path comes back
// with only its slashes changed.
std::string FullPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(p.c_str(), sizeof(full), full, nullptr);
    return n && n < sizeof(full) ? std::string(full) : p;
}

// What MatchWindow looks for and what it found. A pid of 0 accepts any process that runs the
// program, and an exceptPid of 0 excludes no window's process.
struct WindowSearch {
    DWORD pid;
    const wchar_t* className;
    bool visible;
    HWND found;
    int count;
    DWORD exceptPid;
};

// True when pid runs Pixora32.exe (other test programs make viewers too).
bool RunsTheProgram(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool ok = QueryFullProcessImageNameW(process, 0, image, &size) != 0;
    CloseHandle(process);
    const size_t n = ok ? lstrlenW(image) : 0;
    // Compares the last 12 characters, the length of "Pixora32.exe", without regard to case, so
    // the folder plays no part.
    return n >= 12 && lstrcmpiW(image + n - 12, L"Pixora32.exe") == 0;
}

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The cheap tests come first. Opening the owner's process is left for windows that passed all
    // the others, and is needed only when no pid was given.
    if ((search->pid && pid != search->pid) || pid == search->exceptPid) return TRUE;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, search->className) != 0) return TRUE;
    if (search->visible && !IsWindowVisible(window)) return TRUE;
    if (!search->pid && !RunsTheProgram(pid)) return TRUE;
    if (!search->found) search->found = window;
    ++search->count;
    // The enumeration goes on after a match so that count covers all of them, while found keeps
    // the first.
    return TRUE;
}

// Another test program may be running the program without the lock; its
// instance would answer our DDE conversations.
bool ProgramRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is filled in.
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = lstrcmpiW(entry.szExeFile, L"Pixora32.exe") == 0;
    CloseHandle(snapshot);
    return found;
}

// DDEML requires a callback even from a client that only makes synchronous transactions.
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

}  // namespace

std::string ProgramPath() { return FullPath(std::string(PIXORA_BUILD_DIR) + "/bin/Pixora32.exe"); }

// CreateDirectory makes one level at a time, so the base comes first, and it may already exist.
// The old folder is removed because pictures left in it would change counts such as "1/1" in the
// viewer's status bar.
std::string ScratchFolder(const std::string& name) {
    const std::string base = FullPath(FixturePath("startup"));
    CreateDirectoryA(base.c_str(), nullptr);
    const std::string folder = base + "\\" + name;
    gui::RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool WriteImage(const std::string& path) { return WriteLargeBmp24(path, 64, 48); }

ProgramLock::ProgramLock() {
    // screen_ is already held here. A running instance gets 30 s to end, after which the test goes
    // on regardless. The key is cleared after the wait, so that anything the instance wrote until
    // then goes too.
    for (const DWORD start = GetTickCount(); ProgramRunning() && GetTickCount() - start < 30000;) Sleep(20);
    ResetSettings();
}

// The body runs before screen_ is destroyed, so the key is gone before the next holder of the
// screen starts.
ProgramLock::~ProgramLock() { ResetSettings(); }

void ResetSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, kOptionsKeyPath); }

// bytes must not exceed 4, the size of value. For value 1, one byte stores 01 and four store 01 00
// 00 00.
void SetSetting(const char* name, int32_t value, DWORD bytes) {
    SetSettingBytes(name, &value, bytes);  // little-endian: the low bytes
}

// Creates the key when it is missing, as it is after a reset. A failure is not reported.
void SetSettingBytes(const char* name, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kOptionsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

HWND WaitForWindow(DWORD pid, const wchar_t* className, bool visible, DWORD timeoutMs) {
    return WaitForWindowExcept(pid, 0, className, visible, timeoutMs);
}

HWND WaitForOtherWindow(DWORD exceptPid, const wchar_t* className, DWORD timeoutMs) {
    return WaitForWindowExcept(0, exceptPid, className, true, timeoutMs);
}

HWND WaitForWindowExcept(DWORD pid, DWORD exceptPid, const wchar_t* className, bool visible, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search = {pid, className, visible, nullptr, 0, exceptPid};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        // The unsigned difference stays right when the tick count wraps round. On a timeout found
        // is still null.
        if (search.found || GetTickCount() - start >= timeoutMs) return search.found;
        Sleep(kPollMs);
    }
}

// Counts once, without waiting. With pid 0 only windows of running Pixora32.exe processes count.
int CountWindows(const wchar_t* className, DWORD pid) {
    WindowSearch search = {pid, className, true, nullptr, 0, 0};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

Program::~Program() {
    if (!process_) return;
    // A wait of 0 ms only asks whether the process still runs. TerminateProcess returns before the
    // process is gone, hence the second wait: a test's Program is destroyed before its ProgramLock
    // clears the settings.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

bool TypeText(HWND window, const std::wstring& text) {
    SetForegroundWindow(window);
    // Gives the activation time to take effect, since the keys go to whichever window is in front.
    gui::PumpMessages(100);
    return gui::TypeText(text);
}

// GetFocus sees only the calling thread's windows, so the other thread's state is asked for. Null
// when that fails or nothing has the focus.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

bool Program::Start(const std::string& arguments, const std::string& folder) {
    // The program's path is quoted here, but arguments are added as they are, so callers quote
    // file names that may hold spaces.
    std::wstring line = L"\"" + gui::Wide(ProgramPath()) + L"\"";
    if (!arguments.empty()) line += L" " + gui::Wide(arguments);
    // CreateProcessW may write to its command line, so it gets a modifiable copy with its own
    // terminator.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    const std::wstring current = gui::Wide(folder);
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : current.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    // The process handle is kept for waiting, for the exit code and for the destructor, which
    // closes it.
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    return true;
}

// Takes ownership: an adopted process is also killed by the destructor if it still runs.
bool Program::Adopt(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (!pid) return false;
    process_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
    pid_ = pid;
    return process_ != nullptr;
}

DWORD Program::WaitForExit(DWORD timeoutMs) {
    if (!process_) return STILL_ACTIVE;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

DWORD Program::Close(DWORD timeoutMs) {
    // One look, hidden viewers included. Without a viewer nothing is posted and this only waits
    // for the process to end.
    HWND viewer = WaitForWindow(pid_, L"QRNViewer", false, 0);
    if (viewer) PostMessageW(viewer, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

std::string MessageBoxText(HWND box) {
    // 0xFFFF is the control id Windows gives the text of a message box.
    HWND text = GetDlgItem(box, 0xFFFF);
    return text ? gui::WindowText(text) : std::string();
}

void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

std::string ViewerStatusText(HWND viewer, int part) {
    HWND bar = FindWindowExW(viewer, nullptr, STATUSCLASSNAMEW, nullptr);
    if (!bar) return std::string();
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return std::string();
    std::string result;
    const size_t bytes = 1024 * sizeof(wchar_t);
    // SB_GETTEXTW writes through its pointer in the status bar's process, so the buffer is
    // allocated there.
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        const LRESULT info = SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
        // The low word is the length, the high word the drawing type. The buffer holds 1024
        // characters; a text of 1023 or more gives an empty result.
        if (LOWORD(info) < 1023) {
            SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(remote));
            // One more for the terminator: "1/1" reads 4 characters, 8 bytes. The last one is
            // zeroed afterwards in case the text grew between the two messages.
            std::vector<wchar_t> text(LOWORD(info) + 1, 0);
            SIZE_T read = 0;
            if (ReadProcessMemory(process, remote, text.data(), text.size() * sizeof(wchar_t), &read)) {
                text.back() = 0;
                result = gui::Utf8(text.data());
            }
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return result;
}

std::string ViewerProgressText(HWND viewer) {
    HWND bar = FindWindowExW(viewer, nullptr, STATUSCLASSNAMEW, nullptr);
    if (!bar) return std::string();
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, pid);
    if (!process) return std::string();
    std::string result;
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    // The first part that yields an owner-drawn text ends the search.
    for (int p = 0; p < parts; ++p)
        if (gui::OwnerDrawnPartText(process, bar, p, &result)) break;
    CloseHandle(process);
    return result;
}

// Returns the text rather than a bool, so a failed comparison in a test shows what the part really
// said.
std::string WaitForStatus(HWND viewer, int part, const std::string& text, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        const std::string seen = ViewerStatusText(viewer, part);
        if (seen == text || GetTickCount() - start >= timeoutMs) return seen;
        Sleep(kPollMs);
    }
}

bool WaitForTitle(HWND viewer, const std::string& needle, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (gui::WindowText(viewer).find(needle) != std::string::npos) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(kPollMs);
    }
}

DdeConversation::DdeConversation(const char* topic) {
    if (DdeInitializeA(&instance_, NoCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        // A zero instance_ marks the failure; Connect and the destructor test it before using
        // DDEML.
        instance_ = 0;
        return;
    }
    service_ = DdeCreateStringHandleA(instance_, "Pixora 32", CP_WINANSI);
    topic_ = DdeCreateStringHandleA(instance_, topic, CP_WINANSI);
}

// The conversation and the string handles belong to the instance, so they go before it is
// uninitialized.
DdeConversation::~DdeConversation() {
    if (!instance_) return;
    if (conversation_) DdeDisconnect(conversation_);
    DdeFreeStringHandle(instance_, service_);
    DdeFreeStringHandle(instance_, topic_);
    DdeUninitialize(instance_);
}

bool DdeConversation::Connect(UINT* error) {
    if (!instance_) return false;
    // Connecting again ends the earlier conversation first, so at most one is open.
    if (conversation_) DdeDisconnect(conversation_);
    conversation_ = DdeConnect(instance_, service_, topic_, nullptr);
    if (error) *error = conversation_ ? DMLERR_NO_ERROR : DdeGetLastError(instance_);
    return conversation_ != nullptr;
}

bool DdeConversation::Execute(const void* data, DWORD size, UINT* error) {
    if (!conversation_) return false;
    DWORD result = 0;
    // The 10 s timeout makes the transaction synchronous. For an execute the return value is only
    // a success flag, not a data handle, so there is nothing to free.
    const HDDEDATA done = DdeClientTransaction(static_cast<BYTE*>(const_cast<void*>(data)), size, conversation_,
                                               nullptr, 0, XTYP_EXECUTE, 10000, &result);
    if (error) *error = done ? DMLERR_NO_ERROR : DdeGetLastError(instance_);
    return done != nullptr;
}

}  // namespace driver
