// Image texts through the Windows shell: the shell's file title, OEM to ANSI
// conversion and shortcut (.lnk) targets.
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "imagelib/image_kind_platform.h"
#include "imagelib/shell_link.h"

namespace kindtext {

std::string FullPathName(const char* path) {
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    const DWORD n = ::GetFullPathNameA(path, MAX_PATH, buffer, &filePart);
    if (n == 0 || n >= MAX_PATH) return path;
    return std::string(buffer, n);
}

std::string FileTitle(const char* path) {
    char title[256];
    if (::GetFileTitleA(path, title, sizeof(title)) == 0) return title;
    // Not a valid file name for the shell: fall back to the last component.
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
    return std::string(last).substr(0, 255);
}

std::string FromOemCodePage(const std::string& text) {
    if (text.empty()) return text;
    std::vector<char> buffer(text.begin(), text.end());
    ::OemToCharBuffA(buffer.data(), buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::string(buffer.begin(), buffer.end());
}

bool ResolveShortcut(const char* path, std::string* target) { return ShortcutTarget(path, true, target); }

}  // namespace kindtext
