// The conversion as the user meets it under Wine: the convert and JPEG
// options dialogs answered with keys and clicks, the batch under the shared
// progress dialog with its replace question, error boxes and Cancel, and
// save picture as through the system save dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "imagelib/image_document.h"
#include "output/convert_dialogs.h"
#include "output/convert_files.h"
#include "output/save_picture_as.h"
#include "resources/resource.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/output/convert_test_support.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/progress_dialog.h"

namespace {

using namespace convertdlg;
using convert_test::FilesIn;
using convert_test::Options;

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Dialog titles and expected messages are taken from the program's own resources, so the tests
// follow a change of wording there.
std::string Text(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// Paths as the program meets them: backslashes.
std::string Windows(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Gives a test its own folder, emptied of files left by an earlier run. Subfolders and what they
// hold stay, so a test that makes one must accept finding it there already.
std::string Folder(const std::string& name) {
    const std::string dir = Windows(FixturePath("convert_ui_" + name));
    CreateDirectoryA(dir.c_str(), nullptr);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // Besides real subfolders this passes over the "." and ".." entries, which the search
            // also returns.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                const std::string path = dir + "\\" + data.cFileName;
                // DeleteFileA refuses a read-only file, so the attributes are cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    return dir;
}

// Builds a picture whose pixels follow from their index alone, so a test can work out what any of
// them must be. Only 8 bits gets a palette and indexes; other depths get colour values.
std::vector<uint8_t> Bmp(int width, int height, int bits = 24) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = static_cast<uint16_t>(bits);
    std::vector<uint32_t> values(static_cast<size_t>(width) * height);
    // At 8 bits pixel 210 has index 210 and pixel 251 starts again at 0. Otherwise the index is
    // multiplied and cut to 24 bits, which spreads neighbours far apart: pixel 0 is 0 and pixel 1
    // is 0x3779B1.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = bits == 8 ? static_cast<uint32_t>(i % 251) : static_cast<uint32_t>(i * 2654435761u) & 0xffffff;
    if (bits == 8) {
        // The first two components run in opposite directions, so all 256 entries differ and a
        // wrong index shows up as a wrong colour.
        for (int i = 0; i < 256; ++i)
            layout.palette.push_back(RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 9, 0});
    }
    layout.pixels = StoreRows(values, width, height, bits, false);
    return BuildBmp(layout);
}

// An unreadable or missing picture gives -1, which no expected width equals, so the comparison
// fails with a readable message.
int WidthOf(const std::string& path) {
    ImageDocument document(path.c_str());
    return document.Identify() ? document.Width() : -1;
}

TEST(JpegOptionsDialog, SamplingWithoutAListEntryIsKeptByOk) {
    gui::ScreenLock screen;  // Enter is pressed as the user does
    JpegOptions options;
    options.sampling = 4;
    options.quality = 42;
    LRESULT selection = 0;
    std::string quality;
    // The steps are set up before the dialog is run, because RunJpegOptionsDialog returns only
    // after the dialog has closed, and closing it is the work of the last step. What a step reads
    // is kept in locals and checked afterwards.
    gui::DialogSteps driver("JPEG 选项", {[&](HWND dialog) {
                                selection = SendDlgItemMessageA(dialog, kSamplingList, LB_GETCURSEL, 0, 0);
                                quality = gui::WindowText(GetDlgItem(dialog, kQualityEdit));
                                // The key press names no window, so the dialog has to be in front
                                // before Enter is pressed.
                                if (!gui::ToFront(dialog)) return false;
                                gui::PressKey(VK_RETURN);
                                return true;
                            }});
    EXPECT_EQ(RunJpegOptionsDialog(Instance(), nullptr, &options), JpegDialogResult::Ok);
    EXPECT_TRUE(driver.Finished());
    // Sampling 4 has no row in the list, so nothing is selected; OK must take that as "leave it"
    // and not store a value made from LB_ERR.
    EXPECT_EQ(selection, LB_ERR);
    EXPECT_EQ(quality, "42");
    EXPECT_EQ(options.sampling, 4);
    EXPECT_EQ(options.quality, 42);
}

TEST(JpegOptionsDialog, SliderAndSpinFollowEachOtherResetAndSaveAsDefault) {
    JpegOptions options;
    options.quality = 50;
    options.sampling = 1;
    options.smoothing = 7;
    options.progressive = 1;
    std::string afterKeys, afterReset;
    LRESULT sliderAfterTyping = -1, samplingShown = -1;
    gui::DialogSteps driver("JPEG 选项", {[&](HWND dialog) {
                                              samplingShown =
                                                  SendDlgItemMessageA(dialog, kSamplingList, LB_GETCURSEL, 0, 0);
                                              // The slider moved: the spin's box follows.
                                              HWND slider = GetDlgItem(dialog, kQualitySlider);
                                              // TBM_SETPOS moves the thumb without telling the
                                              // parent, so the WM_HSCROLL that a drag would cause
                                              // is sent by hand, with the position in the high
                                              // word.
                                              SendMessageA(slider, TBM_SETPOS, TRUE, 60);
                                              SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 60),
                                                           reinterpret_cast<LPARAM>(slider));
                                              afterKeys = gui::WindowText(GetDlgItem(dialog, kQualityEdit));
                                              // Typed into the spin's box, the slider follows.
                                              SetDlgItemTextA(dialog, kQualityEdit, "77");
                                              // Setting the text makes the edit box notify the
                                              // dialog before SetDlgItemTextA returns, so the
                                              // slider can be read at once.
                                              sliderAfterTyping = SendMessageA(slider, TBM_GETPOS, 0, 0);
                                              // The click is only posted and is handled after this
                                              // step has returned; that is why the values after
                                              // Reset are read in the next step.
                                              return gui::PostButtonClick(dialog, kReset);
                                          },
                                          [&](HWND dialog) {
                                              afterReset = gui::WindowText(GetDlgItem(dialog, kQualityEdit));
                                              // This box is what turns the result of OK into
                                              // OkSaveAsDefault.
                                              CheckDlgButton(dialog, kSaveAsDefault, BST_CHECKED);
                                              return gui::PostButtonClick(dialog, IDOK);
                                          }});
    EXPECT_EQ(RunJpegOptionsDialog(Instance(), nullptr, &options), JpegDialogResult::OkSaveAsDefault);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(samplingShown, 0);
    EXPECT_EQ(afterKeys, "60");
    EXPECT_EQ(sliderAfterTyping, 77);
    EXPECT_EQ(afterReset, "65");
    // Reset put the defaults in the controls; OK stored them.
    EXPECT_EQ(options.quality, 65);
    // All four values started away from the defaults (50, 1, 7 and 1), so each check proves that
    // Reset reached its control and OK stored it.
    EXPECT_EQ(options.sampling, 2);
    EXPECT_EQ(options.smoothing, 0);
    EXPECT_EQ(options.progressive, 0);
}

