// The shell's small icon of a file, asked for on a thread of its own: the
// shell can take tens of milliseconds to answer its first question, too long
// for the window's thread to wait.
#pragma once

#include <windows.h>

#include <string>

struct FileIconAnswer {
    std::string path;
    HICON icon = nullptr;  // null when the shell had none
};

// Asks for path's small icon; the answer arrives at window as message with
// lParam a FileIconAnswer* that the receiver owns (and its icon). False when
// the question could not be started.
bool RequestFileIcon(HWND window, UINT message, const std::string& path);

// Takes the answer a message carries.
FileIconAnswer TakeFileIconAnswer(LPARAM lParam);
