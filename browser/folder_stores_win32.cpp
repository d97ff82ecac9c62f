/*
 * Moves image information and descriptions between the item list and two stores, the description
 * file and the database's record set. AttachDescriptions and LoadImageInfo fill the items on
 * entering a folder; CloseDatabaseFolder and WriteDescriptions carry the items' state back. The
 * items are the working copy in between, so a save must get the list of the folder whose record
 * set is open.
 */
#include "browser/folder_stores.h"

#include <windows.h>

#include "browser/stored_image_info.h"
#include "filedata/description_file.h"
#include "common/options.h"
#include "common/path_helpers.h"

std::string DescriptionPathOf(const std::string& folder) {
    char path[kMaxPath];
    if (!JoinPath(path, sizeof(path), folder.c_str(), kDescriptionFileName)) return std::string();
    return path;
}

FolderStoreSettings FolderStoreSettingsFrom(const Options& options) {
    FolderStoreSettings settings;
    settings.oemConvertDesc = options.OemConvertDesc != 0;
    settings.hiddenDesc = options.HiddenDesc != 0;
    settings.cacheImgDim = options.CacheImgDim != 0;
    return settings;
}

FolderStores::FolderStores(ThumbnailDatabase* database, const FolderStoreSettings& settings)
    : database_(database), settings_(settings) {}

FolderStores::~FolderStores() = default;

void FolderStores::LeaveFolder(const std::string&, const FileList& items) { CloseDatabaseFolder(items); }

void FolderStores::CloseDatabaseFolder(const FileList& items) {
    if (!databaseFolder_) return;
    // The set is refilled from the items, then its index is saved, then it is closed; a save
    // before the refill would miss what the items learned.
    databaseFolder_->Clear();
    for (const FileItem* item : items)
        if (item->IsPlainFile()) databaseFolder_->Store(StoredImageInfoOf(*item));
    databaseFolder_->SaveIndex();
    databaseFolder_->Close();
    databaseFolder_.reset();
}

void FolderStores::ReplaceDatabase(ThumbnailDatabase* database, const std::string& folder, FileList& items) {
    // The old record set must be saved and closed while its database is still the current one.
    CloseDatabaseFolder(items);
    database_ = database;
    if (!folder.empty()) LoadImageInfo(folder, items);
}

void FolderStores::AttachDescriptions(const std::string& folder, FileList& items, bool fileListed) {
    // The mark belongs to the descriptions held before, so it is dropped even when nothing is read
    // below.
    descriptionsChanged_ = false;
    if (!fileListed) return;
    const std::string path = DescriptionPathOf(folder);
    DescriptionTable table;
    if (path.empty() || !DescriptionFile::ReadFolder(path.c_str(), settings_.oemConvertDesc, &table)) return;
    for (FileItem* item : items) {
        if (!item->description) continue;
        const DescriptionRecord* record = table.Find(item->name.c_str());
        if (!record) continue;
        *item->description = *record;
        // The copied record brings its own name along; the item's spelling is put back, and
        // WriteDescriptions later adds the record under it.
        item->description->name = item->name;
        // Works on the record just copied, so it has to come after the copy.
        TakeCachedImageInfo(*item, FactsOf(*item));
    }
}

void FolderStores::LoadImageInfo(const std::string& folder, FileList& items) {
    // This drops an open set without saving it; CloseDatabaseFolder must run first if its records
    // matter.
    databaseFolder_.reset();
    if (!database_ || !database_->IsOpen()) return;
    std::unique_ptr<ThumbnailFolder> opened;
    if (FAILED(database_->OpenFolder(folder.c_str(), &opened)) || !opened) return;
    opened->LoadIndex();  // a missing index is a folder seen for the first time
    for (FileItem* item : items) {
        if (!item->IsPlainFile()) continue;
        ThumbnailEntry record;
        // A file without a record and one whose record is refused are treated alike: no thumbnail
        // is kept for them.
        if (!opened->Lookup(item->name.c_str(), &record) || !TakeStoredImageInfo(*item, record))
            opened->RemoveThumbnail(item->name.c_str());
    }
    // The member is set only once the items are done; the early returns leave it null.
    databaseFolder_ = std::move(opened);
}

bool FolderStores::WriteDescriptions(const std::string& folder, FileList& items) {
    const std::string path = DescriptionPathOf(folder);
    if (path.empty()) return false;
    DescriptionTable table;
    for (FileItem* item : items) {
        if (!item->description || item->type == FileItemType::Drive) continue;
        // Updates the record before Add hands it to the table; the other way round the file would
        // get the old image section.
        PutCachedImageInfo(*item, settings_.cacheImgDim, FactsOf(*item));
        table.Add(*item->description);
    }
    // On failure the mark stays set, so the change still counts as unwritten.
    if (!DescriptionFile::WriteFolder(table, path.c_str(), settings_.hiddenDesc, settings_.oemConvertDesc))
        return false;
    descriptionsChanged_ = false;
    return true;
}