TEST(JpegOptionsDialog, CancelChangesNothing) {
    JpegOptions options;
    options.quality = 12;
    gui::DialogSteps driver("JPEG 选项", {[&](HWND dialog) {
                                // The new number exists only in the control; leaving by Cancel
                                // must not carry it into options, which keeps 12.
                                SetDlgItemTextA(dialog, kQualityEdit, "99");
                                return gui::PostButtonClick(dialog, IDCANCEL);
                            }});
    EXPECT_EQ(RunJpegOptionsDialog(Instance(), nullptr, &options), JpegDialogResult::Cancelled);
    EXPECT_EQ(options.quality, 12);
}

TEST(ConvertDialog, OptionsOnlyForJpegAndOkStoresTheChoice) {
    gui::ScreenLock screen;  // Enter is pressed as the user does
    ConvertOptions working;
    working.outputFormat = kind::kBmp;
    working.existingFile = existing::kAsk;
    // Both start as the opposite of what is expected, so a step that never ran cannot pass for a
    // right answer.
    bool enabledForBmp = true, enabledForJpeg = false;
    std::vector<std::string> rules;
    const std::string title = Text(IDS_CONVERT);
    gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                enabledForBmp = IsWindowEnabled(GetDlgItem(dialog, kOptionsButton));
                                for (int i = 0; i < 4; ++i) {
                                    // CB_GETLBTEXT is given no buffer size, so each entry, in
                                    // bytes and with its closing null, has to fit in these 64.
                                    char text[64] = {};
                                    SendDlgItemMessageA(dialog, kRuleCombo, CB_GETLBTEXT, i,
                                                        reinterpret_cast<LPARAM>(text));
                                    rules.push_back(text);
                                }
                                // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification follows
                                // by hand; without it the dialog would not learn of the new format
                                // and the options button would stay disabled.
                                SendDlgItemMessageA(dialog, kFormatList, LB_SETCURSEL, 1, 0);
                                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFormatList, LBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFormatList)));
                                enabledForJpeg = IsWindowEnabled(GetDlgItem(dialog, kOptionsButton));
                                CheckDlgButton(dialog, kRemoveSource, BST_CHECKED);
                                // The rows of the combo box are in the order of the existing::
                                // values, so a rule serves as its own row number. No notification
                                // is sent here: the choice has to be picked up when OK is handled.
                                SendDlgItemMessageA(dialog, kRuleCombo, CB_SETCURSEL, existing::kRename, 0);
                                // Enter: the default button, OK.
                                if (!gui::ToFront(dialog)) return false;
                                gui::PressKey(VK_RETURN);
                                return true;
                            }});
    ASSERT_TRUE(RunConvertDialog(Instance(), nullptr, &working));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(enabledForBmp);
    EXPECT_TRUE(enabledForJpeg);
    EXPECT_EQ(rules, (std::vector<std::string>{"替换", "略过", "重新命名", "询问"}));
    EXPECT_EQ(working.outputFormat, kind::kJpeg);
    EXPECT_EQ(working.existingFile, existing::kRename);
    EXPECT_EQ(working.removeSource, 1);
}

