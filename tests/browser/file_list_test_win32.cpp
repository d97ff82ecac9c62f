// The file list on a real folder under Wine: what enumeration finds, the
// order of every sort method in both directions with the locale's name order,
// filters, shortcuts, icons, column texts and entering a folder.
#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "browser/list_texts.h"
#include "tests/browser/browser_folder_win32.h"

namespace {

// One generated folder serves the whole suite, so a test that adds a file to it has to take it
// away again. COM is started before the folder is built and ended only after the folder is
// deleted, as making shortcuts goes through the shell.
class FileListOnDisk : public testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        folder_ = new GeneratedFolder;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
        CoUninitialize();
    }
    // A half-built folder would make the later checks fail in confusing ways, so each test stops
    // here instead.
    void SetUp() override { ASSERT_TRUE(folder_->ok()) << folder_->Path(); }

    // Finds an item for a check. A missing name is reported as a failure but not a fatal one, and
    // the caller gets a shared empty item rather than a null reference, so the rest of the test
    // can still run.
    static FileItem& Named(const FileList& list, const char* name) {
        FileItem* item = list.Find(name);
        EXPECT_NE(item, nullptr) << name;
        static FileItem none;
        return item ? *item : none;
    }

    static GeneratedFolder* folder_;
};

GeneratedFolder* FileListOnDisk::folder_ = nullptr;

// Collects the names in list order, which is what the sort checks compare.
std::vector<std::string> Names(const FileList& list, bool plainFilesOnly) {
    std::vector<std::string> names;
    for (const FileItem* item : list)
        if (!plainFilesOnly || item->IsPlainFile()) names.push_back(item->name);
    return names;
}

TEST_F(FileListOnDisk, EnumerationFindsEveryEntryButTheDot) {
    FileList list;
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "", true));
    // 7 files, 2 shortcuts, 3 folders and "..".
    EXPECT_EQ(list.Count(), 13u);
    EXPECT_EQ(list.Find("."), nullptr);
    EXPECT_EQ(Named(list, "..").type, FileItemType::Parent);
    EXPECT_TRUE(Named(list, "..").isContainer);
    for (const char* name : GeneratedFolder::Folders()) {
        EXPECT_EQ(Named(list, name).type, FileItemType::Folder) << name;
        EXPECT_EQ(Named(list, name).typeName, "File Folder") << name;
    }
    for (const GeneratedFile& f : GeneratedFolder::Files()) {
        const FileItem& item = Named(list, f.name);
        EXPECT_EQ(item.type, FileItemType::File) << f.name;
        EXPECT_EQ(item.size, f.size) << f.name;
        EXPECT_EQ(item.IsHidden(), f.hidden) << f.name;
        EXPECT_FALSE(item.isContainer) << f.name;
        EXPECT_FALSE(item.typeName.empty()) << f.name;
        // The folder's times were written as UTC while the list holds local file times, so the
        // expected value is converted before the two halves are joined.
        FILETIME utc = GeneratedFolder::TimeAt(f.hours), local;
        FileTimeToLocalFileTime(&utc, &local);
        EXPECT_EQ(item.lastWrite, (uint64_t{local.dwHighDateTime} << 32) | local.dwLowDateTime) << f.name;
        EXPECT_EQ(item.kind, itemkind::kUnknown) << f.name;
    }
    // ".jpg" and ".JPG" share one cache entry and so one text.
    EXPECT_EQ(Named(list, "A.jpg").typeName, Named(list, "c.JPG").typeName);
    // The description file's check value goes by the local MS-DOS time:
    // 5 hours after 2024-05-10 08:00 UTC in local time.
    FileItem& a = Named(list, "A.jpg");
    // Nothing has read the image, so its kind, size and colours are set by hand; they all enter
    // the check value.
    a.kind = 0;
    a.width = 640;
    a.height = 480;
    a.colourClass = 24;
    SYSTEMTIME local;
    // lastWrite is local time already, so it is only split into its fields, not converted again.
    FILETIME localTime = {static_cast<DWORD>(a.lastWrite), static_cast<DWORD>(a.lastWrite >> 32)};
    FileTimeToSystemTime(&localTime, &local);
    // MS-DOS dates count years from 1980 and times count seconds in steps of two. With local time
    // equal to UTC, 2024-05-10 13:00 gives 22698 for the date and 26624 for the time.
    const uint32_t dosDate = ((local.wYear - 1980) << 9) | (local.wMonth << 5) | local.wDay;
    const uint32_t dosTime = (local.wHour << 11) | (local.wMinute << 5) | (local.wSecond / 2);
    EXPECT_EQ(InfoStamp(a), 24u + 480 + 640 + 0 + 11000 + dosDate + dosTime + 1);
    EXPECT_EQ(list.TypeCache().Find("JPG")->typeName, Named(list, "A.jpg").typeName);

    // A shortcut to a folder is a plain file that opens as a folder; one whose
    // target is gone is an ordinary file.
    const FileItem& toFolder = Named(list, "to_folder.lnk");
    EXPECT_EQ(toFolder.type, FileItemType::File);
    EXPECT_TRUE(toFolder.isShortcut);
    EXPECT_TRUE(toFolder.isContainer);
    // With true the path follows the shortcut to its target; with false it names the .lnk file
    // itself, as work on the shortcut needs.
    EXPECT_EQ(toFolder.FullPath(folder_->Path(), true), folder_->In("apple"));
    EXPECT_EQ(toFolder.FullPath(folder_->Path(), false), folder_->In("to_folder.lnk"));
    const FileItem& toNothing = Named(list, "to_nothing.lnk");
    EXPECT_FALSE(toNothing.isShortcut);
    EXPECT_FALSE(toNothing.isContainer);
}

