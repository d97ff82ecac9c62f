// The viewer's speed on a 24-megapixel photo in a 1280 × 800 window, until
// its status bar says "Loaded in": the real program started on the file, and
// the file opened by DDE in the program already running, each against the
// image tool's fitted decode of the same file. A benchmark, not a test:
// disabled here and run by bench/run-viewer-bench.sh, which prints the
// figures. It changes the program's settings and puts them back.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ddeml.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/options.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/window_helpers.h"

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Milliseconds from its construction.
class Stopwatch {
public:
    Stopwatch() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    double Ms() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return (now.QuadPart - start_.QuadPart) * 1000.0 / frequency_.QuadPart;
    }

private:
    LARGE_INTEGER frequency_, start_;
};

// Runs program with arguments and waits for it; wall time in ms, or -1.
double RunTimed(const std::string& program, const std::string& arguments) {
    gui::ChildProcess child;
    const Stopwatch watch;
    if (!child.Start(program, arguments)) return -1;
    DWORD code = 1;
    if (!child.WaitForExit(120000, &code) || code != 0) return -1;
    return watch.Ms();
}

// The viewer's progress text: the owner-drawn part keeps its text's address
// as its data, read from the other process. Every message asked costs the
// program time while it decodes, so the part found is asked first next time
// (*part, -1 before it is known) and the others only when it moves.
bool ReadsLoadedIn(HANDLE process, HWND viewer, HWND* bar, int* part) {
    if (!*bar) *bar = FindWindowExA(viewer, nullptr, STATUSCLASSNAMEA, nullptr);
    if (!*bar) return false;
    auto textOf = [&](int p, std::string* text) { return gui::OwnerDrawnPartText(process, *bar, p, text); };
    std::string text;
    if (*part < 0 || !textOf(*part, &text)) {
        *part = -1;
        const int parts = static_cast<int>(SendMessageA(*bar, SB_GETPARTS, 0, 0));
        for (int p = 0; p < parts && *part < 0; ++p)
            if (textOf(p, &text)) *part = p;
        if (*part < 0) return false;
    }
    return text.rfind("Loaded in", 0) == 0;
}

// Polls every 2 ms until the viewer's status bar says "Loaded in": the time
// on the watch then, or -1 after a minute.
double WaitForLoadedIn(const gui::ChildProcess& child, HWND viewer, const Stopwatch& watch) {
    HWND bar = nullptr;
    int part = -1;
    for (double ms = watch.Ms(); ms <= 60000; ms = watch.Ms()) {
        if (ReadsLoadedIn(child.handle(), viewer, &bar, &part)) return ms;
        Sleep(2);
    }
    return -1;
}

// Closes the viewer and gives it a moment to end (the child is ended
// anyway when it goes).
void CloseViewer(const gui::ChildProcess& child, HWND viewer) {
    if (viewer) PostMessageA(viewer, WM_CLOSE, 0, 0);
    child.WaitForExit(5000);
}

struct ViewerRun {
    double shown = -1;   // ms until the viewer window is visible
    double loaded = -1;  // ms until "Loaded in" shows
};

// Starts the program on file and times it.
ViewerRun RunViewer(const std::string& program, const std::string& file) {
    ViewerRun run;
    gui::ChildProcess child;
    const Stopwatch watch;
    if (!child.Start(program, "\"" + file + "\"")) return run;
    HWND viewer = nullptr;
    while (!viewer && watch.Ms() <= 60000) {
        viewer = child.WaitForWindow(L"QRNViewer", 0);
        if (!viewer) Sleep(2);
    }
    if (viewer) {
        run.shown = watch.Ms();
        run.loaded = WaitForLoadedIn(child, viewer, watch);
    }
    CloseViewer(child, viewer);
    return run;
}

HDDEDATA CALLBACK IgnoreDde(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// The program already running with its window on the screen: each run asks
// it by DDE, as the shell does, to open the file, and is timed from the
// request until the status bar says "Loaded in". The request replaces the
// list, so every run decodes the file again. Times in ms, -1 when a run failed.
std::vector<double> RunOpenedInRunningViewer(const std::string& program, const std::string& file, int runs) {
    std::vector<double> times;
    gui::ChildProcess child;
    if (!child.Start(program, "/v")) return times;
    // "/v" shows the empty viewer after its start-up timer.
    HWND viewer = child.WaitForWindow(L"QRNViewer", 20000);
    DWORD dde = 0;
    if (viewer && DdeInitializeA(&dde, IgnoreDde, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR) {
        HSZ service = DdeCreateStringHandleA(dde, "Pixora 32", CP_WINANSI);
        HSZ topic = DdeCreateStringHandleA(dde, "System", CP_WINANSI);
        const std::string execute = "[open(\"" + file + "\")]";
        for (int i = 0; i < runs; ++i) {
            Sleep(300);  // the previous picture's read-ahead and paints settle
            double elapsed = -1;
            const Stopwatch watch;
            HCONV conversation = DdeConnect(dde, service, topic, nullptr);
            if (conversation &&
                DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<char*>(execute.c_str())),
                                     static_cast<DWORD>(execute.size() + 1), conversation, nullptr, 0,
                                     XTYP_EXECUTE, 10000, nullptr))
                elapsed = WaitForLoadedIn(child, viewer, watch);
            if (conversation) DdeDisconnect(conversation);
            times.push_back(elapsed);
        }
        DdeFreeStringHandle(dde, service);
        DdeFreeStringHandle(dde, topic);
        DdeUninitialize(dde);
    }
    CloseViewer(child, viewer);
    return times;
}

// A registry value of the program's settings key, kept to be put back.
struct SavedValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

