// The thumbnail worker under Wine on generated folders, with a stand-in host
// window: whole passes in the thumbnail view, a stop in the middle, the jump
// to the first visible row, the refill when an item stops being an image,
// an empty list, files that fail, a folder that goes away, the database and
// the descriptions' image records.
#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "browser/thumbnail_cells.h"
#include "filedata/description_file.h"
#include "imagelib/image.h"
#include "tests/browser/worker_host_win32.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

constexpr int kThumbnailView = 4;
constexpr int kDetailsView = 3;

class ThumbnailWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_NE(host_.Window(), nullptr);
        settings_.viewStyle = kThumbnailView;
        settings_.useSysIcons = false;
        settings_.ownerDrawnThumbs = false;
        settings_.thumbWidth = 40;
        settings_.thumbHeight = 30;
        settings_.thumbBorderSize = 6;
    }
    void TearDown() override {
        host_.worker.reset();
        CoUninitialize();
    }

    // Loads the folder, lists it with the thumbnail view's rules and makes
    // the thumbnail list.
    void Enter(FolderStores* stores = nullptr, WorkerListView* view = nullptr) {
        FolderLoadSettings load;
        load.useSysIcons = settings_.useSysIcons;
        ASSERT_EQ(host_.folder.Load(images_.Path(), load, stores), FolderLoadResult::Loaded);
        host_.Attach(stores, view);
        host_.worker->SetSettings(settings_);
        host_.worker->DecideReadHeaders(1);
        host_.rules = ListRules::From(settings_.showImgOnly, false, false, settings_.viewStyle, true, true);
        host_.List();
        ASSERT_TRUE(host_.worker->RebuildThumbnailList());
    }

    FileItem& Item(const char* name) {
        FileItem* item = host_.folder.Items().Find(name);
        EXPECT_NE(item, nullptr) << name;
        static FileItem none;
        return item ? *item : none;
    }

    std::vector<FileItem*> Photos() {
        std::vector<FileItem*> photos;
        for (FileItem* item : host_.folder.Items())
            if (item->name.rfind("photo_", 0) == 0) photos.push_back(item);
        return photos;
    }

    CurrentDirectoryKeeper directory_;
    ImageFolder images_;
    WorkerHost host_;
    WorkerSettings settings_;
};

// A pixel of a cell as the list draws it.
COLORREF CellPixel(HIMAGELIST list, int index, int x, int y) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}

TEST_F(ThumbnailWorkerTest, AnEmptyListStartsNoPass) {
    host_.Attach(nullptr);
    host_.worker->StartWorker();
    EXPECT_FALSE(host_.worker->Running());
    EXPECT_FALSE(host_.worker->HasIdleWork());
    host_.worker->IdleStep();  // as for a waiting selection change
    EXPECT_FALSE(host_.progressShown);
    gui::PumpMessages(100);
    EXPECT_TRUE(host_.finished.empty());
}

