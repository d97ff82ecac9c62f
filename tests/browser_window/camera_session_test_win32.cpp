// The camera session against the stand-in DC210_32.dll: a missing and an
// incomplete library, browsing, thumbnails, transfers, deleting, moving
// everything, and the library's failures (scripted through the stand-in),
// each seen as the user sees it: the message boxes' captions and texts,
// the files in the destination and what stays on the camera.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "browser/camera_records.h"
#include "browser/file_list.h"
#include "browser/window/camera_session.h"
#include "browser/worker_settings.h"
#include "resources/resource.h"
#include "tests/browser/worker_host_win32.h"
#include "tests/browser_window/camera_test_support.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/shell_files.h"

namespace {

using camera_test::Box;
using camera_test::BoxAnswerer;
using camera_test::CameraHost;

// The folder of the test program with its trailing backslash, so names can be appended directly:
// C:\t\x.exe gives C:\t\. The incomplete library is looked for below it.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string Text(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// As a system-error box shows it.
std::string SystemText(DWORD code) {
    // IGNORE_INSERTS is needed because some system messages contain placeholders such as %1, for
    // which there are no arguments here. The text keeps the line break that Windows puts at its
    // end.
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    return text;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A marker instead of an empty string, so that a file which was never written does not compare
    // equal to an empty one.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Names in folder, sorted, ";"-separated.
std::string Listing(const std::string& folder) {
    // The file system's order is not fixed, so the names are sorted by byte value: capitals come
    // before small letters. An empty folder and one that does not exist both give "".
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    std::sort(names.begin(), names.end());
    std::string result;
    for (const std::string& n : names) result += n + ";";
    return result;
}

// The last write time as a count of 100 ns units in local time, the form the items' dates are
// compared in, or 0 if the file cannot be read. Dividing by 10000000 gives whole seconds.
uint64_t LocalWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts)) return 0;
    FILETIME local;
    FileTimeToLocalFileTime(&facts.ftLastWriteTime, &local);
    return (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

void Script(const char* text) { SetEnvironmentVariableA("PIXORA_CAMERA_SCRIPT", text); }

// In camera order, so entry i is picture number i + 1, and also in sorted order, so Listing gives
// them in the same sequence.
const char* const kNames[3] = {"DCP_0001.JPG", "DCP_0002.JPG", "DCP_0003.JPG"};

// Builds a camera card from a plain folder with three JPEG files and an empty destination beside
// it. The library serves the card's files, so deleting a picture on the camera removes a file that
// CardListing can see. Failures are scripted, and each test checks boxes, destination and card
// together.
class CameraSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps two runs at the same time apart. The tree is removed first in case
        // an earlier run with the same id left files behind.
        base_ = std::string(temp) + "pixora-camera-" + std::to_string(GetCurrentProcessId());
        gui::RemoveTree(base_);
        CreateDirectoryA(base_.c_str(), nullptr);
        card_ = base_ + "\\card";
        dest_ = base_ + "\\dest";
        CreateDirectoryA(card_.c_str(), nullptr);
        CreateDirectoryA(dest_.c_str(), nullptr);
        SetEnvironmentVariableA("PIXORA_CAMERA_DIR", card_.c_str());
        Script("");
        // Size and grain differ for every picture, so a transfer that delivered the wrong one
        // would not match its original.
        const int sizes[3][2] = {{64, 48}, {80, 60}, {32, 24}};
        for (int i = 0; i < 3; ++i) {
            JpegFixture f;
            f.width = sizes[i][0];
            f.height = sizes[i][1];
            f.grain = 10 * i;
            ASSERT_TRUE(Write(Card(kNames[i]), MakeJpeg(f)));
            // Kept in memory because moving and deleting remove the card's files, and the copies
            // must still be compared with them afterwards.
            originals_.push_back(Bytes(Card(kNames[i])));
        }
        host_.options.MCOverwriteAction = 0;
    }
    void TearDown() override {
        Script("");
        SetEnvironmentVariableA("PIXORA_CAMERA_DIR", nullptr);
        gui::RemoveTree(base_);
    }

    std::string Card(const std::string& name) const { return card_ + "\\" + name; }
    std::string Dest(const std::string& name) const { return dest_ + "\\" + name; }
    // What the card holds, as Listing.
    std::string CardListing() const { return Listing(card_); }

    // A browse that fails: the boxes it showed. items and the path box stay,
    // and the session is out of camera mode with the camera closed.
    std::vector<Box> BrowseRefused(CameraSession& session) {
        FileList items;
        items.Add(std::make_unique<FileItem>());
        std::vector<Box> boxes;
        {
            BoxAnswerer answerer;
            EXPECT_FALSE(session.BrowseCamera(items));
            boxes = answerer.Finish();
        }
        EXPECT_EQ(items.Count(), 1u);
        EXPECT_EQ(host_.pathBox, "C:\\before");
        EXPECT_FALSE(session.InCameraMode());
        EXPECT_FALSE(session.IsOpen());
        return boxes;
    }

    // Browses with no box expected.
    void Browse(CameraSession& session, FileList& items) {
        BoxAnswerer answerer;
        ASSERT_TRUE(session.BrowseCamera(items));
        EXPECT_TRUE(answerer.Finish().empty());
    }

    gui::ScreenLock screen_;
    CameraHost host_;
    std::string base_, card_, dest_;
    std::vector<std::string> originals_;
};

