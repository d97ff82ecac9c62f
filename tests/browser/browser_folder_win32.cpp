/*
 * Builds a folder of known files under the system's temporary path and removes it again. The
 * constructor makes the folder, then the sub-folders, files and shortcuts, and gives up at the
 * first step that fails, so ok() tells whether the whole set exists. Sizes and times come from one
 * static table, which the tests read back as their expected values.
 */
#include "tests/browser/browser_folder_win32.h"

#include <cstdio>

#include "tests/win32/harness/shell_files.h"

const std::vector<GeneratedFile>& GeneratedFolder::Files() {
    // Sizes above any shortcut's; each size and time is distinct.
    static const std::vector<GeneratedFile> files = {
        {"b.doc", 13000, 3, false},     {"A.jpg", 11000, 5, false},     {"c.JPG", 12000, 1, false},
        {"img10.gif", 12500, 6, false}, {"img2.gif", 11500, 2, false},  {"图片.png", 14000, 4, false},
        {"h.bmp", 10500, 7, true},
    };
    return files;
}

const std::vector<const char*>& GeneratedFolder::Folders() {
    static const std::vector<const char*> folders = {"Zed", "apple", "子目录"};
    return folders;
}

FILETIME GeneratedFolder::TimeAt(int hours) {
    // The third field is the day of the week, which the conversion ignores; the base is 2024-05-10
    // 08:00:00.
    SYSTEMTIME base = {2024, 5, 0, 10, 8, 0, 0, 0};
    FILETIME t;
    SystemTimeToFileTime(&base, &t);
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    // FILETIME counts units of 100 ns, 10000000 a second; adding in the 64-bit union carries into
    // the high half.
    v.QuadPart += static_cast<uint64_t>(hours) * 3600 * 10000000;
    t.dwLowDateTime = v.LowPart;
    t.dwHighDateTime = v.HighPart;
    return t;
}

bool GeneratedFolder::SetTime(const std::string& path, int hours) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const FILETIME t = TimeAt(hours);
    const bool ok = SetFileTime(h, nullptr, nullptr, &t) != 0;
    CloseHandle(h);
    return ok;
}

bool GeneratedFolder::WriteFile(const GeneratedFile& file) {
    const std::string path = In(file.name);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<char> bytes(file.size, 'x');
    DWORD written = 0;
    const bool ok = ::WriteFile(h, bytes.data(), file.size, &written, nullptr) && written == file.size;
    CloseHandle(h);
    // The time is set only after the handle is closed: it was opened without sharing, so SetTime
    // could not open the file a second time.
    if (!ok || !SetTime(path, file.hours)) return false;
    return !file.hidden || SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

GeneratedFolder::GeneratedFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    char name[64];
    std::snprintf(name, sizeof(name), "pixora_list_%lu_%lu", GetCurrentProcessId(), GetTickCount());
    // Set before the folder is made, so the destructor also removes a half-built one.
    path_ = std::string(temp) + name;
    if (!CreateDirectoryA(path_.c_str(), nullptr)) return;
    for (const char* folder : Folders())
        if (!CreateDirectoryA(In(folder).c_str(), nullptr)) return;
    for (const GeneratedFile& file : Files())
        if (!WriteFile(file)) return;
    // The shortcut to nothing names a longer path, so it is the larger file.
    const std::string gone = In("gone_target_with_a_long_name.txt");
    if (!WriteFile(GeneratedFile{"gone_target_with_a_long_name.txt", 1, 0, false})) return;
    if (!gui::MakeShortcut(In("to_folder.lnk"), In("apple")) || !gui::MakeShortcut(In("to_nothing.lnk"), gone)) return;
    if (!DeleteFileA(gone.c_str())) return;
    // Hours 8 and 9 follow the table's 1 to 7, which keeps the order by date free of ties.
    ok_ = SetTime(In("to_folder.lnk"), 8) && SetTime(In("to_nothing.lnk"), 9);
}

GeneratedFolder::~GeneratedFolder() {
    if (!path_.empty()) gui::RemoveTree(path_);
}
