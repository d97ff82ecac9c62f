// Printing on a real printer: the private print server's raw queue keeps each
// job as the PostScript Wine's printer driver wrote, which Ghostscript renders
// here so that the printed pictures can be measured. The dialogs are driven
// by keys and clicks from a second thread, as a user would.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "output/print_job.h"
#include "resources/resource.h"
#include "output/print_options_dialog.h"
#include "ui/progress_dialog.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/tiff_fixtures.h"
#include "tests/print/printed_pages.h"
#include "tests/viewer/viewer_fixture.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

using printed::Box;
using printed::BuildPath;
using printed::DarkBands;
using printed::DarkBox;
using printed::JobFiles;
using printed::kPrinter;
using printed::NewJobFile;
using printed::Page;
using printed::Render;
using printed::WritePicture;

// Print dialog controls of the system template.
constexpr int kAllRadio = 0x420, kSelectionRadio = 0x421, kPagesRadio = 0x422, kFromEdit = 0x480,
              kToEdit = 0x481, kPrinterCombo = 0x473;

// Answers the dialogs a print job shows, from its own thread: the print
// dialog (inspected, then OK or Cancel), the options dialog, and the
// progress dialog, whose texts it records and whose Cancel it clicks once a
// text holds `cancelWhen`.
class DialogDriver {
public:
    // Both callbacks run on the driver's thread while the job's thread sits in the dialog, and the
    // tests' lambdas write to locals captured by reference, which are read once the job has
    // returned. Set the callbacks and the two switches below before Start, because the driver's
    // thread reads them without a lock.
    std::function<void(HWND)> onPrintDialog;
    std::function<void(HWND)> onOptionsDialog;
    bool acceptPrint = true;
    std::string cancelWhen;

    // Call this from the thread that will run the job: Record suspends exactly the thread opened
    // here. GetCurrentThread would not do, since its pseudo-handle means whichever thread uses it.
    void Start() {
        mainThread_ = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetCurrentThreadId());
        worker_ = std::thread([this] { Run(); });
    }
    ~DialogDriver() {
        // The order matters: the flag ends the polling loop, the join waits for the pass in
        // progress, and only then can the thread handle go, because Record may still be using it.
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        if (mainThread_) CloseHandle(mainThread_);
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    bool SawPrintDialog() const { return sawPrint_; }
    // "caption|text" of each message box answered.
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }

private:
    // Windows gives dialogs and message boxes alike the class #32770, so one filter finds them
    // all. The process check keeps out those of other programs, the visibility check those not
    // shown yet. Returning TRUE carries on the enumeration.
    static BOOL CALLBACK Collect(HWND window, LPARAM context) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        char cls[32] = "";
        GetClassNameA(window, cls, sizeof(cls));
        if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::string(cls) == "#32770")
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
        return TRUE;
    }

    // Polls about every 5 ms and tells the dialogs apart by a control that each of them has.
    // `answered` keeps a dialog that is slow to close from being answered on every pass; the
    // progress dialog is not entered there, as its text has to be read again and again.
    void Run() {
        std::set<HWND> answered;
        while (!stop_) {
            std::vector<HWND> dialogs;
            EnumWindows(Collect, reinterpret_cast<LPARAM>(&dialogs));
            for (HWND d : dialogs) {
                if (GetDlgItem(d, kPrinterCombo) && !answered.count(d)) {
                    answered.insert(d);
                    sawPrint_ = true;
                    Sleep(200);  // let it finish its initialisation
                    if (onPrintDialog) onPrintDialog(d);
                    // A key press goes to the foreground window, so the dialog has to be brought
                    // there first.
                    SetForegroundWindow(d);
                    gui::PressKey(acceptPrint ? VK_RETURN : VK_ESCAPE);
                } else if (GetDlgItem(d, IDC_OPTIONS_ONE_PER_PAGE) && !answered.count(d)) {
                    answered.insert(d);
                    Sleep(100);
                    // Nothing is pressed after the callback: a test that lets this dialog appear
                    // must close it in onOptionsDialog.
                    if (onOptionsDialog) onOptionsDialog(d);
                } else if (GetDlgItem(d, IDC_PROGRESS_BAR)) {
                    Record(d);
                } else if (GetDlgItem(d, 0xFFFF) && !answered.count(d)) {
                    // A message box: its caption and text, then OK.
                    answered.insert(d);
                    // A message box gives its text the control id 0xFFFF. Labels in ordinary
                    // dialogs often have that id too, so this branch has to stay behind the more
                    // specific ones.
                    std::lock_guard<std::mutex> lock(mutex_);
                    boxes_.push_back(gui::WindowText(d) + "|" + gui::WindowText(GetDlgItem(d, 0xFFFF)));
                    // Posted rather than sent, so that the driver does not wait, with the lock
                    // held, for the box to handle it.
                    PostMessageA(d, WM_COMMAND, IDOK, 0);
                }
            }
            Sleep(5);
        }
    }

    void Record(HWND progress) {
        const std::string text = gui::WindowText(GetDlgItem(progress, IDC_PROGRESS_TEXT));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Only changes are kept, since the same text is seen on many passes: "a", "a", "b" is
            // stored as "a", "b". A text that comes and goes between two polls is missed.
            if (texts_.empty() || texts_.back() != text) texts_.push_back(text);
        }
        // Clicks at most once per driver. `cancelled_` needs no lock because only the driver's
        // thread touches it.
        if (!cancelWhen.empty() && !cancelled_ && text.find(cancelWhen) != std::string::npos) {
            cancelled_ = true;
            // Hold the job still while the click goes in: it is handled at
            // the next decoding step, as a user's click would be.
            SuspendThread(mainThread_);
            gui::ClickControl(GetDlgItem(progress, IDCANCEL));
            Sleep(100);
            // Has to balance the suspend above, or the job stays frozen and the test never
            // returns.
            ResumeThread(mainThread_);
        }
    }

    static constexpr int IDC_OPTIONS_ONE_PER_PAGE = 123;
    std::thread worker_;
    // `stop_` carries a signal from the test's thread to the driver's and `sawPrint_` one back, so
    // both are atomic.
    std::atomic<bool> stop_{false};
    std::atomic<bool> sawPrint_{false};
    bool cancelled_ = false;
    HANDLE mainThread_ = nullptr;
    // Guards `texts_` and `boxes_`, which the driver may still extend while a test reads them;
    // Texts and Boxes return copies for the same reason.
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::vector<std::string> boxes_;
};

