// The wallpaper set and restored for real: the desktop values under
// HKEY_CURRENT_USER, the system's own answer and the file in the Windows
// folder of the build tree's Wine prefix. Each test puts them back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/wallpaper.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/output/desktop_values.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/progress_dialog.h"

namespace {

// Both SetWallpaper and the dialog steps get this caption, so they have to agree on it.
constexpr char kCaption[] = "Wallpaper Test";
using desktop::SetValue;
using desktop::Value;

// Asks the system instead of reading the registry, so a test can tell a stored value from one in
// effect. The zeroed buffer turns a failed call into an empty string.
std::string SystemWallpaper() {
    char path[MAX_PATH * 2] = {};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof(path), path, 0);
    return path;
}

std::vector<std::string> TemporaryFilesInWindowsFolder() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof(folder));
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((std::string(folder) + "\\QRN*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already delivered the first name, so it is stored before the next one is
    // asked for.
    do names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// A 24-bit picture in four quarters of one colour each (0xRRGGBB):
// top-left, top-right, bottom-left, bottom-right.
std::string WriteQuarters(const std::string& name, int width, int height, const uint32_t colours[4]) {
    std::vector<uint32_t> values(static_cast<size_t>(width) * height);
    // The colour index is 2 for the lower half plus 1 for the right half: in a 40x30 picture,
    // pixel (39, 29) gets 2 + 1 = 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(y) * width + x] = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    layout.pixels = StoreRows(values, width, height, 24, false);
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string path = std::string(temp) + name;
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns a string,
    // so a failed write is recorded and the path is still returned.
    EXPECT_TRUE(WriteFileBytes(path, BuildBmp(layout)));
    return path;
}

// The header fields of a BMP file the tests look at.
struct BmpFile {
    int width = 0, height = 0, bits = 0, colours = 0;
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;
    // Pixel (x, y) from the top as 0xRRGGBB, for 24 and 32 bits or through the colour table.
    uint32_t At(int x, int y) const {
        // BMP rows are stored from the bottom up, so row y from the top is row height - 1 - y in
        // the file. The pixel must lie inside the picture and the depth must be 8, 24 or 32.
        const int stride = DibStride(width, bits);
        const uint8_t* row = bytes.data() + offset + static_cast<size_t>(stride) * (height - 1 - y);
        const uint8_t* bgr = nullptr;
        // The colour table follows the 14-byte file header and the 40-byte info header, with four
        // bytes per entry in the order blue, green, red.
        if (bits == 8) bgr = bytes.data() + 14 + 40 + 4 * row[x];
        else bgr = row + x * (bits / 8);
        return (uint32_t{bgr[2]} << 16) | (uint32_t{bgr[1]} << 8) | bgr[0];
    }
};

// Less than 54 bytes cannot hold both headers. The fields are copied with memcpy because offsets
// such as 10 and 18 are not aligned for a 32-bit read.
bool ReadBmp(const std::string& path, BmpFile* file) {
    file->bytes = ReadFileBytes(path);
    if (file->bytes.size() < 54 || file->bytes[0] != 'B' || file->bytes[1] != 'M') return false;
    auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &file->bytes[at], 4); return v; };
    file->offset = u32(10);
    file->width = static_cast<int>(u32(18));
    file->height = static_cast<int>(u32(22));
    file->bits = file->bytes[28];
    file->colours = static_cast<int>(u32(46));
    // A count of zero means a full table in the BMP format, so 8 bits give 256 colours.
    if (file->bits <= 8 && file->colours == 0) file->colours = 1 << file->bits;
    return true;
}

