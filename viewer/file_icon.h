// The shell's small icon of a file, asked for on a thread of its own: the
// shell can take tens of milliseconds to answer its first question, too long
// for the window's thread to wait.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/handles.h"

struct FileIconAnswer {
    std::string path;
    HICON icon = nullptr;  // null when the shell had none
};

// Owns the threads of the questions it asked. Going away, it waits for those
// still with the shell: a thread cut off at the process's exit in the middle
// of the shell's work can leave a lock held that the exit itself needs.
class FileIconAsker {
public:
    FileIconAsker() = default;
    FileIconAsker(const FileIconAsker&) = delete;
    FileIconAsker& operator=(const FileIconAsker&) = delete;
    ~FileIconAsker();

    // Asks for path's small icon; the answer arrives at window as message
    // with lParam a FileIconAnswer* that the receiver owns (and its icon).
    // False when the question could not be started.
    bool Ask(HWND window, UINT message, const std::string& path);

private:
    void ForgetFinished();

    std::vector<ui::KernelHandle> threads_;
};

// Takes the answer a message carries.
FileIconAnswer TakeFileIconAnswer(LPARAM lParam);
