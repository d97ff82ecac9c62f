/*
 * Shell and folder helpers built on the ANSI Win32 calls. A ScratchFolder makes its directory on
 * construction, its methods build paths inside through In, and its destructor passes the directory
 * to RemoveTree, which empties each level before removing it. MakeShortcut and TrashFolder stand
 * apart and share no state with the rest.
 */
#include "tests/win32/harness/shell_files.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>

namespace gui {

std::string TrashFolder() {
    char home[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("WINEHOMEDIR", home, sizeof home)) return "";
    std::string trash = home;
    if (trash.rfind("\\??\\", 0) == 0) trash.erase(0, 4);
    return trash + "\\.local\\share\\Trash";
}

bool MakeShortcut(const std::string& linkPath, const std::string& target) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool ok = SUCCEEDED(link->SetPath(target.c_str()));
    IPersistFile* file = nullptr;
    // The second interface holds its own reference, so file and link are each released.
    if (ok) ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    if (ok) {
        wchar_t wide[MAX_PATH];
        // A path that does not fit in MAX_PATH wide characters converts to 0 and gives false
        // before Save is tried.
        ok = MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH) > 0 &&
             SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    link->Release();
    return ok;
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            // Following "." would recurse into the same folder without end, and ".." would climb
            // out of it.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // DeleteFileA refuses a read-only file, so the attributes are cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    // Removes only an empty folder, hence last, after the search handle is closed.
    RemoveDirectoryA(folder.c_str());
}

ScratchFolder::ScratchFolder(const char* prefix) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    static int made = 0;
    // temp already ends in a backslash. The count keeps apart two folders made within one tick.
    std::snprintf(name, sizeof(name), "%s%s-%lu-%lu-%d", temp, prefix, GetCurrentProcessId(), GetTickCount(), ++made);
    path_ = name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

bool ScratchFolder::Write(const std::string& name, const void* data, size_t size) const {
    HANDLE file = CreateFileA(In(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    // A short write counts as failure too.
    return ok && written == size;
}

bool ScratchFolder::MakeFolder(const std::string& name) const { return CreateDirectoryA(In(name).c_str(), nullptr); }

}  // namespace gui
