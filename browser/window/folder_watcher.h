// FolderWatcher: a thread that waits for change notices on one folder (not
// its sub-folders: names, attributes, sizes, last-write times) and posts
// one message to a window for each. The browser runs one on the folder
// shown and one on the "Shortcuts" folder.
//
// Threads: the thread touches only its notice handle and stop event and
// posts; Start and Stop are the GUI thread's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/handles.h"

class FolderWatcher {
public:
    static constexpr DWORD kStopWaitMs = 3000;

    FolderWatcher() = default;
    ~FolderWatcher();  // Stop(INFINITE)
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Stops a running thread, then starts one on folder that posts message
    // (wParam and lParam 0) to target for every notice. The thread ends by
    // itself when notices cannot be had for the folder. False when no
    // thread could be made.
    bool Start(const std::string& folder, HWND target, UINT message);
    // Sets the stop event and waits up to waitMs for the thread; when it
    // does not end in time the system's information beep sounds and the
    // browser goes on without it. True when it ended.
    bool Stop(DWORD waitMs = kStopWaitMs);
    // A thread was started and has not been stopped (it may have ended by
    // itself when notices were refused).
    bool Started() const { return static_cast<bool>(thread_); }
    // The thread waits for notices (false before it got its notice handle,
    // after it was refused one, and after it ended).
    bool Watching() const;

private:
    struct Job;
    static DWORD WINAPI ThreadMain(void* job);

    // Shared with the thread, so that a thread that did not end in time
    // still has its folder and stop event when it does.
    std::shared_ptr<Job> job_;
    KernelHandle thread_;
};
