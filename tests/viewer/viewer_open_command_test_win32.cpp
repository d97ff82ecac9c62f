// The viewer's Open command through the real open dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/options.h"
#include "resources/resource.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"
#include "viewer/viewer_window.h"

namespace {

// Fills a folder of fixed name under the temp path with four 16 by 16 bitmaps of 24 bits: a and b
// for the starting list, x and y for the dialog to pick. GetTempPathA ends its result with a
// backslash, so the name is appended directly.
std::string MakeFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string folder = std::string(temp) + "PixoraViewerOpen";
    MakeFolderPath(folder.c_str());
    for (const char* name : {"a.bmp", "b.bmp", "x.bmp", "y.bmp"}) {
        BmpLayout layout;
        layout.width = 16;
        layout.height = 16;
        layout.bits = 24;
        layout.pixels = StoreRows(std::vector<uint32_t>(16 * 16, 0x4080C0), 16, 16, 24, false);
        WriteFileBytes(folder + "\\" + name, BuildBmp(layout));
    }
    return folder;
}

// Cuts the path after its last backslash, or gives the whole name when there is none. An index
// without a document gives an empty string, so a short list fails the comparison instead of
// crashing.
std::string NameAt(ViewerWindow& viewer, int index) {
    ImageDocument* d = viewer.List().At(index);
    if (!d) return "";
    const char* slash = std::strrchr(d->FileName(), '\\');
    return slash ? slash + 1 : d->FileName();
}

TEST(ViewerOpenCommand, ChosenFilesGoAfterTheCurrentOneAndTheDialogStateIsKept) {
    const std::string folder = MakeFolder();
    // The command writes its results back into this object, which the checks below read, so it has
    // to outlive the viewer.
    Options options;
    options.AutoSizeWindow = 0;
    std::strcpy(options.OpenFolder, folder.c_str());
    options.ShowOpenPreview = 1;
    options.OpenDefFilter = 0;
    auto viewer = std::make_unique<ViewerWindow>(GetModuleHandleA(nullptr), options);
    ASSERT_TRUE(viewer->Create(nullptr, nullptr));
    StringList names;
    names.Add((folder + "\\a.bmp").c_str());
    names.Add((folder + "\\b.bmp").c_str());
    ASSERT_TRUE(viewer->OpenList(names, 0, placement::kReplace, 0));

    // Set up before the command is given: OnCommand returns only after the dialog has closed, so
    // the steps have to run while it is open.
    gui::DialogSteps driver("Open files", {[](HWND d) {
                                               HWND types = GetDlgItem(d, cmb1);
                                               SendMessageA(types, CB_SETCURSEL, 1, 0);
                                               // CB_SETCURSEL does not notify the parent, so the
                                               // two messages a user's choice would cause are sent
                                               // by hand.
                                               for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK}) {
                                                   SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb1, code),
                                                                reinterpret_cast<LPARAM>(types));
                                               }
                                               return true;
                                           },
                                           [](HWND d) { return TypeNames(d, "\"x.bmp\" \"y.bmp\""); },
                                           [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    viewer->OnCommand(IDM_OPEN);
    EXPECT_TRUE(driver.Finished());

    // The pair lands between a.bmp and b.bmp, y.bmp first although it was typed second, and the
    // viewer moves to index 1, the first of the new files.
    ASSERT_EQ(viewer->List().Count(), 4);
    EXPECT_EQ(NameAt(*viewer, 0), "a.bmp");
    EXPECT_EQ(NameAt(*viewer, 1), "y.bmp");
    EXPECT_EQ(NameAt(*viewer, 2), "x.bmp");
    EXPECT_EQ(NameAt(*viewer, 3), "b.bmp");
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    // The folder went in without a trailing backslash and comes back with one.
    EXPECT_EQ(std::string(options.OpenFolder), folder + "\\");
    EXPECT_EQ(options.OpenDefFilter, 1);
    EXPECT_EQ(options.ShowOpenPreview, 1);
    viewer.reset();
}

}  // namespace