// Enumerate has to succeed before it replaces anything: after a missing folder, or a file given as
// a folder, the old items and the old folder name are both still there.
TEST_F(FileListOnDisk, MissingFolderFailsAndKeepsTheList) {
    FileList list;
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "", false));
    const size_t count = list.Count();
    EXPECT_FALSE(list.Enumerate(folder_->In("no such folder"), "", false));
    EXPECT_FALSE(list.Enumerate(folder_->In("A.jpg"), "", false));  // a file is no folder
    EXPECT_EQ(list.Count(), count);
    EXPECT_EQ(list.Folder(), folder_->Path());
}

// A drive root has nothing above it, so the listing must not offer a way up.
TEST_F(FileListOnDisk, RootFolderHasNoParentEntry) {
    FileList list;
    ASSERT_TRUE(list.Enumerate("C:\\", "", false));
    EXPECT_GT(list.Count(), 0u);
    for (const FileItem* item : list) EXPECT_NE(item->type, FileItemType::Parent) << item->name;
}

// Sorts one list by each method both ways. The groups keep their places whatever the method: the
// parent, the folders by name, the files, then the drives. Reversing turns round the files only.
TEST_F(FileListOnDisk, EveryOrderInBothDirections) {
    struct Case {
        int method;
        bool reverse;
        std::vector<std::string> files;
    } cases[] = {
        // The locale's order: case ignored, digits one by one ("图片.png" is
        // placed below).
        {sortmethod::kName, false,
         {"A.jpg", "b.doc", "c.JPG", "h.bmp", "img10.gif", "img2.gif", "to_folder.lnk", "to_nothing.lnk"}},
        {sortmethod::kName, true,
         {"to_nothing.lnk", "to_folder.lnk", "img2.gif", "img10.gif", "h.bmp", "c.JPG", "b.doc", "A.jpg"}},
        {sortmethod::kSize, false,
         {"to_folder.lnk", "to_nothing.lnk", "h.bmp", "A.jpg", "img2.gif", "c.JPG", "img10.gif", "b.doc", "图片.png"}},
        {sortmethod::kSize, true,
         {"图片.png", "b.doc", "img10.gif", "c.JPG", "img2.gif", "A.jpg", "h.bmp", "to_nothing.lnk", "to_folder.lnk"}},
        {sortmethod::kDate, false,
         {"c.JPG", "img2.gif", "b.doc", "图片.png", "A.jpg", "img10.gif", "h.bmp", "to_folder.lnk", "to_nothing.lnk"}},
        {sortmethod::kDate, true,
         {"to_nothing.lnk", "to_folder.lnk", "h.bmp", "img10.gif", "A.jpg", "图片.png", "b.doc", "img2.gif", "c.JPG"}},
        // Images first both ways (colour class, then pixels), the rest after them.
        {sortmethod::kImage, false,
         {"img2.gif", "c.JPG", "图片.png", "h.bmp", "A.jpg", "b.doc", "img10.gif", "to_folder.lnk", "to_nothing.lnk"}},
        {sortmethod::kImage, true,
         {"A.jpg", "h.bmp", "图片.png", "c.JPG", "img2.gif", "to_nothing.lnk", "to_folder.lnk", "img10.gif", "b.doc"}},
        {sortmethod::kExtension, false,
         {"h.bmp", "b.doc", "img10.gif", "img2.gif", "A.jpg", "c.JPG", "to_folder.lnk", "to_nothing.lnk", "图片.png"}},
        {sortmethod::kExtension, true,
         {"图片.png", "to_nothing.lnk", "to_folder.lnk", "c.JPG", "A.jpg", "img2.gif", "img10.gif", "b.doc", "h.bmp"}},
    };
    FileList list;
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "", true));
    // Checks what the size cases take for granted: the shortcut with the longer target path is the
    // larger file.
    ASSERT_LT(Named(list, "to_folder.lnk").size, Named(list, "to_nothing.lnk").size);
    // Values for the image order: colour class first, then width times height. In class 8,
    // img2.gif has 2500 pixels and c.JPG 10000; in class 24 the order is 100, 400 and 307200.
    // img10.gif is marked as no image, so it sorts by name among the other files.
    struct Image {
        const char* name;
        int kind, colourClass, width, height;
    } images[] = {
        {"A.jpg", 0, 24, 640, 480}, {"c.JPG", 0, 8, 100, 100}, {"图片.png", 7, 24, 10, 10},
        {"img2.gif", 1, 8, 50, 50}, {"h.bmp", 2, 24, 20, 20},  {"img10.gif", itemkind::kNotImage, 0, 0, 0},
    };
    for (const Image& i : images) {
        FileItem& item = Named(list, i.name);
        item.kind = i.kind;
        item.colourClass = i.colourClass;
        item.width = i.width;
        item.height = i.height;
    }
    // AddDrives appends, so the items from this index on are the drives. Their names are copied
    // now, before the first sort moves items about.
    const size_t firstDrive = list.Count();
    list.AddDrives();
    ASSERT_GT(list.Count(), firstDrive) << "Wine maps at least C: and Z:";
    std::vector<std::string> drives;
    for (size_t i = firstDrive; i < list.Count(); ++i) drives.push_back(list.At(i)->name);
    // Every root the system knows, asked letter by letter.
    std::vector<std::string> roots;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (GetDriveTypeA(root.c_str()) != DRIVE_NO_ROOT_DIR) roots.push_back(root);
    }
    // Also fixes the order: the drives come by letter, the way the loop above asked for them.
    EXPECT_EQ(drives, roots);

    // Where Chinese names fall among Latin ones is the locale's affair (Wine
    // and Windows differ): the bare reference comparison places them.
    const auto localeLess = [](const std::string& a, const std::string& b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a.c_str(), -1, b.c_str(), -1) ==
               CSTR_LESS_THAN;
    };
    // Inserts the name before the first one that belongs after it. Going forward that is the first
    // greater name, in reverse the first smaller one; with none found it goes to the end.
    const auto placeByLocale = [&](std::vector<std::string>& names, const std::string& name, bool reverse) {
        auto at = names.begin();
        while (at != names.end() && (reverse ? !localeLess(*at, name) : !localeLess(name, *at))) ++at;
        names.insert(at, name);
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << (c.reverse ? " reverse" : " forward"));
        // Only the order by name depends on where the locale puts the Chinese name. Size, date,
        // image data and extension fix its place in the other cases.
        if (c.method == sortmethod::kName) placeByLocale(c.files, "图片.png", c.reverse);
        // Each case sorts what the one before left behind, so the result must not depend on the
        // order the items come in.
        list.Sort(SortOrder{c.method, c.reverse});
        std::vector<std::string> expected = {"apple", "Zed"};
        // Folders are placed in forward order even for a reversed case, as they do not turn round
        // with the files.
        placeByLocale(expected, "子目录", false);
        expected.insert(expected.begin(), "..");
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        expected.insert(expected.end(), drives.begin(), drives.end());
        EXPECT_EQ(Names(list, false), expected);
    }
}