TEST_F(CameraSessionTest, MissingOrIncompleteLibraryShowsTheSystemError) {
    // The first folder has no library, so loading fails. The second has one that loads but lacks a
    // function, which gives the other error code.
    struct Case {
        const char* folder;
        DWORD error;
    } cases[] = {{"no-camera\\", ERROR_MOD_NOT_FOUND}, {"camera-incomplete\\", ERROR_PROC_NOT_FOUND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string path = ProgramFolder() + c.folder + "DC210_32.dll";
        CameraSession session(host_);
        session.SetLibraryPath(path);
        EXPECT_FALSE(session.LibraryPresent());
        // Read directly after LibraryPresent, before another call can replace it. Releasing an
        // incomplete library must therefore not disturb the error that the box later explains.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "an incomplete library is released";

        const std::vector<Box> boxes = BrowseRefused(session);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "DC210_32.dll");
        EXPECT_EQ(boxes[0].text, SystemText(c.error));
    }
}

TEST_F(CameraSessionTest, BrowseListsEveryPictureAsAnItem) {
    CameraSession session(host_);
    ASSERT_TRUE(session.LibraryPresent());
    FileList items;
    // This item must be gone after a successful browse: the count below is 3, not 4.
    items.Add(std::make_unique<FileItem>());
    Browse(session, items);
    EXPECT_TRUE(session.InCameraMode());
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(host_.pathBox, "[KDC210]");
    EXPECT_EQ(host_.prepared, 1);
    ASSERT_EQ(items.Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FileItem& item = *items.At(i);
        EXPECT_EQ(item.name, kNames[i]);
        EXPECT_EQ(item.size, originals_[i].size());
        EXPECT_EQ(item.kind, 255);
        EXPECT_EQ(item.cameraNumber, i + 1);
        EXPECT_FALSE(item.typeName.empty());
    }
    session.LeaveCameraMode();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_FALSE(session.InCameraMode());
}

