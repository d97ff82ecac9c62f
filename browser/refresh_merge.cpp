/*
 * Brings the list and its rows in line with a new reading of the folder. Fresh items are sorted by
 * name so that each listed item can be looked up by binary search; the lookup marks entries
 * already held and sets aside missing items other than drives. New items then move into the list,
 * dead rows are deleted, and only after that are rows inserted for entries that pass the rules.
 * Entries hold plain pointers while the list, fresh and gone own the items, so the order of moves,
 * deletions and destruction matters.
 */
#include "browser/refresh_merge.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "browser/folder_model.h"
#include "imagelib/image_kind.h"

void MarkImageByExtension(FileItem& item) {
    // A kind of 0 or more is left alone, so a file already identified is not reduced to a guess
    // from its name.
    if (item.IsPlainFile() && item.kind < 0 && IsImageFileName(item.name.c_str())) item.kind = itemkind::kByExtension;
}

int RowOf(const RefreshRows& rows, const FileItem* item) {
    // listIndex is only a hint, since inserting or deleting rows shifts those below. It is trusted
    // when the row there shows this very item; otherwise every row is searched.
    if (item->listIndex >= 0 && item->listIndex < rows.RowCount() && rows.RowItem(item->listIndex) == item)
        return item->listIndex;
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.RowItem(row) == item) return row;
    return -1;
}

void RenumberRows(RefreshRows& rows) {
    for (int row = 0; row < rows.RowCount(); ++row)
        if (FileItem* item = rows.RowItem(row)) item->listIndex = row;
}

