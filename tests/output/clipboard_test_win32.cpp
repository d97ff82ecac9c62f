// Files and pictures on the real clipboard: lists this program puts there
// read back by the shell's own reader, lists another program put there
// (well formed or not), and copy picture of a bitmap and a metafile.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/wmf_fixtures.h"
#include "imagelib/image_document.h"
#include "output/clipboard_files.h"
#include "output/copy_picture.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

// The folder comes back without its last backslash, so callers add one: C:\t\run.exe gives C:\t.
std::string ProgramFolder() {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof(module));
    std::string path = module;
    return path.substr(0, path.find_last_of('\\'));
}

// The clipboard is the session's: one test program at a time uses it.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof(temp), temp);
        folder_ = std::string(temp) + "pixora_clip_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        window_ = gui::TestWindow(L"clipboard", 200, 100);
        // A failed ASSERT here makes gtest skip the test body but still run TearDown, so the
        // folder is removed either way.
        ASSERT_TRUE(window_.valid());
    }
    void TearDown() override { gui::RemoveTree(folder_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder_ + "\\" + name;
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before the path is handed to a reader.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Runs the clipboard writer as another program would; true when it exited 0.
    bool OtherProgramPuts(const std::string& arguments) {
        gui::ChildProcess writer;
        // Starts as a failure and is judged last: the && chain stops at a writer that did not
        // start or did not end within the wait.
        DWORD code = 1;
        return writer.Start(ProgramFolder() + "\\clipboard_writer.exe", arguments) && writer.WaitForExit(10000, &code) &&
               code == 0;
    }

    // Declared first, so it is built before the folder and window members and destroyed after
    // them; gtest makes a new fixture for each test, so it lives from before SetUp until after
    // TearDown.
    gui::NamedLock lock_{L"PixoraClipboardTests"};
    std::string folder_;
    gui::TestWindow window_;
};

// The paths of the clipboard's file list as the shell reads it.
std::vector<std::string> ShellReadsClipboard(HWND owner) {
    std::vector<std::string> paths;
    if (!OpenClipboard(owner)) return paths;
    // The handle stays the clipboard's property: it is not freed here and is used only until
    // CloseClipboard, after which paths holds copies.
    if (HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char path[MAX_PATH] = {};
            DragQueryFileA(drop, i, path, sizeof(path));
            paths.push_back(path);
        }
    }
    CloseClipboard();
    return paths;
}

TEST_F(ClipboardTest, CutAndCopyPutTheShellsFileListAndEffect) {
    const std::vector<std::string> paths = {folder_ + "\\a.jpg", folder_ + "\\sub folder\\\xE7\x8C\xAB.png"};
    // Cut goes first so that copy has to replace its effect: a move effect left over from the
    // first round would fail the second.
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        ASSERT_TRUE(PutFilesOnClipboard(window_.get(), paths, cut));
        EXPECT_TRUE(ClipboardHasFiles());
        EXPECT_EQ(ShellReadsClipboard(window_.get()), paths);
        ClipboardFiles files;
        ASSERT_TRUE(ReadFilesFromClipboard(window_.get(), &files));
        EXPECT_EQ(files.paths, paths);
        EXPECT_EQ(files.move, cut);
    }
}

TEST_F(ClipboardTest, ListsPutByAnotherProgram) {
    const std::string a = folder_ + "\\one.jpg";
    const std::string b = folder_ + "\\\xE7\x8C\xAB two.png";  // a Chinese name: wide lists must keep it
    // The leading space parts the paths from the effect word, and the quotes keep the second path,
    // with a space in its name, one argument.
    const std::string args = " \"" + a + "\" \"" + b + "\"";
    // list and effect are the words handed to the writer; readable is the result expected of
    // ReadFilesFromClipboard, and move is compared only when that is true.
    struct Case {
        const char* list;
        const char* effect;
        bool readable;
        bool move;
    };
    // Only the effect word "move" gives a move; the others still give the files, with move false.
    // The three unreadable lists come with "move", which reads well in the first rows, so the list
    // alone must make the read fail.
    const Case cases[] = {
        {"narrow", "move", true, true},     {"wide", "move", true, true},   {"wide", "copy", true, false},
        {"narrow", "none", true, false},    {"narrow", "tiny", true, false}, {"narrow", "mixed", true, false},
        {"badoffset", "move", false, false}, {"unterminated", "move", false, false},
        {"short", "move", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.effect);
        ASSERT_TRUE(OtherProgramPuts(std::string(c.list) + " " + c.effect + args));
        ClipboardFiles files;
        ASSERT_EQ(ReadFilesFromClipboard(window_.get(), &files), c.readable);
        if (!c.readable) {
            EXPECT_TRUE(files.paths.empty());
            continue;
        }
        EXPECT_EQ(files.paths, (std::vector<std::string>{a, b}));
        EXPECT_EQ(files.move, c.move);
    }
}

// The packed bitmap on the clipboard: its header and its rows.
struct PackedDib {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    std::vector<uint8_t> bits;
};

