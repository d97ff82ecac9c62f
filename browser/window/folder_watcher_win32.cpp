/*
 * Watches one folder on a thread of its own and posts a message to a window for each change
 * notice. Start hands the thread a shared Job, ThreadMain waits on the job's stop event and the
 * notice handle, and Stop sets the event and waits for the thread. Both sides own the Job, so a
 * thread that outlives a timed-out Stop still has its event handle.
 */
#include "browser/window/folder_watcher.h"

#include <atomic>

namespace {

using ChangeNotice = UniqueHandle<InvalidIsNone<FindCloseChangeNotification>>;

constexpr DWORD kNoticeFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

struct FolderWatcher::Job {
    std::string folder;
    HWND target = nullptr;
    UINT message = 0;
    KernelHandle stop;  // auto-reset
    std::atomic<bool> watching{false};
};

FolderWatcher::~FolderWatcher() { Stop(INFINITE); }

bool FolderWatcher::Start(const std::string& folder, HWND target, UINT message) {
    Stop();
    auto job = std::make_shared<Job>();
    job->folder = folder;
    job->target = target;
    job->message = message;
    job->stop.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!job->stop) return false;
    // The thread gets its own reference through a heap copy. ThreadMain deletes that copy, so it
    // is deleted here only when no thread was created.
    auto* handOver = new std::shared_ptr<Job>(job);
    thread_.reset(CreateThread(nullptr, 0, ThreadMain, handOver, 0, nullptr));
    if (!thread_) {
        delete handOver;
        return false;
    }
    // Set only once the thread exists, so Stop may use job_ whenever thread_ is set.
    job_ = std::move(job);
    return true;
}

bool FolderWatcher::Stop(DWORD waitMs) {
    if (!thread_) return true;
    SetEvent(job_->stop.get());
    const bool ended = WaitForSingleObject(thread_.get(), waitMs) == WAIT_OBJECT_0;
    if (!ended) MessageBeep(MB_ICONASTERISK);
    thread_.reset();
    job_.reset();
    return ended;
}

bool FolderWatcher::Watching() const { return job_ && job_->watching.load(); }

DWORD WINAPI FolderWatcher::ThreadMain(void* handOver) {
    const std::shared_ptr<Job> job = std::move(*static_cast<std::shared_ptr<Job>*>(handOver));
    delete static_cast<std::shared_ptr<Job>*>(handOver);
    const ChangeNotice notice(FindFirstChangeNotificationA(job->folder.c_str(), FALSE, kNoticeFilter));
    if (!notice) return 1;
    // Raised only after the notice handle is open; if opening failed, the thread has ended with
    // watching still false.
    job->watching.store(true);
    // The stop event first: a folder that keeps changing must not keep the
    // thread from seeing it.
    const HANDLE waits[2] = {job->stop.get(), notice.get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        PostMessageA(job->target, job->message, 0, 0);
        if (!FindNextChangeNotification(notice.get())) break;
    }
    job->watching.store(false);
    return 0;
}
