// Opening lists in the real viewer: names, patterns, folders and sequence
// files, bad entries among good ones, and the status texts that go with them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/fixtures/gif_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"
#include "tests/viewer/viewer_fixture.h"
#include "ui/home_page.h"

namespace {

using viewer_test::Bytes;
using viewer_test::DialogWatcher;
using viewer_test::ReadAll;
using viewer_test::ViewerTest;

using Names = std::vector<std::string>;

// With the expand flag, one name stands for its folder: the list holds the six pictures in name
// order, and notes.txt is left out. zzz.bmp is not among them, so there is no entry to make
// current and index 0, a.bmp, is shown.
TEST_F(ViewerTest, ExpandFolderWithAMissingNamedFileShowsTheFirstEntry) {
    ASSERT_TRUE(Open({Path("zzz.bmp")}, 0, placement::kReplace, openflag::kExpandFolder));
    EXPECT_EQ(ListNames(), (Names{"a.bmp", "b.bmp", "big.bmp", "c.bmp", "d.bmp", "e.bmp"}));
    EXPECT_EQ(CurrentName(), "a.bmp");
}

// Two names switch the folder expansion off: the order given is kept, d before b, and nothing else
// from the folder joins. The show index 1 therefore picks the second name, b.bmp.
TEST_F(ViewerTest, SeveralNamesAreTheListEvenWithExpandFolder) {
    ASSERT_TRUE(Open({Path("d.bmp"), Path("b.bmp")}, 1, placement::kReplace, openflag::kExpandFolder));
    EXPECT_EQ(ListNames(), (Names{"d.bmp", "b.bmp"}));
    EXPECT_EQ(CurrentName(), "b.bmp");
}

// The show index counts the names passed in, not the entries they expand to. Here 1 means the
// pattern, whose matches start right after e.bmp, so the current index becomes 1 as well.
TEST_F(ViewerTest, TheShowIndexPicksAmongTheEntriesOfOneName) {
    // The second name is a pattern: its first match is shown.
    ASSERT_TRUE(Open({Path("e.bmp"), Path("?.bmp"), Path("big.bmp")}, 1));
    // e.bmp appears twice because it was named and also matched: duplicates are kept. big.bmp
    // comes from its own name, since ? stands for a single character.
    EXPECT_EQ(ListNames(), (Names{"e.bmp", "a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "big.bmp"}));
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    // Inserted before the current file, the current file stays shown.
    ASSERT_TRUE(Open({Path("c.bmp")}, 0, placement::kInsertBefore));
    // c.bmp goes in at index 1, where a.bmp was, and is itself the file shown; a.bmp moves on to
    // index 2. The count rises from 7 to 8.
    EXPECT_EQ(viewer->CurrentIndex(), 1);
    EXPECT_EQ(CurrentName(), "c.bmp");
    EXPECT_EQ(viewer->List().Count(), 8);
}

TEST_F(ViewerTest, SequenceFilesRoundTripThroughTheViewer) {
    ASSERT_TRUE(Open({Path("*.bmp")}));
    const std::string seq = Path("saved.qis");
    ASSERT_TRUE(viewer->WriteSequenceFile(seq.c_str()));
    std::string expected;
    for (const std::string& name : ListNames()) expected += "\"" + Path(name.c_str()) + "\"\r\n";
    EXPECT_EQ(ReadAll(seq), expected);

    const Names before = ListNames();
    viewer->OnCommand(IDM_CLOSE_ALL);
    ASSERT_TRUE(Open({seq}));
    EXPECT_EQ(ListNames(), before);
    EXPECT_STREQ(viewer->SequenceFile(), seq.c_str());
    EXPECT_EQ(CurrentName(), "a.bmp");
    // A sequence file is not expanded into its folder; a pattern reads every
    // sequence file it matches.
    ASSERT_TRUE(Open({seq}, 0, placement::kReplace, openflag::kExpandFolder));
    EXPECT_EQ(ListNames(), before);
    ASSERT_TRUE(Open({Path("*.qis")}));
    EXPECT_EQ(ListNames(), before);
}

TEST_F(ViewerTest, TrickySequenceLinesAreReadAndBadEntriesFailOnlyWhenShown) {
    std::string text;
    text += std::string("\x01\x02\xFF\xFE binary junk\r\n", 18);
    text += std::string(5000, 'x') + "\r\n";                    // longer than a line may be
    text += "\"" + Path("unterminated.bmp") + "\r\n";           // no closing quote: ignored
    text += "\"" + Path("no such file.bmp") + "\" trailing\r\n";  // missing file, blank inside quotes
    text += folder + "\r\n";                                    // a folder, not a file
    text += "  " + Path("a.bmp") + "\r\n";                      // leading blanks: ignored
    text += Path("b.bmp") + " other text\r\n";
    text += Path("e.bmp") + "\n";                               // LF alone
    text += std::string("\0\0\0", 3) + "\r\n";
    const std::string seq = Path("tricky.qis");
    WriteFileBytes(seq, Bytes(text));

    ASSERT_TRUE(Open({seq}));
    const int count = viewer->List().Count();
    ASSERT_EQ(count, 6);
    EXPECT_EQ(std::string(viewer->List().At(1)->FileName()), std::string(4095, 'x'));
    EXPECT_EQ(std::string(viewer->List().At(2)->FileName()), Path("no such file.bmp"));
    EXPECT_EQ(std::string(viewer->List().At(3)->FileName()), folder);
    EXPECT_EQ(ListNames()[4], "b.bmp");
    EXPECT_EQ(ListNames()[5], "e.bmp");
    // Walk the list: every entry that cannot be loaded shows its error text.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            viewer->OnCommand(IDM_NEXT_IMAGE);
            Settle();
        }
        ASSERT_EQ(viewer->CurrentIndex(), i);
        ImageDocument* d = viewer->CurrentDocument();
        EXPECT_EQ(viewer->Status().Text(0), std::to_string(i + 1) + "/6");
        if (i < 4) {
            EXPECT_NE(d->LastError(), imgerr::kNone);
            EXPECT_STREQ(viewer->Status().Text(3), d->ErrorText());
            EXPECT_STRNE(viewer->Status().Text(3), "");
        } else {
            EXPECT_EQ(d->LastError(), imgerr::kNone);
            EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u);
        }
    }
    EXPECT_EQ(viewer->List().Count(), 6);
}

TEST_F(ViewerTest, ASequenceFileThatCannotBeReadSaysSo) {
    const std::string asFolder = Path("folder.qis");
    // A folder with the sequence extension exists but cannot be read as a file, which is a
    // different failure from a name that does not exist.
    MakeFolderPath(asFolder.c_str());
    for (const std::string& seq : {Path("missing.qis"), asFolder}) {
        SCOPED_TRACE(seq);
        // A new watcher for each turn, so that the count of one text below covers this turn's
        // message box alone. It must be running before Open, which does not return while the box
        // is up.
        DialogWatcher watcher;
        EXPECT_FALSE(Open({seq}));
        EXPECT_EQ(viewer->List().Count(), 0);
        // No wait is needed: the watcher stores the text before it posts the messages that close
        // the box, so the text is there once Open has returned.
        const std::vector<std::string> texts = watcher.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(seq), std::string::npos) << texts[0];
        // Comparing just the first six characters of the resource text leaves the rest of the
        // message free to differ.
        EXPECT_NE(texts[0].find(gui::Utf8(gui::LoadResourceString(510)).substr(0, 6)), std::string::npos);
    }
}

