// The real program walks through every picture of the public conformance
// sets, good, odd and broken ones alike: each is shown or reports its error,
// the program neither stops nor hangs nor opens a box. Without the sets
// beside the project the test skips.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "imagelib/image_kind.h"
#include "resources/resource.h"
#include "tests/app/program_driver.h"

namespace {

using driver::Program;

// The sets' root as a Windows path on Wine's drive for the whole file system.
std::string CorpusRoot() {
    std::string path = std::string("Z:") + PIXORA_SOURCE_DIR + "/../shared/corpora";
    std::replace(path.begin(), path.end(), '/', '\\');
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    return n && n < sizeof(full) ? std::string(full) : path;
}

// Every folder under root that holds files, root first.
void FoldersWithFiles(const std::string& root, std::vector<std::string>* out) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((root + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    bool files = false;
    std::vector<std::string> folders;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(root + "\\" + name);
        else
            files = true;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    if (files) out->push_back(root);
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) FoldersWithFiles(folder, out);
}

// "i/N" of the status bar's first part; false when it reads otherwise.
bool ParsePosition(const std::string& text, int* index, int* count) {
    return std::sscanf(text.c_str(), "%d/%d", index, count) == 2;
}

// True once the shown picture is decoded ("Loaded in") or the status bar
// shows one of the library's error texts.
bool Finished(HWND viewer) {
    if (driver::ViewerProgressText(viewer).rfind("Loaded in ", 0) == 0) return true;
    for (int part = 1; part < 7; ++part) {
        const std::string text = driver::ViewerStatusText(viewer, part);
        for (ImageError code = 1; code < 256; ++code)
            if (text == ErrorText(code)) return true;
    }
    return false;
}

// One test per format's sets, so that each holds the screen and the
// program's DDE name for a few seconds only.
class CorpusProgram : public testing::TestWithParam<const char*> {};

TEST_P(CorpusProgram, EveryPictureIsShownOrReportsItsError) {
    const std::string root = CorpusRoot();
    if (GetFileAttributesA((root + "\\README.md").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "conformance images not present";
    std::vector<std::string> folders;
    FoldersWithFiles(root + "\\" + GetParam(), &folders);
    driver::ProgramLock lock;
    int shown = 0;
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Program program;
        ASSERT_TRUE(program.Start("\"" + folder + "\\*.*\""));
        // A folder without pictures ends with the program's box.
        HWND viewer = program.WaitForViewer(5000);
        if (!viewer) {
            HWND box = program.WaitForMessageBox(2000);
            ASSERT_TRUE(box) << "neither a viewer nor a message";
            driver::PressOk(box);
            EXPECT_EQ(program.WaitForExit(10000), 1u);
            continue;
        }
        int index = 0, count = 0;
        for (int i = 1;; ++i) {
            const DWORD start = GetTickCount();
            std::string position;
            while (!ParsePosition(position = driver::ViewerStatusText(viewer, 0), &index, &count) || index != i) {
                ASSERT_LT(GetTickCount() - start, 10000u) << "file " << i << " never shown; status: " << position;
                ASSERT_EQ(program.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE)) << "ended at file " << i;
                ASSERT_FALSE(driver::WaitForWindow(program.Pid(), L"#32770", true, 0))
                    << "a box at file " << i << " (" << driver::ViewerStatusText(viewer, 1) << ")";
                Sleep(10);
            }
            while (!Finished(viewer)) {
                ASSERT_LT(GetTickCount() - start, 30000u) << "never finished " << driver::ViewerStatusText(viewer, 1);
                Sleep(10);
            }
            ++shown;
            if (i >= count) break;
            PostMessageW(viewer, WM_COMMAND, IDM_NEXT_IMAGE, 0);
        }
        EXPECT_EQ(program.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
        EXPECT_EQ(program.Close(), 0u);
    }
    EXPECT_GT(shown, 0) << "no pictures under " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sets, CorpusProgram,
                         testing::Values("bmp", "gif", "iff", "jpeg", "misc", "pcx", "png", "psd", "tga", "tiff"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