TEST_F(CameraSessionTest, ThumbnailIsTheCamerasPictureWithItsFacts) {
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    FileItem& item = *items.At(1);
    WorkerSettings settings;
    ASSERT_TRUE(session.CameraThumbnail(item, settings, 24));
    ASSERT_TRUE(item.thumbnail);
    const Image& image = *item.thumbnail;
    EXPECT_EQ(image.Width(), 96);
    EXPECT_EQ(image.Height(), 72);
    EXPECT_EQ(image.Bits(), 24);
    // The stand-in's pattern: blue = number × 40, green = 2x, red = 3y.
    for (int y : {0, 35, 71})
        for (int x : {0, 50, 95}) {
            const uint8_t* p = image.Row(y) + 3 * x;
            EXPECT_EQ(p[0], 80);
            EXPECT_EQ(p[1], 2 * x);
            EXPECT_EQ(p[2], 3 * y);
        }
    // The size of the picture on the card, 80 by 60, and not that of the 96 by 72 thumbnail.
    EXPECT_EQ(item.width, 80);
    EXPECT_EQ(item.height, 60);
    EXPECT_EQ(item.colourClass, 24);
    // The camera keeps whole seconds.
    EXPECT_EQ(item.lastWrite / 10000000, LocalWriteTime(Card(kNames[1])) / 10000000);

    FileItem& eight = *items.At(0);
    // The same camera thumbnail has to be brought down to 8 bits when the caller asks for that
    // depth.
    ASSERT_TRUE(session.CameraThumbnail(eight, settings, 8));
    EXPECT_EQ(eight.thumbnail->Bits(), 8);

    Script("fail=GetCameraPictInfo:-1002");
    FileItem& failing = *items.At(2);
    BoxAnswerer answerer;
    EXPECT_FALSE(session.CameraThumbnail(failing, settings, 24));
    EXPECT_FALSE(failing.thumbnail);
    EXPECT_TRUE(answerer.Finish().empty()) << "the worker's step shows nothing";
}

TEST_F(CameraSessionTest, TransferWritesTheWholePictureWithItsDate) {
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    const std::string older = "an older file";
    // A file already stands at the target, so the transfer has to replace it completely, not just
    // write over its beginning.
    ASSERT_TRUE(Write(Dest("two.jpg"), std::vector<uint8_t>(older.begin(), older.end())));
    // Pictures are numbered from 1, so number 2 is kNames[1]. A result of 0 means success.
    EXPECT_EQ(session.TransferPicture(2, Dest("two.jpg"), nullptr, 0), 0u);
    EXPECT_EQ(Bytes(Dest("two.jpg")), originals_[1]);
    EXPECT_EQ(LocalWriteTime(Dest("two.jpg")) / 10000000, LocalWriteTime(Card(kNames[1])) / 10000000);
    // With a single name in the folder, no temporary file from the transfer is left beside the
    // result.
    EXPECT_EQ(Listing(dest_), "two.jpg;");
}

TEST_F(CameraSessionTest, FailedTransferSaysWhyAndWritesNothing) {
    // Each row makes the transfer of picture 1 fail in another way and names the box that should
    // explain it. The size 4000000000 fits 32 bits unsigned but would read as -294967296 if taken
    // as signed, so the text also shows that the size keeps its value. Code -7 fails without a
    // message.
    struct Case {
        const char* script;
        std::string target;
        std::string caption;
        std::string text;  // "" for no box
    } cases[] = {
        // The picture is first written under a temporary name in the folder.
        {"", "missing\\x.jpg", "CreateFile()", SystemText(ERROR_DIRECTORY)},
        {"size=0", "x.jpg", Text(IDS_CAMERA),
         "The camera reports a size of 0 bytes for this picture; it cannot be transferred."},
        {"size=4000000000", "x.jpg", Text(IDS_CAMERA),
         "The camera reports a size of 4000000000 bytes for this picture; it cannot be transferred."},
        {"fail=GetNativePicture:-1013", "x.jpg", Text(IDS_CAMERA), Text(539)},
        {"fail=GetCameraPictInfo:-1022", "x.jpg", Text(IDS_CAMERA), Text(538)},
        {"fail=GetNativePicture:-7", "x.jpg", "", ""},
    };
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        std::vector<Box> boxes;
        {
            BoxAnswerer answerer;
            // All rows return the same value, even the one without a box: it tells the caller that
            // nothing is left to report.
            EXPECT_EQ(session.TransferPicture(1, Dest(c.target), nullptr, 0), kTransferReported);
            boxes = answerer.Finish();
        }
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].text, c.text);
        }
        EXPECT_EQ(Listing(dest_), "");
        EXPECT_EQ(CardListing(), "DCP_0001.JPG;DCP_0002.JPG;DCP_0003.JPG;");
    }
}