// The last argument of Enumerate picks the way a filter works: true reads the whole folder and
// marks each item, false passes the filter to the search, so that other entries do not get into
// the list at all.
TEST_F(FileListOnDisk, FiltersMatchedOrSearched) {
    FileList list;
    // Matched: every entry is read, the names say whether they match.
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "*.JPG", true));
    EXPECT_EQ(list.Count(), 13u);
    std::vector<std::string> matching;
    for (const FileItem* item : list)
        if (item->matchesFilter) matching.push_back(item->name);
    std::sort(matching.begin(), matching.end());
    EXPECT_EQ(matching, (std::vector<std::string>{"A.jpg", "c.JPG"}));
    EXPECT_EQ(list.Listed(ListRules{}).size(), 6u);  // "..", three folders and the two files

    ASSERT_TRUE(list.Enumerate(folder_->Path(), "*.*", true));
    // This includes names without a dot, such as "Zed".
    for (const FileItem* item : list) EXPECT_TRUE(item->matchesFilter) << item->name;

    // Not matched: the filter is the search pattern.
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "img*.gif", false));
    // The folders and ".." are missing too, since the pattern applies to them as to files. The
    // result is sorted here because a search promises no order.
    std::vector<std::string> found = Names(list, false);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"img10.gif", "img2.gif"}));
}

