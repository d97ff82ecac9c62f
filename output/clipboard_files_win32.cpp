#include "output/clipboard_files.h"

#include <shlobj.h>

#include <cstring>

#include "output/file_drop_list.h"

namespace {

// A movable (and shareable) global block holding bytes; null on failure.
HGLOBAL BlockOf(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Hands block to the clipboard, which owns it once accepted.
bool Offer(UINT format, HGLOBAL block) {
    if (!block) return false;
    if (SetClipboardData(format, block)) return true;
    GlobalFree(block);
    return false;
}

// The exact narrow form of a wide name, false when it has none. A UTF-8
// code page takes every valid name; others must not substitute characters.
bool Narrow(const std::u16string& wide, std::string* out) {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(wide.c_str());
    const int length = static_cast<int>(wide.size());
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* lossyOut = utf8 ? nullptr : &lossy;
    const int n = WideCharToMultiByte(CP_ACP, flags, w, length, nullptr, 0, nullptr, lossyOut);
    if (n <= 0 || lossy) return false;
    out->assign(static_cast<size_t>(n), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, w, length, &(*out)[0], n, nullptr, lossyOut) != n || lossy) return false;
    return out->size() <= filedrop::kMaxPathChars;
}

// Releases the clipboard on every way out.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

}  // namespace

UINT PreferredDropEffectFormat() { return RegisterClipboardFormatA("Preferred DropEffect"); }

HGLOBAL MakeFileListBlock(const std::vector<std::string>& paths) { return BlockOf(filedrop::BuildFileList(paths)); }

bool ReadFileListBlock(HGLOBAL block, std::vector<std::string>* paths) {
    paths->clear();
    if (!block) return false;
    const SIZE_T size = GlobalSize(block);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    if (!data) return false;
    filedrop::ParsedFileList list;
    const bool ok = filedrop::ParseFileList(data, size, &list);
    GlobalUnlock(block);
    if (!ok) return false;
    if (!list.wide) {
        *paths = std::move(list.narrow);
        return true;
    }
    for (const std::u16string& name : list.wideNames) {
        std::string narrow;
        if (!Narrow(name, &narrow)) {
            paths->clear();
            return false;
        }
        paths->push_back(std::move(narrow));
    }
    return true;
}

bool PutFilesOnClipboard(HWND owner, const std::vector<std::string>& paths, bool cut) {
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    if (!EmptyClipboard()) return false;
    const bool listed = Offer(CF_HDROP, MakeFileListBlock(paths));
    return Offer(PreferredDropEffectFormat(), BlockOf(filedrop::PreferredEffectBytes(cut))) && listed;
}

bool ClipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }

bool ReadFilesFromClipboard(HWND owner, ClipboardFiles* files) {
    *files = ClipboardFiles{};
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    if (!ReadFileListBlock(GetClipboardData(CF_HDROP), &files->paths)) return false;
    if (HGLOBAL effect = GetClipboardData(PreferredDropEffectFormat())) {
        const auto* data = static_cast<const uint8_t*>(GlobalLock(effect));
        if (data) {
            files->move = filedrop::PreferredEffectIsMove(data, GlobalSize(effect));
            GlobalUnlock(effect);
        }
    }
    return true;
}
