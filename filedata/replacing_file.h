// Writes a file's new contents to a temporary file beside it and puts them
// in its place only when every write succeeded, so a failed or short write
// leaves the old file as it was. Windows only.
#pragma once

#include <windows.h>

#include <memory>

#include "common/handles.h"
#include "common/staged_file.h"

class ReplacingFile {
public:
    ReplacingFile() = default;
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file in target's folder.
    bool Open(const char* target);
    // False, and every later call false, when fewer bytes were written.
    bool Write(const void* data, size_t size);
    // Closes the temporary file and moves it over the target (whose hidden
    // attribute is cleared first), then gives the result the hidden
    // attribute or clears it. False when anything failed or the target is
    // read-only; the old file is then unchanged.
    bool Commit(bool hidden);

private:
    std::unique_ptr<StagedFile> staged_;
    // Closed before the staged file goes.
    KernelHandle file_;
    bool failed_ = false;
};