// Saves the system's wallpaper and the wallpaper file before each test and puts both back
// afterwards. The lock and the desktop guard are members declared first, so they are in place
// before the constructor body runs and are released only after the destructor body has finished.
class Wallpaper : public testing::Test {
protected:
    Wallpaper() {
        system_ = SystemWallpaper();
        target_ = WallpaperFilePath();
        savedFile_ = ReadFileBytes(target_);
        // Kept apart from the bytes, since empty bytes could mean either an empty file or none at
        // all.
        hadFile_ = GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~Wallpaper() override {
        // Clears the folder that the blocked-file test puts here, in case that test stopped early.
        // On an ordinary file the call fails and changes nothing.
        RemoveDirectoryA(target_.c_str());
        if (hadFile_)
            WriteFileBytes(target_, savedFile_);
        else
            DeleteFileA(target_.c_str());
        // The call takes a pointer to non-const data, hence the copy with its own terminator. The
        // flags of 0 keep it from writing the user profile, so the registry values are left to the
        // guard.
        std::vector<char> path(system_.begin(), system_.end());
        path.push_back('\0');
        SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), 0);
    }

    // Takes the picture as a string, so it cannot pass the null picture that asks for a restore;
    // the restore test calls SetWallpaper directly.
    bool Set(const std::string& picture, bool tile, const PixelRect* selection = nullptr) {
        return SetWallpaper(GetModuleHandleA(nullptr), nullptr, kCaption, picture.c_str(), tile, 1.0, selection);
    }

    gui::ScreenLock screen_;
    desktop::Guard desktop_;
    std::string system_;
    std::string target_;
    std::vector<uint8_t> savedFile_;
    bool hadFile_ = false;
};

