#include "output/output_file.h"

#include <utility>

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Create() {
    Discard();
    return CreateTemporaryFileIn(FolderOf(target_), &temporary_);
}

bool OutputFile::Commit() {
    if (temporary_.empty()) return false;
    if (!MoveFileReplacing(temporary_.c_str(), target_.c_str())) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Discard() {
    if (temporary_.empty()) return;
    RemoveFile(temporary_.c_str());
    temporary_.clear();
}

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:name" lies in the drive's current folder.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    }
    // A drive root keeps its separator: "C:" alone would mean the drive's current folder.
    if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);
    return path.substr(0, cut);
}