TEST_F(CameraSessionTest, DeleteGoesFromTheHighestNumberDown) {
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    std::vector<Box> boxes;
    {
        // Cancel keeps everything.
        BoxAnswerer answerer([](const Box&) { return IDCANCEL; });
        // Cancelling the question returns 0 and leaves card and list alone. It must not count as a
        // list change either, as the single change at the end shows.
        EXPECT_EQ(session.DeleteCameraPictures(items, {items.At(0), items.At(2)}), 0);
        boxes = answerer.Finish();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Text(IDS_CAMERA_DELETE_CAPTION));
    EXPECT_EQ(boxes[0].text, Text(IDS_CAMERA_DELETE_CONFIRM));
    EXPECT_EQ(CardListing(), "DCP_0001.JPG;DCP_0002.JPG;DCP_0003.JPG;");
    {
        BoxAnswerer answerer;
        // Lowest first would delete 1, then find only two pictures left.
        EXPECT_EQ(session.DeleteCameraPictures(items, {items.At(0), items.At(2)}), 2);
        EXPECT_EQ(answerer.Finish().size(), 1u);
    }
    EXPECT_EQ(CardListing(), "DCP_0002.JPG;");
    ASSERT_EQ(items.Count(), 1u);
    EXPECT_EQ(items.At(0)->name, "DCP_0002.JPG");
    // The camera closes the gap, so the picture that was number 2 is now number 1. The item has to
    // follow, or the next request would ask for a wrong or missing picture.
    EXPECT_EQ(items.At(0)->cameraNumber, 1);
    EXPECT_EQ(host_.listChanges, 1);
}

TEST_F(CameraSessionTest, DeleteStopsAtTheFirstFailure) {
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    Script("fail=DeletePicture:-1020:2");
    std::vector<Box> boxes;
    {
        BoxAnswerer answerer;
        // Picture 3 goes first and succeeds, the delete of picture 2 fails as the second call, and
        // picture 1 is not tried. The result counts the one that went.
        EXPECT_EQ(session.DeleteCameraPictures(items, {items.At(0), items.At(1), items.At(2)}), 1);
        boxes = answerer.Finish();
    }
    ASSERT_EQ(boxes.size(), 2u);
    // Box 0 is the question before deleting; the camera's error comes after it.
    EXPECT_EQ(boxes[1].caption, Text(IDS_CAMERA));
    EXPECT_EQ(boxes[1].text, Text(542));
    EXPECT_EQ(CardListing(), "DCP_0001.JPG;DCP_0002.JPG;");
    EXPECT_EQ(items.Count(), 2u);
    EXPECT_EQ(host_.listChanges, 1);
}

TEST_F(CameraSessionTest, MoveAllBringsEveryPictureWhole) {
    CameraSession session(host_);
    std::vector<Box> boxes;
    {
        BoxAnswerer answerer;
        // No browse comes before this: the session opens the camera itself and has closed it again
        // by the end.
        EXPECT_TRUE(session.MoveAllFromCamera(dest_));
        boxes = answerer.Finish();
    }
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bytes(Dest(kNames[i])), originals_[i]) << kNames[i];
    EXPECT_EQ(Listing(dest_), "DCP_0001.JPG;DCP_0002.JPG;DCP_0003.JPG;");
    EXPECT_EQ(CardListing(), "");
    EXPECT_EQ(host_.refreshes, 1);
    EXPECT_FALSE(session.IsOpen());

    // Now the camera is empty: a beep and the status bar's text.
    BoxAnswerer answerer;
    // The same session again, which must open the camera anew. It returns false and asks for no
    // second refresh, since nothing was moved.
    EXPECT_FALSE(session.MoveAllFromCamera(dest_));
    EXPECT_TRUE(answerer.Finish().empty());
    EXPECT_EQ(host_.status, Text(IDS_CAMERA_EMPTY));
    EXPECT_EQ(host_.refreshes, 1);
}

