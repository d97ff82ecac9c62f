// The transfer engine on real files under Wine: copies and moves with each
// overwrite rule, copies onto themselves, descriptions following, folders
// copied by the shell, and the faults — a source held open, a move across
// drive letters whose delete fails, a destination inside the source, names
// too long, a vanished source and Cancel in a large batch — each answered
// in the engine's own boxes by SendInput.
#include <windows.h>

#include <atomic>
#include <set>
#include <memory>
#include <thread>

#include "common/string_list.h"
#include "filedata/description_file.h"
#include "filedata/thumbnail_database.h"
#include "imagelib/image.h"
#include "filedata/transfer_rules.h"
#include "resources/resource.h"
#include "tests/filedata/file_ops_support.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using namespace fileops_test;

// The name the engine gives the first copy of a.jpg made in its own folder, written as UTF-8
// bytes.
const char kCopyOfA[] = "\xe5\xa4\x8d\xe5\x88\xb6 a.jpg";                                    // 复制 a.jpg
// The literal is split because a hex escape takes in every hex digit after it: without the breaks,
// the 2 and the a of a.jpg would be read as part of the escapes before them.
const char kCopy2OfA[] = "\xe5\xa4\x8d\xe5\x88\xb6\xef\xbc\x88" "2\xef\xbc\x89" "a.jpg";  // 复制（2）a.jpg

class TransferTest : public FileOpsTest {
protected:
    // Builds a request and returns the engine's result. An empty from goes with names given as
    // full paths. The result tells whether the batch ran to its end, not whether each file
    // arrived: the tests that answer Ignore still expect true.
    bool Run(TransferOperation operation, const std::vector<std::string>& names, const std::string& from,
             const std::string& to, const std::string& newName = "") {
        StringList list;
        for (const std::string& name : names) list.Add(name.c_str());
        TransferRequest request;
        request.operation = operation;
        request.sourceFolder = from;
        request.destinationFolder = to;
        request.names = &list;
        request.newName = newName;
        return Transfer(host_, request);
    }
    // The error box of the engine (Abort, Retry, Ignore).
    static HWND ErrorBox() { return gui::FindDialog(kProgramCaption, IDRETRY); }
};

// A file held open by a helper thread with the given sharing until released.
class HeldFile {
public:
    // Returns only once the helper has tried to open the file, so a transfer started afterwards
    // meets the lock. A failed open also sets the flag, which keeps the constructor from waiting
    // for ever.
    HeldFile(const std::string& path, DWORD share) {
        std::atomic<bool> opened{false};
        // path and share are copied because the thread outlives the constructor's arguments.
        // opened is a local taken by reference, so the thread must not touch it after setting it.
        thread_ = std::thread([&, path, share] {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
            opened = true;
            WaitForSingleObject(release_, INFINITE);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        });
        while (!opened) Sleep(1);
    }
    ~HeldFile() { Release(); }
    // Joining means the handle is closed by the time this returns, so a retry right afterwards
    // finds the file free. The joinable check allows the destructor to call it again after an
    // explicit release.
    void Release() {
        SetEvent(release_);
        if (thread_.joinable()) thread_.join();
    }

private:
    // Created before the constructor body starts the thread that waits on it. It is a manual-reset
    // event, so a release that comes before the wait is not lost.
    HANDLE release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread thread_;
};

