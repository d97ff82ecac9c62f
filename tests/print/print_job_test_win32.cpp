// Printing on a real printer: the private print server's raw queue keeps each
// job as the PostScript Wine's printer driver wrote, which Ghostscript renders
// here so that the printed pictures can be measured. The dialogs are driven
// by keys and clicks from a second thread, as a user would.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "output/print_job.h"
#include "output/print_options_dialog.h"
#include "output/progress_dialog.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/tiff_fixtures.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

constexpr char kPrinter[] = "PixoraTest";
constexpr int kRenderDpi = 60;  // a tenth of the printer's 600 dpi
// Print dialog controls of the system template.
constexpr int kAllRadio = 0x420, kSelectionRadio = 0x421, kPagesRadio = 0x422, kFromEdit = 0x480,
              kToEdit = 0x481, kPrinterCombo = 0x473;

std::string BuildPath(const std::string& rest) { return std::string(PIXORA_BUILD_DIR) + "/" + rest; }
std::string SpoolFolder() { return BuildPath("print-server/spool"); }

std::set<std::string> JobFiles() {
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA((SpoolFolder() + "/d*-001").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// The job file that appeared since `before`; "" when none did.
std::string NewJobFile(const std::set<std::string>& before, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    do {
        for (const std::string& name : JobFiles())
            if (!before.count(name)) return SpoolFolder() + "/" + name;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return "";
}

struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> gray;  // top row first
    int At(int x, int y) const { return gray[static_cast<size_t>(y) * width + x]; }
};
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

bool ReadPgm(const std::string& path, Page* page) {
    std::ifstream in(path, std::ios::binary);
    // Header fields may have comment lines between them.
    auto field = [&in]() {
        std::string token;
        while (in >> token && token[0] == '#') std::getline(in, token);
        return token;
    };
    const std::string magic = field();
    page->width = std::atoi(field().c_str());
    page->height = std::atoi(field().c_str());
    field();  // the maximum value
    in.get();
    if (magic != "P5" || page->width <= 0 || page->height <= 0) return false;
    page->gray.resize(static_cast<size_t>(page->width) * page->height);
    in.read(reinterpret_cast<char*>(page->gray.data()), static_cast<std::streamsize>(page->gray.size()));
    return static_cast<bool>(in);
}

// Every page of a PostScript job rendered in grey at kRenderDpi.
std::vector<Page> Render(const std::string& job, const std::string& name) {
    const std::string prefix = BuildPath("print-render/" + name + "-");
    CreateDirectoryA(BuildPath("print-render").c_str(), nullptr);
    char command[1024];
    std::snprintf(command, sizeof(command),
                  "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pgmraw -r%d -sOutputFile=%s%%d.pgm %s", kRenderDpi,
                  prefix.c_str(), job.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // Ghostscript is a program of the host system, started as Wine starts one.
    if (!CreateProcessA("Z:\\usr\\bin\\gs", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return {};
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::vector<Page> pages;
    for (int n = 1;; ++n) {
        Page page;
        if (!ReadPgm(prefix + std::to_string(n) + ".pgm", &page)) break;
        pages.push_back(std::move(page));
    }
    return pages;
}

// The box of pixels darker than `below` within rows [top, bottom).
Box DarkBox(const Page& page, int below = 60, int top = 0, int bottom = -1) {
    if (bottom < 0) bottom = page.height;
    Box box = {page.width, page.height, 0, 0};
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.At(x, y) < below) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Runs of rows holding dark pixels: one per stacked picture or text line.
std::vector<Box> DarkBands(const Page& page, int below = 60) {
    std::vector<Box> bands;
    bool inBand = false;
    for (int y = 0; y < page.height; ++y) {
        bool dark = false;
        for (int x = 0; x < page.width && !dark; ++x) dark = page.At(x, y) < below;
        if (dark && !inBand) bands.push_back(DarkBox(page, below, y, page.height));
        if (dark) bands.back().bottom = y + 1;
        inBand = dark;
    }
    return bands;
}

// A 24-bit picture, black where `black` says, mid-grey elsewhere.
std::string WritePicture(const std::string& name, int width, int height,
                         const std::function<bool(int, int)>& black = nullptr) {
    BmpLayout layout;
    layout.width = width;
    layout.height = -height;  // top row first
    const int stride = (width * 3 + 3) & ~3;
    layout.pixels.assign(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black && !black(x, y))
                std::fill_n(&layout.pixels[static_cast<size_t>(y) * stride + x * 3], 3, uint8_t{128});
    const std::string path = BuildPath("print-files/" + name);
    CreateDirectoryA(BuildPath("print-files").c_str(), nullptr);
    return WriteFileBytes(path, BuildBmp(layout)) ? path : "";
}

void ClickCentre(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

// Answers the dialogs a print job shows, from its own thread: the print
// dialog (inspected, then OK or Cancel), the options dialog, and the
// progress dialog, whose texts it records and whose Cancel it clicks once a
// text holds `cancelWhen`.
class DialogDriver {
public:
    std::function<void(HWND)> onPrintDialog;
    std::function<void(HWND)> onOptionsDialog;
    bool acceptPrint = true;
    std::string cancelWhen;

    void Start() {
        mainThread_ = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetCurrentThreadId());
        worker_ = std::thread([this] { Run(); });
    }
    ~DialogDriver() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        if (mainThread_) CloseHandle(mainThread_);
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    bool SawPrintDialog() const { return sawPrint_; }

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM context) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        char cls[32] = "";
        GetClassNameA(window, cls, sizeof(cls));
        if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::string(cls) == "#32770")
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
        return TRUE;
    }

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
                    SetForegroundWindow(d);
                    gui::PressKey(acceptPrint ? VK_RETURN : VK_ESCAPE);
                } else if (GetDlgItem(d, IDC_OPTIONS_ONE_PER_PAGE) && !answered.count(d)) {
                    answered.insert(d);
                    Sleep(100);
                    if (onOptionsDialog) onOptionsDialog(d);
                } else if (GetDlgItem(d, kProgressBarId)) {
                    Record(d);
                }
            }
            Sleep(5);
        }
    }

    void Record(HWND progress) {
        const std::string text = gui::WindowText(GetDlgItem(progress, kProgressTextId));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (texts_.empty() || texts_.back() != text) texts_.push_back(text);
        }
        if (!cancelWhen.empty() && !cancelled_ && text.find(cancelWhen) != std::string::npos) {
            cancelled_ = true;
            // Hold the job still while the click goes in: it is handled at
            // the next decoding step, as a user's click would be.
            SuspendThread(mainThread_);
            ClickCentre(GetDlgItem(progress, IDCANCEL));
            Sleep(100);
            ResumeThread(mainThread_);
        }
    }

    static constexpr int IDC_OPTIONS_ONE_PER_PAGE = 123;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> sawPrint_{false};
    bool cancelled_ = false;
    HANDLE mainThread_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

class PrintJobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test printer prints at 600 dpi for this user.
        HANDLE printer = nullptr;
        if (!OpenPrinterA(const_cast<char*>(kPrinter), &printer, nullptr)) return;
        const LONG size = DocumentPropertiesA(nullptr, printer, const_cast<char*>(kPrinter), nullptr, nullptr, 0);
        std::vector<uint8_t> buffer(size > 0 ? size : 0);
        auto* mode = reinterpret_cast<DEVMODEA*>(buffer.data());
        if (size > 0 &&
            DocumentPropertiesA(nullptr, printer, const_cast<char*>(kPrinter), mode, nullptr, DM_OUT_BUFFER) >= 0) {
            mode->dmPrintQuality = 600;
            mode->dmYResolution = 600;
            mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            DocumentPropertiesA(nullptr, printer, const_cast<char*>(kPrinter), mode, mode,
                                DM_IN_BUFFER | DM_OUT_BUFFER);
            PRINTER_INFO_9A info = {mode};
            SetPrinterA(printer, 9, reinterpret_cast<BYTE*>(&info), 0);
        }
        ClosePrinter(printer);
        SetDefaultPrinterA(kPrinter);
    }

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
        job_.options.printFileName = 0;
        job_.options.printDescription = 0;
        job_.options.printInfoLine = 0;
    }

    // Runs the job with the driver answering; the job's pages rendered.
    std::vector<Page> PrintAndRender(const std::string& name, bool* printed = nullptr) {
        const std::set<std::string> before = JobFiles();
        driver_.Start();
        const bool ok = PrintFiles(&job_);
        if (printed) *printed = ok;
        EXPECT_TRUE(IsWindowEnabled(owner_.get()));
        EXPECT_FALSE(IsWindow(CurrentProgressDialog()));
        const std::string file = ok ? NewJobFile(before) : "";
        return file.empty() ? std::vector<Page>{} : Render(file, name);
    }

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
    CreateDirectoryA(BuildPath("print-files").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(path, MakeTiff(tiff)));
    job_.files = {path};
    job_.page = 1;
    std::string from, to;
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
    EXPECT_EQ(NewJobFile(before, 500), "");
}

