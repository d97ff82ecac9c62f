/*
 * Shows message boxes whose texts are loaded from the string table or looked up for a system error
 * code. The error functions all pass their code to ShowSystemText, which returns false without a
 * box when the system has no text. The box functions load strings into zeroed local buffers, so a
 * missing string gives an empty text instead of stray bytes.
 */
#include "ui/message_boxes.h"

#include <cstdarg>

namespace {

bool ShowSystemText(HWND owner, const char* caption, DWORD code) {
    char* text = nullptr;
    // The system allocates the buffer and stores its address through the cast pointer, so text has
    // to be freed with LocalFree. No arguments are passed, so inserts such as %1 must be left as
    // they are.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<char*>(&text), 0, nullptr);
    if (n == 0 || !text) return false;
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONINFORMATION);
    LocalFree(text);
    return true;
}

}  // namespace

int MessageBoxFromString(HINSTANCE instance, HWND owner, UINT textId, const char* caption, UINT type) {
    char text[257] = {};
    LoadStringA(instance, textId, text, sizeof(text));
    return MessageBoxA(owner, text, caption, type);
}

int MessageBoxFromStrings(HINSTANCE instance, HWND owner, UINT textId, UINT captionId, UINT type) {
    char text[257] = {};
    char caption[81] = {};
    LoadStringA(instance, textId, text, sizeof(text));
    LoadStringA(instance, captionId, caption, sizeof(caption));
    return MessageBoxA(owner, text, caption, type);
}

bool ShowLastError(HWND owner, const char* caption) { return ShowSystemText(owner, caption, GetLastError()); }

bool ShowLastErrorTitled(HINSTANCE instance, HWND owner, UINT captionId) {
    // Read before anything else, because loading the caption may replace the thread's last error.
    DWORD code = GetLastError();
    char caption[257] = {};
    LoadStringA(instance, captionId, caption, sizeof(caption));
    return ShowSystemText(owner, caption, code);
}

bool ShowErrorCode(const char* caption, DWORD code) { return ShowSystemText(nullptr, caption, code & 0xFFFF); }

void LoadFormattedString(char* out, HINSTANCE instance, UINT id, ...) {
    char format[257];
    if (LoadStringA(instance, id, format, sizeof(format)) == 0) return;
    va_list args;
    va_start(args, id);
    wvsprintfA(out, format, args);
    va_end(args);
}

int MessageBoxFormatted(HINSTANCE instance, HWND owner, UINT textId, const char* argument, const char* caption,
                        UINT type) {
    char text[1100] = {};  // wvsprintfA writes at most 1025 bytes
    LoadFormattedString(text, instance, textId, argument);
    return MessageBoxA(owner, text, caption, type);
}
