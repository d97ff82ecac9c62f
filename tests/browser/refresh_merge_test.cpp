// The quick refresh's merge over a list made in memory and rows kept in a
// vector: what stays, goes, changes and where new items are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "browser/refresh_merge.h"

namespace {

// Rows as the list view holds them, with a selection and a focus.
class VectorRows : public RefreshRows {
public:
    int RowCount() const override { return static_cast<int>(rows.size()); }
    FileItem* RowItem(int row) const override { return rows[static_cast<size_t>(row)]; }
    // A row past the end becomes an append, and the row really used is returned. Selection and
    // focus move along with their items: inserting at row 1 with rows 0 and 1 selected leaves 0
    // and 2 selected.
    int InsertRow(int row, FileItem& item) override {
        row = std::min(row, RowCount());
        rows.insert(rows.begin() + row, &item);
        // The elements of a std::set can't be changed in place, so the shifted rows are gathered
        // in a second set.
        std::set<int> moved;
        for (int s : selected) moved.insert(s >= row ? s + 1 : s);
        selected = moved;
        // No focus is -1, which is below every valid row and so stays -1 here.
        if (focused >= row) ++focused;
        return row;
    }
    // The name is read through the row's pointer, so the item must still be alive at this call. A
    // merge that freed its gone items before deleting their rows would make this a read of freed
    // memory.
    void DeleteRow(int row) override {
        // A list view may still ask for the texts of a row being deleted.
        deletedNames.push_back(rows[static_cast<size_t>(row)]->name);
        rows.erase(rows.begin() + row);
        std::set<int> moved;
        for (int s : selected)
            if (s != row) moved.insert(s > row ? s - 1 : s);
        selected = moved;
        // Deleting the focused row leaves no focus instead of passing it to a neighbour. With the
        // focus on row 3, deleting row 1 gives 2 and deleting row 3 gives -1.
        if (focused == row) focused = -1;
        else if (focused > row) --focused;
        deleted.push_back(row);
    }
    void RedrawRow(int row) override { redrawn.push_back(row); }
    void RedrawAll() override {}
    // Holds just the last state asked for, which is enough to check that redrawing is on again
    // after a merge.
    void SetRedraw(bool on) override { redrawOn = on; }
    int FocusedRow() const override { return focused; }
    int SelectedCount() const override { return static_cast<int>(selected.size()); }
    void DeselectAll() override { selected.clear(); }
    void SelectRow(int row) override { selected.insert(row); }
    // Adds to the selection without clearing it. A merge that wants the new row selected alone has
    // to call DeselectAll first, and the Selection test would show the old rows if it didn't.
    void SelectFocusShow(int row) override {
        selected.insert(row);
        focused = row;
        shown = row;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const FileItem* item : rows) names.push_back(item->name);
        return names;
    }

    // Borrowed pointers: the items belong to the FileList beside these rows.
    std::vector<FileItem*> rows;
    std::set<int> selected;
    int focused = -1;
    int shown = -1;
    bool redrawOn = true;
    // Row numbers in the order of the calls, each counted at the time of its call. Going from the
    // highest down keeps the numbers still to come valid: with rows 1 and 3 to go, deleting row 1
    // first would turn row 3 into row 2.
    std::vector<int> deleted;
    std::vector<std::string> deletedNames;
    std::vector<int> redrawn;
};

// Replaces the thumbnail, description and image header work with name lists and simple rules, so
// that a test can tell which items the merge passed on.
class RecordingHooks : public RefreshHooks {
public:
    void RemoveThumbnail(const FileItem& item) override { thumbnailsRemoved.push_back(item.name); }
    // Only writes into description objects that exist already. An item the merge gave no object
    // keeps its null pointer, which RowsAfterMerging expects of drives and the parent entry.
    void AttachDescriptions(FileList& list) override {
        for (FileItem* item : list)
            if (item->description) item->description->text = "desc of " + item->name;
    }
    // A name containing "real" counts as an image. The item's kind is left alone, so the merge
    // learns the answer from the return value only.
    bool Identify(FileItem& item) override {
        identified.push_back(item.name);
        return item.name.find("real") != std::string::npos;
    }
    std::vector<std::string> thumbnailsRemoved;
    std::vector<std::string> identified;
};