// Holds a job and the driver that answers its dialogs. A test first fills in both, then calls
// PrintAndRender and measures the pages it returns.
class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterA(const_cast<char*>(kPrinter), &printer, nullptr))
            << "no test printer: is the private print server running (scripts/print-server.sh)?";
        ClosePrinter(printer);
        owner_ = gui::TestWindow(L"Print owner", 300, 200);
        ASSERT_TRUE(owner_.valid());
        job_.instance = GetModuleHandleA(nullptr);
        job_.owner = owner_.get();
        job_.showOptionsDialog = false;
        // With these three off, the picture is the only thing expected on a page, so DarkBox over
        // the whole page measures the picture itself. The caption test switches them on again.
        job_.options.printFileName = 0;
        job_.options.printDescription = 0;
        job_.options.printInfoLine = 0;
    }

    // Runs the job with the driver answering; the job's pages rendered.
    std::vector<Page> PrintAndRender(const std::string& name, bool* printed = nullptr) {
        // The spool is listed before the job starts, since NewJobFile finds the job by comparing
        // with this list. A cancelled or failed job gives no pages, without waiting for the spool.
        // Call this once per test: a second Start would assign over a std::thread that is still
        // joinable, which terminates the program.
        const std::set<std::string> before = JobFiles();
        driver_.Start();
        const bool ok = PrintFiles(&job_);
        if (printed) *printed = ok;
        // However the job ended, the owner must accept input again and the progress dialog must be
        // gone.
        EXPECT_TRUE(IsWindowEnabled(owner_.get()));
        EXPECT_FALSE(IsWindow(CurrentProgressDialog()));
        const std::string file = ok ? NewJobFile(before) : "";
        return file.empty() ? std::vector<Page>{} : Render(file, name);
    }

    // Members are destroyed in reverse order: the driver's thread is joined first, then the owner
    // window goes, and the screen lock comes last.
    gui::ScreenLock screen_;
    gui::TestWindow owner_;
    PrintJob job_;
    DialogDriver driver_;
};

