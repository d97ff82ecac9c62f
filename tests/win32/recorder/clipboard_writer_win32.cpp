// A stand-in for another program that puts files on the clipboard, for the
// clipboard tests: clipboard_writer.exe LIST EFFECT [PATH...]
//   LIST   narrow | wide (well-formed lists), badoffset (list offset past the
//          block), unterminated (no closing zero), short (half a header)
//   EFFECT move | copy | none (no "Preferred DropEffect") | tiny (2 bytes) | mixed (3)
// Exits 0 once the clipboard holds the data.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL Block(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

void PutU32(std::vector<BYTE>* out, DWORD v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(v >> (8 * i)));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 1;
    const std::wstring list = argv[1], effect = argv[2];
    const bool wide = list == L"wide";
    std::vector<BYTE> bytes;
    PutU32(&bytes, list == L"badoffset" ? 4000 : 20);
    for (int i = 0; i < 3; ++i) PutU32(&bytes, 0);
    PutU32(&bytes, wide ? 1 : 0);
    for (int i = 3; i < argc; ++i) {
        const std::wstring path = argv[i];
        if (wide) {
            const BYTE* p = reinterpret_cast<const BYTE*>(path.c_str());
            bytes.insert(bytes.end(), p, p + (path.size() + 1) * sizeof(wchar_t));
        } else {
            char narrow[MAX_PATH * 3] = {};
            WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr);
            bytes.insert(bytes.end(), narrow, narrow + std::strlen(narrow) + 1);
        }
    }
    if (list == L"unterminated") {
        if (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
        bytes.push_back('x');
    } else {
        bytes.insert(bytes.end(), wide ? 2 : 1, 0);
    }
    if (list == L"short") bytes.resize(10);

    if (!OpenClipboard(nullptr)) return 2;
    EmptyClipboard();
    SetClipboardData(CF_HDROP, Block(bytes));
    if (effect != L"none") {
        std::vector<BYTE> value;
        PutU32(&value, effect == L"move" ? 2 : effect == L"mixed" ? 3 : 1);
        if (effect == L"tiny") value.resize(2);
        SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), Block(value));
    }
    CloseClipboard();
    LocalFree(argv);
    return 0;
}