// "name" a file, "name/" a folder, ".." the parent, "C:\" a drive; a
// trailing "!" is a hidden attribute, "#N" a size.
std::unique_ptr<FileItem> Parse(std::string spec) {
    auto item = std::make_unique<FileItem>();
    // The marks come off from the right, size first, then the hidden mark, then the folder slash,
    // so they must be written in the opposite order: "sub/!#5" is a hidden folder "sub" of size 5.
    const size_t hash = spec.find('#');
    if (hash != std::string::npos) {
        item->size = std::stoull(spec.substr(hash + 1));
        spec.resize(hash);
    }
    if (!spec.empty() && spec.back() == '!') {
        item->attributes |= kAttributeHidden;
        spec.pop_back();
    }
    if (spec == "..") {
        item->type = FileItemType::Parent;
    } else if (spec.size() == 3 && spec[1] == ':') {
        // A drive is built entirely by MakeDriveItem; a size or hidden mark read above doesn't
        // carry over to it.
        return MakeDriveItem(spec);
    } else if (!spec.empty() && spec.back() == '/') {
        item->type = FileItemType::Folder;
        spec.pop_back();
    }
    item->isContainer = item->type != FileItemType::File;
    item->name = spec;
    // The same time for each parsed file and folder, so that parsing one spec twice gives two
    // items that count as unchanged. Tests make a change through the size or the attributes.
    item->lastWrite = 1000;
    return item;
}

// The shown list, every item listed in the given order.
struct Shown {
    // Builds the state a merge starts from: the list owns the items, the rows point at them, and
    // listIndex leads from an item back to its row.
    explicit Shown(const std::vector<std::string>& specs) {
        for (const std::string& spec : specs) {
            list.Add(Parse(spec));
            FileItem* item = list.At(list.Count() - 1);
            item->listIndex = static_cast<int>(rows.rows.size());
            rows.rows.push_back(item);
        }
    }
    FileList list;
    VectorRows rows;
    RecordingHooks hooks;
};

// Makes objects separate from those in Shown even for equal specs, so the merge has to pair the
// two sides by name.
std::vector<std::unique_ptr<FileItem>> Disk(const std::vector<std::string>& specs) {
    std::vector<std::unique_ptr<FileItem>> items;
    for (const std::string& spec : specs) items.push_back(Parse(spec));
    return items;
}

// The shown and disk columns use Parse's notation, while rowsAfter holds bare item names: "new/"
// on the disk is expected as "new" in the rows.
struct MergeCase {
    const char* name;
    std::vector<std::string> shown;
    std::vector<std::string> disk;
    int placement;
    bool showDrives;
    std::vector<std::string> rowsAfter;
};

// In the second case the folder new goes to row 2, right below sub, while a.txt and c.txt go
// between b.txt and the drive. The drive is absent from the disk column and still keeps its row.
// In "removed and added in one", B.TXT is paired with the shown b.txt, which keeps its own
// spelling.
const MergeCase kMergeCases[] = {
    {"nothing changed", {"..", "sub/", "b.txt"}, {"b.txt", "..", "sub/"}, 1, false, {"..", "sub", "b.txt"}},
    {"last: folder above the files, files after the last", {"..", "sub/", "b.txt", "C:\\"},
     {"..", "sub/", "b.txt", "a.txt", "new/", "c.txt"}, placement::kNewLast, true,
     {"..", "sub", "new", "b.txt", "a.txt", "c.txt", "C:\\"}},
    {"first: folders at row 1, files above the first file", {"..", "sub/", "b.txt", "C:\\"},
     {"..", "sub/", "b.txt", "a.txt", "zz/", "c.txt"}, placement::kNewFirst, true,
     {"..", "zz", "sub", "a.txt", "c.txt", "b.txt", "C:\\"}},
    {"sorted: where the order puts them", {"..", "sub/", "b.txt", "C:\\"},
     {"..", "sub/", "b.txt", "a.txt", "zz/", "c.txt"}, placement::kSorted, true,
     {"..", "sub", "zz", "a.txt", "b.txt", "c.txt", "C:\\"}},
    {"last: no files yet, before the drives", {"..", "sub/", "C:\\"}, {"..", "sub/", "a.txt", "b/"},
     placement::kNewLast, true, {"..", "sub", "b", "a.txt", "C:\\"}},
    {"first: no files yet, the first file at row 0", {"..", "sub/"}, {"..", "sub/", "a.txt", "b.txt"},
     placement::kNewFirst, false, {"a.txt", "b.txt", "..", "sub"}},
    {"removals, the drive stays", {"..", "a.txt", "b.txt", "c.txt", "D:\\"}, {"..", "c.txt", "a.txt"},
     placement::kNewLast, true, {"..", "a.txt", "c.txt", "D:\\"}},
    {"removed and added in one", {"a.txt", "b.txt"}, {"B.TXT", "c.txt"}, placement::kNewLast, false,
     {"b.txt", "c.txt"}},
    {"hidden files are not listed", {"a.txt"}, {"a.txt", "h.txt!", "v.txt"}, placement::kNewLast, false,
     {"a.txt", "v.txt"}},
    {"empty folder", {}, {"x.txt", "y/"}, placement::kNewLast, false, {"y", "x.txt"}},
    {"everything gone", {"..", "a.txt", "b/"}, {}, placement::kNewLast, false, {}},
};