TEST_F(TransferTest, ReadOnlySourceGivesAWritableCompleteCopy) {
    // The distinct ending shows up a copy that lost its tail, which a run of equal bytes would
    // make harder to see.
    Put(Src("a.jpg"), std::string(200000, 'x') + "end");
    SetFileAttributesA(Src("a.jpg").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(Run(TransferOperation::Copy, {"a.jpg"}, src_, dst_));
    EXPECT_EQ(Bytes(Dst("a.jpg")), Bytes(Src("a.jpg")));
    // The copy must drop the read-only attribute while the source keeps it.
    EXPECT_FALSE(GetFileAttributesA(Dst("a.jpg").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(GetFileAttributesA(Src("a.jpg").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Listing(dst_), std::vector<std::string>{"a.jpg"});  // no temporary left
}

TEST_F(TransferTest, OverwriteRulesWithoutAsking) {
    // Each row gives the settings, whether the target starts with the same bytes as the source,
    // and the state expected afterwards. In the rename row photo.jpg and photo_2.jpg are both
    // taken, so the copy lands in photo_3.jpg. In the two identical rows the skip option wins over
    // the action: nothing is asked or renamed, yet a move still removes its source.
    struct Case {
        const char* name;
        OverwriteAction action;
        bool skipIdentical;
        bool sameBytes;
        TransferOperation operation;
        const char* targetAfter;  // bytes of dst\photo.jpg afterwards
        bool sourceAfter;
        const char* extraName;  // a file the transfer made besides photo.jpg
    } cases[] = {
        {"replace", OverwriteAction::Replace, true, true, TransferOperation::Copy, "new", true, nullptr},
        {"replace move", OverwriteAction::Replace, false, false, TransferOperation::Move, "new", false, nullptr},
        {"skip", OverwriteAction::Skip, false, false, TransferOperation::Move, "old", true, nullptr},
        {"rename", OverwriteAction::Rename, false, false, TransferOperation::Copy, "old", true, "photo_3.jpg"},
        {"identical move", OverwriteAction::Ask, true, true, TransferOperation::Move, "new", false, nullptr},
        {"identical copy", OverwriteAction::Rename, true, true, TransferOperation::Copy, "new", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are rebuilt for each row, because a move may have taken the source away and a
        // rename may have left an extra file.
        RemoveTree(dst_);
        CreateDirectoryA(dst_.c_str(), nullptr);
        Put(Src("photo.jpg"), "new");
        Put(Dst("photo.jpg"), c.sameBytes ? "new" : "old");
        Put(Dst("photo_2.jpg"), "taken");
        options_.MCOverwriteAction = static_cast<int>(c.action);
        options_.MCOverwriteSkip = c.skipIdentical;
        // No dialog driver is set up here, so every row has to finish without a question.
        ASSERT_TRUE(Run(c.operation, {"photo.jpg"}, src_, dst_));
        EXPECT_EQ(Bytes(Dst("photo.jpg")), c.targetAfter);
        EXPECT_EQ(Exists(Src("photo.jpg")), c.sourceAfter);
        EXPECT_EQ(Bytes(Dst("photo_2.jpg")), "taken");
        std::set<std::string> expected = {"photo.jpg", "photo_2.jpg"};
        if (c.extraName) {
            expected.insert(c.extraName);
            EXPECT_EQ(Bytes(Dst(c.extraName)), "new");
        }
        const auto listing = Listing(dst_);
        // Compared as sets because the order in which a folder lists its files depends on the file
        // system.
        EXPECT_EQ(std::set<std::string>(listing.begin(), listing.end()), expected);
    }
}

TEST_F(TransferTest, CopyOntoItselfTwiceThenMoveOntoItself) {
    Put(Src("a.jpg"), "picture");
    ASSERT_TRUE(Run(TransferOperation::Copy, {"a.jpg"}, src_, src_));
    // The first copy has taken the plain copy name, so the second must move on to the numbered
    // one.
    ASSERT_TRUE(Run(TransferOperation::Copy, {"a.jpg"}, src_, src_));
    EXPECT_EQ(Bytes(Src(kCopyOfA)), "picture");
    EXPECT_EQ(Bytes(Src(kCopy2OfA)), "picture");
    ASSERT_TRUE(Run(TransferOperation::Move, {"a.jpg"}, src_, src_));
    EXPECT_EQ(Bytes(Src("a.jpg")), "picture");
    // Moving a file onto itself changes nothing: a.jpg and its two copies make three.
    EXPECT_EQ(Listing(src_).size(), 3u);
}

TEST_F(TransferTest, DescriptionsFollowMovesAndCopies) {
    Put(Src("a.jpg"), "a");
    Put(Src("b.jpg"), "b");
    Put(Src("descript.ion"), "a.jpg sunset\r\nb.jpg boat\r\n");
    // The destination already has a description file, so new entries must be merged into it
    // without losing this one.
    Put(Dst("descript.ion"), "other.jpg kept\r\n");
    ASSERT_TRUE(Run(TransferOperation::Move, {"a.jpg"}, src_, dst_));
    // The copy arrives under a new name, and b.jpg's description must be filed under c.jpg.
    ASSERT_TRUE(Run(TransferOperation::Copy, {"b.jpg"}, src_, dst_, "c.jpg"));
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne(Dst("a.jpg").c_str(), true, &text));
    EXPECT_EQ(text, "sunset");
    EXPECT_TRUE(DescriptionFile::ReadOne(Dst("c.jpg").c_str(), true, &text));
    EXPECT_EQ(text, "boat");
    EXPECT_TRUE(DescriptionFile::ReadOne(Dst("other.jpg").c_str(), true, &text));
    // A move takes the entry out of the source folder's file, while the copy of b.jpg leaves its
    // entry there.
    EXPECT_FALSE(DescriptionFile::ReadOne(Src("a.jpg").c_str(), true, &text));
    EXPECT_TRUE(DescriptionFile::ReadOne(Src("b.jpg").c_str(), true, &text));
    // Names given as full paths from two folders are handled run by run.
    Put(Src("d.jpg"), "d");
    Put(root_ + "\\e.jpg", "e");
    const std::vector<std::string> fullPaths = {Src("d.jpg"), root_ + "\\e.jpg"};
    ASSERT_TRUE(Run(TransferOperation::Move, fullPaths, "", dst_));
    EXPECT_EQ(Bytes(Dst("d.jpg")), "d");
    EXPECT_EQ(Bytes(Dst("e.jpg")), "e");
}

TEST_F(TransferTest, FailedFolderCopyIsReportedAndItsDescriptionStays) {
    CreateDirectoryA(Src("album").c_str(), nullptr);
    Put(Src("album\\photo.jpg"), "photo");
    Put(Src("descript.ion"), "album holiday\r\n");
    std::string boxText;
    {
        // Sharing 0 keeps others from opening the photo, so the folder copy fails on a file inside
        // it. The inner block ends the hold before the second attempt.
        HeldFile held(Src("album\\photo.jpg"), 0);
        gui::DialogSteps driver({AnswerErrorBox(IDIGNORE, &boxText)});
        EXPECT_TRUE(Run(TransferOperation::Copy, {"album"}, src_, dst_));
        EXPECT_TRUE(driver.Finished());
    }
    // The box names the item that was asked for, the folder, and not the file inside it that
    // failed.
    EXPECT_EQ(boxText.rfind("\"album\": ", 0), 0u) << boxText;
    std::string text;
    EXPECT_FALSE(DescriptionFile::ReadOne(Dst("album").c_str(), true, &text));

    // Once the file is free the same copy (replacing what arrived) succeeds
    // and the description follows.
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Replace);
    ASSERT_TRUE(Run(TransferOperation::Copy, {"album"}, src_, dst_));
    EXPECT_EQ(Bytes(Dst("album\\photo.jpg")), "photo");
    EXPECT_TRUE(DescriptionFile::ReadOne(Dst("album").c_str(), true, &text));
    EXPECT_EQ(text, "holiday");
}

TEST_F(TransferTest, HeldSourceIsReportedAndRetriedWithoutAPartialTarget) {
    Put(Src("a.jpg"), std::string(100000, 'a'));
    Put(Dst("a.jpg"), "old target");
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Replace);
    // Held through a pointer so that a dialog step can release the file while the transfer is
    // still waiting in its box.
    auto held = std::make_unique<HeldFile>(Src("a.jpg"), 0);
    std::string boxText;
    std::vector<std::string> duringBox;
    std::string targetDuringBox;
    // The first step looks at the destination while the box is up and frees the file, leaving the
    // box open; the second clicks Retry. The order matters, since a retry before the release would
    // meet the same lock.
    gui::DialogSteps driver({[&] {
                                 HWND box = ErrorBox();
                                 if (!box) return false;
                                 boxText = gui::MessageText(box);
                                 duringBox = Listing(dst_);
                                 targetDuringBox = Bytes(Dst("a.jpg"));
                                 held.reset();  // the user closes the other program
                                 return true;
                             },
                             AnswerErrorBox(IDRETRY)});
    EXPECT_TRUE(Run(TransferOperation::Copy, {"a.jpg"}, src_, dst_));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(boxText.rfind("\"a.jpg\": ", 0), 0u) << boxText;
    // Something must follow the file name, so that the user is told a reason.
    EXPECT_GT(boxText.size(), std::string("\"a.jpg\": ").size());
    EXPECT_EQ(duringBox, std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(targetDuringBox, "old target");
    EXPECT_EQ(Bytes(Dst("a.jpg")), std::string(100000, 'a'));
}

TEST_F(TransferTest, MoveAcrossDrivesWhoseDeleteFailsIsReported) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    // This export exists under Wine and is looked up at run time, so that the test skips
    // elsewhere. The detour through void* avoids a direct cast between unrelated function types.
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName || GetDriveTypeA("Z:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no Z: drive onto the root";
    std::wstring wide(src_.begin(), src_.end());
    char* unix = unixName(wide.c_str());
    ASSERT_NE(unix, nullptr);
    // Names the same source folder through another drive letter: a Unix path /tmp/x/src becomes
    // Z:\tmp\x\src once the slashes are turned. With dst_ on a different letter, the move has to
    // copy the file and then delete the source.
    std::string zFolder = std::string("Z:") + unix;
    // The name returned by Wine is allocated on the process heap and belongs to the caller.
    HeapFree(GetProcessHeap(), 0, unix);
    for (char& c : zFolder) {
        if (c == '/') c = '\\';
    }
    Put(Src("a.jpg"), std::string(50000, 'z'));
    HeldFile held(Src("a.jpg"), FILE_SHARE_READ);  // readable, not deletable
    std::string boxText;
    gui::DialogSteps driver({AnswerErrorBox(IDABORT, &boxText)});
    EXPECT_FALSE(Run(TransferOperation::Move, {"a.jpg"}, zFolder, dst_));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(boxText.rfind("\"a.jpg\": ", 0), 0u) << boxText;
    EXPECT_TRUE(Exists(Src("a.jpg")));
    // The copy half had succeeded before the delete failed, so the complete target stays beside
    // the source.
    EXPECT_EQ(Bytes(Dst("a.jpg")), std::string(50000, 'z'));
}

TEST_F(TransferTest, BadInputEndsCleanly) {
    // A destination inside the folder being copied.
    CreateDirectoryA(Src("album").c_str(), nullptr);
    Put(Src("album\\p.jpg"), "p");
    std::string insideText;
    {
        gui::DialogSteps driver({[&] {
            HWND box = gui::FindDialog(kProgramCaption, IDOK);
            // The progress dialog is ruled out by its own control, so that Enter does not go to
            // it. The box must also be in front, because the key press goes to whichever window
            // has the focus.
            if (!box || GetDlgItem(box, IDC_PROGRESS_LEFT) || !gui::ToFront(box)) return false;
            insideText = gui::MessageText(box);
            gui::PressKey(VK_RETURN);
            return true;
        }});
        EXPECT_TRUE(Run(TransferOperation::Copy, {"album"}, src_, Src("album\\sub")));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_NE(insideText.find("inside"), std::string::npos) << insideText;
    // The refusal comes before anything is created, so album\sub must not exist.
    EXPECT_EQ(Listing(Src("album")), std::vector<std::string>{"p.jpg"});

    // A vanished source and a name too long for the destination, each
    // reported and ignored; the good file between them is copied.
    // The destination's path is longer than the source's by 21 characters.
    const std::string deeper = Dst("a-deeper-folder-name");
    CreateDirectoryA(deeper.c_str(), nullptr);
    // The source path comes to src_ plus a backslash, 246 minus src_ letters and 4 for the
    // extension, which is 251 characters and fits MAX_PATH. In the deeper folder the same name
    // needs 251 + 21 = 272, which does not. src_ must stay shorter than 246 characters, or the
    // unsigned subtraction wraps.
    const std::string longName = std::string(246 - src_.size(), 'n') + ".jpg";
    Put(Src("ok.jpg"), "ok");
    Put(Src(longName), "long");
    std::vector<std::string> texts;
    // Used for both boxes in turn. The first box may still be on screen when the second step
    // starts, so a box with the text already recorded is passed over until a different one
    // appears.
    auto ignore = [&] {
        HWND box = ErrorBox();
        if (!box || (!texts.empty() && gui::MessageText(box) == texts.back()) || !gui::ToFront(box)) return false;
        texts.push_back(gui::MessageText(box));
        gui::ClickControl(GetDlgItem(box, IDIGNORE), 8);
        return true;
    };
    {
        gui::DialogSteps driver({ignore, ignore});
        // The good file stands between the two bad ones, which shows that the batch goes on after
        // an ignored error.
        EXPECT_TRUE(Run(TransferOperation::Copy, {"gone.jpg", "ok.jpg", longName}, src_, deeper));
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("\"gone.jpg\": ", 0), 0u) << texts[0];
    EXPECT_EQ(Listing(deeper), std::vector<std::string>{"ok.jpg"});
    EXPECT_TRUE(Exists(Src(longName)));
}

TEST_F(TransferTest, CancelStopsBeforeTheNextFileOfALargeBatch) {
    const int kFiles = 300;
    // 300 files of 256 KB make 75 MB, enough work for the click to arrive while the copying is
    // still going on.
    const std::string content(256 * 1024, 'c');
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        // Counting from 1000 gives names of equal length, f1000.bin to f1299.bin, all starting
        // with the letter checked at the end.
        names.push_back("f" + std::to_string(1000 + i) + ".bin");
        Put(Src(names.back()), content);
    }
    // The engine pumps only its progress dialog between files: the user's
    // click comes from outside, as real input does.
    const DWORD guiThread = GetCurrentThreadId();
    std::atomic<bool> clicked{false};
    std::atomic<bool> stop{false};
    // Like a user, it clicks again until the copying stops.
    std::thread user([&] {
        while (!stop) {
            Sleep(10);
            // Waits until a few files have arrived, so the cancel falls in the middle of the batch
            // and not before it.
            if (Listing(dst_).size() < 3) continue;
            struct Search {
                HWND found = nullptr;
            } search;
            // The callback must be a plain function pointer, so its lambda captures nothing and
            // hands the window back through the LPARAM. Returning FALSE ends the search at the
            // first match.
            EnumThreadWindows(
                guiThread,
                [](HWND window, LPARAM param) -> BOOL {
                    if (IsWindowVisible(window) && GetDlgItem(window, IDC_PROGRESS_LEFT)) {
                        reinterpret_cast<Search*>(param)->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (!search.found) continue;
            // The click is real input at a screen position, so the dialog must not be covered by
            // another window.
            SetForegroundWindow(search.found);
            gui::ClickControl(GetDlgItem(search.found, IDCANCEL), 8);
            clicked = true;
            Sleep(50);
        }
    });
    const bool finished = Run(TransferOperation::Copy, names, src_, dst_);
    stop = true;
    // Joined before the assertion that follows: a failing ASSERT returns at once, and destroying a
    // thread that is still joinable would end the whole program.
    user.join();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(finished);
    const auto copied = Listing(dst_);
    EXPECT_GE(copied.size(), 5u);
    // Fewer files than asked for shows that the cancel took effect before the batch was done.
    EXPECT_LT(copied.size(), static_cast<size_t>(kFiles));
    for (const std::string& name : copied) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name[0], 'f');  // no temporary copy left
        // A file under its final name must be complete, so the cancel may stop between files but
        // not leave a short one.
        EXPECT_EQ(Bytes(Dst(name)).size(), content.size());
    }
}

}  // namespace

namespace {

TEST_F(TransferTest, ThumbnailStreamsFollowMovesRenamesAndDeletes) {
    // Storage element names are short: the files live in a folder whose
    // path fits them.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string here = std::string(temp) + "pxt" + std::to_string(GetCurrentProcessId());
    RemoveTree(here);
    CreateDirectoryA(here.c_str(), nullptr);
    auto In = [&](const char* name) { return here + "\\" + name; };
    // The thumbnail database is built on COM storage, so COM is started first. The inner block
    // makes sure the database objects are gone before CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ThumbnailDatabase database;
        ASSERT_EQ(database.OpenFile((root_ + "\\db.qid").c_str()), S_OK);
        // Declared after the database so that it is destroyed first.
        std::unique_ptr<ThumbnailFolder> folder;
        ASSERT_EQ(database.OpenFolder(here.c_str(), &folder), S_OK);
        Image picture;
        ASSERT_TRUE(picture.FromPixels(8, 8, 24, nullptr, 1.0, nullptr, 0));
        // One file for each operation below: a.jpg is moved, b.jpg renamed and c.jpg deleted.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            Put(In(name), name);
            ASSERT_EQ(folder->WriteThumbnail(name, picture, 0), S_OK);
        }
        // Tells whether the folder still has a picture under a name, by trying to read it back.
        auto stored = [&](const char* name) {
            Image back;
            ThumbnailRead box;  // smaller than the stored picture: never refused for its size
            box.width = 4;
            box.height = 4;
            return SUCCEEDED(folder->ReadThumbnail(name, box, &back));
        };

        // Checked before anything changes, so that a later miss for b.jpg means it was removed and
        // not that it was never readable.
        ASSERT_TRUE(stored("b.jpg"));

        StringList names;
        names.Add("a.jpg");
        TransferRequest request;
        request.operation = TransferOperation::Move;
        request.sourceFolder = here;
        request.destinationFolder = dst_;
        request.names = &names;
        // The request only borrows the folder; the unique_ptr above keeps it alive through the
        // call.
        request.sourceThumbnails = folder.get();
        ASSERT_TRUE(Transfer(host_, request));
        ASSERT_TRUE(RenameItem(host_, nullptr, here, "b.jpg", "d.jpg", folder.get()));
        // Deleting takes no thumbnail folder, so it cannot touch the stored picture.
        // ForgetDeletedItems is the separate second step that drops it.
        ASSERT_TRUE(DeleteItems(nullptr, {In("c.jpg")}, false, true));
        ForgetDeletedItems(host_, here, {"c.jpg"}, folder.get());

        EXPECT_FALSE(stored("a.jpg"));
        EXPECT_FALSE(stored("b.jpg"));
        // The picture is found under the new name without being written again, so the rename
        // carried it over.
        EXPECT_TRUE(stored("d.jpg"));
        EXPECT_FALSE(stored("c.jpg"));
        // The folder is closed while the database it came from is still open.
        folder->Close();
        database.CloseFile();
    }
    CoUninitialize();
    // This folder lies outside root_, so TearDown would not remove it.
    RemoveTree(here);
}

}  // namespace
