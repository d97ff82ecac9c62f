// The viewer's file commands on the file shown: delete (the recycle bin, the
// modifier keys, the shell's question, leaving the removed file), rename,
// describe, copy to and move to, and the description a saved copy takes.
#include "tests/viewer/viewer_fixture.h"

#include "filedata/description_file.h"
#include "resources/resource.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/shell_files.h"

namespace {

using viewer_test::ViewerTest;

using gui::DialogWith;

// Brings the dialog holding controlId to the front and presses key there.
gui::DialogSteps::Step PressWhere(int controlId, WORD key) {
    return [controlId, key] {
        HWND d = DialogWith(controlId);
        if (!d || !gui::ToFront(d)) return false;
        gui::PressKey(key);
        return true;
    };
}

// Types text into the control over what it held, as a user does: a click
// into it, Home, Shift+End, the text. Typed again until the field holds it:
// under load another program can take the keys away halfway, and a
// half-typed folder would send the file elsewhere.
gui::DialogSteps::Step TypeWhere(int controlId, const std::wstring& text) {
    return [controlId, text] {
        HWND d = DialogWith(controlId);
        if (!d || !gui::ToFront(d)) return false;
        HWND edit = GetDlgItem(d, controlId);
        if (HWND inner = FindWindowExA(edit, nullptr, "Edit", nullptr)) edit = inner;  // a combo box's edit
        gui::ClickControl(edit);
        gui::PumpMessages(50);
        gui::PressKey(VK_HOME);
        gui::PressKey(VK_END, {VK_SHIFT});
        gui::PumpMessages(50);
        gui::TypeText(text);
        gui::PumpMessages(100);
        return gui::WindowTextW(edit) == text;
    };
}

// Clicks the button of the dialog that has it.
gui::DialogSteps::Step ClickWhere(int buttonId) {
    return [buttonId] {
        HWND d = DialogWith(buttonId);
        if (!d || !gui::ToFront(d)) return false;
        gui::ClickControl(GetDlgItem(d, buttonId));
        return true;
    };
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void HoldKey(int key, bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

// A viewer whose hooks are recorded instead of ending the run.
class RecordingViewer : public ViewerWindow {
public:
    using ViewerWindow::ViewerWindow;
    std::vector<std::string> deleted, changed;
    int exits = 0, browses = 0;

protected:
    void FileDeleted(const char* path) override { deleted.push_back(path); }
    void FileChanged(const char* path) override { changed.push_back(path); }
    void Exit() override { ++exits; }
    void Browse(bool) override { ++browses; }
};

class ViewerFileCommandsTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        viewer.reset();
        auto recording = std::make_unique<RecordingViewer>(GetModuleHandleA(nullptr), options);
        hooks = recording.get();
        viewer = std::move(recording);
        ASSERT_TRUE(viewer->Create(nullptr, nullptr));
    }
    void TearDown() override {
        HoldKey(VK_SHIFT, false);
        HoldKey(VK_CONTROL, false);
        ViewerTest::TearDown();
    }
    void Command(int id) {
        viewer->OnCommand(id);
        Settle();
    }
    RecordingViewer* hooks = nullptr;
};

// Where the file goes by NoRecycle and Shift, whether the shell asks by
// ConfirmDelete and Ctrl, and what answering No leaves.
TEST_F(ViewerFileCommandsTest, DeleteByTheOptionsAndTheKeysHeld) {
    const std::string trash = gui::TrashFolder();
    if (trash.empty()) GTEST_SKIP() << "no Linux home folder";
    HoldScreen();
    struct Case {
        const char* what;
        int noRecycle, confirm;
        bool shift, ctrl;
        WORD answer;  // 0: no question expected
        bool binned, gone;
    } cases[] = {
        {"to the bin", 0, 0, false, false, 0, true, true},
        {"Shift bypasses the bin", 0, 0, true, false, 0, false, true},
        {"NoRecycle", 1, 0, false, false, 0, false, true},
        {"Ctrl asks nothing", 0, 1, false, true, 0, true, true},
        {"confirmed", 1, 1, false, false, 'Y', false, true},
        {"refused", 1, 1, false, false, VK_ESCAPE, false, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "del" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(row++) + ".bmp";
        const std::string path = folder + "\\" + name;
        ASSERT_TRUE(CopyFileA((folder + "\\big.bmp").c_str(), path.c_str(), FALSE));
        // The big picture is still being decoded when the command comes.
        ASSERT_TRUE(OpenNoSettle({path, folder + "\\a.bmp"}));
        options.NoRecycle = c.noRecycle;
        options.ConfirmDelete = c.confirm;
        HoldKey(VK_SHIFT, c.shift);
        HoldKey(VK_CONTROL, c.ctrl);
        bool asked = false;
        {
            std::vector<gui::DialogSteps::Step> steps;
            if (c.answer)
                steps.push_back([&] {
                    HWND box = DialogWith(IDNO);
                    if (!box || !gui::ToFront(box)) return false;
                    asked = true;
                    gui::PressKey(c.answer);
                    return true;
                });
            gui::DialogSteps driver(steps, 15000);
            viewer->OnCommand(IDM_DELETE);
            EXPECT_TRUE(driver.Finished());
        }
        HoldKey(VK_SHIFT, false);
        HoldKey(VK_CONTROL, false);
        Settle();
        EXPECT_EQ(asked, c.answer != 0);
        EXPECT_EQ(Exists(path), !c.gone);
        const std::string binned = trash + "\\files\\" + name;
        EXPECT_EQ(Exists(binned), c.binned);
        DeleteFileA(binned.c_str());
        DeleteFileA((trash + "\\info\\" + name + ".trashinfo").c_str());
        if (c.gone) {
            EXPECT_EQ(ListNames(), std::vector<std::string>{"a.bmp"});
            EXPECT_EQ(CurrentName(), "a.bmp");
            EXPECT_EQ(hooks->deleted, std::vector<std::string>{path});
        } else {
            // Kept, and its interrupted decoding done again.
            EXPECT_EQ(ListNames(), (std::vector<std::string>{name, "a.bmp"}));
            ASSERT_EQ(CurrentName(), name);
            EXPECT_FALSE(viewer->CurrentDocument()->IsLoading());
            EXPECT_EQ(viewer->CurrentDocument()->LastError(), imgerr::kNone);
            EXPECT_EQ(viewer->CurrentDocument()->NativeWidth(), 1600);
            EXPECT_TRUE(hooks->deleted.empty());
            DeleteFileA(path.c_str());
        }
        EXPECT_EQ(hooks->exits + hooks->browses, 0);
        hooks->deleted.clear();
    }
}

// With ExitAfterDelete: the program ends when it was opened from the command
// line, the browser comes back when the only file went, else the next file
// is shown; moving to another file first forgets the wish.
class ExitAfterDeleteTest : public ViewerFileCommandsTest {
protected:
    void Configure() override {
        options.ExitAfterDelete = 1;
        options.ConfirmDelete = 0;
        options.NoRecycle = 1;
    }
};

TEST_F(ExitAfterDeleteTest, LeavesByWhereTheViewerCameFrom) {
    HoldScreen();  // its windows show
    struct Case {
        const char* what;
        bool fromBrowser;
        int files;
        bool navigateFirst;
        int exits, browses;
        bool hidden;
    } cases[] = {
        {"from the command line", false, 2, false, 1, 0, false},
        {"only file, from the browser", true, 1, false, 0, 1, true},
        {"more files, from the browser", true, 2, false, 0, 0, false},
        {"after moving on", false, 2, true, 0, 0, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh viewer: the wish is taken from the options when it starts.
        viewer.reset();
        auto recording = std::make_unique<RecordingViewer>(GetModuleHandleA(nullptr), options);
        hooks = recording.get();
        viewer = std::move(recording);
        ASSERT_TRUE(viewer->Create(nullptr, nullptr));
        viewer->SetCameFromBrowser(c.fromBrowser);
        const std::string first = folder + "\\x" + std::to_string(row) + ".bmp";
        const std::string second = folder + "\\y" + std::to_string(row++) + ".bmp";
        ASSERT_TRUE(CopyFileA((folder + "\\a.bmp").c_str(), first.c_str(), FALSE));
        ASSERT_TRUE(CopyFileA((folder + "\\b.bmp").c_str(), second.c_str(), FALSE));
        std::vector<std::string> names{first, second};
        names.resize(c.files);
        ASSERT_TRUE(Open(names));
        ShowWindow(viewer->Handle(), SW_SHOWNOACTIVATE);
        if (c.navigateFirst) {
            Command(IDM_NEXT_IMAGE);
            Command(IDM_PREVIOUS_IMAGE);
        }
        Command(IDM_DELETE);
        EXPECT_FALSE(Exists(first));
        EXPECT_EQ(hooks->deleted, std::vector<std::string>{first});
        EXPECT_EQ(hooks->exits, c.exits);
        EXPECT_EQ(hooks->browses, c.browses);
        EXPECT_EQ(IsWindowVisible(viewer->Handle()) == FALSE, c.hidden);
        if (!c.exits && !c.browses) {
            EXPECT_EQ(CurrentName(), viewer_test::FileNamePart(second.c_str()));
        }
        DeleteFileA(second.c_str());
    }
}

TEST_F(ViewerFileCommandsTest, DisableFileOpsSwitchesTheCommandsOff) {
    options.DisableFileOps = 1;
    options.ConfirmDelete = 0;
    ASSERT_TRUE(Open({folder + "\\a.bmp"}));
    Command(IDM_DELETE);
    EXPECT_TRUE(Exists(folder + "\\a.bmp"));
    EXPECT_EQ(ListNames(), std::vector<std::string>{"a.bmp"});
}

// Renamed through dialog 1013: the file, the list, the title and the
// description follow; a name already taken is refused with the system's
// text under "无法更名项目。" and nothing changes.
TEST_F(ViewerFileCommandsTest, RenameTheFileShown) {
    HoldScreen();
    WriteFileBytes(folder + "\\descript.ion", viewer_test::Bytes("a.bmp green one\r\n"));
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    {
        gui::DialogSteps driver({TypeWhere(IDC_RENAME_NAME, L"green.bmp"), PressWhere(IDC_RENAME_NAME, VK_RETURN)});
        Command(IDM_RENAME);
        EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    }
    EXPECT_FALSE(Exists(folder + "\\a.bmp"));
    EXPECT_TRUE(Exists(folder + "\\green.bmp"));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"green.bmp", "b.bmp"}));
    EXPECT_EQ(hooks->changed, std::vector<std::string>{folder + "\\a.bmp"});
    EXPECT_NE(gui::WindowText(viewer->Handle()).find("green.bmp"), std::string::npos);
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne((folder + "\\green.bmp").c_str(), true, &text));
    EXPECT_EQ(text, "green one");

    const std::string caption = gui::Utf8(gui::LoadResourceString(IDS_CANNOT_RENAME_ITEM));
    bool refused = false;
    {
        gui::DialogSteps driver({TypeWhere(IDC_RENAME_NAME, L"b.bmp"), PressWhere(IDC_RENAME_NAME, VK_RETURN), [&] {
                                     HWND box = gui::FindDialog(caption);
                                     if (!box || !gui::ToFront(box)) return false;
                                     refused = true;
                                     gui::PressKey(VK_RETURN);
                                     return true;
                                 }});
        Command(IDM_RENAME);
        EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Exists(folder + "\\green.bmp"));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"green.bmp", "b.bmp"}));
    EXPECT_EQ(viewer_test::ReadAll(folder + "\\b.bmp").size(), viewer_test::SolidBmp(64, 48, 0).size());
}