TEST(RefreshMerge, RowsAfterMerging) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.name);
        Shown shown(c.shown);
        RefreshSettings settings;
        settings.newPlacement = c.placement;
        settings.rules.showDrives = c.showDrives;
        const RefreshResult result = MergeRefresh(shown.list, Disk(c.disk), shown.rows, shown.hooks, settings);
        EXPECT_EQ(shown.rows.Names(), c.rowsAfter);
        // Each insert or delete shifts the rows below it, so the items there need new indexes. In
        // the second case b.txt starts at row 2 and must say 3 once the new folder is above it.
        for (int row = 0; row < shown.rows.RowCount(); ++row) EXPECT_EQ(shown.rows.RowItem(row)->listIndex, row);
        // Every listed item is in the list; every item has one description
        // read afresh, except drives and the parent entry.
        for (FileItem* item : shown.rows.rows)
            EXPECT_NE(std::find(shown.list.begin(), shown.list.end(), item), shown.list.end());
        for (FileItem* item : shown.list) {
            const bool described = item->type == FileItemType::File || item->type == FileItemType::Folder;
            // Has to be an ASSERT, because the text is read through this pointer just below.
            ASSERT_EQ(item->description != nullptr, described) << item->name;
            if (described) {
                EXPECT_EQ(item->description->text, "desc of " + item->name);
            }
        }
        // No file in this table changes, so the thumbnail calls can be compared directly with the
        // number of removed items.
        EXPECT_EQ(result.removed, static_cast<int>(shown.hooks.thumbnailsRemoved.size()));
        EXPECT_TRUE(shown.rows.redrawOn);
        // Rows go highest first.
        EXPECT_TRUE(std::is_sorted(shown.rows.deleted.rbegin(), shown.rows.deleted.rend()));
    }
}

TEST(RefreshMerge, GoneItemsLoseThumbnailAndFocusIsReported) {
    // The file in row 2, b.jpg, has both the focus and the selection, and it is the one name the
    // disk lacks.
    Shown shown({"..", "a.jpg", "b.jpg", "c.jpg"});
    shown.rows.focused = 2;
    shown.rows.selected = {2};
    const RefreshResult result =
        MergeRefresh(shown.list, Disk({"..", "a.jpg", "c.jpg"}), shown.rows, shown.hooks, RefreshSettings{});
    EXPECT_EQ(shown.hooks.thumbnailsRemoved, std::vector<std::string>{"b.jpg"});
    // The item must leave the list as well as the rows; the parent entry, a.jpg and c.jpg remain.
    EXPECT_EQ(shown.list.Count(), 3u);
    EXPECT_EQ(shown.list.Find("b.jpg"), nullptr);
    EXPECT_EQ(result.removed, 1);
    EXPECT_TRUE(result.focusChanged);
    EXPECT_EQ(shown.rows.deleted, std::vector<int>{2});
    EXPECT_EQ(shown.rows.deletedNames, std::vector<std::string>{"b.jpg"});
}

