// Reading and writing the descript.ion file of a folder. Texts are ANSI in
// memory; with the OEM flag they are stored in the OEM code page (names and
// sections never are). Windows only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "filedata/description_record.h"
#include "filedata/description_table.h"

namespace DescriptionFile {

// Adds every line of the descript.ion at path to table. A missing or
// unreadable file adds nothing and gives false.
bool ReadFolder(const char* path, bool oem, DescriptionTable* table);

// Rewrites the file at path with the table's non-empty records; with none
// (the file's own name not counted) the file is deleted. The new contents
// replace the old file only when all of them were written. hidden gives the
// file the hidden attribute, else it is cleared. False when the file could
// not be written or deleted; the old one is then as it was.
bool WriteFolder(const DescriptionTable& table, const char* path, bool hidden, bool oem);

// The description of one file (its text before the first section) from its
// folder's descript.ion; false when there is none.
bool ReadOne(const char* filePath, bool oem, std::string* text);

// Gives one file the text (its line's sections are replaced with it); the
// other lines keep their bytes. A folder without a descript.ion gets one.
bool WriteOne(const char* filePath, const std::string& text, bool hidden, bool oem);

// The last step of a copy or move: the transferred records merged into the
// destination folder's file (see MergeTransferred), which is written back.
bool MergeIntoFolder(const char* path, const std::vector<DescriptionRecord>& transferred, bool hidden, bool oem);
// The records of these names removed from a folder's file (moved or deleted
// items), which is written back; nothing to do without a file.
bool RemoveFromFolder(const char* path, const std::vector<std::string>& names, bool hidden, bool oem);

// The record of oldName takes newName (a renamed item's description
// follows it) and the file is written back; nothing to do without a file
// or a record of that name.
bool RenameInFolder(const char* path, const std::string& oldName, const std::string& newName, bool hidden, bool oem);

// The descript.ion path of the folder holding filePath.
std::string PathForFile(const char* filePath);

// Text between the ANSI and the OEM code page.
std::string AnsiToOem(const std::string& text);
std::string OemToAnsi(const std::string& text);

}  // namespace DescriptionFile

// The facts the image-information check byte covers, from a file's size and
// its last-write time as the file list holds it.
FileFacts FileFactsOf(uint32_t size, const FILETIME& lastWrite);
