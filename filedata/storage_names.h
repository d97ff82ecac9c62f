// How the thumbnail database names things: a folder becomes a chain of
// nested storages under "Local" or "Removable", and every chain level and
// file stream gets an element name made from the item's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compound files refuse element names longer than this (in UTF-16 units).
constexpr size_t kMaxElementName = 31;

// The ANSI form of an element name: "." as "*", "!" as "?", ":" as "|",
// ASCII capitals in small letters. Empty (no element) for a name of more
// than 33 bytes; the caller converts the result to UTF-16 and refuses it
// when it is longer than 31 units.
std::string ElementNameAnsi(const char* name);

enum class VolumeClass { Fixed, Removable };  // Removable: removable and CD-ROM drives

struct StorageKey {
    bool removable = false;               // under "Removable", else "Local"
    std::vector<std::string> components;  // folder names of the chain, outermost first
};

// The key of a folder path. On removable media the volume's label stands for
// the drive (A:\photos on a disk labelled HOLIDAY gives HOLIDAY\photos); a
// volume without a label is named by its serial number as "%08X", so that
// two unlabelled disks do not share thumbnails. Elsewhere the whole path is
// the key, a network path without its leading two backslashes. Empty
// components (doubled or trailing backslashes) are left out.
StorageKey MakeStorageKey(const char* folder, VolumeClass volume, const char* label, uint32_t serial);