TEST(RefreshMerge, ChangedFileIsExaminedAgainInItsRow) {
    // The disk will differ in three ways: a.jpg grows from 10 to 11, b.txt from 5 to 6, and c.jpg
    // keeps its size but gets other attributes. The parent entry stays the same, which leaves
    // three changes.
    Shown shown({"..", "a.jpg#10", "b.txt#5", "c.jpg#7"});
    FileItem* a = shown.list.Find("a.jpg");
    a->kind = 3;
    a->width = 640;
    a->thumbIndex = 9;
    a->thumbnail = std::make_unique<Image>();
    FileItem* c = shown.list.Find("c.jpg");
    c->kind = 3;
    c->thumbIndex = 4;
    FileItem* b = shown.list.Find("b.txt");
    b->kind = itemkind::kNotImage;
    // The focus is on a.jpg, which changes but isn't removed, so focusChanged has to cover this
    // case too.
    shown.rows.focused = 1;
    // Disk keeps the order of its specs, so index 2 is b.txt and index 3 is c.jpg.
    auto disk = Disk({"..", "a.jpg#11", "b.txt#6", "c.jpg#7"});
    disk[3]->attributes = 0x20;  // only the archive bit: a change too
    disk[2]->lastWrite = 1000;   // b.txt's size alone differs
    const RefreshResult result = MergeRefresh(shown.list, std::move(disk), shown.rows, shown.hooks, {});
    EXPECT_EQ(result.changed, 3);
    EXPECT_EQ(result.inserted, 0);
    EXPECT_TRUE(result.focusChanged);
    EXPECT_EQ(shown.rows.Names(), (std::vector<std::string>{"..", "a.jpg", "b.txt", "c.jpg"}));
    // The same objects, with the disk's facts, unknown again (or images by name).
    EXPECT_EQ(shown.list.Find("a.jpg"), a);
    // The pointers taken before the merge may be read here only because a changed item is updated
    // in place. Replacing it with the disk's object would leave them dangling.
    EXPECT_EQ(a->size, 11u);
    EXPECT_EQ(a->kind, itemkind::kByExtension);
    EXPECT_EQ(a->thumbIndex, -1);
    EXPECT_EQ(a->thumbnail, nullptr);
    EXPECT_EQ(a->width, 640);  // kept until the header is read again
    EXPECT_EQ(b->size, 6u);
    // The earlier finding that b.txt is no image is dropped with the change. Its name doesn't
    // suggest an image either, so it becomes unknown and not kByExtension.
    EXPECT_EQ(b->kind, itemkind::kUnknown);
    EXPECT_EQ(c->attributes, 0x20u);
    // Sorted because the order of the redraws doesn't matter, only that rows 1 to 3 get one each
    // and the parent's row 0 gets none.
    std::vector<int> redrawn = shown.rows.redrawn;
    std::sort(redrawn.begin(), redrawn.end());
    EXPECT_EQ(redrawn, (std::vector<int>{1, 2, 3}));
}

TEST(RefreshMerge, UnchangedItemsKeepTheirState) {
    // The kind and thumbnail index set below exist only on the shown item. They survive only if
    // the merge leaves a matching item alone instead of copying the disk's over it.
    Shown shown({"a.jpg#10"});
    FileItem* a = shown.list.Find("a.jpg");
    a->kind = 3;
    a->thumbIndex = 9;
    const RefreshResult result = MergeRefresh(shown.list, Disk({"a.jpg#10"}), shown.rows, shown.hooks, {});
    EXPECT_EQ(result.changed, 0);
    EXPECT_EQ(a->kind, 3);
    EXPECT_EQ(a->thumbIndex, 9);
    EXPECT_TRUE(shown.rows.redrawn.empty());
}

TEST(RefreshMerge, ImagesOnlyIdentifiesNewAndChangedFiles) {
    // fake.jpg is named like an image but is none; old.jpg had no row (not
    // an image) and changed: it is examined and listed now.
    Shown shown({"a.jpg"});
    // Already known as an image and unchanged on the disk, so a.jpg must keep its row without
    // being identified again.
    shown.list.At(0)->kind = 3;
    auto unlisted = Parse("old_real.jpg#1");
    unlisted->kind = itemkind::kNotImage;
    // Goes into the list alone, without a row, as a file ruled out earlier would be.
    shown.list.Add(std::move(unlisted));
    RefreshSettings settings;
    settings.rules.imagesOnly = true;
    const RefreshResult result =
        MergeRefresh(shown.list, Disk({"a.jpg", "fake.jpg", "new_real.png", "notes.txt", "old_real.jpg#2", "s.qis"}),
                     shown.rows, shown.hooks, settings);
    // Both s.qis and notes.txt are decided without a call to Identify: the first gets a row, the
    // second doesn't.
    EXPECT_EQ(shown.rows.Names(), (std::vector<std::string>{"a.jpg", "new_real.png", "old_real.jpg", "s.qis"}));
    std::vector<std::string> identified = shown.hooks.identified;
    std::sort(identified.begin(), identified.end());
    EXPECT_EQ(identified, (std::vector<std::string>{"fake.jpg", "new_real.png", "old_real.jpg"}));
    // The hook only returned false, so it is the merge that stores the result in the item.
    EXPECT_EQ(shown.list.Find("fake.jpg")->kind, itemkind::kNotImage);
    EXPECT_EQ(shown.list.Find("fake.jpg")->listIndex, -1);
    EXPECT_EQ(shown.list.Find("notes.txt")->listIndex, -1);  // taken into the list, not listed
    // The list gains fake.jpg, new_real.png, notes.txt and s.qis, which makes four. Rows are
    // inserted for new_real.png, s.qis and old_real.jpg, which makes three: the last is a changed
    // item that had no row, so inserted isn't simply a part of added.
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.inserted, 3);
    EXPECT_EQ(result.changed, 1);
}

