// The folder the browser shows: its items, path, filter and whether it can be
// written to, and the model's share of entering a folder. The folder shown is
// the process's current directory while it is shown.
#pragma once

#include <string>

#include "browser/file_list.h"
#include "filedata/description_table.h"  // kDescriptionFileName

// Where a folder load reaches the folder's descriptions and the thumbnail
// database. The browser plugs the description file and the database in here;
// without one, items keep empty descriptions and no cached image information.
class FolderData {
public:
    virtual ~FolderData() = default;
    // The folder shown is being left: keep its items' image information.
    virtual void LeaveFolder(const std::string& folder, const FileList& items) = 0;
    // Fills the description entry of each File and Folder item (each holds an
    // empty entry of its own name) from the folder's descriptions, restoring
    // the image information cached there. fileListed is false when items, a
    // listing of the whole folder made just now, holds no "descript.ion":
    // there is nothing to read then.
    virtual void AttachDescriptions(const std::string& folder, FileList& items, bool fileListed) = 0;
    // Takes the image information of plain files from the database.
    virtual void LoadImageInfo(const std::string& folder, FileList& items) = 0;
};

struct FolderLoadSettings {
    bool useSysIcons = true;  // else thumbIndex is preset from the fixed images
};

enum class FolderLoadResult {
    Loaded,
    CannotChangeFolder,  // the previous list, folder and filter stay
};

class FolderModel {
public:
    FolderModel() = default;
    FolderModel(const FolderModel&) = delete;
    FolderModel& operator=(const FolderModel&) = delete;

    FileList& Items() { return items_; }
    const std::string& Folder() const { return folder_; }
    const std::string& Filter() const { return filter_; }
    bool Writable() const { return writable_; }
    // The last-write time of the folder's "descript.ion" when it was read
    // (local file time), 0 when there is none: the change watcher compares it.
    uint64_t DescriptionFileTime() const { return descriptionTime_; }
    // The descriptions were read or written again.
    void SetDescriptionFileTime(uint64_t time) { descriptionTime_ = time; }
    // The last-write time of folder's "descript.ion" now, 0 when there is
    // none (Windows only).
    static uint64_t DescriptionFileTimeOf(const std::string& folder);
    // Up one level has somewhere to go: the folder is not a drive root.
    bool CanGoUp() const { return folder_.size() > 3; }

    // Enters the folder of path (empty: the current directory), whose last
    // component is taken as a name filter when it holds "*" or "?". data may
    // be null.
    FolderLoadResult Load(const std::string& path, const FolderLoadSettings& settings, FolderData* data);

    // Splits an absolute path into folder and filter (see Load).
    static void SplitRequest(const std::string& absolute, std::string* folder, std::string* filter);
    // After enumeration: an empty description of its own for each File and
    // Folder item.
    static void GiveEmptyDescriptions(FileList& items);
    // After the descriptions: "descript.ion" is never probed as an image.
    static void NeverProbeDescriptionFile(FileList& items);
    // After the database: thumbIndex is preset without system icons, and
    // plain files named like images that are not known as images yet become
    // images by extension.
    static void SettleKinds(FileList& items, const FolderLoadSettings& settings);

private:
    FileList items_;
    std::string folder_;
    std::string filter_;
    bool writable_ = false;
    uint64_t descriptionTime_ = 0;
};
