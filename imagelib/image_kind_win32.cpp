// Image texts through the Windows shell: the shell's file title, OEM to ANSI
// conversion and shortcut (.lnk) targets.
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "imagelib/image_kind_platform.h"
#include "imagelib/win32_handles.h"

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

bool ResolveShortcut(const char* path, std::string* target) {
    ComApartment com;
    ComPtr<IShellLinkA> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(link.put()))))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put())))) return false;
    wchar_t widePath[MAX_PATH];
    if (::MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) == 0) return false;
    if (FAILED(file->Load(widePath, STGM_READ))) return false;
    char resolved[MAX_PATH] = {};
    if (link->GetPath(resolved, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK || resolved[0] == 0) return false;
    *target = resolved;
    return true;
}

}  // namespace kindtext
