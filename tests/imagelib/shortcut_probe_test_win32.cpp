// Shortcuts to images are probed and loaded through their targets.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "imagelib/image_document.h"
#include "imagelib/probes.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/shell_files.h"

namespace {

TEST(ShortcutProbe, ShortcutToABitmapIsProbedAndLoaded) {
    // COM is started before any shortcut work, since the shell's link objects are COM objects.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.pixels = StoreRows({0x102030, 0x405060, 0x708090, 1, 2, 3}, 3, 2, 24, false);
    char full[MAX_PATH];
    const std::string target = FixturePath("probe_shortcut_target.bmp");
    ASSERT_TRUE(WriteFileBytes(target, BuildBmp(layout)));
    // The link gets an absolute target, so following it does not depend on the current directory.
    // A zero return is the call's failure value.
    ASSERT_NE(::GetFullPathNameA(target.c_str(), MAX_PATH, full, nullptr), 0u);
    const std::string link = FixturePath("probe_picture.lnk");
    char fullLink[MAX_PATH];
    ASSERT_NE(::GetFullPathNameA(link.c_str(), MAX_PATH, fullLink, nullptr), 0u);
    ASSERT_TRUE(gui::MakeShortcut(fullLink, full));

    ImageInfo info;
    ASSERT_TRUE(ProbeFile(fullLink, &info));
    EXPECT_EQ(info.kind, kind::kBmp);
    EXPECT_EQ(info.width, 3);

    // The size expected below is that of the bitmap, 3 by 2, so the link's own bytes cannot pass
    // for it.
    ImageDocument document(fullLink);
    ASSERT_TRUE(document.LoadAll(LoadRequest())) << document.ErrorText();
    EXPECT_EQ(document.Width(), 3);
    EXPECT_EQ(document.Height(), 2);
    // The document's destructor runs only at the closing brace, after CoUninitialize, so its
    // contents are released here first.
    document.ReleaseAll();
    ::CoUninitialize();
}

}  // namespace
