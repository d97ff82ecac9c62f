#include <windows.h>

#include "browser/folder_model.h"
#include "common/file_system.h"
#include "common/handles.h"
#include "common/path_helpers.h"

namespace {

// Whether files can be made in the folder: an open asking for that right.
bool FolderWritable(const std::string& folder) {
    const KernelHandle h(CreateFileA(folder.c_str(), FILE_ADD_FILE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(h);
}

}  // namespace

uint64_t FolderModel::DescriptionFileTimeOf(const std::string& folder) {
    char path[MAX_PATH];
    FILETIME time;
    if (!JoinPath(path, sizeof(path), folder.c_str(), kDescriptionFileName) ||
        !GetFileTimeAndSize(path, &time, nullptr))
        return 0;
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FolderLoadResult FolderModel::Load(const std::string& path, const FolderLoadSettings& settings, FolderData* data) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.empty() ? "." : path.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return FolderLoadResult::CannotChangeFolder;
    std::string folder, filter;
    SplitRequest(full, &folder, &filter);
    if (folder.empty() || !SetCurrentDirectoryA(folder.c_str())) return FolderLoadResult::CannotChangeFolder;

    if (data && !folder_.empty()) data->LeaveFolder(folder_, items_);
    char current[MAX_PATH];
    const DWORD m = GetCurrentDirectoryA(MAX_PATH, current);
    folder_ = m > 0 && m < MAX_PATH ? current : folder;
    filter_ = filter;

    const bool listed = items_.Enumerate(folder_, filter_, true);
    if (!listed) items_.Clear();
    GiveEmptyDescriptions(items_);
    // The listing holds every entry: without the description file among
    // them there is nothing to read or to take the time of, and opening a
    // missing name costs Wine a scan of the folder (about 25 ms in one of
    // 100 000 files).
    const bool described = !listed || items_.Find(kDescriptionFileName);
    if (data) data->AttachDescriptions(folder_, items_, described);
    descriptionTime_ = described ? DescriptionFileTimeOf(folder_) : 0;
    NeverProbeDescriptionFile(items_);
    if (data) data->LoadImageInfo(folder_, items_);
    SettleKinds(items_, settings);
    const size_t firstDrive = items_.Count();
    items_.AddDrives();
    for (size_t i = firstDrive; i < items_.Count(); ++i) items_.At(i)->thumbIndex = 3;
    writable_ = FolderWritable(folder_);
    return FolderLoadResult::Loaded;
}