// Copies everything out while the block is locked, so the caller can use dib after the clipboard
// is closed.
bool ReadPackedDib(HWND owner, PackedDib* dib) {
    if (!OpenClipboard(owner)) return false;
    bool ok = false;
    if (HGLOBAL block = GetClipboardData(CF_DIB)) {
        const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
        const SIZE_T size = GlobalSize(block);
        if (p && size >= sizeof(BITMAPINFOHEADER)) {
            std::memcpy(&dib->header, p, sizeof(dib->header));
            const size_t colours = dib->header.biClrUsed;
            const size_t at = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
            // GlobalSize may report more than was asked for, hence "at most" and not "equal". The
            // 5 x 3 picture at 24 bits needs 40 + 0 + 48 = 88 bytes.
            if (at + dib->header.biSizeImage <= size) {
                dib->colours.resize(colours);
                std::memcpy(dib->colours.data(), p + sizeof(BITMAPINFOHEADER), colours * sizeof(RGBQUAD));
                dib->bits.assign(p + at, p + at + dib->header.biSizeImage);
                ok = true;
            }
        }
        if (p) GlobalUnlock(block);
    }
    CloseClipboard();
    return ok;
}

TEST_F(ClipboardTest, CopyPictureOfABitmapWholeAndARegion) {
    // 5 x 3 at 24 bits, every pixel its own colour.
    std::vector<uint32_t> values;
    // Row 0 starts at 0x100007 and the last pixel, column 4 of row 2, is 0x3000C7; the pixel at x,
    // y has index y * 5 + x.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) values.push_back(static_cast<uint32_t>(0x100000 * (y + 1) + 0x30 * x + 7));
    BmpLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.pixels = StoreRows(values, 5, 3, 24, false);
    const std::string path = Write("five.bmp", BuildBmp(layout));
    ImageDocument document(path.c_str());
    const HINSTANCE instance = GetModuleHandleA(nullptr);

    ASSERT_TRUE(CopyPictureToClipboard(instance, &document, 0, nullptr, window_.get()));
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(window_.get(), &dib));
    EXPECT_EQ(dib.header.biSize, 40u);
    EXPECT_EQ(dib.header.biWidth, 5);
    EXPECT_EQ(dib.header.biHeight, 3);
    EXPECT_EQ(dib.header.biBitCount, 24);
    // Five pixels take 15 bytes, padded to 16 in each of the three rows.
    EXPECT_EQ(dib.header.biSizeImage, 16u * 3);
    EXPECT_EQ(dib.bits, layout.pixels);  // bottom row first, padded, as in the file
    EXPECT_EQ(ShellReadsClipboard(window_.get()), std::vector<std::string>{path});

    // Columns 1-3 of rows 1-2 (inclusive corners, top-down coordinates).
    const RECT region{1, 1, 3, 2};
    ASSERT_TRUE(CopyPictureToClipboard(instance, &document, 0, &region, window_.get()));
    ASSERT_TRUE(ReadPackedDib(window_.get(), &dib));
    // Both corners count, so the width is 3 - 1 + 1 = 3 and the height 2 - 1 + 1 = 2.
    EXPECT_EQ(dib.header.biWidth, 3);
    EXPECT_EQ(dib.header.biHeight, 2);
    std::vector<uint32_t> expected;
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x) expected.push_back(values[y * 5 + x]);
    EXPECT_EQ(dib.bits, StoreRows(expected, 3, 2, 24, false));

    // Regions outside the picture fail and leave the clipboard as it was.
    const RECT bad[] = {{-1, 0, 2, 2}, {0, 0, 5, 2}, {0, 0, 4, 3}, {3, 1, 2, 2}, {0, 2, 4, 1}};
    // With inclusive corners the last valid column is 4 and the last valid row 2: the first three
    // rectangles pass the left, right or bottom edge by one, and the last two have their right or
    // bottom before their left or top.
    for (const RECT& r : bad) {
        EXPECT_FALSE(CopyPictureToClipboard(instance, &document, 0, &r, window_.get()));
        ASSERT_TRUE(ReadPackedDib(window_.get(), &dib));
        // Still the width of the region copied before; the whole picture would show 5.
        EXPECT_EQ(dib.header.biWidth, 3);
    }
    EXPECT_FALSE(CopyPictureToClipboard(instance, nullptr, 0, nullptr, window_.get()));
    EXPECT_FALSE(CopyPictureToClipboard(instance, &document, 0, nullptr, nullptr));
    const std::string junk = Write("junk.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    ImageDocument unreadable(junk.c_str());
    EXPECT_FALSE(CopyPictureToClipboard(instance, &unreadable, 0, nullptr, window_.get()));
}

TEST_F(ClipboardTest, CopyPictureOfAMetafileAddsAnEnhancedMetafile) {
    WmfLayout layout;
    layout.right = 96;
    layout.bottom = 48;
    layout.rects = {{0, 0, 48, 48, 0x0000FF}, {48, 0, 96, 48, 0x00FF00}};
    const std::string path = Write("two.wmf", BuildPlaceableWmf(layout));
    ImageDocument document(path.c_str());
    ASSERT_TRUE(CopyPictureToClipboard(GetModuleHandleA(nullptr), &document, 0, nullptr, window_.get()));
    PackedDib dib;
    ASSERT_TRUE(ReadPackedDib(window_.get(), &dib));
    EXPECT_GT(dib.header.biWidth, 0);
    ASSERT_TRUE(OpenClipboard(window_.get()));
    const HENHMETAFILE enhanced = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ENHMETAHEADER header{};
    // The header is copied while the clipboard is open, as the handle belongs to it; the ASSERT on
    // the result waits until after CloseClipboard, so that a failure does not leave the clipboard
    // open.
    const bool described = enhanced && GetEnhMetaFileHeader(enhanced, sizeof(header), &header) != 0;
    CloseClipboard();
    ASSERT_TRUE(described);
    EXPECT_GT(header.nRecords, 2u);  // more than its header and end: the drawing came along
    EXPECT_EQ(ShellReadsClipboard(window_.get()), std::vector<std::string>{path});
}

}  // namespace
