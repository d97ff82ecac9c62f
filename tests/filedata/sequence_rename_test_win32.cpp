// Sequence rename on real files: dialog 120 driven by keys and clicks, its
// checks and messages, and renaming through temporary names with failures
// that the file system really gives.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/settings_key.h"
#include "filedata/history_list.h"
#include "filedata/sequence_rename.h"
#include "resources/resource.h"
#include "tests/filedata/temp_folder.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Runs sequence rename against real files, the registry and the real dialog. A test first builds a
// DialogSteps object, then makes a call that blocks in a modal loop; the steps run during that
// loop, work the dialog and record what they see, and the checks follow once the call has
// returned. ShowSequenceRenameDialog only asks for a template and start, RenameInSequence only
// renames, and RunSequenceRename does both. Files are passed by bare name, so the calls depend on
// the current directory being the test's TempFolder.
const char kDialogCaption[] = "自动更名";
// Shared by two message boxes: the one about forbidden characters and the one shown when a new
// name cannot be given.
const char kRenameCaption[] = "重新命名";
// A path of the tests' own, because the fixture deletes the whole tree under it.
const char kSettingsPath[] = "Software\\Tessel Works\\Pixora32 Tests\\Sequence rename";

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

std::string LoadUtf8(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// Reads one cell of the list: column 0 holds the old name, column 1 the previewed new one. The
// message takes the row in its WPARAM and only the column and buffer from the item.
std::string RowText(HWND dialog, int row, int column) {
    char text[MAX_PATH] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessageA(dialog, IDC_RENAME_LIST, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string TemplateText(HWND dialog) { return gui::WindowText(GetDlgItem(dialog, IDC_RENAME_TEMPLATE)); }

// Replaces the template by typing it, as a user does after selecting the old one.
gui::DialogSteps::Step TypeTemplate(const std::wstring& text) {
    // The text is captured by value, since the step runs long after this function has returned. It
    // gives false until the dialog is up and in front, because typed keys go to whichever window
    // is in the foreground.
    return [text] {
        HWND d = gui::FindDialog(kDialogCaption);
        if (!d || !gui::ToFront(d)) return false;
        HWND combo = GetDlgItem(d, IDC_RENAME_TEMPLATE);
        SetFocus(combo);
        // The range 0 to -1 selects the whole text, so the first typed character replaces the old
        // template.
        SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        gui::TypeText(text);
        return true;
    };
}

// The test function receives the window with that caption and may return false to keep waiting,
// for instance until a preview has caught up.
gui::DialogSteps::Step WaitFor(std::function<bool(HWND)> test, const char* caption = kDialogCaption) {
    return gui::InDialog(caption, std::move(test));
}

// Clears the stored settings before and after each test, so a run that was broken off cannot pass
// its history on to the next. The screen lock is a member, so it is taken before SetUp and given
// up after TearDown.
class SequenceRenameTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsPath); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsPath); }

    gui::ScreenLock screen_;
};

