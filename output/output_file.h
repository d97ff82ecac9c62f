// OutputFile: a file written beside its target under a temporary name and
// moved over the target only once it is complete, so a failed or cancelled
// write neither leaves a broken file nor destroys the file it would replace.
#pragma once

#include <string>

class OutputFile {
public:
    explicit OutputFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes an empty temporary file in the target's folder.
    bool Create();
    const std::string& TemporaryPath() const { return temporary_; }
    const std::string& Target() const { return target_; }
    // Replaces the target by the temporary file. On failure the target is
    // as it was and the temporary file is gone.
    bool Commit();
    // Removes the temporary file alone.
    void Discard();

private:
    std::string target_;
    std::string temporary_;
};

// File-system steps of the conversion (output_file_*.cpp). They keep the
// platform's last error (GetLastError or errno) for the caller's message.
bool CreateTemporaryFileIn(const std::string& folder, std::string* path);
// Moves from over to, replacing an existing file of that name.
bool MoveFileReplacing(const char* from, const char* to);
bool RemoveFile(const char* path);
// The folder part of path (without its separator), "." when there is none.
std::string FolderOf(const std::string& path);
