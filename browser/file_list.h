// FileList: the ordered items of one folder, with the type cache shared by
// every enumeration into it. The browser keeps one for the folder shown; the
// quick refresh builds a second, temporary one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/file_item.h"
#include "browser/file_types.h"
#include "browser/item_order.h"

// Which items the list view shows, from the options in force.
struct ListRules {
    bool showHidden = false;   // items with the hidden attribute
    bool imagesOnly = false;   // plain files that are not images (sequence files stay)
    bool hideFolders = false;  // everything but plain files
    bool showDrives = false;

    // ShowImgOnly, ShowHidden, ShowDrives, LVStyle, ShowFileThumbs, ShowFolderThumbs.
    static ListRules From(bool showImgOnly, bool showHidden, bool showDrives, int viewStyle, bool showFileThumbs,
                          bool showFolderThumbs);
};

constexpr int kThumbnailViewStyle = 4;

bool IsListed(const FileItem& item, const ListRules& rules);

// The listed plain files and their sizes.
struct ListTotals {
    int files = 0;
    uint64_t bytes = 0;
};

class FileList {
public:
    static constexpr size_t kInitialSlots = 32;

    // An owning list deletes its items when they are discarded.
    explicit FileList(bool ownsItems = true) : owns_(ownsItems) { items_.reserve(kInitialSlots); }
    ~FileList() { Clear(); }
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    size_t Count() const { return items_.size(); }
    FileItem* At(size_t index) const { return items_[index]; }
    FileItem* const* begin() const { return items_.data(); }
    FileItem* const* end() const { return items_.data() + items_.size(); }
    bool OwnsItems() const { return owns_; }

    // Appends; an owning list takes the item over.
    void Add(std::unique_ptr<FileItem> item) { items_.push_back(item.release()); }
    void AddBorrowed(FileItem* item) { items_.push_back(item); }
    // Takes item out of the list (deleting it when owned); false when absent.
    bool Remove(FileItem* item);
    // Takes the item at index out of the list, handing it over when the list
    // owns it (a borrowing list gives null).
    std::unique_ptr<FileItem> Take(size_t index);
    // Discards every item (deleting owned ones) and starts again at 32 slots.
    void Clear();

    FileTypeCache& TypeCache() { return types_; }
    // The folder of the last enumeration (names are relative to it).
    const std::string& Folder() const { return folder_; }

    // Replaces the items with the folder's entries ("." left out, ".." kept
    // as the parent entry), searched with "*" when matching is asked for or
    // there is no filter, else with the filter. With matching and a filter
    // other than "*.*", each item says whether its name matches (both
    // lower-cased). False, changing nothing, when the folder does not exist.
    bool Enumerate(const std::string& folder, const std::string& filter, bool matchFilter);
    // Appends a drive item for every letter A to Z whose root exists.
    void AddDrives();
    // System image list indexes, asked for once per item (and once per
    // extension where its icons do not differ from file to file).
    int SmallIconIndex(FileItem& item);
    int LargeIconIndex(FileItem& item);

    void Sort(const SortOrder& order);
    // Marks each item whose lower-cased name does not match the lower-cased
    // filter; "", "*" and "*.*" match everything.
    void MatchFilter(const std::string& filter);
    // The items the rules let through, in list order; each gets its row in
    // listIndex, every other item -1.
    std::vector<FileItem*> Listed(const ListRules& rules);
    // Over the items with a row.
    ListTotals Totals() const;
    // The first item of that name (case ignored), null when none.
    FileItem* Find(const std::string& name) const;

private:
    int IconIndex(FileItem& item, bool small);
    // The type text of a plain file's extension, asked of the shell once.
    const std::string& CachedTypeName(const FileItem& item);

    std::vector<FileItem*> items_;
    bool owns_;
    FileTypeCache types_;
    std::string folder_;
};
