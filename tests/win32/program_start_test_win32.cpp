// The real program: its resources, and, driven from outside, its start with
// the viewer window and a clean end when that window is closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "resources/resource.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

std::string ProgramPath() { return std::string(PIXORA_BUILD_DIR) + "/bin/Pixora32.exe"; }

TEST(Program, CarriesIconsManifestAndVersion) {
    const std::wstring path = gui::Wide(ProgramPath());
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(IDI_PIXORA), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(IDI_PIXORA_SMALL), MAKEINTRESOURCEW(14)), nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);  // RT_MANIFEST
    wchar_t text[64] = {};
    EXPECT_GT(LoadStringW(module, IDS_NO_IMAGES, text, 64), 0);
    FreeLibrary(module);

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    wchar_t* version = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\080404B0\\ProductVersion",
                               reinterpret_cast<void**>(&version), &length));
    EXPECT_EQ(std::wstring(version), L"2.3");
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(3, 2));
}

TEST(Program, ShowsTheViewerWindowAndExitsWhenClosed) {
    // The program tests' lock: no other instance answers the program's DDE
    // name or changes its settings meanwhile.
    gui::ScreenLock lock;
    gui::ChildProcess program;
    // "/v" shows the empty viewer after waiting briefly for a DDE open;
    // without arguments the program opens the browser instead.
    ASSERT_TRUE(program.Start(ProgramPath(), "/v"));
    HWND viewer = program.WaitForWindow(L"QRNViewer", 15000);
    ASSERT_NE(viewer, nullptr);
    // The title may carry the version after the name.
    EXPECT_EQ(gui::WindowText(viewer).rfind("Pixora 32", 0), 0u) << gui::WindowText(viewer);

    PostMessageW(viewer, WM_CLOSE, 0, 0);
    DWORD exitCode = 1;
    ASSERT_TRUE(program.WaitForExit(10000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