// Every listed row is done once: images get image cells, a text file and a
// file that only looks like an image get icon cells, and the one that turned
// out not to be an image makes the list be filled once more, which finds
// nothing new to do.
TEST_F(ThumbnailWorkerTest, APassGivesEveryRowItsCellAndRefillsOnce) {
    ASSERT_TRUE(images_.WriteJpegs(5, 160, 120));
    ASSERT_TRUE(images_.Write("notes.txt", {'h', 'i'}));
    ASSERT_TRUE(images_.Write("broken.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}));
    Enter();
    EXPECT_EQ(Item("broken.jpg").kind, itemkind::kByExtension);
    host_.worker->StartWorker();
    EXPECT_TRUE(host_.progressShown);
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(111)), host_.progress);  // nothing done yet
    ASSERT_TRUE(host_.RunToEnd());

    for (FileItem* photo : Photos()) {
        EXPECT_EQ(photo->kind, kind::kJpeg) << photo->name;
        EXPECT_EQ(photo->width, 160);
        EXPECT_GE(photo->thumbIndex, kFixedCells) << photo->name;
    }
    EXPECT_EQ(Item("broken.jpg").kind, itemkind::kNotImage);
    EXPECT_GE(Item("broken.jpg").thumbIndex, kFixedCells);
    EXPECT_GE(Item("notes.txt").thumbIndex, kFixedCells);
    EXPECT_EQ(Item("..").thumbIndex, kParentCell);

    ASSERT_EQ(host_.finished.size(), 2u);
    EXPECT_EQ(host_.finished[0].refill, 1);
    EXPECT_EQ(host_.finished[1].refill, 0);
    EXPECT_EQ(static_cast<int>(host_.finished[0].column), -1);
    EXPECT_EQ(host_.fills, 1);
    EXPECT_FALSE(host_.progressShown);
    // Every listed row was redrawn in the first pass; the second had nothing to do.
    std::vector<int> rows = host_.redrawn;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int listed = 0;  // the parent entry has its fixed cell already
    for (FileItem* item : host_.folder.Items()) listed += item->listIndex >= 0 && item->type != FileItemType::Parent;
    EXPECT_EQ(static_cast<int>(rows.size()), listed);

    // Cells: (W + 2B) x (H + 2B), the frame colour outside, the raised bevel
    // one pixel in, the picture in the middle.
    HIMAGELIST list = host_.worker->Cells().List();
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 40 + 12);
    EXPECT_EQ(cy, 30 + 12);
    const int cell = Photos()[0]->thumbIndex;
    EXPECT_EQ(CellPixel(list, cell, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(CellPixel(list, cell, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(CellPixel(list, cell, cx - 2, cy - 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(CellPixel(list, cell, cx / 2, cy / 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CellPixel(list, kEmptyCell, cx / 2, cy / 2), GetSysColor(COLOR_BTNFACE));
}

// A photo recorded as turned a quarter gets the upright size in the list and
// an upright cell (a tall picture: the cell's sides stay empty); with the
// setting off, the stored size and a wide picture.
TEST_F(ThumbnailWorkerTest, TurnedPhotosAreListedAndThumbnailedUpright) {
    JpegFixture turned;
    turned.width = 64;
    turned.height = 40;
    turned.exifOrientation = 6;
    ASSERT_TRUE(images_.Write("turned.jpg", MakeJpeg(turned)));
    for (bool upright : {true, false}) {
        SCOPED_TRACE(upright ? "upright" : "as stored");
        settings_.autoOrient = upright;
        Enter();
        host_.worker->StartWorker();
        ASSERT_TRUE(host_.RunToEnd());
        const FileItem& item = Item("turned.jpg");
        EXPECT_EQ(item.width, upright ? 40 : 64);
        EXPECT_EQ(item.height, upright ? 64 : 40);
        HIMAGELIST list = host_.worker->Cells().List();
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Inside the border (6 pixels): near the left edge mid-height, near the top mid-width.
        EXPECT_EQ(CellPixel(list, item.thumbIndex, 8, cy / 2) == face, upright);
        EXPECT_EQ(CellPixel(list, item.thumbIndex, cx / 2, 7) == face, !upright);
        host_.worker->StopWorker();
    }
}

// With system icons every row, folders and drives too, gets a cell made from
// the shell's large icon, and the icons are asked for on the way.
TEST_F(ThumbnailWorkerTest, WithSystemIconsEveryRowGetsTheShellsIcon) {
    ASSERT_TRUE(images_.WriteJpegs(1, 64, 48));
    ASSERT_TRUE(images_.Write("notes.txt", {'h', 'i'}));
    ASSERT_TRUE(CreateDirectoryA(images_.In("sub").c_str(), nullptr));
    settings_.useSysIcons = true;
    Enter();
    EXPECT_EQ(Item("sub").thumbIndex, -1);  // the rebuilt list took the preset cells away
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    for (const char* name : {"..", "sub", "notes.txt", "photo_000.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(Item(name).thumbIndex, kFixedCells);
        EXPECT_GE(Item(name).smallIcon, 0);
        EXPECT_GE(Item(name).largeIcon, 0);
    }
}

// Where headers are not read, a pass outside the thumbnail view leaves kinds
// as the names give them; a change of the view options reads them anyway.
TEST_F(ThumbnailWorkerTest, HeadersWaitForTheFolderOrAViewChange) {
    ASSERT_TRUE(images_.WriteJpegs(1, 64, 48));
    ASSERT_TRUE(images_.Write("fake.gif", {'t', 'e', 'x', 't'}));
    settings_.viewStyle = kDetailsView;
    Enter();
    host_.worker->DecideReadHeaders(0);
    EXPECT_FALSE(host_.worker->ReadHeadersHere());
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_EQ(Item("photo_000.jpg").kind, itemkind::kByExtension);
    EXPECT_EQ(Item("fake.gif").kind, itemkind::kByExtension);
    EXPECT_TRUE(host_.finished.size() == 1 && host_.finished[0].refill == 0);

    host_.worker->ViewOptionsChanged();
    EXPECT_TRUE(host_.worker->ReadHeadersHere());
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);
    EXPECT_EQ(Item("photo_000.jpg").height, 48);
    EXPECT_EQ(Item("fake.gif").kind, itemkind::kNotImage);
    // Not shown by images only, not sorted by image: no refill.
    EXPECT_EQ(host_.fills, 0);
}

TEST_F(ThumbnailWorkerTest, AStopLeavesDoneRowsAndPlaceholders) {
    ASSERT_TRUE(images_.WriteJpegs(60, 640, 480));
    Enter();
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunUntil([&] { return host_.worker->Progress() >= 10; }));
    host_.worker->StopCommand();
    EXPECT_FALSE(host_.worker->Running());
    EXPECT_FALSE(host_.progressShown);
    EXPECT_EQ(host_.worker->Progress(), 0);

    int done = 0;
    for (FileItem* photo : Photos()) {
        if (photo->thumbIndex >= kFixedCells) {
            ++done;
            EXPECT_EQ(photo->kind, kind::kJpeg);
        } else {
            EXPECT_EQ(photo->thumbIndex, -1) << photo->name;  // the list view's placeholder
        }
    }
    EXPECT_GT(done, 0);
    EXPECT_LT(done, 60);
    gui::PumpMessages(100);
    EXPECT_TRUE(host_.finished.empty());  // a stopped pass posts nothing

    // The next pass does the rest only.
    host_.redrawn.clear();
    host_.worker->StartCommand();
    ASSERT_TRUE(host_.RunToEnd());
    for (FileItem* photo : Photos()) EXPECT_GE(photo->thumbIndex, kFixedCells) << photo->name;
    EXPECT_EQ(static_cast<int>(host_.redrawn.size()), 60 - done);
}

TEST_F(ThumbnailWorkerTest, ThePassRunsAboveNormalWhileTheBrowserIsActive) {
    ASSERT_TRUE(images_.WriteJpegs(20, 640, 480));
    Enter();
    host_.worker->StartWorker();
    EXPECT_EQ(host_.worker->ThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
    host_.worker->OnActivate(false);
    EXPECT_EQ(host_.worker->ThreadPriority(), THREAD_PRIORITY_NORMAL);
    host_.worker->OnActivate(true);
    EXPECT_EQ(host_.worker->ThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
    host_.worker->OnActivate(false);
    host_.worker->StopWorker();
    host_.worker->StartWorker();  // started while the window is not active
    EXPECT_EQ(host_.worker->ThreadPriority(), THREAD_PRIORITY_NORMAL);
    host_.worker->StopWorker();
    EXPECT_EQ(host_.worker->ThreadPriority(), THREAD_PRIORITY_ERROR_RETURN);
}

TEST_F(ThumbnailWorkerTest, AMovedFirstVisibleRowIsProcessedNext) {
    ASSERT_TRUE(images_.WriteJpegs(60, 640, 480));
    Enter();
    const int last = Photos().back()->listIndex;
    host_.firstVisible = last;
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    const std::vector<int>& rows = host_.redrawn;
    const auto jump = std::find(rows.begin(), rows.end(), last);
    ASSERT_NE(jump, rows.end());
    const size_t at = static_cast<size_t>(jump - rows.begin());
    ASSERT_LT(at + 1, rows.size()) << "the pass reached the last row before the first idle step";
    // Before the jump the rows in order, after it the skipped ones in order
    // from where the pass left off.
    for (size_t i = 1; i < at; ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << i;
    if (at > 0) {
        EXPECT_EQ(rows[at + 1], rows[at - 1] + 1);
    }
    for (size_t i = at + 2; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << i;
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // each row once
}

// A scroll noted while the pass is inside a slice is acted on at the next
// item, not at the slice's end: with one idle step given, the pass does the
// row noted within that slice (and then waits for the next step).
TEST_F(ThumbnailWorkerTest, RowsShownInsideASliceComeAtTheNextItem) {
    ASSERT_TRUE(images_.WriteJpegs(150, 640, 480));
    Enter();
    const int last = Photos().back()->listIndex;
    host_.worker->StartWorker();
    // The pass uses its start's signal, then waits: no idle step runs here.
    gui::PumpMessages(300);
    const size_t before = host_.redrawn.size();
    host_.worker->IdleStep();  // one more slice; the first visible row is still 0
    Sleep(5);                  // the slice is under way
    host_.firstVisible = last;
    host_.worker->NoteRowsShown();
    gui::PumpMessages(300);
    ASSERT_LT(host_.worker->Progress(), 100) << "the pass did every row before its last slice";
    const std::vector<int> slice(host_.redrawn.begin() + static_cast<std::ptrdiff_t>(before), host_.redrawn.end());
    EXPECT_NE(std::find(slice.begin(), slice.end(), last), slice.end()) << slice.size() << " rows in the slice";
    ASSERT_TRUE(host_.RunToEnd());
    std::vector<int> sorted = host_.redrawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // each row once
}

// In the details view with images only, a file named like an image that is
// none disappears when the list is filled again after the pass.
TEST_F(ThumbnailWorkerTest, AFileThatIsNoImageLeavesTheImagesOnlyList) {
    ASSERT_TRUE(images_.WriteJpegs(2, 64, 48));
    ASSERT_TRUE(images_.Write("fake.png", {'t', 'e', 'x', 't'}));
    settings_.viewStyle = kDetailsView;
    settings_.showImgOnly = true;
    settings_.autoSizeColumns = true;
    Enter();
    EXPECT_GE(Item("fake.png").listIndex, 0);
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_EQ(Item("fake.png").kind, itemkind::kNotImage);
    EXPECT_EQ(Item("fake.png").listIndex, -1);
    for (FileItem* photo : Photos()) EXPECT_GE(photo->listIndex, 0);
    ASSERT_FALSE(host_.finished.empty());
    EXPECT_EQ(host_.finished[0].refill, 1);
    EXPECT_EQ(host_.finished[0].column, static_cast<WPARAM>(kImageColumn));
    EXPECT_EQ(host_.refitted.front(), kImageColumn);
    EXPECT_EQ(host_.fills, 1);
}

TEST_F(ThumbnailWorkerTest, AFolderThatGoesAwayMidPassEndsThePass) {
    ASSERT_TRUE(images_.WriteJpegs(60, 640, 480));
    Enter();
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunUntil([&] { return host_.worker->Progress() >= 5; }));
    for (FileItem* photo : Photos()) DeleteFileA(images_.In(photo->name).c_str());
    ASSERT_TRUE(host_.RunToEnd());
    for (FileItem* photo : Photos()) {
        // Done before: an image cell; after: not an image, or the empty cell.
        EXPECT_TRUE(photo->thumbIndex >= kFixedCells || photo->thumbIndex == kEmptyCell) << photo->name;
    }
}

// With the database: a cold pass stores the thumbnails, leaving the folder
// stores the records, and coming back takes the image information from them
// and the thumbnails from the database; a file changed since loses its own;
// a renamed file keeps it.
TEST_F(ThumbnailWorkerTest, TheDatabaseKeepsThumbnailsAndRecordsAcrossVisits) {
    ImageFolder dbFolder;
    ThumbnailDatabase database;
    ASSERT_HRESULT_SUCCEEDED(database.OpenFile((dbFolder.Path() + "\\image_db.qid").c_str()));
    FolderStores stores(&database);
    ASSERT_TRUE(images_.WriteJpegs(3, 200, 150));
    settings_.ownerDrawnThumbs = true;
    Enter(&stores);
    ASSERT_NE(stores.DatabaseFolder(), nullptr);
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    for (FileItem* photo : Photos()) ASSERT_TRUE(photo->thumbnail) << photo->name;
    EXPECT_EQ(Photos()[0]->thumbnail->Width(), 40);

    host_.worker->StopWorker();
    FolderLoadSettings load;
    load.useSysIcons = false;
    ASSERT_EQ(host_.folder.Load(dbFolder.Path(), load, &stores), FolderLoadResult::Loaded);
    // One photo changes while the folder is not shown.
    JpegFixture other;
    other.width = 30;
    other.height = 90;
    ASSERT_TRUE(images_.Write("photo_001.jpg", MakeJpeg(other)));
    ASSERT_EQ(host_.folder.Load(images_.Path(), load, &stores), FolderLoadResult::Loaded);
    EXPECT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);  // from the record, before any header read
    EXPECT_EQ(Item("photo_000.jpg").width, 200);
    EXPECT_EQ(Item("photo_001.jpg").kind, itemkind::kByExtension);
    ThumbnailRead read;
    read.width = 40;
    read.height = 30;
    Image stored;
    EXPECT_HRESULT_SUCCEEDED(stores.DatabaseFolder()->ReadThumbnail("photo_000.jpg", read, &stored));
    EXPECT_HRESULT_FAILED(stores.DatabaseFolder()->ReadThumbnail("photo_001.jpg", read, &stored));

    host_.List();
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_EQ(Item("photo_001.jpg").height, 90);
    ASSERT_TRUE(Item("photo_001.jpg").thumbnail);
    EXPECT_EQ(Item("photo_001.jpg").thumbnail->Height(), 30);
    ASSERT_TRUE(Item("photo_000.jpg").thumbnail);

    // A rename during a pass: the pass stops for it and starts again, and
    // the stored thumbnail goes with the name.
    Item("photo_002.jpg").thumbnail.reset();
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.worker->Running());
    ASSERT_TRUE(MoveFileA(images_.In("photo_000.jpg").c_str(), images_.In("beach.jpg").c_str()));
    host_.worker->RenameItem(Item("photo_000.jpg"), "beach.jpg");
    EXPECT_TRUE(host_.worker->Running());
    EXPECT_EQ(host_.folder.Items().Find("photo_000.jpg"), nullptr);
    EXPECT_HRESULT_SUCCEEDED(stores.DatabaseFolder()->ReadThumbnail("beach.jpg", read, &stored));
    EXPECT_HRESULT_FAILED(stores.DatabaseFolder()->ReadThumbnail("photo_000.jpg", read, &stored));
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_TRUE(Item("photo_002.jpg").thumbnail);
    stores.CloseDatabaseFolder(host_.folder.Items());
}

// Caching switched on while a folder is shown opens its record set and
// takes what it holds; switched off, the records are saved first.
TEST_F(ThumbnailWorkerTest, CachingSwitchedOnAndOffWhileAFolderIsShown) {
    ImageFolder dbFolder;
    ThumbnailDatabase database;
    ASSERT_HRESULT_SUCCEEDED(database.OpenFile((dbFolder.Path() + "\\image_db.qid").c_str()));
    ASSERT_TRUE(images_.WriteJpegs(1, 64, 48));
    FolderStores stores(nullptr);
    settings_.viewStyle = kDetailsView;
    Enter(&stores);
    EXPECT_EQ(stores.DatabaseFolder(), nullptr);
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    host_.worker->StopWorker();
    ASSERT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);

    stores.ReplaceDatabase(&database, host_.folder.Folder(), host_.folder.Items());
    ASSERT_NE(stores.DatabaseFolder(), nullptr);
    EXPECT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);  // nothing stored yet: the probe's stays
    stores.ReplaceDatabase(nullptr, host_.folder.Folder(), host_.folder.Items());
    EXPECT_EQ(stores.DatabaseFolder(), nullptr);

    // The saved record gives the next visit its information without a probe.
    stores.ReplaceDatabase(&database, std::string(), host_.folder.Items());
    FolderLoadSettings load;
    load.useSysIcons = false;
    ASSERT_EQ(host_.folder.Load(images_.Path(), load, &stores), FolderLoadResult::Loaded);
    EXPECT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);
    EXPECT_EQ(Item("photo_000.jpg").width, 64);
    stores.CloseDatabaseFolder(host_.folder.Items());
}

// With CacheImgDim a probed file keeps a line of only its image record; the
// record restores the information on the next visit until the file changes.
TEST_F(ThumbnailWorkerTest, ProbedSizesAreKeptInTheDescriptionsUntilTheFileChanges) {
    ASSERT_TRUE(images_.WriteJpegs(1, 120, 90));
    FolderStoreSettings storeSettings;
    storeSettings.cacheImgDim = true;
    FolderStores stores(nullptr, storeSettings);
    settings_.viewStyle = kDetailsView;
    settings_.cacheImgDim = true;
    Enter(&stores);
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    EXPECT_FALSE(stores.DescriptionsChanged());  // written by the finished handling
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne(images_.In("photo_000.jpg").c_str(), false, &text));
    EXPECT_EQ(text, "");  // a line of only the image record
    DescriptionTable table;
    ASSERT_TRUE(DescriptionFile::ReadFolder(images_.In("descript.ion").c_str(), false, &table));
    ASSERT_NE(table.Find("photo_000.jpg"), nullptr);
    EXPECT_NE(table.Find("photo_000.jpg")->sections.find("\x04" "A"), std::string::npos);

    host_.worker->StopWorker();
    FolderLoadSettings load;
    load.useSysIcons = false;
    ASSERT_EQ(host_.folder.Load(images_.Path(), load, &stores), FolderLoadResult::Loaded);
    EXPECT_EQ(Item("photo_000.jpg").kind, kind::kJpeg);
    EXPECT_EQ(Item("photo_000.jpg").width, 120);

    // A new last-write time makes the record stale: probed again.
    HANDLE file = CreateFileA(images_.In("photo_000.jpg").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    time.dwHighDateTime -= 100;
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    ASSERT_EQ(host_.folder.Load(images_.Path(), load, &stores), FolderLoadResult::Loaded);
    EXPECT_EQ(Item("photo_000.jpg").kind, itemkind::kByExtension);
}

}  // namespace

namespace {

// A real list view in the large-icon style showing the thumbnail image list,
// its images asked of the parent: each row's thumbIndex, the empty cell while
// it has none.
class ThumbnailListView : public WorkerListView {
public:
    explicit ThumbnailListView(const FileList& items)
        : window_(L"Thumbnails", 520, 300, Procedure) {
        shown_ = &items;
        RECT client{};
        GetClientRect(window_.get(), &client);
        list_ = window_.AddChild(WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHAREIMAGELISTS, 0, 0,
                                 client.right, client.bottom, 109);
        for (const FileItem* item : items) {
            if (item->listIndex < 0) continue;
            LVITEMW row{};
            row.mask = LVIF_TEXT | LVIF_IMAGE;
            row.iItem = item->listIndex;
            const std::wstring name = gui::Wide(item->name);
            row.pszText = const_cast<wchar_t*>(name.c_str());
            row.iImage = I_IMAGECALLBACK;
            SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
        }
    }
    HWND Window() const override { return list_; }
    int FirstVisibleRow() override { return ListView_GetTopIndex(list_); }
    HWND Frame() const { return window_.get(); }
    void ShowCells(HIMAGELIST cells) {
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(cells));
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : 0;
        if (code == LVN_GETDISPINFOW || code == LVN_GETDISPINFOA) {  // the image field is the same in both
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            const FileItem* item = nullptr;
            for (const FileItem* candidate : *shown_)
                if (candidate->listIndex == info->item.iItem) item = candidate;
            if ((info->item.mask & LVIF_IMAGE) && item)
                info->item.iImage = item->thumbIndex >= 0 ? item->thumbIndex : kEmptyCell;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static const FileList* shown_;  // the items of the one view at a time
    gui::TestWindow window_;
    HWND list_ = nullptr;
};

const FileList* ThumbnailListView::shown_ = nullptr;

// On a real list view the posted redraw requests bring each finished row's
// cell on screen; the screenshot is kept for looking at.
TEST_F(ThumbnailWorkerTest, FinishedRowsShowTheirCellsInARealListView) {
    gui::ScreenLock screen;
    ASSERT_TRUE(images_.WriteJpegs(3, 160, 120));
    ASSERT_TRUE(images_.Write("notes.txt", {'h', 'i'}));
    Enter();
    ThumbnailListView view(host_.folder.Items());
    ASSERT_NE(view.Window(), nullptr);
    host_.Attach(nullptr, &view);
    host_.worker->SetSettings(settings_);
    ASSERT_TRUE(host_.worker->RebuildThumbnailList());
    view.ShowCells(host_.worker->Cells().List());
    host_.worker->StartWorker();
    ASSERT_TRUE(host_.RunToEnd());
    gui::PumpMessages(200);

    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(view.Frame(), &shot));
    gui::WriteBmp(shot, gui::ScreenshotPath("thumbnail_worker_list_view.bmp"));
    RECT icon{};
    const int row = Photos()[0]->listIndex;
    ASSERT_TRUE(ListView_GetItemRect(view.Window(), row, &icon, LVIR_ICON));
    // The icon's place in the screenshot of the whole window.
    MapWindowPoints(view.Window(), nullptr, reinterpret_cast<POINT*>(&icon), 2);
    RECT frame{};
    GetWindowRect(view.Frame(), &frame);
    // The picture's middle is neither the list's background nor the cell's face.
    const COLORREF middle =
        shot.At((icon.left + icon.right) / 2 - frame.left, (icon.top + icon.bottom) / 2 - frame.top);
    EXPECT_NE(middle, GetSysColor(COLOR_WINDOW));
    EXPECT_NE(middle, GetSysColor(COLOR_BTNFACE));
}

}  // namespace