TEST_F(ViewerTest, NamesThatAreNoPicturesStayInTheListWithTheirError) {
    WriteFileBytes(Path("broken.bmp"), {'B', 'M', 1, 2, 3});
    ASSERT_TRUE(Open({Path("notes.txt"), Path("broken.bmp"), Path("missing.bmp"), Path("c.bmp")}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ImageDocument* d = viewer->CurrentDocument();
        EXPECT_NE(d->LastError(), imgerr::kNone);
        EXPECT_STREQ(viewer->Status().Text(3), d->ErrorText());
        EXPECT_STREQ(viewer->Status().Text(5), "");
        EXPECT_TRUE(viewer->CommandEnabled(IDM_NEXT_IMAGE));
        viewer->OnCommand(IDM_NEXT_IMAGE);
        Settle();
    }
    EXPECT_EQ(CurrentName(), "c.bmp");
    EXPECT_EQ(viewer->List().Count(), 4);
    viewer->OnCommand(IDM_FIRST_IMAGE);
    Settle();
    EXPECT_EQ(CurrentName(), "notes.txt");
}

// A file cut short shows what it has and its error; a reload decodes it
// again instead of leaving the view empty.
TEST_F(ViewerTest, ReloadDecodesAFileThatFailedAgain) {
    std::vector<uint8_t> cut = ReadFileBytes(Path("big.bmp"));
    ASSERT_GT(cut.size(), 1000u);
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(WriteFileBytes(Path("cut.bmp"), cut));
    ASSERT_TRUE(Open({Path("cut.bmp")}));
    ImageDocument* d = viewer->CurrentDocument();
    ASSERT_NE(d->LastError(), imgerr::kNone);
    ASSERT_TRUE(d->MainBitmap());
    viewer->OnCommand(IDM_RELOAD);
    Settle();
    EXPECT_TRUE(d->MainBitmap());
    EXPECT_NE(d->LastError(), imgerr::kNone);
    EXPECT_STREQ(viewer->Status().Text(3), d->ErrorText());
}

TEST_F(ViewerTest, OverlongAndOddNamesAreHandled) {
    // With 400 letters the path is longer than MAX_PATH (260).
    const std::string longName = folder + "\\" + std::string(400, 'n') + ".bmp";
    // An overlong name, an empty one and a bare folder path ending in a backslash give no entry at
    // all, so Open reports failure. This differs from a missing file of normal length, which stays
    // in the list with its error.
    ASSERT_FALSE(Open({longName, "", Path("")}));
    EXPECT_EQ(viewer->List().Count(), 0);
    ASSERT_TRUE(Open({longName, Path("a.bmp")}));
    EXPECT_EQ(viewer->List().Count(), 1);
}

TEST_F(ViewerTest, PositionTextCountsFramesAndPages) {
    GifSpec gif;
    gif.width = 20;
    gif.height = 10;
    gif.globalTable = GifTestTable(4);
    for (int i = 0; i < 3; ++i) {
        GifFrameSpec frame;
        frame.width = 20;
        frame.height = 10;
        frame.pixels = std::vector<uint8_t>(200, static_cast<uint8_t>(i));
        frame.control = true;
        frame.delay = 5;
        gif.frames.push_back(frame);
    }
    WriteFileBytes(Path("anim.gif"), MakeGif(gif));
    TiffFixture tiff;
    tiff.pages = 2;
    WriteFileBytes(Path("pages.tif"), MakeTiff(tiff));

    ASSERT_TRUE(Open({Path("anim.gif"), Path("pages.tif")}));
    EXPECT_STREQ(viewer->Status().Text(0), "1/2 [3 frames]");
    EXPECT_FALSE(viewer->CommandEnabled(IDM_NEXT_PAGE));  // GIFs have no page commands
    // The animation plays once its frames are decoded.
    EXPECT_TRUE(gui::PumpUntil([&] { return viewer->View().CurrentFrame() == 2; }, 3000));

    viewer->OnCommand(IDM_NEXT_IMAGE);
    Settle();
    EXPECT_STREQ(viewer->Status().Text(0), "2/2 [page 1/2]");
    EXPECT_TRUE(viewer->CommandEnabled(IDM_NEXT_PAGE));
    EXPECT_FALSE(viewer->CommandEnabled(IDM_PREVIOUS_PAGE));
    EXPECT_TRUE(viewer->CommandEnabled(IDM_LAST_PAGE));
    viewer->OnCommand(IDM_NEXT_PAGE);
    Settle();
    EXPECT_STREQ(viewer->Status().Text(0), "2/2 [page 2/2]");
    EXPECT_FALSE(viewer->CommandEnabled(IDM_NEXT_PAGE));
    EXPECT_TRUE(viewer->CommandEnabled(IDM_PREVIOUS_PAGE));
    EXPECT_EQ(std::string(viewer->Status().Text(5)).rfind("Loaded in ", 0), 0u);
}

TEST_F(ViewerTest, HomePageTheShellCannotOpenShowsTheSystemsText) {
    ASSERT_TRUE(Open({Path("a.bmp")}));
    DialogWatcher watcher;
    // No program is registered for the scheme: the shell fails.
    EXPECT_FALSE(OpenHomePage(GetModuleHandleA(nullptr), viewer->Handle(), "pixora-no-such-scheme:page"));
    const std::vector<std::string> texts = watcher.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].empty());
    EXPECT_EQ(watcher.Captions()[0], gui::Utf8(gui::LoadResourceString(IDS_CANNOT_START_WEB_BROWSER)));
    EXPECT_EQ(viewer->List().Count(), 1);
}

}  // namespace

