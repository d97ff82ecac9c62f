// A fresh folder under the temporary folder, made the current directory for
// the test and removed with everything in it afterwards.
#pragma once

#include <windows.h>

#include <string>

// Creates and enters a scratch folder named after the caller's name and the process id, then on
// destruction goes back and deletes the tree. The static helpers work on any path without an
// object. The current directory belongs to the whole process, so nested objects must end in
// reverse order of creation for each to restore the right folder.
class TempFolder {
public:
    explicit TempFolder(const char* name) {
        char base[MAX_PATH] = {};
        GetTempPathA(sizeof base, base);
        path_ = std::string(base) + "pixora-" + name + "-" + std::to_string(GetCurrentProcessId());
        // Process ids are reused, so an earlier run can have left a folder of this name; clearing
        // it makes the test start empty.
        Remove(path_);
        CreateDirectoryA(path_.c_str(), nullptr);
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(path_.c_str());
    }
    ~TempFolder() {
        // Windows does not remove a folder that is a process's current directory, so this must
        // come before Remove.
        SetCurrentDirectoryA(previous_);
        Remove(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    static bool Write(const std::string& path, const std::string& contents, DWORD attributes = 0) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
        CloseHandle(file);
        return written == contents.size();
    }
    // Returns at most the first 65536 bytes. The text "<missing>" tells a file that cannot be
    // opened from an empty one.
    static std::string Read(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return "<missing>";
        std::string contents(1 << 16, '\0');
        DWORD got = 0;
        ReadFile(file, &contents[0], static_cast<DWORD>(contents.size()), &got, nullptr);
        CloseHandle(file);
        contents.resize(got);
        return contents;
    }
    // Names in the folder (not "." and ".."), in the order found.
    static std::string Listing(const std::string& folder) {
        std::string names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = data.cFileName;
            // A semicolon follows each name, so files a and b give "a;b;" and an empty folder
            // gives "".
            if (name != "." && name != "..") names += name + ";";
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

    static void Remove(const std::string& path) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                const std::string child = path + "\\" + name;
                // A read-only attribute would make the deletion fail. The tests below still see
                // the attributes as found, because data was filled before this call.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    // Links are removed, never followed.
                    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Remove(child);
                    RemoveDirectoryA(child.c_str());
                } else {
                    DeleteFileA(child.c_str());
                }
            } while (FindNextFileA(find, &data));
            // The open search would keep the folder itself from being removed, so it is closed
            // first.
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }

private:
    std::string path_;
    char previous_[MAX_PATH] = {};
};
