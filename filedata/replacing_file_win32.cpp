/*
 * Replaces a file by way of a temporary one: Open creates it, Write appends to it, and Commit
 * moves it over the target. A failed Write is remembered in failed_, which makes later writes and
 * the Commit return false, so a caller may check only the end result.
 */
#include "filedata/replacing_file.h"

namespace {

// Attributes that keep MoveFileEx from replacing the file. A read-only file
// is the user's choice and is not replaced.
constexpr DWORD kBlockingAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

bool ReplacingFile::Open(const char* target) {
    file_.reset();
    staged_ = std::make_unique<StagedFile>(target);
    if (!staged_->Create()) return false;
    file_ = KernelHandle(CreateFileA(staged_->TemporaryPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file_);
}

bool ReplacingFile::Write(const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (!failed_ && size > 0) {
        // WriteFile takes a 32-bit count, so larger data goes out in pieces of at most 0x10000000
        // bytes.
        const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!file_ || !WriteFile(file_.get(), at, chunk, &written, nullptr) || written != chunk) {
            failed_ = true;
            break;
        }
        at += chunk;
        size -= chunk;
    }
    return !failed_;
}

bool ReplacingFile::Commit(bool hidden) {
    if (failed_ || !file_) return false;
    // The data is flushed before the move, so that a late write error still leaves the old file in
    // place.
    const bool flushed = FlushFileBuffers(file_.get()) != 0;
    // The handle was opened without sharing, so it has to be closed before the file can be moved.
    file_.reset();
    if (!flushed) return false;

    const std::string& target = staged_->Target();
    const DWORD old = GetFileAttributesA(target.c_str());
    const bool existed = old != INVALID_FILE_ATTRIBUTES;
    if (existed && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    if (existed && (old & kBlockingAttributes)) SetFileAttributesA(target.c_str(), old & ~kBlockingAttributes);
    if (!staged_->Commit()) {
        // The move failed and the old file stays, so it gets back the attributes cleared above.
        if (existed) SetFileAttributesA(target.c_str(), old);
        return false;
    }
    SetFileAttributesA(target.c_str(), hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL);
    return true;
}
