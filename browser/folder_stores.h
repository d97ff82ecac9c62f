// The folder data the browser plugs into a folder load: the folder's
// descript.ion and, while thumbnail caching is on, the folder's record set in
// the thumbnail database. Windows only; GUI thread, except that the worker
// reads and writes thumbnails of the open record set while a pass runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "browser/folder_model.h"
#include "filedata/thumbnail_database.h"

struct FolderStoreSettings {
    bool oemConvertDesc = false;  // OemConvertDesc
    bool hiddenDesc = true;       // HiddenDesc
    bool cacheImgDim = false;     // CacheImgDim
};

struct Options;
FolderStoreSettings FolderStoreSettingsFrom(const Options& options);

class FolderStores : public FolderData {
public:
    // database may be null or closed: no record set is then opened.
    explicit FolderStores(ThumbnailDatabase* database, const FolderStoreSettings& settings = {});
    ~FolderStores() override;
    FolderStores(const FolderStores&) = delete;
    FolderStores& operator=(const FolderStores&) = delete;

    void SetSettings(const FolderStoreSettings& settings) { settings_ = settings; }
    const FolderStoreSettings& Settings() const { return settings_; }

    // Saves and closes the record set of the folder being left.
    void LeaveFolder(const std::string& folder, const FileList& items) override;
    // Reads descript.ion (unless fileListed is false); each File and Folder
    // item takes its record and the image information cached in it (a stale
    // one leaves the kind unknown).
    void AttachDescriptions(const std::string& folder, FileList& items, bool fileListed) override;
    // The same whatever items hold (a listing made before the file came).
    void AttachDescriptions(const std::string& folder, FileList& items) { AttachDescriptions(folder, items, true); }
    // Opens and reads the folder's record set; fresh records give plain files
    // their image information, the others lose their stored thumbnail.
    void LoadImageInfo(const std::string& folder, FileList& items) override;

    // The record set of the folder shown; null while caching is off or the
    // database could not open it.
    ThumbnailFolder* DatabaseFolder() const { return databaseFolder_.get(); }
    // Saves and closes the record set (caching switched off, browser closed).
    void CloseDatabaseFolder(const FileList& items);
    // Switches the database (null: caching off): the record set of the
    // folder is saved and closed, and opened again in the new one.
    void ReplaceDatabase(ThumbnailDatabase* database, const std::string& folder, FileList& items);

    // The descriptions need writing: a header was probed with CacheImgDim,
    // CacheImgDim changed, or a description was edited. Any thread.
    void MarkDescriptionsChanged() { descriptionsChanged_ = true; }
    bool DescriptionsChanged() const { return descriptionsChanged_; }
    // Rewrites the folder's descript.ion from the items' records (with or
    // without their image sections, by CacheImgDim); records of names no
    // longer in the folder are dropped. Clears the mark on success.
    bool WriteDescriptions(const std::string& folder, FileList& items);

private:
    ThumbnailDatabase* database_;
    FolderStoreSettings settings_;
    std::unique_ptr<ThumbnailFolder> databaseFolder_;
    std::atomic<bool> descriptionsChanged_{false};  // the worker marks it too
};

// The folder's descript.ion path; empty when it does not fit.
std::string DescriptionPathOf(const std::string& folder);