TEST_F(SequenceRenameTest, PreviewFollowsTypingAndOkStoresTheHistory) {
    TempFolder folder("seqdialog");
    {
        // The inner scope destroys the writing key before the dialog opens the same path.
        RegistrySettingsKey key(kSettingsPath, RegistrySettingsKey::kWrite);
        SaveHistory(key, kRenameTemplateHistory, {"old#", "PIC##."});
    }
    // Declared before the steps, whose lambdas hold references to them, and so destroyed after
    // them.
    std::string startTemplate, startNumber, firstNew, secondNew, typedNew, doubleClicked;
    LRESULT historyCount = 0;
    gui::DialogSteps steps({
        WaitFor([&](HWND d) {
            // Read before any typing: the template comes from the first file, img0012.jpg, so the
            // rows count on from 12.
            startTemplate = TemplateText(d);
            startNumber = gui::WindowText(GetDlgItem(d, IDC_RENAME_START));
            firstNew = RowText(d, 0, 1);
            secondNew = RowText(d, 1, 1);
            historyCount = SendDlgItemMessageA(d, IDC_RENAME_TEMPLATE, CB_GETCOUNT, 0, 0);
            return true;
        }),
        TypeTemplate(L"pic##."),
        WaitFor([&](HWND d) {
            // Keeps the step waiting until the list reflects the typed template. The second row
            // counts 13, and the final "." drops its .gif.
            typedNew = RowText(d, 1, 1);
            return typedNew == "pic13";
        }),
        [&] {
            // A double click on the second row takes its name's template.
            HWND d = gui::FindDialog(kDialogCaption);
            if (!d || !gui::ToFront(d)) return false;
            HWND list = GetDlgItem(d, IDC_RENAME_LIST);
            RECT row;
            // The rectangle is in the list's client coordinates; the click lands 10 pixels inside
            // the label, at half the row's height.
            ListView_GetItemRect(list, 1, &row, LVIR_LABEL);
            gui::ClickControl(list, row.left + 10, row.top + (row.bottom - row.top) / 2, 2);
            return true;
        },
        WaitFor([&](HWND d) { return TemplateText(d) == "b#"; }),
        WaitFor([&](HWND d) {
            doubleClicked = RowText(d, 0, 1);
            gui::SaveScreenshot(d, gui::ScreenshotPath("sequence_rename_dialog.bmp"));
            return true;
        }),
        TypeTemplate(L"pic##."),
        gui::PressIn(kDialogCaption, VK_RETURN),
    });
    SequenceChoice choice;
    ASSERT_TRUE(ShowSequenceRenameDialog(Instance(), nullptr, {"img0012.jpg", "b7.gif"}, kSettingsPath, &choice));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(startTemplate, "img####");
    EXPECT_EQ(startNumber, "12");
    EXPECT_EQ(firstNew, "img0012.jpg");
    EXPECT_EQ(secondNew, "img0013.gif");  // each file keeps its own extension
    EXPECT_EQ(historyCount, 2);
    EXPECT_EQ(doubleClicked, "b7.jpg");  // b7.gif gives b# from 7
    EXPECT_EQ(choice.templateText, "pic##.");
    // Typing pic##. over b# changes the template alone; the 7 set by the double click stays.
    EXPECT_EQ(choice.start, 7u);
    RegistrySettingsKey key(kSettingsPath, RegistrySettingsKey::kRead);
    // The combo box's exact search ignores case: PIC##. gives way to pic##.
    EXPECT_EQ(LoadHistory(key, kRenameTemplateHistory), (std::vector<std::string>{"pic##.", "old#"}));
}

// Tries a template without a field, then one with a ":", and dismisses the message after each.
// That the later steps find the dialog again proves that neither attempt closed it; Escape ends it
// at last.
TEST_F(SequenceRenameTest, BadTemplatesKeepTheDialogOpen) {
    TempFolder folder("seqbad");
    std::string noHashText, badCharText;
    DWORD selection = 0;
    bool focusOnTemplate = false;
    gui::DialogSteps steps({
        TypeTemplate(L"holiday"),
        gui::PressIn(kDialogCaption, VK_RETURN),
        WaitFor(
            [&](HWND box) {
                noHashText = gui::MessageText(box);
                return true;
            },
            "Pixora 32"),
        gui::PressIn("Pixora 32", VK_RETURN),
        TypeTemplate(L"ab#:c"),
        gui::PressIn(kDialogCaption, VK_RETURN),
        WaitFor(
            [&](HWND box) {
                badCharText = gui::MessageText(box);
                return true;
            },
            kRenameCaption),
        gui::PressIn(kRenameCaption, VK_RETURN),
        WaitFor([&](HWND d) {
            // The dialog still exists beneath the message box, so wait for the box to go before
            // reading selection and focus.
            if (gui::FindDialog(kRenameCaption)) return false;
            HWND combo = GetDlgItem(d, IDC_RENAME_TEMPLATE);
            // The selection comes back packed in one value, start in the low word and end in the
            // high word. In "ab#:c" the colon spans 3 to 4.
            selection = static_cast<DWORD>(SendMessageA(combo, CB_GETEDITSEL, 0, 0));
            HWND focus = GetFocus();
            // The combo box hands the focus to its edit child, so either window counts.
            focusOnTemplate = focus == combo || GetParent(focus) == combo;
            return true;
        }),
        gui::PressIn(kDialogCaption, VK_ESCAPE),
    });
    SequenceChoice choice;
    EXPECT_FALSE(ShowSequenceRenameDialog(Instance(), nullptr, {"a.jpg"}, kSettingsPath, &choice));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(noHashText, LoadUtf8(IDS_SEQUENCE_NEEDS_HASH));
    EXPECT_EQ(badCharText, LoadUtf8(IDS_NAME_CHARACTERS));
    EXPECT_EQ(LOWORD(selection), 3);  // the ":" is selected
    EXPECT_EQ(HIWORD(selection), 4);
    EXPECT_TRUE(focusOnTemplate);
    RegistrySettingsKey key(kSettingsPath, RegistrySettingsKey::kRead);
    // Neither a rejected template nor a cancelled dialog leaves an entry in the history.
    EXPECT_TRUE(LoadHistory(key, kRenameTemplateHistory).empty());
}