TEST(ConvertDialog, WithoutAFormatOkStaysOpen) {
    ConvertOptions working;
    bool stillOpen = false;
    const std::string title = Text(IDS_CONVERT);
    gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                                // Index -1 clears the selection, the one state in
                                                // which OK has no format to store.
                                                SendDlgItemMessageA(dialog, kFormatList, LB_SETCURSEL,
                                                                    static_cast<WPARAM>(-1), 0);
                                                return gui::PostButtonClick(dialog, IDOK);
                                            },
                                            [&](HWND dialog) {
                                                // Had OK closed the dialog, this step would have had
                                                // no dialog to look at and stillOpen would have
                                                // stayed false.
                                                stillOpen = IsWindowVisible(dialog);
                                                return gui::PostButtonClick(dialog, IDCANCEL);
                                            }});
    EXPECT_FALSE(RunConvertDialog(Instance(), nullptr, &working));
    EXPECT_TRUE(stillOpen);
}

// Watches the program's own top-level dialogs from a thread while the batch
// keeps the GUI thread busy: reads the progress dialog, answers boxes.
class BatchWatcher {
public:
    // Answers each message box: its text is kept, then act runs on it.
    std::function<void(HWND box)> answer = [](HWND box) {
        // Does what Enter would do: DM_GETDEFID returns the default button's id in its low word,
        // and a click on that button is posted. Posting lets the watcher go on without waiting for
        // the box to close.
        const int id = LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0));
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    };
    // Cancel with the mouse once the progress bar reaches this position.
    int cancelAt = -1;

    BatchWatcher() : thread_([this] { Run(); }) {}
    // The loop sees the flag at the start of its next turn, and the join waits for that. A
    // std::thread destroyed while still joinable would end the program.
    ~BatchWatcher() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> boxes;     // "caption|text"
    std::vector<std::string> progress;  // texts seen in the progress dialog
    std::atomic<bool> cancelled{false};