TEST_F(FileListOnDisk, IconsAreCachedPerExtensionUnlessPerFile) {
    FileList list;
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "", true));
    FileItem& a = Named(list, "A.jpg");
    FileItem& c = Named(list, "c.JPG");
    const int small = list.SmallIconIndex(a);
    EXPECT_GE(small, 0);
    EXPECT_EQ(a.smallIcon, small);
    EXPECT_EQ(list.TypeCache().Find("JPG")->smallIcon, small);
    EXPECT_EQ(list.SmallIconIndex(c), small);
    EXPECT_GE(list.LargeIconIndex(a), 0);
    EXPECT_GE(list.SmallIconIndex(Named(list, "apple")), 0);
    // Shortcuts carry their target's icon: never cached by extension.
    EXPECT_GE(list.SmallIconIndex(Named(list, "to_folder.lnk")), 0);
    EXPECT_EQ(list.TypeCache().Find("LNK")->smallIcon, kIconPerFile);
    EXPECT_EQ(list.TypeCache().Find("LNK")->largeIcon, kIconPerFile);
}

TEST_F(FileListOnDisk, ColumnTextsFromTheLocaleAndTheStringTable) {
    FileList list;
    ASSERT_TRUE(list.Enumerate(folder_->Path(), "", true));
    list.AddDrives();
    // The fixed words come from the string table of the test program itself, which must therefore
    // carry the browser's strings.
    const LocaleColumnFormats formats(GetModuleHandleA(nullptr));
    char text[256];
    FileItem& chinese = Named(list, "图片.png");
    ColumnText(chinese, column::kName, formats, text, sizeof(text));
    EXPECT_NE(std::string(text).find("图片"), std::string::npos) << text;
    ColumnText(chinese, column::kSize, formats, text, sizeof(text));
    // The separator between thousands is the locale's choice, so the text of 14000 is checked only
    // for its "14" and its "000".
    EXPECT_EQ(std::string(text).substr(0, 2), "14") << text;
    EXPECT_NE(std::string(text).find("000"), std::string::npos) << text;
    ColumnText(chinese, column::kDate, formats, text, sizeof(text));
    EXPECT_NE(std::string(text).find("2024"), std::string::npos) << text;
    // Set by hand, since enumeration leaves the kind unknown; kind 7 is what gives the "png" and
    // colour class 24 the "16M".
    chinese.kind = 7;
    chinese.width = 640;
    chinese.height = 480;
    chinese.colourClass = 24;
    ColumnText(chinese, column::kImage, formats, text, sizeof(text));
    EXPECT_STREQ(text, "640x480x16M png");
    ColumnText(Named(list, ".."), column::kType, formats, text, sizeof(text));
    EXPECT_STREQ(text, "上层文件夹");
    // AddDrives appends and nothing has sorted the list since, so the last item is a drive.
    FileItem& drive = *list.At(list.Count() - 1);
    ASSERT_EQ(drive.type, FileItemType::Drive);
    ColumnText(drive, column::kType, formats, text, sizeof(text));
    EXPECT_STREQ(text, "磁盘驱动器");
    ColumnText(drive, column::kName, formats, text, sizeof(text));
    // The shown name of a drive depends on the system, so the test only asks that there is one.
    EXPECT_NE(text[0], 0);
    ColumnText(drive, column::kDate, formats, text, sizeof(text));
    EXPECT_STREQ(text, "");
}

