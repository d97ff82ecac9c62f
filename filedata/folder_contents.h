// The folder-contents command: the browser's file list as the user sees it,
// written as a text table to "Folder Contents.txt" in the temporary folder
// and opened with the shell's default verb. Windows only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "filedata/folder_listing.h"

// The rows of the list view, in list order.
struct ListingSource {
    size_t rows = 0;
    std::function<ListingEntry(size_t row)> entry;
    // The text the file list shows in that cell (at most 256 characters used).
    std::function<std::string(size_t row, int column)> cellText;
    // Makes the row's image information current (its header read) before
    // the image-properties column is measured; may be empty.
    std::function<void(size_t row)> refreshImageInfo;
};

// The temporary folder joined with "Folder Contents.txt".
std::string FolderContentsPath();

// columns: the shown column ids in the list view's display order. Shows the
// progress dialog (Cancel ends the command; nothing is opened then). When
// the file cannot be created this is said and nothing is opened. True when
// the listing was written and handed to the shell.
bool ExportFolderContents(HINSTANCE instance, HWND owner, const std::vector<int>& columns,
                          const ListingSource& source);