private:
    void Run() {
        // Boxes already dealt with. An answer is only posted, so the same box may still be visible
        // on the next turn and would otherwise be recorded and answered twice.
        std::vector<HWND> answered;
        while (!stop_) {
            HWND progressDialog = CurrentProgressDialog();
            if (progressDialog && IsWindow(progressDialog)) {
                const std::string text = gui::WindowText(GetDlgItem(progressDialog, IDC_PROGRESS_TEXT));
                // Keeps changes, not samples: a text equal to the last one kept is dropped, so
                // back() is the latest text seen.
                if (!text.empty() && (progress.empty() || progress.back() != text)) progress.push_back(text);
                const LRESULT at = SendDlgItemMessageA(progressDialog, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0);
                // The flag limits this to one click, though the bar stays at or past the position
                // on later turns.
                if (cancelAt >= 0 && at >= cancelAt && !cancelled) {
                    cancelled = true;
                    PostMessageA(progressDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(progressDialog, IDCANCEL)));
                }
            }
            HWND box = FindBox(progressDialog);
            if (box && std::find(answered.begin(), answered.end(), box) == answered.end()) {
                answered.push_back(box);
                Sleep(100);
                // 0xFFFF is the id a message box gives its text, the static control's -1 cut to 16
                // bits.
                boxes.push_back(gui::WindowText(box) + "|" + gui::WindowText(GetDlgItem(box, 0xFFFF)));
                answer(box);
            }
            Sleep(5);
        }
    }
    // Returns the first window in EnumWindows' order that looks like a message box of this
    // process, or null when there is none. The progress dialog is passed in to be left out, as it
    // shares the dialog class.
    static HWND FindBox(HWND progressDialog) {
        struct Search {
            HWND skip;
            HWND found;
        } search{progressDialog, nullptr};
        EnumWindows(
            [](HWND w, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD pid = 0;
                // Other programs' dialogs have the class "#32770" too, so the owner process has to
                // match.
                GetWindowThreadProcessId(w, &pid);
                char cls[16] = {};
                GetClassNameA(w, cls, sizeof(cls));
                // A message box: its text and buttons, and no file dialog's name box.
                if (w != s->skip && pid == GetCurrentProcessId() && std::strcmp(cls, "#32770") == 0 &&
                    IsWindowVisible(w) && GetDlgItem(w, 0xFFFF) && !GetDlgItem(w, cmb1) &&
                    (GetDlgItem(w, IDOK) || GetDlgItem(w, IDYES))) {
                    // Returning FALSE ends the enumeration, so the first match is the one that is
                    // kept.
                    s->found = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Written by the test's thread and read by the watcher's, hence atomic.
    std::atomic<bool> stop_{false};
    // Has to stay the last member: members are built in the order declared, and the thread starts
    // running at once on the ones above.
    std::thread thread_;
};

TEST(ConvertBatchWindow, BmpToJpegShowsWhatIsConverted) {
    const std::string dir = Folder("plain");
    ASSERT_TRUE(WriteFileBytes(dir + "\\pic.bmp", Bmp(400, 300)));
    BatchWatcher watcher;
    EXPECT_TRUE(ConvertFilesWithProgress(Instance(), nullptr, {dir + "\\pic.bmp"}, Options(kind::kJpeg, existing::kAsk),
                                         {}));
    // With the remove option left out, the source stays beside its output.
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"pic.bmp", "pic.jpg"}));
    EXPECT_EQ(WidthOf(dir + "\\pic.jpg"), 400);
    EXPECT_TRUE(watcher.boxes.empty());
    ASSERT_FALSE(watcher.progress.empty());
    EXPECT_NE(watcher.progress.back().find(Text(IDS_CONVERTING)), std::string::npos) << watcher.progress.back();
    EXPECT_NE(watcher.progress.back().find("pic.bmp -> pic.jpg"), std::string::npos) << watcher.progress.back();
    // Once the batch has returned, no progress dialog may be left registered; the watcher looks it
    // up through the same call.
    EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST(ConvertBatchWindow, AskRuleQuestionDefaultsToNoAndYesReplaces) {
    const std::string dir = Folder("ask");
    ASSERT_TRUE(WriteFileBytes(dir + "\\pic.bmp", Bmp(40, 30)));
    // A small BMP under the output's name: its content does not matter to the question, only that
    // it can be told from a new output, by its bytes after No and by its width of 8 against 40
    // after Yes.
    const std::vector<uint8_t> old = Bmp(8, 8);
    ASSERT_TRUE(WriteFileBytes(dir + "\\pic.pcx", old));
    const std::string question = Text(IDS_REPLACE) + "|" + Text(IDS_OUTPUT_EXISTS);
    {
        // Each half has its own block, so the first watcher is stopped and joined before the
        // second starts with an empty list of boxes.
        BatchWatcher watcher;  // Enter: the default button, No
        EXPECT_FALSE(ConvertFilesWithProgress(Instance(), nullptr, {dir + "\\pic.bmp"},
                                              Options(kind::kPcx, existing::kAsk), {}));
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{question});
        EXPECT_EQ(ReadFileBytes(dir + "\\pic.pcx"), old);
    }
    {
        BatchWatcher watcher;
        watcher.answer = [](HWND box) { PostMessageA(box, WM_COMMAND, IDYES, 0); };
        EXPECT_TRUE(ConvertFilesWithProgress(Instance(), nullptr, {dir + "\\pic.bmp"},
                                             Options(kind::kPcx, existing::kAsk), {}));
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{question});
        EXPECT_EQ(WidthOf(dir + "\\pic.pcx"), 40);
    }
}

