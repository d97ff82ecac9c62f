#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "common/file_system.h"
#include "common/locale_format.h"
#include "common/path_helpers.h"
#include "resources/resource.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/progress_dialog.h"
#include "ui/window_helpers.h"

namespace {

std::string ScratchFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    char path[MAX_PATH];
    JoinPath(path, sizeof(path), temp, name);
    return path;
}

TEST(WindowsHelpers, FolderOfPathAndCaseResolution) {
    char out[256];
    ASSERT_TRUE(GetFolderOfPath("C:\\a.jpg", out));
    EXPECT_STREQ(out, "C:\\");
    ASSERT_TRUE(GetFolderOfPath("C:\\dir\\a.jpg", out));
    EXPECT_STREQ(out, "C:\\dir");
    EXPECT_FALSE(GetFolderOfPath("C:\\dir\\", out));

    std::string folder = ScratchFolder("PixoraCase");
    MakeFolderPath(folder.c_str());
    std::string file = folder + "\\MixedCase.JPG";
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    char resolved[MAX_PATH];
    std::string lower = folder + "\\mixedcase.jpg";
    ASSERT_TRUE(ResolveFileNameCase(lower.c_str(), resolved, sizeof(resolved)));
    EXPECT_STREQ(FileNamePart(resolved), "MixedCase.JPG");
    std::string pattern = folder + "\\*.jpg";
    ASSERT_TRUE(ResolveFileNameCase(pattern.c_str(), resolved, sizeof(resolved)));
    EXPECT_STREQ(FileNamePart(resolved), "*.jpg");
    EXPECT_FALSE(ResolveFileNameCase((folder + "\\missing.jpg").c_str(), resolved, sizeof(resolved)));
    DWORD size = 99;
    EXPECT_TRUE(GetFileTimeAndSize(file.c_str(), nullptr, &size));
    EXPECT_EQ(size, 0u);
    DeleteFileA(file.c_str());
}

