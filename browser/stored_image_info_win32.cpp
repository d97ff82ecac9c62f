/*
 * Builds an item's FileFacts from its size and its 64-bit write time, split into the two halves of
 * a FILETIME.
 */
#include <windows.h>

#include "browser/file_item.h"
#include "browser/stored_image_info.h"
#include "filedata/description_file.h"

FileFacts FactsOf(const FileItem& item) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(item.lastWrite);
    time.dwHighDateTime = static_cast<DWORD>(item.lastWrite >> 32);
    return FileFactsOf(static_cast<uint32_t>(item.size), time);
}
