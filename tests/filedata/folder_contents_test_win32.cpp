// The folder-contents command on real files: the table written to the
// temporary folder and handed to the program registered for text files (a
// copy command of the test's own), and the message when the file cannot be
// made.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "filedata/folder_contents.h"
#include "resources/resource.h"
#include "tests/filedata/temp_folder.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

const char kTestClass[] = "PixoraListingTest";

std::string LoadUtf8(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// A private temporary folder (TMP of this process), undone afterwards.
class FolderContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEnvironmentVariableA("TMP", previousTmp_, sizeof previousTmp_);
        SetEnvironmentVariableA("TMP", (temp_.path() + "\\").c_str());
    }
    void TearDown() override { SetEnvironmentVariableA("TMP", previousTmp_[0] ? previousTmp_ : nullptr); }

    TempFolder temp_{"listing"};
    const std::string opened_ = temp_ / "opened.txt";
    char previousTmp_[MAX_PATH] = {};
};

// ".txt" opened by a command that copies the file it is given to `opened_`,
// undone afterwards. One test only changes it, so that parallel test
// programs never see each other's handler (the Wine prefix is the build
// tree's own).
class FolderContentsOpenTest : public FolderContentsTest {
protected:
    void SetUp() override {
        FolderContentsTest::SetUp();
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, sizeof system);
        const std::string command = std::string(system) + "\\cmd.exe /c copy /y \"%1\" \"" + opened_ + "\"";
        DWORD size = sizeof previousClass_;
        if (RegGetValueA(HKEY_CLASSES_ROOT, ".txt", nullptr, RRF_RT_REG_SZ, nullptr, previousClass_, &size) !=
            ERROR_SUCCESS)
            previousClass_[0] = 0;
        const std::string open = std::string(kTestClass) + "\\shell\\open\\command";
        RegSetKeyValueA(HKEY_CLASSES_ROOT, ".txt", nullptr, REG_SZ, kTestClass, sizeof kTestClass);
        RegSetKeyValueA(HKEY_CLASSES_ROOT, open.c_str(), nullptr, REG_SZ, command.c_str(),
                        static_cast<DWORD>(command.size() + 1));
    }
    void TearDown() override {
        if (previousClass_[0]) {
            RegSetKeyValueA(HKEY_CLASSES_ROOT, ".txt", nullptr, REG_SZ, previousClass_,
                            static_cast<DWORD>(strlen(previousClass_) + 1));
        } else {
            RegDeleteKeyValueA(HKEY_CLASSES_ROOT, ".txt", nullptr);
        }
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestClass);
        FolderContentsTest::TearDown();
    }

    bool WaitForOpened(DWORD ms) {
        const bool opened = gui::PumpUntil([&] { return TempFolder::Read(opened_) != "<missing>"; }, ms);
        // The handler is a console program: give its window time to go
        // before the screen is another test's.
        gui::PumpMessages(500);
        return opened;
    }

    // The handler's console may take the foreground.
    gui::ScreenLock screen_;
    char previousClass_[MAX_PATH] = {};
};

struct Row {
    ListingEntry entry;
    std::string name;
    std::string description;
};

ListingSource SourceOf(const std::vector<Row>& rows, int* refreshed = nullptr) {
    ListingSource source;
    source.rows = rows.size();
    source.entry = [rows](size_t row) { return rows[row].entry; };
    source.cellText = [rows](size_t row, int column) {
        if (column == kListName) return rows[row].name;
        if (column == kListDescription) return rows[row].description;
        if (column == kListImage) return std::string("640x480x16M jpeg");
        return std::string();
    };
    if (refreshed) source.refreshImageInfo = [refreshed](size_t) { ++*refreshed; };
    return source;
}

const std::vector<Row> kRows = {
    {ListingEntry::Parent, "..", ""},
    {ListingEntry::Folder, "holidays", ""},
    {ListingEntry::File, "a.jpg", "sunny"},
    {ListingEntry::Drive, "C:\\", ""},
};

TEST_F(FolderContentsOpenTest, TableIsWrittenAndOpenedWithTheDefaultVerb) {
    EXPECT_EQ(FolderContentsPath(), temp_ / "Folder Contents.txt");
    int refreshed = 0;
    ASSERT_TRUE(ExportFolderContents(GetModuleHandleA(nullptr), nullptr, {kListName, kListDescription},
                                     SourceOf(kRows, &refreshed)));
    ASSERT_TRUE(WaitForOpened(15000));
    EXPECT_EQ(refreshed, 0);  // no image column: no header is read
    const std::string name = LoadUtf8(IDS_LISTING_NAME);               // two wide characters
    const std::string description = LoadUtf8(IDS_LISTING_DESCRIPTION);  // four
    const std::string expected = name + std::string(6, ' ') + "   " + description + "   \r\n" +
                                 std::string(10, '-') + "   " + std::string(11, '-') + "   \r\n" +
                                 "[holidays]   " + std::string(11, ' ') + "   \r\n" +
                                 "a.jpg        sunny" + std::string(6, ' ') + "   \r\n";
    EXPECT_EQ(TempFolder::Read(opened_), expected);
    EXPECT_EQ(TempFolder::Read(FolderContentsPath()), expected);

    // With the image column every row but ".." has its information made current.
    DeleteFileA(opened_.c_str());
    ASSERT_TRUE(ExportFolderContents(GetModuleHandleA(nullptr), nullptr, {kListImage, kListName},
                                     SourceOf(kRows, &refreshed)));
    EXPECT_EQ(refreshed, 3);
    ASSERT_TRUE(WaitForOpened(15000));
    EXPECT_EQ(TempFolder::Read(opened_).substr(0, 14), std::string(8, ' ') + "\xe5\x9b\xbe\xe7\x89\x87");
}

TEST_F(FolderContentsTest, FileThatCannotBeMadeIsSaidAndNothingIsOpened) {
    gui::ScreenLock screen;
    // A folder in the way of the file.
    ASSERT_TRUE(CreateDirectoryA(FolderContentsPath().c_str(), nullptr));
    const std::string caption = LoadUtf8(IDS_CANNOT_VIEW_LISTING);
    gui::DialogSteps steps({
        [&] {
            HWND box = gui::FindDialog(caption);
            if (!box || !gui::ToFront(box)) return false;
            gui::PressKey(VK_RETURN);
            return true;
        },
    });
    EXPECT_FALSE(ExportFolderContents(GetModuleHandleA(nullptr), nullptr, {kListName}, SourceOf(kRows)));
    EXPECT_TRUE(steps.Finished());
    gui::PumpMessages(1500);
    EXPECT_EQ(TempFolder::Read(opened_), "<missing>");
    RemoveDirectoryA(FolderContentsPath().c_str());
}

}  // namespace