// Only the column the list is sorted by has a sign, "+" forward and "-" reversed; the others end
// in two blanks. Sorting by extension puts no sign on the date column, and an id past the last
// column gives an empty text.
TEST_F(FileListOnDisk, HeaderAndTotalsTexts) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const SortOrder bySizeReverse{sortmethod::kSize, true};
    EXPECT_EQ(HeaderText(instance, column::kName, bySizeReverse), "名称  ");
    EXPECT_EQ(HeaderText(instance, column::kSize, bySizeReverse), "大小 -");
    EXPECT_EQ(HeaderText(instance, column::kDescription, SortOrder{sortmethod::kDescription, false}), "内容叙述 +");
    EXPECT_EQ(HeaderText(instance, column::kDate, SortOrder{sortmethod::kExtension, false}), "修改的日期  ");
    EXPECT_EQ(HeaderText(instance, column::kCount, bySizeReverse), "");
    EXPECT_EQ(TotalsText(instance, ListTotals{1, 999}), "总共 1 个文件 (999 bytes)");
    // 5368709120 is 5 * 1024 * 1024 * 1024, more than 32 bits hold. Either decimal sign is
    // accepted, as it comes from the locale.
    const std::string three = TotalsText(instance, ListTotals{3, 5368709120ull});
    EXPECT_TRUE(three == "总共 3 个文件 (5.0 GB)" || three == "总共 3 个文件 (5,0 GB)") << three;
    EXPECT_EQ(SelectionText(instance, 2, 500), "选择了 2 个文件 (500 bytes)");
    // The free space itself changes from run to run, so only the words in front of it are
    // compared.
    EXPECT_EQ(DriveSpaceText(instance, "C:\\").find("还剩 "), 0u);
}

// Records what a folder load asks of the descriptions and the database.
class RecordingFolderData : public FolderData {
public:
    // Records the item count at the time of the call, which shows whether the list still held the
    // old folder's items.
    void LeaveFolder(const std::string& folder, const FileList& items) override {
        calls.push_back("leave " + folder + " " + std::to_string(items.Count()));
    }
    void AttachDescriptions(const std::string& folder, FileList& items, bool fileListed) override {
        calls.push_back("describe " + folder + (fileListed ? " listed" : ""));
        // The parent entry and the drives have no description, hence the check before the text is
        // written.
        for (FileItem* item : items)
            if (item->description && item->name == "A.jpg") item->description->text = "beach";
    }
    void LoadImageInfo(const std::string& folder, FileList& items) override {
        calls.push_back("database " + folder);
        // The database's record says this image name is no image (255 read back as -1).
        if (FileItem* item = items.Find("c.JPG")) item->kind = itemkind::kNotImage;
    }
    // The calls in the order they came; the test compares the order as well as the contents.
    std::vector<std::string> calls;
};

// Entering folders changes the current directory: this puts it back.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() { GetCurrentDirectoryA(MAX_PATH, path_); }
    // Runs on a failed assertion too. A process left inside the generated folder would keep
    // Windows from removing it, and later tests would start from the wrong place.
    ~CurrentDirectoryKept() { SetCurrentDirectoryA(path_); }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    char path_[MAX_PATH] = {};
};

