// The file operations against real destination faults: a read-only file
// system and a nearly full one, mounted by the step that runs these tests
// (PIXORA_READONLY_DIR, PIXORA_FULL_DIR; skipped without them). Nothing is
// lost, nothing half-written, and the message says what happened.
#include <windows.h>

#include "common/string_list.h"
#include "resources/resource.h"
#include "tests/filedata/file_ops_support.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using namespace fileops_test;

// An unset variable makes GetEnvironmentVariableA return 0, so the result is empty, and the tests
// below take an empty folder as their cue to skip.
std::string Folder(const char* variable) {
    char path[MAX_PATH] = {};
    return GetEnvironmentVariableA(variable, path, sizeof path) ? path : "";
}

// Gives the system's own wording for an error code, so that a box text can be compared whole. The
// inserts are ignored because no arguments are passed for them. The buffer starts zeroed, so a
// code without a message gives an empty string. System messages end in a line break, which the
// loop strips.
std::string SystemText(DWORD code) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Sources still live in the scratch folder of the base fixture, but the destinations are mounts
// outside root_. TearDown does not reach those, so a test that writes there has to remove its own
// files.
class FileOpsMounts : public FileOpsTest {
protected:
    // Copies name from src into folder through the engine, answering the
    // error box with Abort; the box's text.
    std::string CopyAborted(const std::string& name, const std::string& folder, bool* finished) {
            // The request holds only a pointer to this list, so the list must outlive the Transfer
            // call.
            StringList names;
        names.Add(name.c_str());
        TransferRequest request;
        request.operation = TransferOperation::Copy;
        request.sourceFolder = src_;
        request.destinationFolder = folder;
        request.names = &names;
        std::string text;
        // The driver has to be set up before Transfer, which does not return until its error box
        // is answered. text is declared earlier because the step writes through its address.
        gui::DialogSteps driver({AnswerErrorBox(IDABORT, &text)});
        *finished = Transfer(host_, request);
        EXPECT_TRUE(driver.Finished());
        return text;
    }
};

TEST_F(FileOpsMounts, ReadOnlyDestinationIsRefusedAndKeepsItsFiles) {
    const std::string folder = Folder("PIXORA_READONLY_DIR");
    if (folder.empty()) GTEST_SKIP() << "no read-only mount";
    // Taken before any attempt, so that the comparison at the end also catches a stray temporary
    // file.
    const std::vector<std::string> before = Listing(folder);
    DWORD error = 0;
    const ProbeResult probe = ProbeWritable(folder, &error);
    // Wine reports a read-only file system as access denied.
    EXPECT_TRUE(probe == ProbeResult::WriteProtected || probe == ProbeResult::AccessDenied) << error;

    Put(Src("kept.txt"), "new text");
    Put(Src("a.jpg"), "picture");
    // kept.txt already exists on the mount. With Replace the engine has no overwrite question to
    // ask, and the box that opens is the error box the driver waits for.
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Replace);
    EXPECT_NE(CopyOneFile(Src("a.jpg").c_str(), (folder + "\\a.jpg").c_str()), 0u);
    bool finished = true;
    const std::string text = CopyAborted("kept.txt", folder, &finished);
    EXPECT_FALSE(finished);
    // rfind with position 0 is a starts-with test. Only the file name is compared, since the
    // reason after it depends on how the system reports the mount.
    EXPECT_EQ(text.rfind("\"kept.txt\": ", 0), 0u) << text;
    // The mount must be prepared with a kept.txt holding exactly these bytes; the test cannot
    // create it on a read-only file system.
    EXPECT_EQ(Bytes(folder + "\\kept.txt"), "already there");
    EXPECT_EQ(Listing(folder), before);
    EXPECT_EQ(Bytes(Src("kept.txt")), "new text");
}

TEST_F(FileOpsMounts, DestinationDialogSaysWhyItCannotWrite) {
    const std::string folder = Folder("PIXORA_READONLY_DIR");
    if (folder.empty()) GTEST_SKIP() << "no read-only mount";
    const char copyCaption[] = "\xe5\xa4\x8d\xe5\x88\xb6\xe6\x96\x87\xe4\xbb\xb6";  // 复制文件
    StringList names;
    names.Add("a.jpg");
    DestinationHistory history;
    // The destination reaches the dialog through the history: the first step types no path and
    // just presses Enter.
    history.Append(folder);
    std::string boxText;
    bool stillOpen = false;
    // The steps run in this order: accept the destination, read and cancel the error box, then
    // meet the same dialog a second time. The third step can succeed only if cancelling the box
    // led back to the dialog.
    gui::DialogSteps driver({gui::OnDialog(copyCaption, IDC_TRANSFER_DESTINATION,
                                           [](HWND) {
                                               gui::PressKey(VK_RETURN);
                                               return true;
                                           }),
                             gui::OnDialog(kProgramCaption, IDRETRY,
                                           [&](HWND box) {
                                               boxText = gui::MessageText(box);
                                               gui::PressKey(VK_ESCAPE);  // Cancel: back to the dialog
                                               return true;
                                           }),
                             gui::OnDialog(copyCaption, IDC_TRANSFER_DESTINATION, [&](HWND) {
                                 stillOpen = true;
                                 gui::PressKey(VK_ESCAPE);
                                 return true;
                             })});
    std::string destination, newName;
    EXPECT_FALSE(ShowTransferDialog(host_, nullptr, TransferOperation::Copy, src_, names, &history, &destination,
                                    &newName));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    EXPECT_TRUE(stillOpen);
    std::wstring head = gui::LoadResourceString(IDS_CANNOT_WRITE_TO);
    // The 2 is the length of the placeholder. A resource string without it would make replace
    // throw, as find would return npos.
    head.replace(head.find(L"%s"), 2, gui::Wide(folder));
    EXPECT_EQ(gui::Wide(boxText), head + gui::LoadResourceString(IDS_WRITE_ACCESS_DENIED));
    EXPECT_TRUE(destination.empty());
}

TEST_F(FileOpsMounts, FullDiskRefusesTheCopyUpFrontAndKeepsTheOldTarget) {
    const std::string folder = Folder("PIXORA_FULL_DIR");
    if (folder.empty()) GTEST_SKIP() << "no full mount";
    // 300 KB has to be more than the mount has free, while the few bytes of the old target written
    // below must still fit.
    const std::string big(300 * 1024, 'b');
    Put(Src("big.bin"), big);
    Put(folder + "\\big.bin", "old contents");
    // Listed after the old target is in place, so big.bin itself belongs to the expected names.
    const std::vector<std::string> before = Listing(folder);
    EXPECT_EQ(CopyOneFile(Src("big.bin").c_str(), (folder + "\\big.bin").c_str()), static_cast<DWORD>(ERROR_DISK_FULL));
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Replace);
    bool finished = true;
    const std::string text = CopyAborted("big.bin", folder, &finished);
    EXPECT_FALSE(finished);
    // Here the error code is known, so the whole message is compared and not just its start.
    EXPECT_EQ(text, "\"big.bin\": " + SystemText(ERROR_DISK_FULL));
    EXPECT_EQ(Bytes(folder + "\\big.bin"), "old contents");
    EXPECT_EQ(Listing(folder), before);  // no partial or temporary file
    EXPECT_EQ(Bytes(Src("big.bin")), big);
    // The mount outlives the test, so the target is removed by hand.
    DeleteFileA((folder + "\\big.bin").c_str());
}

}  // namespace
