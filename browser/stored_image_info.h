// A file's image information as the folder's stores keep it: the thumbnail
// database's record of each plain file, and the image section of the item's
// line in the description file. What loading a folder takes from them and
// what leaving it puts back.
#pragma once

#include <cstdint>

#include "filedata/description_record.h"
#include "filedata/thumbnail_index.h"

struct FileItem;

// Takes kind (read back as a signed byte, so a stored 255 returns as -1) and,
// with image data, colour class and size from a record whose stamp matches
// the item. False, the item unchanged, when the record is stale or has no
// image data: the file's stored thumbnail is then to be removed.
bool TakeStoredImageInfo(FileItem& item, const ThumbnailEntry& record);
// The record of a plain file: its name, description text, stamp, container
// flag, kind in 8 bits, and image data only when its kind is 0 or more.
ThumbnailEntry StoredImageInfoOf(const FileItem& item);

// The item's image information in the description file's terms.
CachedImageInfo CachedInfoOf(const FileItem& item);
// The item's size and last-write time as the check byte covers them
// (Windows only: the MS-DOS time comes from the system).
FileFacts FactsOf(const FileItem& item);
// Applies the image section of the item's description against facts: a
// valid record sets kind, size and colour class; a stale one sets the kind
// to unknown so the header is read again; none changes nothing.
void TakeCachedImageInfo(FileItem& item, const FileFacts& facts);
// Before the descriptions are written: the item's description carries the
// image section when cacheImgDim is on and its kind is -1 to 15, else none.
void PutCachedImageInfo(FileItem& item, bool cacheImgDim, const FileFacts& facts);