namespace {

enum class Mark : uint8_t {
    New,      // not in the list before
    Old,      // the list holds it already
    Examine,  // a changed item of the list that had no row: it may pass the rules now
};

struct Entry {
    FileItem* item;
    Mark mark;
};

// The entry that compares equal with item in name order, -1 when none.
int FindEntry(const std::vector<Entry>& entries, const FileItem& item, const SortOrder& byName) {
    // Needs entries sorted by the same order as byName. The search covers low up to but not
    // including high, so an empty list ends at once with -1.
    size_t low = 0, high = entries.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int c = CompareItems(item, *entries[middle].item, byName);
        if (c == 0) return static_cast<int>(middle);
        if (c < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return -1;
}

bool SameFacts(const FileItem& a, const FileItem& b) {
    return a.size == b.size && a.attributes == b.attributes && a.lastWrite == b.lastWrite;
}

bool RowIs(const RefreshRows& rows, int row, const std::function<bool(const FileItem&)>& test) {
    const FileItem* item = rows.RowItem(row);
    return item && test(*item);
}

int FirstRow(const RefreshRows& rows, const std::function<bool(const FileItem&)>& test) {
    for (int row = 0; row < rows.RowCount(); ++row)
        if (RowIs(rows, row, test)) return row;
    return -1;
}

// One past the last row that is not a drive; 0 when there is none.
int AfterLastNonDrive(const RefreshRows& rows) {
    for (int row = rows.RowCount(); row-- > 0;)
        if (!RowIs(rows, row, [](const FileItem& i) { return i.type == FileItemType::Drive; })) return row + 1;
    return 0;
}

int PlacementRow(const RefreshRows& rows, const FileItem& item, const RefreshSettings& settings, int lastRowUsed) {
    const auto plainFile = [](const FileItem& i) { return i.IsPlainFile(); };
    switch (settings.newPlacement) {
    case placement::kNewFirst: {
        // New folders go to row 1, below whatever holds row 0, or to row 0 when there are no rows.
        if (!item.IsPlainFile()) return std::min(1, rows.RowCount());
        const int first = FirstRow(rows, plainFile);
        return first >= 0 ? first : lastRowUsed;
    }
    case placement::kSorted: {
        // The first row that sorts after the item marks the place: b among a, c goes to row 1.
        // Less is strict, so an item equal to existing rows lands after them.
        const int before = FirstRow(rows, [&](const FileItem& i) { return Less(item, i, settings.order); });
        return before >= 0 ? before : rows.RowCount();
    }
    default: {
        if (!item.IsPlainFile()) {
            const int first = FirstRow(rows, plainFile);
            if (first >= 0) return first;
        }
        // With a folder, a file and then a drive in rows 0 to 2, the last non-drive row is 1 and
        // the new item gets row 2, above the drive.
        return AfterLastNonDrive(rows);
    }
    }
}

}  // namespace

RefreshResult MergeRefresh(FileList& list, std::vector<std::unique_ptr<FileItem>> fresh, RefreshRows& rows,
                           RefreshHooks& hooks, const RefreshSettings& settings) {
    RefreshResult result;
    const SortOrder byName{sortmethod::kName, false};
    std::sort(fresh.begin(), fresh.end(), [&byName](const std::unique_ptr<FileItem>& a,
                                                    const std::unique_ptr<FileItem>& b) {
        return Less(*a, *b, byName);
    });
    std::vector<Entry> entries;
    entries.reserve(fresh.size());
    // entries[k] and fresh[k] stand for the same item from here on, so neither may be reordered
    // alone; the adding step below relies on the shared index.
    for (const auto& item : fresh) entries.push_back({item.get(), Mark::New});

    const int focusedRow = rows.FocusedRow();
    const FileItem* focused = focusedRow >= 0 ? rows.RowItem(focusedRow) : nullptr;
    // Items that went keep living until their rows are deleted: the list
    // view may still ask for their texts.
    std::vector<std::unique_ptr<FileItem>> gone;
    std::vector<int> deadRows;
    // Walks from the end because Take(i) removes an item, which leaves the positions still to be
    // visited unchanged.
    for (size_t i = list.Count(); i-- > 0;) {
        FileItem* item = list.At(i);
        const int at = FindEntry(entries, *item, byName);
        if (at < 0) {
            if (item->type == FileItemType::Drive) continue;
            if (item == focused) result.focusChanged = true;
            hooks.RemoveThumbnail(*item);
            const int row = item->listIndex >= 0 ? RowOf(rows, item) : -1;
            if (row >= 0) deadRows.push_back(row);
            gone.push_back(list.Take(i));
            ++result.removed;
            continue;
        }
        Entry& entry = entries[static_cast<size_t>(at)];
        entry.mark = Mark::Old;
        if (SameFacts(*item, *entry.item)) continue;
        item->size = entry.item->size;
        item->attributes = entry.item->attributes;
        item->lastWrite = entry.item->lastWrite;
        // What was learned from the old contents no longer holds, so kind and thumbnail are
        // dropped and the kind is guessed again from the name.
        item->kind = itemkind::kUnknown;
        item->thumbnail.reset();
        item->thumbIndex = -1;
        MarkImageByExtension(*item);
        if (item == focused) result.focusChanged = true;
        ++result.changed;
        const int row = item->listIndex >= 0 ? RowOf(rows, item) : -1;
        if (row >= 0) {
            rows.RedrawRow(row);
        } else {
            // The entry now points to the listed item, which keeps its identity, instead of its
            // fresh double. Both compare equal by name, so entries stays sorted for later lookups.
            entry.item = item;
            entry.mark = Mark::Examine;
        }
    }

    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].mark == Mark::Old) continue;
        MarkImageByExtension(*entries[k].item);
        if (entries[k].mark == Mark::New) {
            // Only ownership moves; the item stays at its address, so the entry's pointer remains
            // good for the insertion loop.
            list.Add(std::move(fresh[k]));
            ++result.added;
        }
    }

    FolderModel::GiveEmptyDescriptions(list);
    hooks.AttachDescriptions(list);
    rows.SetRedraw(false);
    // Highest row first, because each deletion shifts the rows below it: with 2 and 5 dead,
    // deleting 2 first would turn 5 into 4.
    std::sort(deadRows.begin(), deadRows.end(), std::greater<int>());
    for (int row : deadRows) rows.DeleteRow(row);
    gone.clear();

    // New files placed first each go above the first file row, so they are taken in reverse to end
    // up in name order: b is inserted, then a above it.
    const bool backwards = settings.newPlacement == placement::kNewFirst;
    FileItem* lastInserted = nullptr;
    int lastRowUsed = 0;
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& entry = entries[backwards ? entries.size() - 1 - n : n];
        FileItem& item = *entry.item;
        if (entry.mark == Mark::Old || item.listIndex >= 0) continue;
        // Under the images-only rule a likely image must also prove itself by its contents, or it
        // is marked as no image before the listing test.
        if (settings.rules.imagesOnly && item.IsPlainFile() && item.kind >= 0 && !hooks.Identify(item))
            item.kind = itemkind::kNotImage;
        if (!IsListed(item, settings.rules)) continue;
        const int row = PlacementRow(rows, item, settings, lastRowUsed);
        // Clears the old selection just before the first insertion, so a refresh that brings no
        // new row leaves the selection as it was.
        if (settings.selectNew && result.inserted == 0) rows.DeselectAll();
        const int got = rows.InsertRow(row, item);
        if (got < 0) continue;
        item.listIndex = got;
        lastRowUsed = got;
        lastInserted = &item;
        ++result.inserted;
    }

    // Deletions and insertions have shifted other rows, so the stored indexes are rewritten before
    // they are used again.
    RenumberRows(rows);
    if (settings.selectNew && lastInserted) rows.SelectFocusShow(lastInserted->listIndex);
    // Deleting rows can leave nothing selected while a row still has the focus; that row is then
    // selected.
    if (rows.SelectedCount() == 0 && rows.FocusedRow() >= 0) rows.SelectRow(rows.FocusedRow());
    result.refillList = result.inserted > 0 && settings.iconView &&
                        (settings.newPlacement == placement::kSorted || settings.rules.showDrives);
    rows.SetRedraw(true);
    return result;
}
