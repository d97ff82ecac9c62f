#include "browser/window/folder_node.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

ComPtr<IShellFolder> ShareFolder(IShellFolder* folder) {
    if (folder) folder->AddRef();
    return ComPtr<IShellFolder>(folder);
}

IdList CloneIdList(const ITEMIDLIST* list) { return IdList(list ? ILClone(list) : nullptr); }

IdList CombineIdLists(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    return IdList(ILCombine(first, second));
}

IdList FirstId(const ITEMIDLIST* list) { return IdList(list ? ILCloneFirst(list) : nullptr); }

const ITEMIDLIST* NextId(const ITEMIDLIST* list) {
    if (!list || list->mkid.cb == 0) return nullptr;
    const ITEMIDLIST* next =
        reinterpret_cast<const ITEMIDLIST*>(reinterpret_cast<const BYTE*>(list) + list->mkid.cb);
    return next->mkid.cb == 0 ? nullptr : next;
}

ULONG ItemAttributes(IShellFolder* parent, const ITEMIDLIST* relative, ULONG wanted) {
    ULONG attributes = wanted;
    LPCITEMIDLIST items[] = {relative};
    if (FAILED(parent->GetAttributesOf(1, items, &attributes))) return 0;
    return attributes & wanted;
}

bool ListedInTree(ULONG attributes, bool showHidden) {
    if (!(attributes & SFGAO_FOLDER)) return false;
    if (!(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR))) return false;
    return showHidden || !(attributes & SFGAO_HIDDEN);
}

HRESULT ListSubfolders(IShellFolder* folder, HWND owner, bool showHidden, std::vector<IdList>* children) {
    children->clear();
    ComPtr<IEnumIDList> items;
    const SHCONTF flags = SHCONTF_FOLDERS | (showHidden ? SHCONTF_INCLUDEHIDDEN : 0);
    const HRESULT status = folder->EnumObjects(owner, flags, items.put());
    if (FAILED(status)) return status;
    if (status != S_OK || !items) return S_OK;  // S_FALSE: nothing to list
    ITEMIDLIST* item = nullptr;
    ULONG got = 0;
    while (items->Next(1, &item, &got) == S_OK && got == 1) {
        IdList owned(item);
        if (ListedInTree(ItemAttributes(folder, owned.get()), showHidden)) children->push_back(std::move(owned));
    }
    std::sort(children->begin(), children->end(), [folder](const IdList& a, const IdList& b) {
        return CompareItems(folder, a.get(), b.get()) < 0;
    });
    return S_OK;
}

int CompareItems(IShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const HRESULT result = folder->CompareIDs(0, a, b);
    if (FAILED(result)) return 1;  // not known to be the same item
    return static_cast<short>(HRESULT_CODE(result));
}

ComPtr<IShellFolder> BindFolder(IShellFolder* parent, const ITEMIDLIST* relative) {
    ComPtr<IShellFolder> folder;
    if (!relative || relative->mkid.cb == 0) return ShareFolder(parent);
    if (FAILED(parent->BindToObject(relative, nullptr, IID_IShellFolder, folder.put_void()))) folder.reset();
    return folder;
}

std::wstring ItemDisplayName(IShellFolder* parent, const ITEMIDLIST* relative) {
    STRRET name = {};
    if (FAILED(parent->GetDisplayNameOf(relative, SHGDN_INFOLDER, &name))) return std::wstring();
    wchar_t text[MAX_PATH] = {};
    if (FAILED(StrRetToBufW(&name, relative, text, MAX_PATH))) return std::wstring();
    return text;
}

std::string IdListPath(const ITEMIDLIST* absolute) {
    wchar_t path[MAX_PATH] = {};
    if (!absolute || !SHGetPathFromIDListW(absolute, path) || !path[0]) return std::string();
    return AnsiFromWide(path);
}

IdList PathIdList(IShellFolder* desktop, const std::string& path) {
    std::wstring wide = WideFromAnsi(path);
    if (wide.empty()) return IdList();
    ITEMIDLIST* list = nullptr;
    ULONG eaten = 0;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, &wide[0], &eaten, &list, nullptr))) return IdList();
    return IdList(list);
}

int SmallIconIndex(const ITEMIDLIST* absolute, bool open) {
    SHFILEINFOW info = {};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    if (open) flags |= SHGFI_OPENICON;
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof info, flags)) return 0;
    return info.iIcon;
}

HIMAGELIST SmallSystemImageList() {
    SHFILEINFOW info = {};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string AnsiFromWide(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &ansi[0], n, nullptr, nullptr);
    return ansi;
}
