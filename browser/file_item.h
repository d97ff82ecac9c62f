// FileItem: what the browser knows about one entry of the folder it shows.
// Names are relative to the folder shown, which is the process's current
// directory; a drive item's name is its root path ("C:\").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "filedata/description_record.h"
#include "imagelib/image.h"

enum class FileItemType : int32_t {
    File = 0,    // a plain file (also a shortcut file)
    Folder = 1,  // a sub-folder
    Parent = 2,  // the ".." entry
    Drive = 3,   // a drive root, added to every folder's list
};

namespace itemkind {
constexpr int32_t kUnknown = -2;      // header not read yet
constexpr int32_t kNotImage = -1;
constexpr int32_t kByExtension = 255;  // an image by its name, contents not probed
}  // namespace itemkind

constexpr uint32_t kAttributeHidden = 0x2;
constexpr uint32_t kAttributeDirectory = 0x10;

// The item's line of the folder's description file (its sections raw).
using ItemDescription = DescriptionRecord;

struct FileItem {
    FileItemType type = FileItemType::File;
    bool isContainer = false;  // opens as a folder (also a shortcut to one)
    bool isShortcut = false;   // a ".lnk" file that resolved
    std::string typeName;
    uint64_t size = 0;
    std::unique_ptr<ItemDescription> description;
    int32_t width = 0;
    int32_t height = 0;
    int32_t colourClass = 0;
    int32_t kind = itemkind::kUnknown;
    uint64_t lastWrite = 0;  // local file time, 100 ns since 1601
    uint32_t attributes = 0;
    bool matchesFilter = true;
    int32_t largeIcon = -1;  // system image list indexes, -1 until asked for
    int32_t smallIcon = -1;
    int32_t thumbIndex = -1;  // the browser's thumbnail image list, -1 none
    int32_t listIndex = -1;   // row in the list view, -1 while not listed
    int32_t cameraNumber = 0;  // camera mode: the picture's number in the camera, from 1
    std::unique_ptr<Image> thumbnail;
    std::string name;
    // The name's sort key (ItemNameKey), made by the first sort that needs
    // it and kept while the name stays; "" until then.
    std::string nameKey;

    bool IsPlainFile() const { return type == FileItemType::File; }
    bool IsHidden() const { return (attributes & kAttributeHidden) != 0; }
    bool HasImageInfo() const { return kind >= 0; }
    // An image sequence file (".QIS", any case).
    bool IsSequenceFile() const;

    // The label shown for the item, built once (by the shell on Windows).
    const std::string& DisplayName();
    void SetDisplayName(std::string text) { displayName_ = std::move(text); }
    void ClearDisplayName() { displayName_.clear(); }

    // Replaces the name; the description entry follows it, icons are asked
    // for again, the type name is looked up anew (without the cache) and the
    // label is rebuilt.
    void Rename(const std::string& newName);

    // Parent: folder cut at its last backslash; Drive: the name; others the
    // folder joined with the name, or for a shortcut with resolveShortcut its
    // target. Empty when the item has no name.
    std::string FullPath(const std::string& folder, bool resolveShortcut) const;

    // The thumbnail database's stamp: size + both halves of lastWrite,
    // 32-bit wrap-around.
    uint32_t DatabaseStamp() const;

private:
    std::string displayName_;
};

// A drive item for a root path ("C:\").
std::unique_ptr<FileItem> MakeDriveItem(const std::string& root);

// The text after the last "." of name, without the dot; "" without a dot.
const char* NameExtension(const char* name);
inline const char* NameExtension(const std::string& name) { return NameExtension(name.c_str()); }

// The check value of the image information cached in the description file
// (ImageInfoSum of the item's information and file facts); its low 8 bits
// are the record's check byte.
uint32_t InfoStamp(const FileItem& item, uint16_t dosDate, uint16_t dosTime);
// The same with lastWrite converted by the system (Windows only).
uint32_t InfoStamp(const FileItem& item);
