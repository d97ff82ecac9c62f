// StagedFile: a file written beside its target under a temporary name and
// moved over the target only once it is complete, so a failed or cancelled
// write neither leaves a broken file nor destroys the file it would replace.
#pragma once

#include <string>

class StagedFile {
public:
    explicit StagedFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes an empty temporary file in the target's folder, its name
    // starting with prefix (at most three characters).
    bool Create(const char* prefix = "pxr");
    const std::string& TemporaryPath() const { return temporary_; }
    const std::string& Target() const { return target_; }
    // Replaces the target by the temporary file. On failure the target is
    // as it was and the platform's last error tells why; the temporary file
    // goes with Discard or the object.
    bool Commit();
    // Removes the temporary file alone.
    void Discard();

private:
    std::string target_;
    std::string temporary_;
};

// File-system steps (staged_file_*.cpp). They keep the platform's last
// error (GetLastError or errno) for the caller's message.
bool CreateTemporaryFileIn(const std::string& folder, const char* prefix, std::string* path);
// Moves from over to, replacing an existing file of that name.
bool MoveFileReplacing(const char* from, const char* to);
bool RemoveFile(const char* path);
// The folder part of path (without its separator), "." when there is none.
std::string FolderOf(const std::string& path);
