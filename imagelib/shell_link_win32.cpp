#include "imagelib/shell_link.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "imagelib/win32_handles.h"

bool ShortcutTarget(const char* path, bool raw, std::string* target) {
    ComApartment com;
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    wchar_t wide[MAX_PATH];
    char resolved[MAX_PATH] = {};
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  link.put_void())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) ||
        ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) == 0 || FAILED(file->Load(wide, STGM_READ)))
        return false;
    // S_FALSE: the link names no file system path.
    if (link->GetPath(resolved, MAX_PATH, nullptr, raw ? SLGP_RAWPATH : 0) != S_OK || resolved[0] == 0) return false;
    *target = resolved;
    return true;
}