namespace {

using viewer_test::ReadAll;
using viewer_test::ViewerTest;

// Answers the save dialog of the sequence command: remembers what it showed
// and types the given path into its name field.
class SaveDialogDriver {
public:
    // Members are initialised in the order of their declaration, so thread_ has to stay the last
    // one: Run uses path_, stop_ and answered as soon as the thread starts.
    explicit SaveDialogDriver(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
    ~SaveDialogDriver() {
        // Ends the search if no dialog ever came up. The join is required, since destroying a
        // running std::thread ends the program.
        stop_ = true;
        thread_.join();
    }
    // Written by the driver's thread without a lock. Read them after Answered() has returned true:
    // the atomic flag is set after the last of them.
    std::string title, filter, initialName;
    std::atomic<bool> answered{false};
    // After the command returned: the driver saw its dialog go.
    bool Answered() {
        // The command can return while the driver still sleeps between two checks of the window,
        // so this waits up to 200 × 10 ms = 2 s for the flag.
        for (int i = 0; i < 200 && !answered; ++i) Sleep(10);
        return answered;
    }

private:
    static constexpr int kNameCombo = 0x47C;   // cmb13 of the explorer-style dialog
    static constexpr int kNameEdit = 0x480;    // edt1
    static constexpr int kFilterCombo = 0x470;  // cmb1
    // Looks for a visible dialog of this process every 20 ms, reads its title, name and filter,
    // then types the path and presses OK until the window is gone. It handles one dialog and ends,
    // so each save needs a driver of its own.
    void Run() {
        // The first file dialog of a process can take long to come up when
        // many programs start at once: wait as long as the command does.
        while (!stop_ && !answered) {
            HWND dialog = nullptr;
            EnumWindows(
                [](HWND w, LPARAM out) -> BOOL {
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    char cls[16] = {};
                    GetClassNameA(w, cls, sizeof(cls));
                    // The process check matters because tests run in parallel and other processes
                    // may show dialogs of the same class.
                    if (pid == GetCurrentProcessId() && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) {
                        *reinterpret_cast<HWND*>(out) = w;
                        // FALSE stops the enumeration at the first match.
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
                Sleep(200);  // let the dialog fill its controls
                char text[MAX_PATH] = {};
                GetWindowTextA(dialog, text, sizeof(text));
                title = text;
                // The name field is a combo box in some dialogs and a plain edit field in others,
                // so the one that exists is used.
                const int nameId = GetDlgItem(dialog, kNameCombo) ? kNameCombo : kNameEdit;
                GetDlgItemTextA(dialog, nameId, text, sizeof(text));
                initialName = text;
                GetDlgItemTextA(dialog, kFilterCombo, text, sizeof(text));
                filter = text;
                // Until the dialog has gone: a busy dialog may miss the first try.
                for (int tries = 0; tries < 50 && IsWindow(dialog) && !stop_; ++tries) {
                    SetDlgItemTextA(dialog, nameId, path_.c_str());
                    // Posted, not sent, so that this thread does not wait while the dialog handles
                    // the button.
                    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    for (int wait = 0; wait < 40 && IsWindow(dialog); ++wait) Sleep(50);
                }
                // Set last, as it tells the test's thread that the strings are complete.
                answered = !IsWindow(dialog);
                // A dialog that would not accept the path is cancelled, or the command would keep
                // the test waiting.
                if (!answered) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                break;
            }
            Sleep(20);
        }
    }
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(ViewerTest, SaveSequenceCommandAsksForTheFileAndWritesTheList) {
    HoldScreen();  // its save dialog takes the foreground from other tests' windows
    ASSERT_TRUE(Open({Path("c.bmp"), Path("a.bmp")}));
    const std::string seq = Path("chosen.qis");
    {
        SaveDialogDriver driver(seq);
        viewer->OnCommand(IDM_SAVE_SEQUENCE);
        ASSERT_TRUE(driver.Answered());
        EXPECT_EQ(driver.title, gui::Utf8(gui::LoadResourceString(165)));
        EXPECT_EQ(driver.filter, "Image Sequences (*.QIS)");
        EXPECT_EQ(driver.initialName, "");
    }
    EXPECT_EQ(ReadAll(seq), "\"" + Path("c.bmp") + "\"\r\n\"" + Path("a.bmp") + "\"\r\n");
    EXPECT_STREQ(viewer->SequenceFile(), seq.c_str());
    EXPECT_EQ(std::string(options.OpenFolder).rfind(folder, 0), 0u) << options.OpenFolder;
    // Saved once, the next save starts on that file.
    const std::string again = Path("again.qis");
    {
        SaveDialogDriver driver(again);
        viewer->OnCommand(IDM_SAVE_SEQUENCE);
        ASSERT_TRUE(driver.Answered());
        EXPECT_NE(driver.initialName.find("chosen"), std::string::npos) << driver.initialName;
    }
    EXPECT_EQ(ReadAll(again), ReadAll(seq));
}

}  // namespace