TEST_F(SequenceRenameTest, ClashAskedThenRenamedAroundTheOtherFile) {
    TempFolder folder("seqclash");
    // Each file contains its own original name, so reading it later tells which file ended up
    // under which name.
    for (const char* name : {"p.jpg", "q.jpg", "r.jpg", "a02.jpg"}) TempFolder::Write(folder / name, name);
    std::string question;
    gui::DialogSteps steps({
        TypeTemplate(L"a##"),
        [] {
            HWND d = gui::FindDialog(kDialogCaption);
            if (!d || !gui::ToFront(d)) return false;
            // p.jpg has no digits and so proposes 0. The field is emptied first, so that the typed
            // 1 is its whole content.
            SetDlgItemTextA(d, IDC_RENAME_START, "");
            SetFocus(GetDlgItem(d, IDC_RENAME_START));
            gui::TypeText(L"1");
            return true;
        },
        gui::PressIn(kDialogCaption, VK_RETURN),
        WaitFor(
            [&](HWND box) {
                question = gui::MessageText(box);
                return true;
            },
            "Pixora 32"),
        gui::PressIn("Pixora 32", VK_RETURN),  // OK: rename around it
    });
    std::vector<RenamedFile> renamed;
    ASSERT_TRUE(RunSequenceRename(Instance(), nullptr, {"p.jpg", "q.jpg", "r.jpg"}, kSettingsPath, &renamed));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(question, LoadUtf8(IDS_SEQUENCE_NAME_CLASH));
    ASSERT_EQ(renamed.size(), 3u);
    EXPECT_EQ(renamed[0].newName, "a01.jpg");
    EXPECT_EQ(renamed[1].newName, "a03.jpg");
    EXPECT_EQ(renamed[2].newName, "a04.jpg");
    EXPECT_EQ(TempFolder::Read(folder / "a01.jpg"), "p.jpg");
    // The foreign file must keep its content; number 2 is passed over, not overwritten.
    EXPECT_EQ(TempFolder::Read(folder / "a02.jpg"), "a02.jpg");
    EXPECT_EQ(TempFolder::Read(folder / "a04.jpg"), "r.jpg");
}

// Folders and names that do not exist are filtered out before the dialog opens, which leaves one
// row of the three names passed in.
TEST_F(SequenceRenameTest, OnlyPlainFilesAreOffered) {
    TempFolder folder("seqplain");
    TempFolder::Write(folder / "a.jpg", "a");
    CreateDirectoryA((folder / "sub").c_str(), nullptr);
    std::vector<std::string> rows;
    gui::DialogSteps steps({
        WaitFor([&](HWND d) {
            const int count = static_cast<int>(SendDlgItemMessageA(d, IDC_RENAME_LIST, LVM_GETITEMCOUNT, 0, 0));
            // The step succeeds on its first run, so the rows are collected just once.
            for (int i = 0; i < count; ++i) rows.push_back(RowText(d, i, 0));
            return true;
        }),
        gui::PressIn(kDialogCaption, VK_ESCAPE),
    });
    std::vector<RenamedFile> renamed;
    EXPECT_FALSE(RunSequenceRename(Instance(), nullptr, {"sub", "a.jpg", "missing.jpg"}, kSettingsPath, &renamed));
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(rows, (std::vector<std::string>{"a.jpg"}));
    // Nothing to offer: no dialog at all.
    EXPECT_FALSE(RunSequenceRename(Instance(), nullptr, {"sub"}, kSettingsPath, &renamed));
}

TEST_F(SequenceRenameTest, RenamesInSelectionOrderAndSwaps) {
    TempFolder folder("seqorder");
    TempFolder::Write(folder / "b.jpg", "B");
    TempFolder::Write(folder / "a.jpg", "A");
    std::vector<RenamedFile> renamed;
    // No dialog here: the template and start are passed in directly, and b.jpg gets 1 because it
    // was selected first.
    ASSERT_TRUE(RenameInSequence(Instance(), nullptr, {"b.jpg", "a.jpg"}, {"#", 1}, &renamed));
    EXPECT_EQ(TempFolder::Read(folder / "1.jpg"), "B");
    EXPECT_EQ(TempFolder::Read(folder / "2.jpg"), "A");

    // Each file wants the name the other still holds, so a direct move of 2.jpg to 1.jpg would hit
    // an existing file. Moving both to temporary names first frees the two names.
    ASSERT_TRUE(RenameInSequence(Instance(), nullptr, {"2.jpg", "1.jpg"}, {"#", 1}, &renamed));
    EXPECT_EQ(TempFolder::Read(folder / "1.jpg"), "A");
    EXPECT_EQ(TempFolder::Read(folder / "2.jpg"), "B");
    // Comparing lengths makes the order of the listing irrelevant, while a leftover file would
    // still lengthen it.
    EXPECT_EQ(TempFolder::Listing(folder.path()).size(), std::string("1.jpg;2.jpg;").size());  // no qrn*.tmp left
}

