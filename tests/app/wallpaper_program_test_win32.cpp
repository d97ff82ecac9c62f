// The viewer's wallpaper keys on the real program: Ctrl+W centres the shown
// picture, Ctrl+Shift+W tiles it, Alt+W restores the one before.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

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

// The keys pressed together, released in reverse order.
bool PressChord(HWND window, std::vector<WORD> keys) {
    SetForegroundWindow(window);
    gui::PumpMessages(100);
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        input.push_back(i);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    return SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)) == input.size();
}

bool WaitForValue(const char* name, const std::string& wanted, DWORD timeoutMs = 15000) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (Value(name) == wanted) return true;
    return Value(name) == wanted;
}

class WallpaperKeys : public testing::Test {
protected:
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
    SetValue("PrevWallpaper", "<none>");

    driver::Program program;
    ASSERT_TRUE(program.Start("\"" + picture + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_TRUE(viewer);
    ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");

    ASSERT_TRUE(PressChord(viewer, {VK_CONTROL, 'W'}));
    EXPECT_TRUE(WaitForValue("Wallpaper", WallpaperFile())) << Value("Wallpaper");
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\before.bmp");
    EXPECT_NE(GetFileAttributesA(WallpaperFile().c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(PressChord(viewer, {VK_CONTROL, VK_SHIFT, 'W'}));
    EXPECT_TRUE(WaitForValue("TileWallpaper", "1"));
    EXPECT_EQ(Value("PrevWallpaper"), "C:\\before.bmp");

    ASSERT_TRUE(PressChord(viewer, {VK_MENU, 'W'}));
    EXPECT_TRUE(WaitForValue("Wallpaper", "C:\\before.bmp")) << Value("Wallpaper");
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
