#include "viewer/file_icon.h"

#include <objbase.h>
#include <shellapi.h>

#include <memory>

namespace {

struct Question {
    HWND window;
    UINT message;
    FileIconAnswer answer;
};

DWORD WINAPI AskShell(void* parameter) {
    std::unique_ptr<Question> q(static_cast<Question*>(parameter));
    // The shell's icon code wants COM on the asking thread.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    SHFILEINFOA info = {};
    if (SHGetFileInfoA(q->answer.path.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON))
        q->answer.icon = info.hIcon;
    if (com) CoUninitialize();
    auto* answer = new FileIconAnswer(std::move(q->answer));
    // A window that is gone takes nothing.
    if (!PostMessageA(q->window, q->message, 0, reinterpret_cast<LPARAM>(answer))) {
        if (answer->icon) DestroyIcon(answer->icon);
        delete answer;
    }
    return 0;
}

}  // namespace

bool RequestFileIcon(HWND window, UINT message, const std::string& path) {
    auto* q = new Question{window, message, {path, nullptr}};
    HANDLE thread = CreateThread(nullptr, 0, AskShell, q, 0, nullptr);
    if (!thread) {
        delete q;
        return false;
    }
    CloseHandle(thread);
    return true;
}

FileIconAnswer TakeFileIconAnswer(LPARAM lParam) {
    std::unique_ptr<FileIconAnswer> answer(reinterpret_cast<FileIconAnswer*>(lParam));
    return answer ? std::move(*answer) : FileIconAnswer{};
}
