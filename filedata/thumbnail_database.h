// ThumbnailDatabase: the browser's cache of thumbnails and image facts in one
// OLE compound file. The root holds "Info" (a 32-bit 100), "Local" (fixed and
// network drives) and "Removable" (removable and CD-ROM drives); under them
// each folder is a chain of storages holding its "Index" stream and one
// thumbnail stream per file. The file is transacted: changes reach the disk
// when a folder is closed. Failures are returned as HRESULTs and are never
// shown. Windows only.
//
// Threads: opening, loading, saving and closing belong to the GUI thread; a
// folder's thumbnail reads and writes may run on the worker thread while
// the GUI thread does nothing else with that folder.
#pragma once

#include <objbase.h>

#include <memory>
#include <string>
#include <vector>

#include "common/handles.h"
#include "filedata/thumbnail_index.h"

class Image;

// ReadThumbnail's refusal of a stored thumbnail smaller than the box.
constexpr HRESULT kThumbnailTooSmall = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x201);

// How a stored thumbnail is decoded for showing.
struct ThumbnailRead {
    int width = 70;  // the box it is fitted to
    int height = 50;
    double gamma = 1.0;
    int ditherMode = 1;   // for an 8-bit screen
    int dither16 = 1;     // for a 16-bit screen
    int displayBits = 0;  // 0: the screen's
};

// One open folder: its storage chain (held until Close) and entry table.
// It keeps the database file open while it exists.
class ThumbnailFolder {
public:
    ~ThumbnailFolder();  // Close
    ThumbnailFolder(const ThumbnailFolder&) = delete;
    ThumbnailFolder& operator=(const ThumbnailFolder&) = delete;

    // Empties the table and reads "Index" into it; a missing or damaged
    // stream leaves what could be read (nothing when missing: a failure).
    HRESULT LoadIndex();
    // A copy of the entry of name; false when there is none.
    bool Lookup(const char* name, ThumbnailEntry* entry) const;
    void Store(const ThumbnailEntry& entry);
    void Clear() { table_.Clear(); }
    const ThumbnailTable& Table() const { return table_; }
    // Writes the table to "Index".
    HRESULT SaveIndex();

    // Decodes the stored thumbnail of name fitted to the request's box.
    // Refused (a failure) when the stored image is narrower and lower than
    // the box: a larger one is to be made.
    HRESULT ReadThumbnail(const char* name, const ThumbnailRead& request, Image* thumbnail);
    // Stores a thumbnail: quality 0 as BMP, else JPEG of that quality for 5
    // or more bits per pixel, GIF for fewer. Any failure removes the stream.
    // Names longer than an element allows get no stream.
    HRESULT WriteThumbnail(const char* name, const Image& thumbnail, int quality);
    // No error when there is no stream of that name.
    HRESULT RemoveThumbnail(const char* name);
    // Replaces any stream of the new name.
    HRESULT RenameThumbnail(const char* oldName, const char* newName);
    // Commits every level from the folder up to the root and releases them.
    HRESULT Close();

private:
    friend class ThumbnailDatabase;
    ThumbnailFolder() = default;
    IStorage* Storage() const { return chain_.empty() ? nullptr : chain_.back().get(); }

    std::vector<ComPtr<IStorage>> chain_;  // the root first, the folder last
    ThumbnailTable table_;
};

class ThumbnailDatabase {
public:
    ThumbnailDatabase() = default;
    ~ThumbnailDatabase();  // CloseFile
    ThumbnailDatabase(const ThumbnailDatabase&) = delete;
    ThumbnailDatabase& operator=(const ThumbnailDatabase&) = delete;

    // Closes any open file, then opens path or, when there is no such file,
    // creates it. An existing file must be a database ("Info" readable):
    // a foreign, damaged or busy file is never written to.
    HRESULT OpenFile(const char* path);
    HRESULT CloseFile();
    bool IsOpen() const { return static_cast<bool>(root_); }

    // Opens (creating what is missing) the storage chain of a folder path.
    HRESULT OpenFolder(const char* folderPath, std::unique_ptr<ThumbnailFolder>* folder);

    // The database path for the ImageDB setting: the setting itself, or
    // "image_db.qid" beside the program when it is empty.
    static std::string PathFor(const char* imageDbSetting);

private:
    ComPtr<IStorage> root_;
};

// The UTF-16 element name of a file or folder name; empty when it cannot
// be one (too long).
std::wstring ElementName(const char* name);