// Cancel at the rows being written is the core's test (convert_file_test);
// here the click on the progress box, which the batch sees at its next
// message pump, lands while the first file is read.
TEST(ConvertBatchWindow, CancelDuringTheFirstFileLeavesNoOutputAndConvertsNoFurtherFile) {
    const std::string dir = Folder("cancel");
    // Rows of 64 pixels take 192 bytes, so 64000 of them make over 12 million bytes to read, which
    // gives the watcher time to see the bar reach 10 and to click while this file is still being
    // read.
    ASSERT_TRUE(WriteFileBytes(dir + "\\a.bmp", Bmp(64, 64000)));
    ASSERT_TRUE(WriteFileBytes(dir + "\\b.bmp", Bmp(64, 40)));
    BatchWatcher watcher;
    watcher.cancelAt = 10;
    EXPECT_FALSE(ConvertFilesWithProgress(Instance(), nullptr, {dir + "\\a.bmp", dir + "\\b.bmp"},
                                          Options(kind::kJpeg, existing::kReplace), {}));
    EXPECT_TRUE(watcher.cancelled);
    // Neither a finished nor a partial output of the first file may remain, and the second must
    // not have been started.
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    // A cancel is the user's own wish, so it must end the batch without an error box.
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST(ConvertBatchWindow, BadSourcesAndAnUnwritableOutputAreReported) {
    const std::string dir = Folder("bad");
    // Begins with the BMP signature, but its six bytes are fewer than the 14 of a BMP file header.
    ASSERT_TRUE(WriteFileBytes(dir + "\\a.bmp", {'B', 'M', 'j', 'u', 'n', 'k'}));
    ASSERT_TRUE(WriteFileBytes(dir + "\\b.bmp", Bmp(20, 20)));
    ASSERT_TRUE(WriteFileBytes(dir + "\\c.bmp", Bmp(20, 20)));
    // An output name that cannot be written: a folder holds it, with a file in it.
    ASSERT_TRUE(CreateDirectoryA((dir + "\\b.pcx").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // The file inside keeps the folder from being removed as an empty one, and the last check
    // reads it to prove that the replace rule did not touch it.
    ASSERT_TRUE(WriteFileBytes(dir + "\\b.pcx\\kept.txt", {'k'}));
    BatchWatcher watcher;
    // The result is true although two of the three files fail: a failure is reported in a box and
    // the batch goes on, while a No or a Cancel in the tests above gives false.
    EXPECT_TRUE(ConvertFilesWithProgress(Instance(), nullptr, {dir + "\\a.bmp", dir + "\\b.bmp", dir + "\\c.bmp"},
                                         Options(kind::kPcx, existing::kReplace, true), {}));
    const std::string failed = Text(IDS_CONVERT_FAILED);
    EXPECT_EQ(watcher.boxes, (std::vector<std::string>{failed + "|" + Text(IDS_CANNOT_READ_SOURCE),
                                                       failed + "|" + Text(IDS_CANNOT_WRITE_OUTPUT)}));
    // The unreadable and the unwritten sources stay, what held the output's
    // name is intact, the last file was converted and its source removed.
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a.bmp", "b.bmp", "c.pcx"}));
    EXPECT_EQ(ReadFileBytes(dir + "\\b.pcx\\kept.txt"), std::vector<uint8_t>{'k'});
}

TEST(SavePictureAs, SelectionOfADisplayedPictureInTheTypeChosen) {
    gui::ScreenLock screen;  // the save dialog takes the foreground from other tests' windows
    const std::string dir = Folder("save_as");
    const std::string source = dir + "\\pic.bmp";
    ASSERT_TRUE(WriteFileBytes(source, Bmp(40, 30, 8)));
    // Loaded for display: no source-depth bitmap, so the file is read again.
    ImageDocument document(source.c_str());
    ASSERT_TRUE(document.LoadAll(LoadRequest{}));
    ASSERT_EQ(document.SourceBitmap(), nullptr);

    // Starts as PCX, which no step picks, so the BMP found at the end must have been stored by
    // SavePictureAs.
    ConvertOptions stored = Options(kind::kPcx, existing::kAsk);
    char name[MAX_PATH] = {};
    std::string windowsSource = source;
    for (char& c : windowsSource)
        if (c == '/') c = '\\';
    lstrcpynA(name, windowsSource.c_str(), sizeof(name));
    std::string shownName, afterJpeg;
    bool optionsForBmp = true, optionsForJpeg = false;
    const std::string target = dir + "\\part.bmp";
    auto chooseType = [](HWND dialog, int index) {
        // What the combo box tells its dialog when an entry is picked.
        HWND types = GetDlgItem(dialog, cmb1);
        SendMessageA(types, CB_SETCURSEL, index, 0);
        // CB_SETCURSEL notifies nobody, so both messages are sent to the dialog with the combo box
        // as their sender.
        for (const WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(types));
    };
    auto optionsButton = [](HWND dialog) {
        // The options button is not a direct child of the save dialog but sits in a child dialog
        // inside it. If that is absent the result is null, for which IsWindowEnabled answers
        // false.
        HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
        return panel ? GetDlgItem(panel, kOptionsButton) : nullptr;
    };
    const std::string title = Text(IDS_SAVE_IMAGE_AS);
    gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                                // Each step reads what the choice made in the step
                                                // before has changed, then makes the next: first the
                                                // name as opened, then the name and button for JPEG,
                                                // and last the target path and OK.
                                                shownName = FileNameText(dialog);
                                                optionsForBmp = IsWindowEnabled(optionsButton(dialog));
                                                chooseType(dialog, 1);
                                                return true;
                                            },
                                            [&](HWND dialog) {
                                                afterJpeg = FileNameText(dialog);
                                                optionsForJpeg = IsWindowEnabled(optionsButton(dialog));
                                                chooseType(dialog, 0);
                                                return true;
                                            },
                                            [&](HWND dialog) {
                                                TypeNames(dialog, target);
                                                return gui::PostButtonClick(dialog, IDOK);
                                            }});
    // Here right and bottom lie outside the selection: 30 - 10 and 25 - 5 give 20 x 20 pixels.
    const RECT selection{10, 5, 30, 25};
    // Answers a message box should one appear, so the test fails on the check below and does not
    // hang on an open box. FindBox passes over the save dialog itself because of its type list.
    BatchWatcher boxes;
    EXPECT_TRUE(SavePictureAs(Instance(), nullptr, &document, &selection, dir.c_str(), name, &stored));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(boxes.boxes.empty());
    // The picture's own kind is the first choice, and the name follows the type.
    EXPECT_NE(shownName.find("pic.bmp"), std::string::npos) << shownName;
    EXPECT_NE(afterJpeg.find("pic.jpg"), std::string::npos) << afterJpeg;
    EXPECT_FALSE(optionsForBmp);
    EXPECT_TRUE(optionsForJpeg);
    EXPECT_EQ(stored.outputFormat, kind::kBmp);

    // The rectangle at the source's depth and colours.
    ImageDocument saved(target.c_str());
    ASSERT_TRUE(saved.Identify());
    EXPECT_EQ(saved.Kind(), kind::kBmp);
    EXPECT_EQ(saved.Width(), 20);
    EXPECT_EQ(saved.Height(), 20);
    EXPECT_EQ(saved.ColorClassOf(), document.ColorClassOf());
    const std::vector<uint8_t> bytes = ReadFileBytes(target);
    // Pixels start at 1078: 14 bytes of file header, 40 of bitmap header and 256 palette entries
    // of 4. Rows of 20 bytes need no padding, so the last one starts at 1078 + 380 = 1458, where
    // index 210 is expected.
    ASSERT_GE(bytes.size(), 1078u + 20 * 20);
    // Top row of the rectangle (row 5 of the source, index 5 × 40 + 10) is
    // the file's last row.
    EXPECT_EQ(bytes[1078 + 19 * 20], (5 * 40 + 10) % 251);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"part.bmp", "pic.bmp"}));
}