// Follows one model through four loads: a filtered folder, a folder that does not exist, a
// sub-folder and a drive root. Each step builds on the state the one before left, so their order
// matters.
TEST_F(FileListOnDisk, EnteringAFolder) {
    const CurrentDirectoryKept kept;
    {
        // An empty file is enough: the load only has to see the name in the listing, which gives
        // "listed" in the call below and a file time other than 0.
        HANDLE h = CreateFileA(folder_->In("descript.ion").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    FolderModel model;
    RecordingFolderData data;
    ASSERT_EQ(model.Load(folder_->In("*.gif"), FolderLoadSettings{true}, &data), FolderLoadResult::Loaded);
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    // The model takes its folder name from where the process ended up, not from the text it was
    // given, so the two must agree.
    EXPECT_EQ(model.Folder(), current);
    EXPECT_EQ(model.Filter(), "*.gif");
    EXPECT_TRUE(model.Writable());
    EXPECT_NE(model.DescriptionFileTime(), 0u);
    // There is no "leave" call at first, since the model held no folder. Descriptions are attached
    // before the database is read.
    EXPECT_EQ(data.calls,
              (std::vector<std::string>{"describe " + model.Folder() + " listed", "database " + model.Folder()}));

    FileList& items = model.Items();
    EXPECT_EQ(Named(items, "A.jpg").description->text, "beach");
    EXPECT_EQ(Named(items, "b.doc").description->name, "b.doc");
    EXPECT_EQ(Named(items, "apple").description->text, "");
    EXPECT_EQ(Named(items, "..").description, nullptr);
    EXPECT_FALSE(Named(items, "A.jpg").matchesFilter);
    EXPECT_TRUE(Named(items, "img2.gif").matchesFilter);
    EXPECT_EQ(Named(items, "A.jpg").kind, itemkind::kByExtension);
    // RecordingFolderData marked this one as no image, and the load still ends with the kind given
    // by its extension: kinds are settled after the database has been read.
    EXPECT_EQ(Named(items, "c.JPG").kind, itemkind::kByExtension);
    EXPECT_EQ(Named(items, "b.doc").kind, itemkind::kUnknown);
    EXPECT_EQ(Named(items, "descript.ion").kind, itemkind::kNotImage);
    size_t drives = 0;
    for (const FileItem* item : items) {
        if (item->type != FileItemType::Drive) continue;
        ++drives;
        // Drives keep their fixed thumbnail index 3 even though this load asks for system icons.
        EXPECT_EQ(item->thumbIndex, 3) << item->name;
        EXPECT_TRUE(item->isContainer);
    }
    EXPECT_GE(drives, 1u);

    // A folder that cannot be entered leaves everything as it was.
    const size_t count = items.Count();
    EXPECT_EQ(model.Load(folder_->In("gone\\deeper"), FolderLoadSettings{true}, &data),
              FolderLoadResult::CannotChangeFolder);
    EXPECT_EQ(items.Count(), count);
    EXPECT_EQ(model.Filter(), "*.gif");
    // Still the two calls of the first load: the failed one did not tell the old folder that it
    // was being left.
    EXPECT_EQ(data.calls.size(), 2u);

    // Leaving hands the old folder's items over first.
    ASSERT_EQ(model.Load(folder_->In("apple"), FolderLoadSettings{false}, &data), FolderLoadResult::Loaded);
    ASSERT_EQ(data.calls.size(), 5u);
    // The count is the old list's, so the items are handed over before the new listing replaces
    // them.
    EXPECT_EQ(data.calls[2], "leave " + folder_->Path() + " " + std::to_string(count));
    // Its listing has no description file: there is nothing to read.
    EXPECT_EQ(data.calls[3], "describe " + model.Folder());
    EXPECT_EQ(model.Filter(), "");
    // This load does without system icons, so the parent entry has its fixed index.
    EXPECT_EQ(Named(model.Items(), "..").thumbIndex, 1);
    // The sub-folder has no descript.ion, and 0 stands for that; the time of the former folder
    // must not linger.
    EXPECT_EQ(model.DescriptionFileTime(), 0u);

    EXPECT_TRUE(model.CanGoUp());

    // A drive root: no parent entry, and nowhere to go up to.
    ASSERT_EQ(model.Load("C:\\", FolderLoadSettings{true}, nullptr), FolderLoadResult::Loaded);
    // The load also works without a FolderData, passed as null here, and the root keeps its
    // backslash in the folder name.
    EXPECT_EQ(model.Folder(), "C:\\");
    EXPECT_FALSE(model.CanGoUp());
    EXPECT_EQ(model.Items().Find(".."), nullptr);

    // Other tests count exactly 13 entries in the shared folder, so the extra file has to go.
    DeleteFileA(folder_->In("descript.ion").c_str());
}

}  // namespace
