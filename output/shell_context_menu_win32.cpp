// The shell's own context menu of files, for Shift or Ctrl with a right click.
#include <windows.h>

#include <shlobj.h>

#include <vector>

#include "output/external_programs.h"

namespace {

// TrackPopupMenu returns 0 when the menu is dismissed, so the shell's identifiers start at 1 and
// no command can be mistaken for that.
constexpr UINT kFirstShellCommand = 1;
constexpr UINT kLastShellCommand = 0x7FFF;

// Holds one COM reference and releases it on destruction. put and putVoid hand out the raw slot
// without releasing what it holds, so they are for a pointer that is still null. Copying is barred
// because two holders would release the same reference twice.
template <typename T>
class ShellPointer {
public:
    ShellPointer() = default;
    ~ShellPointer() {
        if (p_) p_->Release();
    }
    ShellPointer(const ShellPointer&) = delete;
    ShellPointer& operator=(const ShellPointer&) = delete;
    T** put() { return &p_; }
    void** putVoid() { return reinterpret_cast<void**>(&p_); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// Item identifier lists from SHParseDisplayName, freed together.
class ItemLists {
public:
    ItemLists() = default;
    ~ItemLists() {
        for (PIDLIST_ABSOLUTE p : items_) CoTaskMemFree(p);
    }
    ItemLists(const ItemLists&) = delete;
    ItemLists& operator=(const ItemLists&) = delete;
    bool Add(const std::string& path) {
        const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
        if (n <= 0) return false;
        std::vector<wchar_t> wide(static_cast<size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
        PIDLIST_ABSOLUTE item = nullptr;
        if (FAILED(SHParseDisplayName(wide.data(), nullptr, &item, 0, nullptr)) || !item) return false;
        items_.push_back(item);
        return true;
    }
    const std::vector<PIDLIST_ABSOLUTE>& Items() const { return items_; }

private:
    std::vector<PIDLIST_ABSOLUTE> items_;
};

}  // namespace

// Resolves the paths to item lists, binds them to their parent folder and lets that folder build
// one menu for them all. One failing path gives up the whole menu. True means the menu was shown,
// even when nothing was chosen or the command failed.
bool ShowShellContextMenu(HWND owner, const std::vector<std::string>& paths, POINT screen) {
    if (paths.empty()) return false;
    ItemLists items;
    for (const std::string& p : paths) {
        if (!items.Add(p)) return false;
    }
    ShellPointer<IShellFolder> parent;
    // These point into the lists that items owns, so items must outlive every use of them.
    std::vector<PCUITEMID_CHILD> children;
    for (PIDLIST_ABSOLUTE item : items.Items()) {
        PCUITEMID_CHILD child = nullptr;
        // Every item is asked for its parent; they share one folder, the first's is kept.
        ShellPointer<IShellFolder> folder;
        if (FAILED(SHBindToParent(item, IID_IShellFolder, folder.putVoid(), &child))) return false;
        if (!parent.get()) {
            *parent.put() = folder.get();
            // folder releases its reference at the end of this round, so parent needs one of its
            // own.
            folder->AddRef();
        }
        children.push_back(child);
    }
    ShellPointer<IContextMenu> shellMenu;
    if (FAILED(parent->GetUIObjectOf(owner, static_cast<UINT>(children.size()), children.data(), IID_IContextMenu,
                                     nullptr, shellMenu.putVoid())))
        return false;
    HMENU menu = CreatePopupMenu();
    if (!menu) return false;
    if (FAILED(shellMenu->QueryContextMenu(menu, 0, kFirstShellCommand, kLastShellCommand, CMF_NORMAL))) {
        DestroyMenu(menu);
        return false;
    }
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    DestroyMenu(menu);
    if (chosen >= kFirstShellCommand) {
        CMINVOKECOMMANDINFO invoke = {};
        invoke.cbSize = sizeof(invoke);
        invoke.hwnd = owner;
        // The verb is an offset from the first identifier: menu item 5 becomes verb 4.
        // MAKEINTRESOURCEA passes the number in the pointer's place.
        invoke.lpVerb = MAKEINTRESOURCEA(chosen - kFirstShellCommand);
        invoke.nShow = SW_SHOWNORMAL;
        shellMenu->InvokeCommand(&invoke);
    }
    return true;
}