TEST_F(CameraSessionTest, DisconnectMidwayKeepsWhatDidNotArrive) {
    Script("disconnect=1");
    CameraSession session(host_);
    std::vector<Box> boxes;
    {
        BoxAnswerer answerer;
        // One picture gets through before the connection drops. It is whole in the destination and
        // gone from the card, while the two others stay on the card: a picture may be deleted
        // there only after its copy has arrived.
        EXPECT_FALSE(session.MoveAllFromCamera(dest_));
        boxes = answerer.Finish();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Text(IDS_CAMERA));
    EXPECT_EQ(boxes[0].text, Text(532));
    EXPECT_EQ(Listing(dest_), "DCP_0001.JPG;");
    EXPECT_EQ(Bytes(Dest(kNames[0])), originals_[0]);
    EXPECT_EQ(CardListing(), "DCP_0002.JPG;DCP_0003.JPG;");
}

TEST_F(CameraSessionTest, CancelDuringATransferStopsWithoutAMessage) {
    // Slows the transfer down, so the progress dialog is up long enough to be found and clicked.
    Script("slow=250");
    CameraSession session(host_);
    const DWORD thread = GetCurrentThreadId();
    // Clicks the progress dialog's Cancel once the picture's bar has moved.
    auto clickCancel = [thread]() -> bool {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND w, LPARAM param) -> BOOL {
                HWND bar = GetDlgItem(w, IDC_PROGRESS_FILE_BAR);
                if (IsWindowVisible(w) && bar && IsWindowVisible(bar) && SendMessageA(bar, PBM_GETPOS, 0, 0) >= 20) {
                    *reinterpret_cast<HWND*>(param) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (!found) return false;
        gui::SaveScreenshot(found, gui::ScreenshotPath("camera_transfer_progress.bmp"));
        SetForegroundWindow(found);
        gui::ClickControl(GetDlgItem(found, IDCANCEL));
        return true;
    };
    std::vector<Box> boxes;
    bool clicked = false;
    {
        BoxAnswerer answerer(nullptr, clickCancel);
        EXPECT_FALSE(session.MoveAllFromCamera(dest_));
        clicked = answerer.ExtraDone();
        boxes = answerer.Finish();
    }
    EXPECT_TRUE(clicked);
    // The streamed part is evaluated only when the check fails, which is when there is a first box
    // to show.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    // The picture under way leaves no partial file, and since it did not arrive it also stays on
    // the card.
    EXPECT_EQ(Listing(dest_), "");
    EXPECT_EQ(CardListing(), "DCP_0001.JPG;DCP_0002.JPG;DCP_0003.JPG;");
}

TEST_F(CameraSessionTest, LibraryFaultsGiveMessagesAndKeepTheFolder) {
    struct Case {
        // The scripted failures hit opening, the status query and the list of names, so a browse
        // is stopped at different stages. After each one the camera must be closed again, which
        // BrowseRefused checks.
        const char* script;
        std::string text;  // "" for none
    } cases[] = {
        {"fail=OpenCamera:-1006", Text(536)},
        {"fail=GetStatus:-1003", Text(533)},
        {"fail=GetAllPictureName:-1027", Text(535)},
        {"fail=GetStatus:-5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        CameraSession session(host_);
        const std::vector<Box> boxes = BrowseRefused(session);
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, Text(IDS_CAMERA));
            EXPECT_EQ(boxes[0].text, c.text);
        }
    }
}

