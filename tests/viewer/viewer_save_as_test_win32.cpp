// The viewer's Save As: the picture written under the name chosen in the
// save dialog, then listed after the current file and shown.
#include "tests/viewer/viewer_fixture.h"

#include "resources/resource.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"

namespace {

using viewer_test::ViewerTest;

TEST_F(ViewerTest, SaveAsUnderAnotherNameShowsTheWrittenFileNext) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    ASSERT_EQ(CurrentName(), "a.bmp");
    options.Convert.outputFormat = kind::kPcx;
    const std::string target = folder + "\\saved.bmp";
    std::string shownName;
    const std::string title = gui::Utf8(gui::LoadResourceString(IDS_SAVE_IMAGE_AS));
    {
        gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                    shownName = FileNameText(dialog);
                                    TypeNames(dialog, target);
                                    return gui::PostButtonClick(dialog, IDOK);
                                }});
        viewer->OnCommand(IDM_SAVE_AS);
        EXPECT_TRUE(driver.Finished());
    }
    Settle();
    // The dialog started on the current file in its own format.
    EXPECT_NE(shownName.find("a.bmp"), std::string::npos) << shownName;
    EXPECT_EQ(options.Convert.outputFormat, kind::kBmp);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "saved.bmp", "b.bmp"}));
    EXPECT_EQ(CurrentName(), "saved.bmp");
    EXPECT_EQ(viewer_test::ReadAll(target).size(), viewer_test::ReadAll(folder + "\\a.bmp").size());
    EXPECT_STREQ(options.OpenFolder, folder.c_str());
}

// Saved over the file shown, after the overwrite question: the file is read
// anew and stays where it was in the list.
TEST_F(ViewerTest, SaveAsUnderTheSameNameReloadsTheFileShown) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    ASSERT_EQ(CurrentName(), "a.bmp");
    const std::string title = gui::Utf8(gui::LoadResourceString(IDS_SAVE_IMAGE_AS));
    {
        // The save dialog, then its question whether to replace a.bmp.
        gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) { return gui::PostButtonClick(dialog, IDOK); },
                                                [&](HWND dialog) {
                                                    if (!GetDlgItem(dialog, IDYES)) return false;
                                                    return gui::PostButtonClick(dialog, IDYES);
                                                }});
        viewer->OnCommand(IDM_SAVE_AS);
        EXPECT_TRUE(driver.Finished());
    }
    Settle();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(CurrentName(), "a.bmp");
    ASSERT_NE(viewer->CurrentDocument(), nullptr);
    EXPECT_EQ(viewer->CurrentDocument()->LastError(), imgerr::kNone);
    EXPECT_EQ(viewer->CurrentDocument()->NativeWidth(), 80);
}

}  // namespace
