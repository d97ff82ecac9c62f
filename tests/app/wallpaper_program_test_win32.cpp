// The viewer's wallpaper keys on the real program: Ctrl+W centres the shown
// picture, Ctrl+Shift+W tiles it, Alt+W restores the one before.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>

#include "tests/app/program_driver.h"
#include "tests/output/desktop_values.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using desktop::SetValue;
using desktop::Value;

std::string WallpaperFile() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof(folder));
    return std::string(folder) + "\\QRN Wallpaper.bmp";
}

bool WaitForValue(const char* name, const std::string& wanted, DWORD timeoutMs = 15000) {
    // Unsigned tick subtraction keeps the elapsed time right even when GetTickCount wraps past
    // zero.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (Value(name) == wanted) return true;
    // One last read catches a value that came during the final sleep, and gives a zero timeout one
    // check.
    return Value(name) == wanted;
}

// The chord, pressed again while the value has not come: a key pressed while
// the last command's progress box was still closing goes to that box.
bool PressUntilValue(HWND window, WORD key, std::initializer_list<WORD> held, const char* name,
                     const std::string& wanted) {
    // Three presses wait five seconds each for the value; a key that cannot be sent ends the
    // attempts at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        gui::ToFront(window);
        gui::PumpMessages(100);
        if (!gui::PressKey(key, held)) return false;
        if (WaitForValue(name, wanted, 5000)) return true;
    }
    return false;
}

class WallpaperKeys : public testing::Test {
protected:
    // Clearing the file first means that finding it later proves this run wrote it. Both deletions
    // happen while lock_ is held, since members are built before this body and destroyed after the
    // destructor's.
    WallpaperKeys() { DeleteFileA(WallpaperFile().c_str()); }
    ~WallpaperKeys() override { DeleteFileA(WallpaperFile().c_str()); }

    driver::ProgramLock lock_;
    desktop::Guard desktop_;
};

TEST_F(WallpaperKeys, CentreTileAndRestoreFromTheViewer) {
    const std::string dir = driver::ScratchFolder("WallpaperKeys");
    const std::string picture = dir + "\\desk.bmp";
    ASSERT_TRUE(driver::WriteImage(picture));
    SetValue("Wallpaper", "C:\\before.bmp");
    SetValue("TileWallpaper", "0");
    // A start value unlike any expected later, so the check for before.bmp passes only once the
    // program has saved the old wallpaper.
    SetValue("PrevWallpaper", "<none>");

    driver::Program program;
    ASSERT_TRUE(program.Start("\"" + picture + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");

    EXPECT_TRUE(PressUntilValue(viewer, 'W', {VK_CONTROL}, "Wallpaper", WallpaperFile())) << Value("Wallpaper");
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\before.bmp");
    EXPECT_NE(GetFileAttributesA(WallpaperFile().c_str()), INVALID_FILE_ATTRIBUTES);

    // Wallpaper already holds this path after centring, so waiting on it would succeed before the
    // key took effect; the tile flag is what changes, from 0 to 1.
    EXPECT_TRUE(PressUntilValue(viewer, 'W', {VK_CONTROL, VK_SHIFT}, "TileWallpaper", "1"));
    // Tiling over the program's own picture must leave the saved name alone, or Alt+W would have
    // no before.bmp to bring back.
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\before.bmp");

    EXPECT_TRUE(PressUntilValue(viewer, 'W', {VK_MENU}, "Wallpaper", "C:\\before.bmp")) << Value("Wallpaper");
    // Read once without waiting, so the flag must be back from 1 by the time the restored path is
    // seen.
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
