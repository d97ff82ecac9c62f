/*
 * Keeps a folder's items in order and decides which of them the view shows. MatchFilter marks the
 * items, Listed applies the rules to those marks and numbers the rows, and Totals depends on the
 * row numbers of the last Listed call. After a sort, an addition or a removal those numbers are
 * out of date until Listed runs again. Whether the list deletes its items is fixed at construction
 * by owns_.
 */
#include "browser/file_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "browser/text_compare.h"
#include "common/wildcard.h"

ListRules ListRules::From(bool showImgOnly, bool showHidden, bool showDrives, int viewStyle, bool showFileThumbs,
                          bool showFolderThumbs) {
    const bool thumbnails = viewStyle == kThumbnailViewStyle;
    ListRules rules;
    rules.showHidden = showHidden;
    // Thumbnail view without file thumbnails shows images only, whatever showImgOnly says.
    rules.imagesOnly = showImgOnly || (thumbnails && !showFileThumbs);
    rules.hideFolders = thumbnails && !showFolderThumbs;
    rules.showDrives = showDrives;
    return rules;
}

bool IsListed(const FileItem& item, const ListRules& rules) {
    if (item.IsHidden() && !rules.showHidden) return false;
    if (item.IsPlainFile()) {
        // Kinds -2 (not read yet) and -1 (no image) both fail here; a sequence file is recognised
        // by its name instead.
        if (rules.imagesOnly && item.kind < 0 && !item.IsSequenceFile()) return false;
        return item.matchesFilter;
    }
    if (rules.hideFolders) return false;
    return item.type != FileItemType::Drive || rules.showDrives;
}

void FileList::Clear() {
    if (owns_)
        for (FileItem* item : items_) delete item;
    items_.clear();
    // clear keeps the capacity; this asks for it to be given back before the 32 slots are
    // reserved.
    items_.shrink_to_fit();
    items_.reserve(kInitialSlots);
}

bool FileList::Remove(FileItem* item) {
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return false;
    Take(static_cast<size_t>(found - items_.begin()));  // an owned item goes with its owner
    return true;
}

std::unique_ptr<FileItem> FileList::Take(size_t index) {
    // index must be below Count(); it is not checked.
    FileItem* item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return std::unique_ptr<FileItem>(owns_ ? item : nullptr);
}

void FileList::Sort(const SortOrder& order) {
    // Names are compared by their keys: comparing names in the locale's
    // order costs about what making a key does, and a sort compares each
    // name many times (100 000 names: about 0.5 s of comparisons under
    // Wine). The keys stay with the items, so sorting again (another
    // column, the other direction) makes none.
    for (FileItem* item : items_) {
        if (!item->nameKey.empty()) continue;
        item->nameKey = ItemNameKey(item->name.c_str());
        // One item without a key puts the whole sort on Less, since one sort must use a single
        // order throughout. Keys already made stay.
        if (item->nameKey.empty()) {
            std::sort(items_.begin(), items_.end(),
                      [&order](const FileItem* a, const FileItem* b) { return Less(*a, *b, order); });
            return;
        }
    }
    // Reached only when every item has a key.
    std::sort(items_.begin(), items_.end(), [&order](const FileItem* a, const FileItem* b) {
        return LessByKeys(*a, *b, order, a->nameKey, b->nameKey);
    });
}

namespace {

// Changes only A to Z, so accented letters still differ by case in filters.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void FileList::MatchFilter(const std::string& filter) {
    const bool everything = filter.empty() || filter == "*" || filter == "*.*";
    const std::string pattern = LowerAscii(filter);
    for (FileItem* item : items_)
        item->matchesFilter = everything || MatchWildcard(LowerAscii(item->name).c_str(), pattern.c_str());
}

std::vector<FileItem*> FileList::Listed(const ListRules& rules) {
    std::vector<FileItem*> rows;
    rows.reserve(items_.size());
    for (FileItem* item : items_) {
        if (IsListed(*item, rules)) {
            // The row is the size before the push, so rows[listIndex] is this item.
            item->listIndex = static_cast<int32_t>(rows.size());
            rows.push_back(item);
        } else {
            item->listIndex = -1;
        }
    }
    return rows;
}

ListTotals FileList::Totals() const {
    ListTotals totals;
    for (const FileItem* item : items_) {
        if (item->listIndex < 0 || !item->IsPlainFile()) continue;
        ++totals.files;
        totals.bytes += item->size;
    }
    return totals;
}

FileItem* FileList::Find(const std::string& name) const {
    for (FileItem* item : items_)
        if (CompareNoCase(item->name.c_str(), name.c_str()) == 0) return item;
    return nullptr;
}
