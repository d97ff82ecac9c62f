// A generated folder for the file list tests under Wine: names that differ
// in case, numbers, sub-folders, a hidden file, a shortcut to a folder and
// one to nothing, and Chinese names. Removed again when the object goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct GeneratedFile {
    const char* name;
    uint32_t size;
    int hours;  // last-write time: hours after the folder's base time
    bool hidden;
};

class GeneratedFolder {
public:
    GeneratedFolder();
    ~GeneratedFolder();
    GeneratedFolder(const GeneratedFolder&) = delete;
    GeneratedFolder& operator=(const GeneratedFolder&) = delete;

    bool ok() const { return ok_; }
    const std::string& Path() const { return path_; }
    std::string In(const std::string& name) const { return path_ + "\\" + name; }
    // The last-write time given to files written hours after the base, as UTC.
    static FILETIME TimeAt(int hours);

    static const std::vector<GeneratedFile>& Files();
    static const std::vector<const char*>& Folders();

private:
    bool WriteFile(const GeneratedFile& file);
    bool SetTime(const std::string& path, int hours);

    std::string path_;
    bool ok_ = false;
};
