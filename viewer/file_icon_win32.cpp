#include "viewer/file_icon.h"

#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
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

// More questions than this at once means the shell is stuck; asking again
// would only pile up threads.
constexpr size_t kMostQuestions = 16;
// How long going away waits for the shell before leaving its threads be.
constexpr DWORD kWaitOnExitMs = 5000;

FileIconAsker::~FileIconAsker() {
    const DWORD start = GetTickCount();
    for (const ui::KernelHandle& thread : threads_) {
        const DWORD spent = GetTickCount() - start;
        WaitForSingleObject(thread.get(), spent < kWaitOnExitMs ? kWaitOnExitMs - spent : 0);
    }
}

void FileIconAsker::ForgetFinished() {
    threads_.erase(std::remove_if(threads_.begin(), threads_.end(),
                                  [](const ui::KernelHandle& thread) {
                                      return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
                                  }),
                   threads_.end());
}

bool FileIconAsker::Ask(HWND window, UINT message, const std::string& path) {
    ForgetFinished();
    if (threads_.size() >= kMostQuestions) return false;
    auto* q = new Question{window, message, {path, nullptr}};
    ui::KernelHandle thread(CreateThread(nullptr, 0, AskShell, q, 0, nullptr));
    if (!thread) {
        delete q;
        return false;
    }
    threads_.push_back(std::move(thread));
    return true;
}

FileIconAnswer TakeFileIconAnswer(LPARAM lParam) {
    std::unique_ptr<FileIconAnswer> answer(reinterpret_cast<FileIconAnswer*>(lParam));
    return answer ? std::move(*answer) : FileIconAnswer{};
}