TEST(SavePictureAs, CancelledDialogStoresTheTypeAndWritesNothing) {
    gui::ScreenLock screen;  // the save dialog takes the foreground from other tests' windows
    const std::string dir = Folder("save_cancel");
    const std::string source = dir + "\\pic.jpg";
    ASSERT_TRUE(WriteFileBytes(source, MakeJpeg(JpegFixture{})));
    ImageDocument document(source.c_str());
    ASSERT_TRUE(document.LoadAll(LoadRequest{}));
    ConvertOptions stored = Options(kind::kPcx, existing::kAsk);
    char name[MAX_PATH] = "pic.jpg";
    const std::string title = Text(IDS_SAVE_IMAGE_AS);
    gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) { return gui::PostButtonClick(dialog, IDCANCEL); }});
    EXPECT_FALSE(SavePictureAs(Instance(), nullptr, &document, nullptr, dir.c_str(), name, &stored));
    // No step picks a type, so JPEG is the picture's own kind, offered when the dialog opened. It
    // replaces the stored PCX even though the dialog was cancelled.
    EXPECT_EQ(stored.outputFormat, kind::kJpeg);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"pic.jpg"});
}

}  // namespace

namespace {

// An up-down control and its buddy edit box are drawn joined.
bool Buddies(HWND dialog, int a, int b) {
    auto buddyOf = [dialog](int id) {
        return reinterpret_cast<HWND>(SendDlgItemMessageA(dialog, id, UDM_GETBUDDY, 0, 0));
    };
    // The caller's pairs come in window order, so either id may be the up-down control; both ways
    // round are tried.
    return buddyOf(a) == GetDlgItem(dialog, b) || buddyOf(b) == GetDlgItem(dialog, a);
}

// Every control of the dialog lies inside its client area and no two
// visible controls overlap; a screenshot is kept for a look.
void CheckLayout(HWND dialog, const char* shot) {
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<std::pair<int, RECT>> controls;
    // Walks the direct children only; hidden ones are left out, as they may share a place with a
    // visible control.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        // Turns the rectangle from screen to dialog coordinates, handling it as two points, its
        // top left and bottom right corners.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << shot << " control " << GetDlgCtrlID(child);
        controls.push_back({GetDlgCtrlID(child), r});
    }
    // Starting j after i compares each pair once. Controls that only touch pass: one ending at x
    // 100 and one starting there have an empty intersection.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT both;
            if (Buddies(dialog, controls[i].first, controls[j].first)) continue;
            EXPECT_FALSE(IntersectRect(&both, &controls[i].second, &controls[j].second))
                << shot << " controls " << controls[i].first << " and " << controls[j].first;
        }
    gui::SaveScreenshot(dialog, gui::ScreenshotPath(shot));
}

TEST(ConversionDialogs, LayoutsHoldTheirControls) {
    gui::ScreenLock screen;
    {
        JpegOptions options;
        gui::DialogSteps driver("JPEG 选项", {[&](HWND dialog) {
                                    // The check has to run inside the step, while the dialog is
                                    // open; the Cancel that follows ends it without storing
                                    // anything.
                                    CheckLayout(dialog, "jpeg_options.bmp");
                                    return gui::PostButtonClick(dialog, IDCANCEL);
                                }});
        RunJpegOptionsDialog(Instance(), nullptr, &options);
        EXPECT_TRUE(driver.Finished());
    }
    ConvertOptions working;
    const std::string title = Text(IDS_CONVERT);
    gui::DialogSteps driver(title.c_str(), {[&](HWND dialog) {
                                CheckLayout(dialog, "convert.bmp");
                                return gui::PostButtonClick(dialog, IDCANCEL);
                            }});
    RunConvertDialog(Instance(), nullptr, &working);
    // Without this a dialog that never got its step would pass, since the layout checks would not
    // have run.
    EXPECT_TRUE(driver.Finished());
}

}  // namespace