TEST(WindowsHelpers, MakeFolderPathCreatesNestedFolders) {
    std::string top = ScratchFolder("PixoraNew");
    std::string nested = top + "\\sub\\deeper";
    RemoveDirectoryA(nested.c_str());
    RemoveDirectoryA((top + "\\sub").c_str());
    RemoveDirectoryA(top.c_str());
    ASSERT_TRUE(MakeFolderPath(nested.c_str()));
    EXPECT_NE(GetFileAttributesA(nested.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(MakeFolderPath(nested.c_str()));  // already there
    uint64_t freeBytes = 0, totalBytes = 0;
    ASSERT_TRUE(GetDiskSpace(nested.c_str(), &freeBytes, &totalBytes));
    EXPECT_GT(totalBytes, 0u);
    EXPECT_GE(totalBytes, freeBytes);
}

// Closes the first message box with `caption` that appears within a few
// seconds and hands back its text.
std::string DismissBox(const char* caption) {
    for (int i = 0; i < 2000; ++i) {
        if (HWND box = FindWindowA("#32770", caption)) {
            // The box may be found before its text is set: wait for the text.
            char text[512] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            if (text[0]) {
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return text;
            }
        }
        Sleep(10);
    }
    return "";
}

TEST(WindowsHelpers, MakeFolderPathReportsWhatItCannotCreate) {
    // A file stands where a folder of the path should be.
    std::string blocker = ScratchFolder("PixoraBlocker");
    RemoveDirectoryA(blocker.c_str());
    HANDLE h = CreateFileA(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    std::string shown;
    HANDLE watcher = CreateThread(
        nullptr, 0,
        [](void* out) -> DWORD {
            *static_cast<std::string*>(out) = DismissBox("Create Directory");
            return 0;
        },
        &shown, 0, nullptr);
    EXPECT_FALSE(MakeFolderPath((blocker + "\\inner").c_str()));
    WaitForSingleObject(watcher, 25000);
    CloseHandle(watcher);
    EXPECT_EQ(shown, "Could not create path:\n" + blocker + "\nInvalid path");
    DeleteFileA(blocker.c_str());
}

TEST(WindowsHelpers, LocaleFormats) {
    char out[64];
    FormatNumber(1234567, out, sizeof(out));
    EXPECT_NE(std::string(out).find("234"), std::string::npos);
    FormatNumber(5000000000LL, out, sizeof(out));  // a file size past 32 bits
    EXPECT_EQ(out[0], '5') << out;
    EXPECT_NE(std::string(out).find("000"), std::string::npos) << out;
    FormatFileSize(1000, out, sizeof(out));
    EXPECT_TRUE(std::strcmp(out, "1.0 KB") == 0 || std::strcmp(out, "1,0 KB") == 0) << out;
    FILETIME ft = {};
    SYSTEMTIME st = {2024, 3, 0, 15, 13, 45, 30, 0};
    SystemTimeToFileTime(&st, &ft);
    FormatDateTime(ft, out, sizeof(out));
    EXPECT_NE(std::string(out).find("45"), std::string::npos) << out;
    EXPECT_NE(std::string(out).find("2024"), std::string::npos) << out;
    EXPECT_NE(std::string(out).find(' '), std::string::npos) << out;
}

TEST(WindowsHelpers, PlacementSavedMinimisedRestoresNormal) {
    const char* key = "Software\\Tessel Works\\Pixora32 Tests\\Placement";
    gui::TestWindow window(L"placement", 300, 200);
    ASSERT_TRUE(window.valid());
    SetWindowPos(window.get(), nullptr, 40, 50, 320, 210, SWP_NOZORDER);
    ShowWindow(window.get(), SW_MINIMIZE);
    gui::PumpMessages(100);
    ASSERT_TRUE(SaveWindowPlacement(key, "TestWndPos", window.get()));
    gui::TestWindow second(L"restored", 100, 100);
    ShowWindow(second.get(), SW_HIDE);
    RestoreWindowPlacement(key, "TestWndPos", second.get(), SW_SHOWDEFAULT);
    gui::PumpMessages(100);
    EXPECT_FALSE(IsIconic(second.get()));
    EXPECT_TRUE(IsWindowVisible(second.get()));
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    GetWindowPlacement(second.get(), &wp);
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 320);
    // Nothing stored: shown with the caller's command, which is returned.
    gui::TestWindow third(L"plain", 100, 100);
    ShowWindow(third.get(), SW_HIDE);
    EXPECT_EQ(RestoreWindowPlacement(key, "Missing", third.get(), SW_SHOWNORMAL), SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(third.get()));
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

// A stored rectangle that does not fit the screen is moved and cut to the
// work area of the nearest monitor; one that fits stays.
TEST(WindowsHelpers, RestoredPlacementIsFittedToTheWorkArea) {
    const char* key = "Software\\Tessel Works\\Pixora32 Tests\\Placement fit";
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const LONG w = work.right - work.left;
    const LONG h = work.bottom - work.top;
    struct Case {
        const char* what;
        RECT stored;
        RECT shown;  // screen coordinates
    } cases[] = {
        {"fits", {40, 50, 360, 260}, {work.left + 40, work.top + 50, work.left + 360, work.top + 260}},
        {"larger than the screen", {-40000, -40000, 40000, 40000}, work},
        {"wider than the screen", {10, 20, 10 + w + 300, 220}, {work.left, work.top + 20, work.right, work.top + 220}},
        {"off it", {w + 5000, h + 5000, w + 5320, h + 5210}, {work.right - 320, work.bottom - 210, work.right, work.bottom}},
        {"above and left", {-2000, -2000, -1680, -1790}, {work.left, work.top, work.left + 320, work.top + 210}},
    };
    for (const Case& c : cases) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        WINDOWPLACEMENT stored{};
        stored.length = sizeof(stored);
        stored.showCmd = SW_SHOWNORMAL;
        stored.rcNormalPosition = c.stored;
        ASSERT_EQ(RegSetValueExA(handle, "TestWndPos", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stored),
                                 sizeof(stored)),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
        gui::TestWindow window(L"restored", 100, 100);
        ShowWindow(window.get(), SW_HIDE);
        RestoreWindowPlacement(key, "TestWndPos", window.get(), SW_SHOWDEFAULT);
        gui::PumpMessages(50);
        RECT shown = {};
        GetWindowRect(window.get(), &shown);
        EXPECT_EQ(shown.left, c.shown.left) << c.what;
        EXPECT_EQ(shown.top, c.shown.top) << c.what;
        EXPECT_EQ(shown.right, c.shown.right) << c.what;
        EXPECT_EQ(shown.bottom, c.shown.bottom) << c.what;
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

TEST(WindowsHelpers, CentreWindowOverReference) {
    gui::TestWindow reference(L"reference", 600, 400);
    gui::TestWindow child(L"centred", 200, 100);
    SetWindowPos(reference.get(), nullptr, 100, 100, 600, 400, SWP_NOZORDER);
    CentreWindow(child.get(), reference.get());
    RECT r;
    GetWindowRect(child.get(), &r);
    EXPECT_EQ(r.left, 400 - 100);
    EXPECT_EQ(r.top, 300 - 50);
}

TEST(ProgressDialog, DelayedShowingAndCancel) {
    gui::TestWindow owner(L"owner", 400, 300);
    HWND dialog = OpenProgressDialog(GetModuleHandleA(nullptr), owner.get(), "Working", 200);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CurrentProgressDialog(), dialog);
    EXPECT_FALSE(ProgressCancelled());
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(gui::WindowText(dialog), "Working");
    EXPECT_NE(GetDlgItem(dialog, IDC_PROGRESS_BAR), nullptr);
    EXPECT_NE(GetDlgItem(dialog, IDC_PROGRESS_TEXT), nullptr);
    EXPECT_TRUE(gui::PumpUntil([&] { return IsWindowVisible(dialog) != FALSE; }, 3000));
    // Cancel: the flag is set and the caller destroys the window.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpProgressMessages(dialog);
    EXPECT_TRUE(ProgressCancelled());
    DestroyWindow(dialog);
    EXPECT_EQ(CurrentProgressDialog(), nullptr);
    // Opening another clears the flag; without a delay it shows at once.
    HWND again = OpenProgressDialog(GetModuleHandleA(nullptr), owner.get(), nullptr, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(ProgressCancelled());
    EXPECT_TRUE(IsWindowVisible(again));
    DestroyWindow(again);
}

}  // namespace