TEST_F(CameraSessionTest, ListsThatDoNotMatchTheirCount) {
    // A count of 5 with three names must not produce items from unused entries, and a count of 2
    // limits the list to two. Without terminators each name ends after 16 characters instead of
    // running into the next: the 12 of the name and four Z.
    struct Case {
        const char* script;
        std::string names;
    } cases[] = {
        {"count=5", "DCP_0001.JPG;DCP_0002.JPG;DCP_0003.JPG;"},
        {"count=2", "DCP_0001.JPG;DCP_0002.JPG;"},
        {"noterm", "DCP_0001.JPGZZZZ;DCP_0002.JPGZZZZ;DCP_0003.JPGZZZZ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        CameraSession session(host_);
        FileList items;
        Browse(session, items);
        std::string names;
        for (const FileItem* item : items) names += item->name + ";";
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(CameraSessionTest, ViewingCopiesAPictureIntoTheTemporaryFolderOnce) {
    // A file on the card that is not a picture; viewing has to pass over it, so three selected
    // items give a result of 2.
    ASSERT_TRUE(Write(Card("CLIP.AVI"), std::vector<uint8_t>(100, 7)));
    CameraSession session(host_);
    FileList items;
    Browse(session, items);
    ASSERT_EQ(items.Count(), 4u);
    FileItem* picture[3];
    // The thumbnail pass gives the items their dates.
    WorkerSettings settings;
    for (int i = 0; i < 3; ++i) {
        // Found by name, because the clip also takes a place in the list and the positions need
        // not match kNames.
        picture[i] = items.Find(kNames[i]);
        ASSERT_NE(picture[i], nullptr);
        ASSERT_TRUE(session.CameraThumbnail(*picture[i], settings, 24));
    }
    const FileItem* clip = items.Find("CLIP.AVI");
    ASSERT_NE(clip, nullptr);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string first = std::string(temp) + kNames[0];
    const std::string third = std::string(temp) + kNames[2];
    // The copies go to the user's real temporary folder under the camera's names, so leftovers are
    // removed to make the first view fetch them.
    DeleteFileA(first.c_str());
    DeleteFileA(third.c_str());
    {
        BoxAnswerer answerer;
        EXPECT_EQ(session.ViewCameraPictures({picture[0], picture[2], clip}), 2);
        EXPECT_TRUE(answerer.Finish().empty());
    }
    EXPECT_EQ(host_.viewed, (std::vector<std::string>{first, third}));
    EXPECT_EQ(Bytes(first), originals_[0]);
    EXPECT_EQ(Bytes(third), originals_[2]);

    // Held already: the camera is not asked again.
    Script("fail=GetNativePicture:-1002");
    host_.viewed.clear();
    {
        BoxAnswerer answerer;
        EXPECT_EQ(session.ViewCameraPictures({picture[0]}), 1);
        EXPECT_TRUE(answerer.Finish().empty());
    }
    EXPECT_EQ(host_.viewed, std::vector<std::string>{first});
    // A picture whose copy is not there must come from the camera.
    host_.viewed.clear();
    std::vector<Box> boxes;
    {
        BoxAnswerer answerer;
        EXPECT_EQ(session.ViewCameraPictures({picture[1]}), 0);
        boxes = answerer.Finish();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(532));
    EXPECT_TRUE(host_.viewed.empty());
    DeleteFileA(first.c_str());
    DeleteFileA(third.c_str());
    DeleteFileA((std::string(temp) + kNames[1]).c_str());
}

TEST_F(CameraSessionTest, TheWorkersPassAsksTheCameraUntilItFails) {
    // In the second row the second query fails: one thumbnail has been made by then, and the pass
    // must end without asking for the third picture.
    struct Case {
        const char* script;
        size_t withThumbnail;
    } cases[] = {{"", 3}, {"fail=GetCameraPictInfo:-1002:2", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WorkerHost worker;
        worker.Attach(nullptr);
        // The host keeps a plain pointer to a worker that lives for one round only. The session is
        // declared after the worker and so goes first; the pointer is cleared once the loop is
        // over.
        host_.worker = worker.worker.get();
        CameraSession session(host_);
        Browse(session, worker.folder.Items());
        EXPECT_EQ(worker.worker->CameraSource(), &session);
        // Set after browsing, so the listing itself runs undisturbed and the failure falls into
        // the worker's pass.
        Script(c.script);
        WorkerSettings settings;
        settings.viewStyle = 4;
        worker.worker->SetSettings(settings);
        worker.rules = ListRules::From(false, false, false, settings.viewStyle, true, true);
        worker.List();
        worker.worker->StartWorker();
        ASSERT_TRUE(worker.RunToEnd());
        size_t thumbnails = 0;
        for (const FileItem* item : worker.folder.Items()) {
            if (!item->thumbnail) continue;
            ++thumbnails;
            EXPECT_EQ(item->thumbnail->Width(), 96);
            EXPECT_EQ(item->colourClass, 24);
        }
        EXPECT_EQ(thumbnails, c.withThumbnail);
        // One redraw for each thumbnail made, and none for the item that failed.
        EXPECT_EQ(worker.redrawn.size(), c.withThumbnail);
        EXPECT_EQ(worker.finished.size(), 1u) << "a failed pass still says it finished";
        session.LeaveCameraMode();
        // Leaving camera mode must take the session out of the worker, which would otherwise keep
        // a pointer to a destroyed object.
        EXPECT_EQ(worker.worker->CameraSource(), nullptr);
    }
    host_.worker = nullptr;
}

// Run by the step that mounts a nearly full file system (PIXORA_FULL_DIR,
// about 110 KB free); skipped without it.
class CameraMounts : public CameraSessionTest {};

TEST_F(CameraMounts, FullDestinationKeepsWhatDidNotArriveOnTheCamera) {
    char full[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("PIXORA_FULL_DIR", full, sizeof full)) GTEST_SKIP() << "no full mount";
    const std::string folder = full;
    JpegFixture big;
    // Large, grainy and at top quality, so that the file exceeds 200000 bytes and cannot fit into
    // the free space, while the two small pictures can. It replaces the second one, so a picture
    // that fits comes after the failure.
    big.width = 640;
    big.height = 480;
    big.grain = 120;
    big.quality = 100;
    ASSERT_TRUE(Write(Card(kNames[1]), MakeJpeg(big)));
    originals_[1] = Bytes(Card(kNames[1]));
    ASSERT_GT(originals_[1].size(), 200000u);
    const std::string before = Listing(folder);
    // Copies left over from an earlier run would take up space and spoil the final listing, so the
    // test insists on the filler alone.
    ASSERT_EQ(before, "filler;");

    CameraSession session(host_);
    std::vector<Box> boxes;
    {
        // The engine's box for the picture that does not fit: Ignore goes on.
        BoxAnswerer answerer([](const Box& b) { return b.caption == "Pixora 32" ? IDIGNORE : 0; });
        // Ignoring the failed picture lets the move run to its end, which counts as success
        // although one picture stayed behind.
        EXPECT_TRUE(session.MoveAllFromCamera(folder));
        boxes = answerer.Finish();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Pixora 32");
    // The system's text ends in a line break that the box does not show, so it is cut off before
    // comparing.
    std::string reason = SystemText(ERROR_DISK_FULL);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    EXPECT_EQ(boxes[0].text, "\"DCP_0002.JPG\": " + reason);
    EXPECT_EQ(CardListing(), "DCP_0002.JPG;");
    EXPECT_EQ(Bytes(folder + "\\" + kNames[0]), originals_[0]);
    EXPECT_EQ(Bytes(folder + "\\" + kNames[2]), originals_[2]);
    // Nothing half-written is left behind (the mount holds its filler file).
    EXPECT_EQ(Listing(folder), "DCP_0001.JPG;DCP_0003.JPG;" + before);
    // The mount lies outside base_, so TearDown does not clean it; without these lines the next
    // run would find more than the filler.
    DeleteFileA((folder + "\\" + kNames[0]).c_str());
    DeleteFileA((folder + "\\" + kNames[2]).c_str());
}

}  // namespace