TEST_F(PrintJobTest, TheSelectionAloneIsPrinted) {
    // Black inside (100, 100)–(300, 250), grey around it.
    job_.files = {WritePicture("selection.bmp", 640, 480,
                               [](int x, int y) { return x >= 100 && x < 300 && y >= 100 && y < 250; })};
    job_.selection = {100, 100, 300, 250};
    bool selectionChosen = false;
    driver_.onPrintDialog = [&](HWND d) { selectionChosen = IsDlgButtonChecked(d, kSelectionRadio) == BST_CHECKED; };
    bool printed = false;
    const std::vector<Page> pages = PrintAndRender("selection", &printed);
    EXPECT_TRUE(selectionChosen);
    ASSERT_TRUE(printed);
    ASSERT_EQ(pages.size(), 1u);
    const Box black = DarkBox(pages[0]);
    EXPECT_NEAR(black.Width(), 125, 1);  // 200 × 150 at 600 ÷ 96
    EXPECT_NEAR(black.Height(), 94, 1);
    const Box anything = DarkBox(pages[0], 250);  // the grey would show here
    EXPECT_EQ(anything.Width(), black.Width());
    EXPECT_EQ(anything.Height(), black.Height());
}

TEST_F(PrintJobTest, CaptionAndDescriptionStandAboveThePicture) {
    job_.files = {WritePicture("plain.bmp", 320, 240), WritePicture("described.bmp", 320, 240)};
    job_.options.printFileName = 1;
    job_.options.printInfoLine = 1;
    job_.options.printDescription = 1;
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
    EXPECT_GE(push, 15);
    EXPECT_LE(push, 15 + 12);
}

TEST_F(PrintJobTest, PicturesStackDownAPageAndMoveOnWhenTheNextDoesNotFit) {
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
    EXPECT_NEAR(first[1].top - first[0].bottom, 15, 1);
    EXPECT_EQ(second[0].top, first[0].top);
    for (const Box& b : {first[0], first[1], second[0]}) EXPECT_NEAR(b.Height(), 300, 1);
}

TEST_F(PrintJobTest, CancelWhileDecodingTheSecondFileEndsTheJob) {
    job_.files = {WritePicture("c1.bmp", 1600, 1600), WritePicture("c2.bmp", 1600, 1600),
                  WritePicture("c3.bmp", 1600, 1600)};
    driver_.cancelWhen = "c2.bmp";
    bool printed = true;
    PrintAndRender("cancel", &printed);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(ProgressCancelled());
    const std::vector<std::string> texts = driver_.Texts();
    bool sawSecond = false;
    for (const std::string& t : texts) {
        sawSecond = sawSecond || t.find("c2.bmp") != std::string::npos;
        EXPECT_EQ(t.find("c3.bmp"), std::string::npos) << t;
    }
    EXPECT_TRUE(sawSecond);
}

TEST_F(PrintJobTest, TheOptionsDialogStoresItsFlagsOnOkOnly) {
    job_.files = {WritePicture("opt.bmp", 64, 48)};
    std::string caption;
    bool onePerPageEnabled = true;
    driver_.onOptionsDialog = [&](HWND d) {
        caption = gui::WindowText(d);
        onePerPageEnabled = IsWindowEnabled(GetDlgItem(d, 123)) != FALSE;
        SetForegroundWindow(d);
        ClickCentre(GetDlgItem(d, 125));  // fit to page
        Sleep(100);
        ClickCentre(GetDlgItem(d, IDOK));
    };
    driver_.acceptPrint = false;
    driver_.Start();
    PrintOptions options = job_.options;
    EXPECT_TRUE(RunPrintOptionsDialog(job_.instance, owner_.get(), &options, true, false));
    EXPECT_EQ(caption, "Pixora 32 打印设置   ");
    EXPECT_FALSE(onePerPageEnabled);
    EXPECT_EQ(options.fitToPage, 1);
    EXPECT_EQ(options.printFileName, 0);  // untouched flags keep their values
}

}  // namespace