// At the moment of failure the first file has its new name and the other two still have temporary
// ones, so the way back has to undo both kinds of move.
TEST_F(SequenceRenameTest, FailureInThePhaseOfNewNamesLeavesEveryOldName) {
    TempFolder folder("seqfail");
    // The second file's new name is longer than a file name may be, so its
    // move fails after the first file already has its new name.
    const std::string longExtension = "x." + std::string(200, 'e');
    TempFolder::Write(folder / "first.jpg", "1");
    TempFolder::Write(folder / longExtension, "2");
    TempFolder::Write(folder / "third.jpg", "3");
    const std::string before = TempFolder::Listing(folder.path());
    std::string errorCaptionSeen;
    gui::DialogSteps steps({
        WaitFor(
            [&](HWND) {
                // Runs only once a window with this caption is found, so storing the constant
                // records that the message appeared.
                errorCaptionSeen = kRenameCaption;
                return true;
            },
            kRenameCaption),
        gui::PressIn(kRenameCaption, VK_RETURN),
    });
    // The second new name would have 60 + 1 + 1 + 200 = 262 characters, above the 255 a file name
    // may have; its old name, with 202, still fits.
    const SequenceChoice choice = {std::string(60, 'n') + "#", 1};
    std::vector<RenamedFile> renamed;
    EXPECT_FALSE(RenameInSequence(Instance(), nullptr, {"first.jpg", longExtension, "third.jpg"}, choice, &renamed));
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(errorCaptionSeen, kRenameCaption);
    // A failed run reports no renamed files, not even the first, whose move had worked before it
    // was undone.
    EXPECT_TRUE(renamed.empty());
    EXPECT_EQ(TempFolder::Listing(folder.path()), before);
    EXPECT_EQ(TempFolder::Read(folder / "first.jpg"), "1");
    EXPECT_EQ(TempFolder::Read(folder / longExtension), "2");
}

// a.jpg already has its temporary name when the move of b.jpg fails, so it must be moved back;
// c.jpg has not had its turn yet.
TEST_F(SequenceRenameTest, FailureInThePhaseOfTemporaryNamesMovesBack) {
    TempFolder folder("seqtemp");
    TempFolder::Write(folder / "a.jpg", "A");
    TempFolder::Write(folder / "c.jpg", "C");
    // b.jpg is gone (taken by another program) when its turn comes.
    std::string caption;
    gui::DialogSteps steps({
        [&] {
            // The caption names the failing call; find it by its start.
            HWND found = nullptr;
            // The caption goes on with a temporary name the test cannot know in advance, so the
            // windows are compared by its first 9 characters, "MoveFile(". The callback cannot
            // capture anything and hands the window back through its LPARAM.
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND w, LPARAM p) -> BOOL {
                    char text[300] = {};
                    GetWindowTextA(w, text, sizeof text);
                    if (IsWindowVisible(w) && std::strncmp(text, "MoveFile(", 9) == 0) {
                        *reinterpret_cast<HWND*>(p) = w;
                        // FALSE ends the enumeration at the first match.
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&found));
            // The box must be in front, or the Enter key would go to another window and leave the
            // call blocked.
            if (!found || !gui::ToFront(found)) return false;
            caption = gui::WindowText(found);
            gui::PressKey(VK_RETURN);
            return true;
        },
    });
    std::vector<RenamedFile> renamed;
    EXPECT_FALSE(RenameInSequence(Instance(), nullptr, {"a.jpg", "b.jpg", "c.jpg"}, {"n#", 1}, &renamed));
    EXPECT_TRUE(steps.Finished());
    // These 16 characters name the file that failed; "qrn" in the rest shows that the target was a
    // temporary name, so the failure came in the first phase.
    EXPECT_EQ(caption.substr(0, 16), "MoveFile(b.jpg, ");
    EXPECT_NE(caption.find("qrn"), std::string::npos) << caption;
    EXPECT_EQ(TempFolder::Read(folder / "a.jpg"), "A");
    EXPECT_EQ(TempFolder::Read(folder / "c.jpg"), "C");
    // Two names of six characters each with the separator; a temporary file left behind would make
    // the listing longer.
    EXPECT_EQ(TempFolder::Listing(folder.path()).size(), std::string("a.jpg;c.jpg;").size());
}

}  // namespace
