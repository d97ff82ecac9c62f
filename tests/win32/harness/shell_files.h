// File helpers for tests under Wine: shell shortcuts and whole folders.
#pragma once

#include <cstddef>
#include <string>

namespace gui {

// Saves a shell shortcut at linkPath pointing to target (COM must be
// initialised on the calling thread).
bool MakeShortcut(const std::string& linkPath, const std::string& target);
// Wine's recycle bin: the XDG trash of the Linux home ("" when unknown);
// recycled files land in its "files" folder, their records in "info".
std::string TrashFolder();
// Deletes folder with everything in it, read-only and hidden files included.
void RemoveTree(const std::string& folder);

// A folder of the test's own in the temporary folder, named from prefix,
// the process and a count, and removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string In(const std::string& name) const { return path_ + "\\" + name; }
    // Writes a file (replacing one of that name) in the folder.
    bool Write(const std::string& name, const void* data, size_t size) const;
    bool Write(const std::string& name, const std::string& text) const { return Write(name, text.data(), text.size()); }
    bool MakeFolder(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace gui