// Four clearly different colours, so a picture that is flipped, mirrored or cut in the wrong place
// shows a wrong corner.
const uint32_t kQuarters[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

TEST_F(Wallpaper, SettingTheSameFileTwiceKeepsTheEarlierPrevious) {
    SetValue("Wallpaper", "C:\\earlier.bmp");
    SetValue("TileWallpaper", "1");
    const std::string picture = WriteQuarters("wallpaper_twice.bmp", 40, 30, kQuarters);

    ASSERT_TRUE(Set(picture, false));
    EXPECT_EQ(Value("Wallpaper"), target_);
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\earlier.bmp");
    EXPECT_EQ(Value("PrevTileWallpaper"), "1");
    // Compared without case, as Windows paths are.
    EXPECT_STRCASEEQ(SystemWallpaper().c_str(), target_.c_str());

    // By now the current wallpaper is the target file itself. Recording it as the previous one
    // would lose C:\earlier.bmp and leave a restore with nothing to go back to, so only the tile
    // value may change.
    ASSERT_TRUE(Set(picture, true));
    EXPECT_EQ(Value("TileWallpaper"), "1");
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\earlier.bmp");
    EXPECT_EQ(Value("PrevTileWallpaper"), "1");

    BmpFile file;
    ASSERT_TRUE(ReadBmp(target_, &file));
    EXPECT_EQ(file.width, 40);
    EXPECT_EQ(file.height, 30);
    EXPECT_EQ(file.At(0, 0), kQuarters[0]);
    EXPECT_EQ(file.At(39, 29), kQuarters[3]);
    EXPECT_TRUE(TemporaryFilesInWindowsFolder().empty());
    DeleteFileA(picture.c_str());
}

TEST_F(Wallpaper, RestoreTakesThePreviousOrNone) {
    const struct {
        const char* previous;
        const char* previousTile;
        const char* wallpaper;
        const char* tile;
    } cases[] = {
        {"<none>", "<none>", "(none)", "0"},
        {"C:\\before.bmp", "1", "C:\\before.bmp", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous);
        SetValue("Wallpaper", "C:\\current.bmp");
        SetValue("PrevWallpaper", c.previous);
        SetValue("PrevTileWallpaper", c.previousTile);
        // A null picture means restore. The tile argument is true here, yet the first case ends
        // with "0": the stored previous value decides.
        EXPECT_TRUE(SetWallpaper(GetModuleHandleA(nullptr), nullptr, kCaption, nullptr, true, 1.0, nullptr));
        EXPECT_EQ(Value("Wallpaper"), c.wallpaper);
        EXPECT_EQ(Value("TileWallpaper"), c.tile);
    }
    // With none the system shows no wallpaper.
    SetValue("PrevWallpaper", "<none>");
    SetValue("PrevTileWallpaper", "<none>");
    SetWallpaper(GetModuleHandleA(nullptr), nullptr, kCaption, nullptr, false, 1.0, nullptr);
    const std::string shown = SystemWallpaper();
    // No wallpaper may be reported as an empty string or as "(none)", so both are accepted.
    EXPECT_TRUE(shown.empty() || shown == "(none)") << shown;
}

// The top-left quarter of a picture: on this screen the box leaves the
// picture at its size, so the quarter is written at its own pixels.
TEST_F(Wallpaper, ASelectionWritesOnlyThatPart) {
    const std::string picture = WriteQuarters("wallpaper_quarter.bmp", 1600, 1200, kQuarters);
    const PixelRect quarter = {0, 0, 799, 599};
    // The selection is half the picture's width, so the box is twice the screen: a screen of 800
    // gives 1600, just enough to leave the picture unreduced. On a narrower one the expected 800
    // would not hold.
    ASSERT_GE(GetSystemMetrics(SM_CXSCREEN), 800);
    ASSERT_TRUE(Set(picture, false, &quarter));
    BmpFile file;
    ASSERT_TRUE(ReadBmp(target_, &file));
    EXPECT_EQ(file.width, 800);
    EXPECT_EQ(file.height, 600);
    // The four corners and a point near the middle. A cut one pixel too far right or down would
    // bring in a neighbouring quarter's colour at an edge.
    for (const auto& p : {std::pair<int, int>{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
        EXPECT_EQ(file.At(p.first, p.second), kQuarters[0]) << p.first << "," << p.second;
    DeleteFileA(picture.c_str());
}

// Cancelled as the writing starts: the wallpaper file written before stays
// whole (a direct write would have left a header in its place), nothing
// temporary is left and nothing is registered.
TEST_F(Wallpaper, CancelWhileWritingKeepsTheOldFile) {
    // Five bytes that are no real bitmap, so even a partly written header would make the
    // comparison fail.
    const std::vector<uint8_t> old = {'B', 'M', 'o', 'l', 'd'};
    ASSERT_TRUE(WriteFileBytes(target_, old));
    SetValue("Wallpaper", "C:\\current.bmp");
    const std::string picture = WriteQuarters("wallpaper_cancel.bmp", 64, 48, kQuarters);

    // Static because a lambda used as a Windows callback cannot capture, yet it has to pass the
    // hook on to CallNextHookEx.
    static HHOOK hook = nullptr;
    // This hook sees sent messages before the window does, so the cancel is set the moment the
    // progress text changes to "Writing BMP". The text must match exactly: if it is reworded,
    // nothing is cancelled and the test fails. The hook covers this thread only.
    hook = SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (code == HC_ACTION && call->message == WM_SETTEXT && call->lParam &&
                std::strcmp(reinterpret_cast<const char*>(call->lParam), "Writing BMP") == 0)
                SetProgressCancelled(true);
            return CallNextHookEx(hook, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    const bool registered = Set(picture, false);
    // Removed before the checks, so later window messages no longer pass through it, whatever the
    // outcome.
    UnhookWindowsHookEx(hook);

    EXPECT_FALSE(registered);
    EXPECT_EQ(ReadFileBytes(target_), old);
    EXPECT_TRUE(TemporaryFilesInWindowsFolder().empty());
    EXPECT_EQ(Value("Wallpaper"), "C:\\current.bmp");
    DeleteFileA(picture.c_str());
}

// The finished file cannot take the place of what is there (a folder of
// that name): the message, the folder as it was, the temporary file gone.
TEST_F(Wallpaper, AFileThatCannotBeReplacedIsReported) {
    // The file has to go first, as a folder cannot be created under a name already in use.
    DeleteFileA(target_.c_str());
    ASSERT_TRUE(CreateDirectoryA(target_.c_str(), nullptr));
    SetValue("Wallpaper", "C:\\current.bmp");
    const std::string picture = WriteQuarters("wallpaper_blocked.bmp", 64, 48, kQuarters);

    std::string message;
    // Set up before the call, because a message box holds SetWallpaper until it is answered.
    // Control 0xFFFF is the text of a message box. OK is posted, not sent, so the step can return
    // before the box closes. The message string is captured by reference and must outlive the
    // driver.
    gui::DialogSteps driver(kCaption, {[&](HWND box) {
                                message = gui::WindowText(GetDlgItem(box, 0xFFFF));
                                PostMessageA(box, WM_COMMAND, IDOK, 0);
                                return true;
                            }});
    EXPECT_FALSE(Set(picture, false));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(message, "Could not write bitmap.");
    EXPECT_EQ(GetFileAttributesA(target_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_TRUE(TemporaryFilesInWindowsFolder().empty());
    EXPECT_EQ(Value("Wallpaper"), "C:\\current.bmp");
    RemoveDirectoryA(target_.c_str());
    DeleteFileA(picture.c_str());
}

TEST_F(Wallpaper, AnUnreadablePictureIsReported) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string junk = std::string(temp) + "wallpaper_junk.bmp";
    // The signature of a BMP followed by three bytes, too short for a header, so the file exists
    // but cannot be decoded.
    ASSERT_TRUE(WriteFileBytes(junk, {'B', 'M', 1, 2, 3}));
    SetValue("Wallpaper", "C:\\current.bmp");
    std::string message;
    gui::DialogSteps driver(kCaption, {[&](HWND box) {
                                message = gui::WindowText(GetDlgItem(box, 0xFFFF));
                                PostMessageA(box, WM_COMMAND, IDOK, 0);
                                return true;
                            }});
    EXPECT_FALSE(Set(junk, false));
    EXPECT_EQ(message, "Could not read image.");
    // The failure comes before anything is registered, so the old value must still be there.
    EXPECT_EQ(Value("Wallpaper"), "C:\\current.bmp");
    DeleteFileA(junk.c_str());
}

// Runs on a display of 256 colours only (the 8-bit Xvfb session): the file
// is 8-bit with a palette made for the picture, so its colours come close.
TEST_F(Wallpaper, EightBitDisplayGivesAnOptimisedPalette) {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    if (bits != 8) GTEST_SKIP() << "display has " << bits << " bits per pixel";
    // Each colour has a channel at least 10 away from the nearest multiple of 0x33: 0x12, 0x7B,
    // 0x8F and 0xC0 in turn. With the tolerance of 8 below, a fixed palette of such steps could
    // not pass.
    const uint32_t colours[4] = {0x123456, 0x9A7B3C, 0x2E8F61, 0xD0C0B0};
    const std::string picture = WriteQuarters("wallpaper_depth8.bmp", 64, 48, colours);
    ASSERT_TRUE(Set(picture, false));
    BmpFile file;
    ASSERT_TRUE(ReadBmp(target_, &file));
    EXPECT_EQ(file.bits, 8);
    EXPECT_LE(file.colours, 256);
    // Near each picture colour, where a fixed palette's steps of 0x33 are not.
    auto close = [](uint32_t a, uint32_t b) {
        // Each of the three channels is compared on its own, so a large error in one cannot be
        // hidden by the other two.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // In the same order as the quarters, so corner i must show colour i.
    const std::pair<int, int> corners[4] = {{0, 0}, {63, 0}, {0, 47}, {63, 47}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(close(file.At(corners[i].first, corners[i].second), colours[i]))
            << std::hex << file.At(corners[i].first, corners[i].second) << " for " << colours[i];
    DeleteFileA(picture.c_str());
}

}  // namespace
