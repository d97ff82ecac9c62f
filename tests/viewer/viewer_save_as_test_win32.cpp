// The viewer's Save As: the picture written under the name chosen in the
// save dialog, then listed after the current file and shown.
#include "tests/viewer/viewer_fixture.h"

#include "resources/resource.h"
#include "tests/output/open_dialog_driver.h"

namespace {

using viewer_test::ViewerTest;

TEST_F(ViewerTest, SaveAsUnderAnotherNameShowsTheWrittenFileNext) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    ASSERT_EQ(CurrentName(), "a.bmp");
    options.Convert.outputFormat = kind::kPcx;
    const std::string target = folder + "\\saved.bmp";
    std::string shownName;
    const std::string title = gui::Utf8(gui::LoadResourceString(IDS_SAVE_IMAGE_AS));  // the driver keeps a pointer
    {
        DialogDriver driver(title.c_str(), {[&](HWND dialog) {
                                shownName = FileNameText(dialog);
                                TypeNames(dialog, target);
                                return Press(dialog, IDOK);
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

}  // namespace