TEST_F(PrintJobTest, PicturesPrintAtPrinterOverScreenResolutionOrFitThePageWidth) {
    job_.files = {WritePicture("vga.bmp", 640, 480), WritePicture("wide.bmp", 1000, 750)};
    bool printed = false;
    const std::vector<Page> pages = PrintAndRender("size", &printed);
    ASSERT_TRUE(printed);
    ASSERT_EQ(pages.size(), 2u);  // one picture per page
    // 640 × 480 at 100 % from 96 to 600 dpi: 4000 × 3000 printer pixels.
    const Box vga = DarkBox(pages[0]);
    EXPECT_NEAR(vga.Width(), 400, 1);
    EXPECT_NEAR(vga.Height(), 300, 1);
    // 1000 × 750 would be 6250 wide: fitted to the page's printable width,
    // centred across it.
    const Box wide = DarkBox(pages[1]);
    HDC dc = CreateDCA(nullptr, kPrinter, nullptr, nullptr);
    // HORZRES is the printable width in printer pixels at 600 dpi. The pages are rendered at 60
    // dpi, hence the division by 10 below; the height follows from the picture's 4:3 shape.
    const int pageWidth = GetDeviceCaps(dc, HORZRES);
    DeleteDC(dc);
    EXPECT_NEAR(wide.Width(), pageWidth / 10, 1);
    EXPECT_NEAR(wide.Height(), pageWidth * 3 / 4 / 10, 1);
    EXPECT_NEAR((vga.left + vga.right) / 2, (wide.left + wide.right) / 2, 1);
}

TEST_F(PrintJobTest, AMultiPageFileOffersItsPagesWithTheShownPageChosen) {
    TiffFixture tiff;
    tiff.pages = 3;
    const std::string path = BuildPath("print-files/three.tif");
    // WritePicture creates this folder, but this test writes its file directly. If the folder
    // exists the call just fails, which does not matter.
    CreateDirectoryA(BuildPath("print-files").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(path, MakeTiff(tiff)));
    job_.files = {path};
    // The job counts pages from 0 and the dialog from 1, so page 1 here is offered as "2".
    job_.page = 1;
    std::string from, to;
    // These start as the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool pagesChosen = false, selectionEnabled = true;
    driver_.acceptPrint = false;
    driver_.onPrintDialog = [&](HWND d) {
        from = gui::WindowText(GetDlgItem(d, kFromEdit));
        to = gui::WindowText(GetDlgItem(d, kToEdit));
        pagesChosen = IsDlgButtonChecked(d, kPagesRadio) == BST_CHECKED;
        selectionEnabled = IsWindowEnabled(GetDlgItem(d, kSelectionRadio)) != FALSE;
    };
    bool printed = true;
    const std::set<std::string> before = JobFiles();
    PrintAndRender("range", &printed);
    EXPECT_TRUE(driver_.SawPrintDialog());
    EXPECT_EQ(from, "2");
    EXPECT_EQ(to, "2");
    EXPECT_TRUE(pagesChosen);
    EXPECT_FALSE(selectionEnabled);
    EXPECT_FALSE(printed);  // cancelled: nothing goes to the printer
    // Waits only 500 ms for a job that should not come; "" means that none appeared in that time.
    EXPECT_EQ(NewJobFile(before, 500), "");
}

TEST_F(PrintJobTest, TheSelectionAloneIsPrinted) {
    // Black inside (100, 100)–(300, 250), grey around it.
    job_.files = {WritePicture("selection.bmp", 640, 480,
                               [](int x, int y) { return x >= 100 && x < 300 && y >= 100 && y < 250; })};
    job_.selection = {100, 100, 300, 250};
    bool selectionChosen = false;
    // The callback only looks, so OK prints with the choice the dialog opened with.
    driver_.onPrintDialog = [&](HWND d) { selectionChosen = IsDlgButtonChecked(d, kSelectionRadio) == BST_CHECKED; };
    bool printed = false;
    const std::vector<Page> pages = PrintAndRender("selection", &printed);
    EXPECT_TRUE(selectionChosen);
    ASSERT_TRUE(printed);
    ASSERT_EQ(pages.size(), 1u);
    const Box black = DarkBox(pages[0]);
    EXPECT_NEAR(black.Width(), 125, 1);  // 200 × 150 at 600 ÷ 96
    EXPECT_NEAR(black.Height(), 94, 1);
    // A limit of 250 also counts the mid-grey of 128, which the default limit of 60 passes over.
    // Equal boxes then mean that nothing around the selection was printed.
    const Box anything = DarkBox(pages[0], 250);  // the grey would show here
    EXPECT_EQ(anything.Width(), black.Width());
    EXPECT_EQ(anything.Height(), black.Height());
}

