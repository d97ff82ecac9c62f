#include "common/staged_file.h"

#include <utility>

StagedFile::StagedFile(std::string target) : target_(std::move(target)) {}

StagedFile::~StagedFile() { Discard(); }

bool StagedFile::Create(const char* prefix) {
    Discard();
    return CreateTemporaryFileIn(FolderOf(target_), prefix, &temporary_);
}

bool StagedFile::Commit() {
    if (temporary_.empty() || !MoveFileReplacing(temporary_.c_str(), target_.c_str())) return false;
    temporary_.clear();
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:name" lies in the drive's current folder.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    }
    // A drive root keeps its separator: "C:" alone would mean the drive's current
    // folder.
    if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);
    return path.substr(0, cut);
}