// The file's description shows in the status bar when the file is shown
// and in dialog 1000; the text typed there goes into the folder's
// descript.ion and the status bar.
TEST_F(ViewerFileCommandsTest, DescribeTheFileShown) {
    HoldScreen();
    WriteFileBytes(folder + "\\descript.ion", viewer_test::Bytes("b.bmp blue\r\na.bmp old words\r\n"));
    auto statusHolds = [&](const char* text) {
        for (int part = 0; part < 7; ++part)
            if (std::string(viewer->Status().Text(part)).find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(Open({folder + "\\a.bmp"}));
    EXPECT_TRUE(statusHolds("old words"));
    std::string offered;
    {
        gui::DialogSteps driver({[&] {
                                     HWND d = DialogWith(IDC_DESCRIBE_TEXT);
                                     if (!d) return false;
                                     offered = gui::WindowText(GetDlgItem(d, IDC_DESCRIBE_TEXT));
                                     return true;
                                 },
                                 TypeWhere(IDC_DESCRIBE_TEXT, L"a green field"), ClickWhere(IDOK)});
        Command(IDM_DESCRIBE);
        EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    }
    EXPECT_EQ(offered, "old words");
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne((folder + "\\a.bmp").c_str(), true, &text));
    EXPECT_EQ(text, "a green field");
    EXPECT_TRUE(DescriptionFile::ReadOne((folder + "\\b.bmp").c_str(), true, &text));
    EXPECT_EQ(text, "blue");
    EXPECT_TRUE(GetFileAttributesA((folder + "\\descript.ion").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(statusHolds("a green field"));
}

// Copied, the file stays in the list; moved, it leaves it and the next one
// is shown.
TEST_F(ViewerFileCommandsTest, CopyToAndMoveTo) {
    HoldScreen();
    const std::string target = folder + "\\target";
    MakeFolderPath(target.c_str());
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    for (int command : {IDM_COPY_TO, IDM_MOVE_TO}) {
        SCOPED_TRACE(command);
        gui::DialogSteps driver(
            {TypeWhere(IDC_TRANSFER_DESTINATION, gui::Wide(target)), PressWhere(IDC_TRANSFER_DESTINATION, VK_RETURN)});
        Command(command);
        EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
        EXPECT_TRUE(Exists(target + "\\a.bmp"));
        if (command == IDM_COPY_TO) {
            EXPECT_TRUE(Exists(folder + "\\a.bmp"));
            EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
            EXPECT_TRUE(hooks->deleted.empty());
            DeleteFileA((target + "\\a.bmp").c_str());
        } else {
            EXPECT_FALSE(Exists(folder + "\\a.bmp"));
            EXPECT_EQ(ListNames(), std::vector<std::string>{"b.bmp"});
            EXPECT_EQ(CurrentName(), "b.bmp");
            EXPECT_EQ(hooks->deleted, std::vector<std::string>{folder + "\\a.bmp"});
        }
    }
    DeleteFileA((target + "\\a.bmp").c_str());
    RemoveDirectoryA(target.c_str());
}

// A picture saved under another name takes the description of its source.
TEST_F(ViewerFileCommandsTest, SaveAsCopiesTheDescription) {
    HoldScreen();  // the save dialog takes the foreground
    WriteFileBytes(folder + "\\descript.ion", viewer_test::Bytes("a.bmp green one\r\n"));
    ASSERT_TRUE(Open({folder + "\\a.bmp"}));
    const std::string target = folder + "\\saved.bmp";
    const std::string title = gui::Utf8(gui::LoadResourceString(IDS_SAVE_IMAGE_AS));
    {
        gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                    TypeNames(dialog, target);
                                    return gui::PostButtonClick(dialog, IDOK);
                                }});
        viewer->OnCommand(IDM_SAVE_AS);
        EXPECT_TRUE(driver.Finished());
    }
    Settle();
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne(target.c_str(), true, &text));
    EXPECT_EQ(text, "green one");
    EXPECT_TRUE(DescriptionFile::ReadOne((folder + "\\a.bmp").c_str(), true, &text));
    EXPECT_EQ(text, "green one");
}

}  // namespace