SavedValue ReadValue(const char* name) {
    SavedValue v;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.bytes.resize(size);
        v.present = RegQueryValueExA(key, name, nullptr, &v.type, v.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return v;
}

void RestoreValue(const char* name, const SavedValue& v) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKeyPath, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    if (v.present)
        RegSetValueExA(key, name, 0, v.type, v.bytes.data(), static_cast<DWORD>(v.bytes.size()));
    else
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

double Best(const std::vector<double>& runs) {
    double best = -1;
    for (double r : runs)
        if (r >= 0 && (best < 0 || r < best)) best = r;
    return best;
}

// One 24-megapixel picture measured every way; prints its figures and
// ratios and fails when a run did not finish.
void MeasurePicture(const char* title, const JpegFixture& f, const std::string& photo, const std::string& out) {
    const std::string folder = ProgramFolder();
    const std::string program = folder + "Pixora32.exe";
    const std::string tool = folder + "pixora-image.exe";
    const std::vector<uint8_t> bytes = MakeJpeg(f);
    WriteFileBytes(photo, bytes);

    std::vector<double> reference, start, viewer, shown;
    const std::string decode = "decode \"" + photo + "\" -o \"" + out + "\" --fit 1280x800";
    const std::string probe = "probe \"" + photo + "\"";
    RunTimed(tool, decode);  // warm the file cache and the loader
    constexpr int kRuns = 5;
    for (int i = 0; i < kRuns; ++i) {
        reference.push_back(RunTimed(tool, decode));
        start.push_back(RunTimed(tool, probe));
        const ViewerRun run = RunViewer(program, photo);
        viewer.push_back(run.loaded);
        shown.push_back(run.loaded >= 0 ? run.loaded - run.shown : -1);
    }
    const std::vector<double> opened = RunOpenedInRunningViewer(program, photo, kRuns);

    const double r = Best(reference), p = Best(start), v = Best(viewer), s = Best(shown), o = Best(opened);
    std::printf("%s, %d x %d, %.1f MB, fitted to 1280x800, best of %d wall times:\n", title, f.width, f.height,
                bytes.size() / 1e6, kRuns);
    std::printf("  pixora-image decode --fit:                 %8.1f ms\n", r);
    std::printf("  pixora-image probe (its start-up and probe): %6.1f ms\n", p);
    std::printf("  Pixora32.exe from start until \"Loaded in\":  %7.1f ms\n", v);
    std::printf("  Pixora32.exe from its window until \"Loaded in\": %.1f ms\n", s);
    std::printf("  Pixora32.exe running, from a DDE open until \"Loaded in\": %.1f ms\n", o);
    std::printf("ratios (target at most 1.30):\n");
    if (r > 0 && v > 0) std::printf("  program started on the file, whole run / tool run:       %5.2f\n", v / r);
    if (r > 0 && o > 0) std::printf("  file opened in the running program / tool run:           %5.2f\n", o / r);
    // The tool's decoding alone is the difference of two best times, each
    // with its own noise: a rough figure.
    std::printf("rough, against the tool less its start-up and probe (%.1f ms):\n", r - p);
    if (r > p && o > 0) std::printf("  file opened in the running program / tool less start-up: %5.2f\n", o / (r - p));
    if (r > p && s > 0) std::printf("  started program from its window on / tool less start-up: %5.2f\n", s / (r - p));
    std::printf("\n");
    EXPECT_GT(r, 0) << title << ": the image tool did not decode the file";
    EXPECT_GT(v, 0) << title << ": the viewer never showed \"Loaded in\"";
    EXPECT_GT(o, 0) << title << ": the running viewer never showed \"Loaded in\" for a DDE open";
    DeleteFileA(photo.c_str());
}

TEST(ViewerBench, DISABLED_FitsA24MegapixelJpegInTheRealProgram) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    // The photo has a folder of its own: the viewer lists the folder of the
    // file it opens.
    const std::string photoFolder = std::string(temp) + "pixora_bench_photo";
    CreateDirectoryA(photoFolder.c_str(), nullptr);
    const std::string photo = photoFolder + "\\pixora_bench_24mp.jpg";
    const std::string out = std::string(temp) + "pixora_bench_fit.bmp";

    // The program's settings for the run: fit by shrinking, a 1280 × 800
    // window; the old ones come back afterwards.
    Options saved;
    saved.LoadGroupA();
    saved.LoadGroupB();
    const SavedValue placement = ReadValue("ViewerWndPos");
    Options bench = saved;
    bench.AutoShrink = 1;
    bench.AutoZoom = 0;
    bench.AutoSizeWindow = 0;
    bench.FullScreenMode = 0;
    bench.StartupMode = 1;  // a running viewer keeps taking files by DDE
    bench.SaveGroupA();
    bench.SaveGroupB();
    HWND sizer = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 1280, 800, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(sizer, nullptr);
    ASSERT_TRUE(SaveWindowPlacement(kOptionsKeyPath, "ViewerWndPos", sizer));
    DestroyWindow(sizer);

    JpegFixture f;
    f.width = 6000;
    f.height = 4000;
    f.quality = 90;
    // A camera's 24-megapixel JPEG is some 6 to 12 MB: most of the decoding
    // is its entropy coding, which no scaling saves. The smooth gradient
    // alone is a tenth of that and shows the program's fixed costs.
    f.grain = 16;
    MeasurePicture("photo-like detail", f, photo, out);
    f.grain = 0;
    MeasurePicture("smooth gradient", f, photo, out);

    saved.SaveGroupA();
    saved.SaveGroupB();
    RestoreValue("ViewerWndPos", placement);
    RemoveDirectoryA(photoFolder.c_str());
    DeleteFileA(out.c_str());
}

}  // namespace