TEST_F(PrintJobTest, CaptionAndDescriptionStandAboveThePicture) {
    job_.files = {WritePicture("plain.bmp", 320, 240), WritePicture("described.bmp", 320, 240)};
    job_.options.printFileName = 1;
    job_.options.printInfoLine = 1;
    job_.options.printDescription = 1;
    // False stands for a file without a description, so only the second page gets the extra line.
    job_.describe = [](const char* path, std::string* text) {
        if (!std::strstr(path, "described")) return false;
        *text = "A red barn in the snow";
        return true;
    };
    bool printed = false;
    const std::vector<Page> pages = PrintAndRender("captions", &printed);
    ASSERT_TRUE(printed);
    ASSERT_EQ(pages.size(), 2u);
    // Page 1: a caption line, then the picture; page 2 one more line.
    const std::vector<Box> plain = DarkBands(pages[0], 160);
    const std::vector<Box> described = DarkBands(pages[1], 160);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(described.size(), 3u);
    EXPECT_NEAR(plain.back().Width(), 200, 1);  // 320 at 600 ÷ 96, a tenth
    EXPECT_LT(plain[0].Height(), 10);           // a line of text
    EXPECT_LT(plain[0].Width(), plain.back().Width() * 2);
    EXPECT_LT(described[1].Height(), 10);
    // The description's line pushes the picture down by about its own
    // height and a quarter inch (15 rendered rows).
    const int push = described.back().top - plain.back().top;
    // The lower bound is the gap alone; the 12 further rows leave room for the height of the text
    // line.
    EXPECT_GE(push, 15);
    EXPECT_LE(push, 15 + 12);
}

TEST_F(PrintJobTest, PicturesStackDownAPageAndMoveOnWhenTheNextDoesNotFit) {
    // Two pictures and the gap take 3000 + 150 + 3000 = 6150 of the 6716 printer rows, so the
    // third picture has to start a new page.
    job_.options.onePerPage = 0;
    job_.files = {WritePicture("s1.bmp", 640, 480), WritePicture("s2.bmp", 640, 480),
                  WritePicture("s3.bmp", 640, 480)};
    bool printed = false;
    const std::vector<Page> pages = PrintAndRender("stack", &printed);
    ASSERT_TRUE(printed);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<Box> first = DarkBands(pages[0]);
    const std::vector<Box> second = DarkBands(pages[1]);
    ASSERT_EQ(first.size(), 2u);  // 3000 + a quarter inch + 3000 fits in 6716
    ASSERT_EQ(second.size(), 1u);
    // `bottom` is exclusive, so the difference is the number of light rows between the pictures:
    // 150 printer pixels, 15 when rendered.
    EXPECT_NEAR(first[1].top - first[0].bottom, 15, 1);
    EXPECT_EQ(second[0].top, first[0].top);
    for (const Box& b : {first[0], first[1], second[0]}) EXPECT_NEAR(b.Height(), 300, 1);
}

TEST_F(PrintJobTest, CancelWhileDecodingTheSecondFileEndsTheJob) {
    job_.files = {WritePicture("c1.bmp", 1600, 1600), WritePicture("c2.bmp", 1600, 1600),
                  WritePicture("c3.bmp", 1600, 1600)};
    // The driver looks for this in the polled progress text, so the name has to stay there for at
    // least one poll. Pictures of 1600 × 1600 take more decoding than the others in these tests.
    driver_.cancelWhen = "c2.bmp";
    bool printed = true;
    PrintAndRender("cancel", &printed);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(ProgressCancelled());
    const std::vector<std::string> texts = driver_.Texts();
    bool sawSecond = false;
    for (const std::string& t : texts) {
        sawSecond = sawSecond || t.find("c2.bmp") != std::string::npos;
        // Cancel must end the whole job and not just the current file, so the third name may never
        // show up.
        EXPECT_EQ(t.find("c3.bmp"), std::string::npos) << t;
    }
    EXPECT_TRUE(sawSecond);
}

