#include "filedata/replacing_file.h"

namespace {

// Attributes that keep MoveFileEx from replacing the file. A read-only file
// is the user's choice and is not replaced.
constexpr DWORD kBlockingAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos) return ".";
    if (path[cut] == ':') return path.substr(0, cut + 1);
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    file_.reset();
    if (!committed_ && !temporary_.empty()) DeleteFileA(temporary_.c_str());
}

bool ReplacingFile::Open(const char* target) {
    target_ = target;
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(target_).c_str(), "dsc", 0, temporary)) return false;
    temporary_ = temporary;
    file_ = KernelHandle(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
    return static_cast<bool>(file_);
}

bool ReplacingFile::Write(const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (!failed_ && size > 0) {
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
    const bool flushed = FlushFileBuffers(file_.get()) != 0;
    file_.reset();
    if (!flushed) return false;

    const DWORD old = GetFileAttributesA(target_.c_str());
    const bool existed = old != INVALID_FILE_ATTRIBUTES;
    if (existed && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    if (existed && (old & kBlockingAttributes)) SetFileAttributesA(target_.c_str(), old & ~kBlockingAttributes);
    if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (existed) SetFileAttributesA(target_.c_str(), old);
        return false;
    }
    committed_ = true;
    SetFileAttributesA(target_.c_str(), hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL);
    return true;
}
