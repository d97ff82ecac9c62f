// A folder of the shell's namespace as the folder tree holds it, and the
// shell calls the tree makes on such folders. Windows only.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "imagelib/win32_handles.h"

// An item identifier list allocated by the shell's allocator.
inline void FreeIdList(ITEMIDLIST* list) { CoTaskMemFree(list); }
using IdList = UniqueHandle<NullIsNone<ITEMIDLIST*, FreeIdList>>;

// One tree item's folder: the shell folder holding it (a reference held),
// its absolute identifier list and its identifier relative to that folder.
struct FolderNode {
    ComPtr<IShellFolder> parent;
    IdList absolute;
    IdList relative;
};

// A shell folder reference shared: AddRef'd into a new owner.
ComPtr<IShellFolder> ShareFolder(IShellFolder* folder);
IdList CloneIdList(const ITEMIDLIST* list);
IdList CombineIdLists(const ITEMIDLIST* first, const ITEMIDLIST* second);
// The first identifier of list alone.
IdList FirstId(const ITEMIDLIST* list);
// The list after its first identifier (not a copy); null at the end.
const ITEMIDLIST* NextId(const ITEMIDLIST* list);

// What the tree asks of an item.
constexpr ULONG kTreeAttributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER |
                                  SFGAO_HIDDEN | SFGAO_CANRENAME | SFGAO_CANDELETE;
ULONG ItemAttributes(IShellFolder* parent, const ITEMIDLIST* relative, ULONG wanted = kTreeAttributes);
// Listed in the tree: a folder of the file system or an ancestor of some;
// a hidden one only with showHidden.
bool ListedInTree(ULONG attributes, bool showHidden);

// The sub-folders of folder that the tree lists, as relative identifiers,
// sorted by folder's own ordering. A failing start of the enumeration gives
// its status (the list stays empty).
HRESULT ListSubfolders(IShellFolder* folder, HWND owner, bool showHidden, std::vector<IdList>* children);
// The shell's ordering of two items of folder: below 0, 0 (the same item)
// or above 0.
int CompareItems(IShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b);
// The folder object of an item of parent (the desktop for an empty relative).
ComPtr<IShellFolder> BindFolder(IShellFolder* parent, const ITEMIDLIST* relative);

// The name the shell shows for an item inside its folder (UTF-16).
std::wstring ItemDisplayName(IShellFolder* parent, const ITEMIDLIST* relative);
// The file-system path of an absolute list (ANSI); empty when it has none.
std::string IdListPath(const ITEMIDLIST* absolute);
// The absolute list of a path (ANSI), null when the shell cannot parse it.
IdList PathIdList(IShellFolder* desktop, const std::string& path);
// Small system icon index of an item, its open-folder form with open.
int SmallIconIndex(const ITEMIDLIST* absolute, bool open);
// The small system image list (shared, never destroyed).
HIMAGELIST SmallSystemImageList();

std::wstring WideFromAnsi(const std::string& text);
std::string AnsiFromWide(const std::wstring& text);