// A Windows path of the build tree, so that file titles are what a user sees.
std::string WindowsPath(const std::string& unixPath) {
    // Wine by default maps Z: to the root of the host's file system: /a/b.bmp becomes Z:\a\b.bmp.
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST_F(PrintJobTest, UnreadableFilesAreReportedAndTheJobEndsWithTheOwnerUsable) {
    // This picture is not printed. It is the source of the truncated copy, and writing it also
    // creates the folder that copy goes into.
    const std::string good = WritePicture("good.bmp", 64, 48);
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes.resize(bytes.size() / 2);  // the header promises rows that never come
    const std::string truncated = BuildPath("print-files/truncated.bmp");
    ASSERT_TRUE(WriteFileBytes(truncated, bytes));
    job_.files = {WindowsPath(BuildPath("print-files/missing.bmp")), WindowsPath(truncated)};
    bool printed = true;
    PrintAndRender("unreadable", &printed);
    EXPECT_FALSE(printed);
    const std::vector<std::string> boxes = driver_.Boxes();
    // One box per file, in list order: the job has to go on to the second file after the first has
    // failed. The missing file is named by its title alone, without the folder.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Pixora 32|Could not read image:\nmissing.bmp");
    EXPECT_EQ(boxes[1], "Pixora 32|Could not load image.");
    EXPECT_TRUE(IsWindowEnabled(owner_.get()));
}

TEST_F(PrintJobTest, TheOptionsDialogStoresItsFlagsOnOkOnly) {
    job_.files = {WritePicture("opt.bmp", 64, 48)};
    std::string caption;
    bool onePerPageEnabled = true;
    driver_.onOptionsDialog = [&](HWND d) {
        caption = gui::WindowText(d);
        onePerPageEnabled = IsWindowEnabled(GetDlgItem(d, 123)) != FALSE;
        gui::SaveScreenshot(d, gui::ScreenshotPath("print_options_dialog.bmp"));
        SetForegroundWindow(d);
        gui::ClickControl(GetDlgItem(d, 125));  // fit to page
        // Gives the first click time to be handled before OK closes the dialog.
        Sleep(100);
        gui::ClickControl(GetDlgItem(d, IDOK));
    };
    driver_.acceptPrint = false;
    // The options dialog is called directly, without a print job, so PrintAndRender is not used
    // and the driver has to be started here.
    driver_.Start();
    PrintOptions options = job_.options;
    EXPECT_TRUE(RunPrintOptionsDialog(job_.instance, owner_.get(), &options, true, false));
    EXPECT_EQ(caption, "Pixora 32 打印设置   ");
    EXPECT_FALSE(onePerPageEnabled);
    EXPECT_EQ(options.fitToPage, 1);
    EXPECT_EQ(options.printFileName, 0);  // untouched flags keep their values
}

// The viewer's Print: its zoom is the printed scale (and becomes the stored
// one), its page the page offered.
class ViewerPrint : public viewer_test::ViewerTest {
protected:
    void Configure() override {
        options.ShowPrintSetup = 0;
        options.Print.printFileName = 0;
        options.Print.printInfoLine = 0;
        options.Print.printDescription = 0;
    }
    gui::ScreenLock screen_;
    // Destroyed before the base class part, so the driver's thread has ended before the viewer
    // fixture is taken down.
    DialogDriver driver_;
};

TEST_F(ViewerPrint, PrintsAtTheZoomAndOffersTheShownPage) {
    const std::string picture = WritePicture("zoomed.bmp", 640, 480);
    ASSERT_TRUE(Open({picture}));
    viewer->OnCommand(IDM_ACTUAL_SIZE);
    viewer->OnCommand(IDM_ZOOM_OUT);  // 100 % → 70 %
    Settle();
    // Checked before printing because the sizes below depend on it: 70 % of 4000 × 3000 printer
    // pixels is 2800 × 2100, rendered as 280 × 210.
    ASSERT_EQ(std::lround(viewer->Zoom().Factor() * 100), 70);
    const std::set<std::string> before = JobFiles();
    driver_.Start();
    viewer->OnCommand(IDM_PRINT);
    // The command returns only when the print dialog has been dealt with, so the driver's flag can
    // be read straight away.
    EXPECT_TRUE(driver_.SawPrintDialog());
    EXPECT_EQ(options.Print.scale, 70);
    const std::string job = NewJobFile(before);
    ASSERT_NE(job, "");
    const std::vector<Page> pages = Render(job, "viewer");
    ASSERT_EQ(pages.size(), 1u);
    const Box box = DarkBox(pages[0]);
    EXPECT_NEAR(box.Width(), 280, 1);  // 4000 printer pixels at 70 %, a tenth
    EXPECT_NEAR(box.Height(), 210, 1);
}

TEST_F(ViewerPrint, TheShownPageOfAMultiPageFileIsOffered) {
    TiffFixture tiff;
    tiff.pages = 3;
    const std::string path = BuildPath("print-files/viewer-three.tif");
    ASSERT_TRUE(WriteFileBytes(path, MakeTiff(tiff)));
    ASSERT_TRUE(Open({path}));
    viewer->OnCommand(IDM_NEXT_PAGE);
    Settle();
    std::string from, to;
    driver_.acceptPrint = false;
    driver_.onPrintDialog = [&](HWND d) {
        from = gui::WindowText(GetDlgItem(d, kFromEdit));
        to = gui::WindowText(GetDlgItem(d, kToEdit));
    };
    driver_.Start();
    viewer->OnCommand(IDM_PRINT);
    EXPECT_EQ(from, "2");
    EXPECT_EQ(to, "2");
    // Cancelling the print dialog must leave the viewer's window usable.
    EXPECT_TRUE(IsWindowEnabled(viewer->Handle()));
}

}  // namespace