TEST(RefreshMerge, FilterMismatchIsKeptUnlisted) {
    Shown shown({"a.jpg"});
    auto disk = Disk({"a.jpg", "b.txt"});
    // The flag is set on the disk's item, since the shown list has no b.txt yet. The merge must
    // take the item in and still give it no row.
    disk[1]->matchesFilter = false;
    MergeRefresh(shown.list, std::move(disk), shown.rows, shown.hooks, {});
    EXPECT_EQ(shown.rows.Names(), std::vector<std::string>{"a.jpg"});
    ASSERT_NE(shown.list.Find("b.txt"), nullptr);
}

TEST(RefreshMerge, Selection) {
    struct SelectionCase {
        const char* name;
        bool selectNew;
        // Rows before the merge but names after it, because inserts and deletes may move an item
        // to another row.
        std::set<int> selectedBefore;
        int focusedBefore;
        std::vector<std::string> disk;
        std::set<std::string> selectedAfter;
        std::string focusedAfter;
    };
    // In the second case both old rows are selected and c.txt and d.txt are new: only d.txt may be
    // selected afterwards. In the last case a.txt goes and b.txt moves up to row 0, yet it must
    // not inherit the selection or the focus.
    const SelectionCase cases[] = {
        {"kept without AutoRefreshSelect", false, {1}, 1, {"a.txt", "b.txt", "c.txt", "d.txt"}, {"b.txt"}, "b.txt"},
        {"the last new row with AutoRefreshSelect", true, {0, 1}, 1, {"a.txt", "b.txt", "c.txt", "d.txt"},
         {"d.txt"}, "d.txt"},
        {"nothing new: AutoRefreshSelect leaves it", true, {0}, 0, {"a.txt", "b.txt"}, {"a.txt"}, "a.txt"},
        {"the focused row is selected when none is", false, {}, 1, {"a.txt", "b.txt"}, {"b.txt"}, "b.txt"},
        {"the selected row went", false, {0}, 0, {"b.txt"}, {}, ""},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown({"a.txt", "b.txt"});
        shown.rows.selected = c.selectedBefore;
        shown.rows.focused = c.focusedBefore;
        RefreshSettings settings;
        settings.selectNew = c.selectNew;
        MergeRefresh(shown.list, Disk(c.disk), shown.rows, shown.hooks, settings);
        std::set<std::string> selected;
        for (int row : shown.rows.selected) selected.insert(shown.rows.RowItem(row)->name);
        EXPECT_EQ(selected, c.selectedAfter);
        // No focus is compared as an empty name, which also avoids indexing the rows with -1.
        EXPECT_EQ(shown.rows.focused >= 0 ? shown.rows.RowItem(shown.rows.focused)->name : "", c.focusedAfter);
        // The shown files are a.txt and b.txt, so a disk with more than two names has new ones.
        // Only then must the focused row also have been scrolled into view.
        if (c.selectNew && c.disk.size() > 2) {
            EXPECT_EQ(shown.rows.shown, shown.rows.focused);
        }
    }
}

TEST(RefreshMerge, IconViewsAreFilledAgainWhenRowsWentByOrderOrDrives) {
    struct RefillCase {
        bool iconView;
        int placement;
        bool showDrives;
        bool somethingNew;
        bool refill;
    };
    // A refill needs three things together: an icon view, something new, and either sorted
    // placement or drives shown. The first two cases meet the last condition in one way each, and
    // each of the other three lacks exactly one of the three.
    const RefillCase cases[] = {
        {true, placement::kSorted, false, true, true},   {true, placement::kNewLast, true, true, true},
        {true, placement::kNewLast, false, true, false}, {false, placement::kSorted, true, true, false},
        {true, placement::kSorted, true, false, false},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconView << c.placement << c.showDrives << c.somethingNew);
        Shown shown({"a.txt"});
        RefreshSettings settings;
        settings.iconView = c.iconView;
        settings.newPlacement = c.placement;
        settings.rules.showDrives = c.showDrives;
        const RefreshResult result =
            MergeRefresh(shown.list, Disk(c.somethingNew ? std::vector<std::string>{"a.txt", "b.txt"}
                                                         : std::vector<std::string>{"a.txt"}),
                         shown.rows, shown.hooks, settings);
        EXPECT_EQ(result.refillList, c.refill);
    }
}

}  // namespace
