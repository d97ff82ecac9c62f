/*
 * Turns a print job into numbers that tests can compare. A test lists the spool, prints, and has
 * the new job file found by the difference; Ghostscript then renders it to one PGM file per page,
 * which is read back as grey pixels and searched for dark boxes and bands. Both the spooled job
 * and the rendered pages are written by other processes, so each is used only after its size has
 * stood still for half a second, or a time limit has passed. The pictures to print are written
 * here too, and a global test environment sets the printer's resolution, on which the expected
 * sizes rest.
 */
#include <windows.h>

#include "tests/print/printed_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <winspool.h>

#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"

namespace printed {

// The path keeps forward slashes, because the same string serves the Win32 file calls and, in
// Render, Ghostscript's command line.
std::string BuildPath(const std::string& rest) { return std::string(PIXORA_BUILD_DIR) + "/" + rest; }
std::string SpoolFolder() { return BuildPath("print-server/spool"); }

// Gives bare names without the folder, sorted by the set, which NewJobFile relies on. No match or
// no folder gives an empty set.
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

namespace {

// Waits until the spooled file has stopped growing: the server writes a job
// as the program sends it, and a busy test run can look in the middle of it.
void WaitUntilWritten(const std::string& path) {
    // A size of -1 means that the file could not be queried, and never counts as finished. If the
    // size last changes at 100 ms, the wait ends at about 600 ms. After 20 seconds it gives up
    // without telling the caller.
    LONGLONG last = -1;
    DWORD stableSince = GetTickCount();
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(100)) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        LONGLONG size = -1;
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (size != last) {
            last = size;
            stableSince = GetTickCount();
        } else if (size > 0 && GetTickCount() - stableSince >= 500) {
            return;
        }
    }
}

}  // namespace

// Walks the names backwards, so the highest new one wins. The spool is looked at once even with a
// timeout of 0. The timeout covers only the appearance of the file; waiting for it to be complete
// can add up to 20 seconds.
std::string NewJobFile(const std::set<std::string>& before, DWORD timeoutMs) {
    // The newest one: a job an earlier test left on its way may come too.
    const DWORD start = GetTickCount();
    do {
        const std::set<std::string> now = JobFiles();
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (before.count(*it)) continue;
            const std::string path = SpoolFolder() + "/" + *it;
            WaitUntilWritten(path);
            return path;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return "";
}


// Reads a binary PGM with one byte per pixel. A missing file yields empty fields, hence width 0
// and false, which is how Render notices the end of the pages.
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
    // Exactly one whitespace byte separates the header from the pixels. Left unread, it would
    // shift the picture by one pixel.
    in.get();
    if (magic != "P5" || page->width <= 0 || page->height <= 0) return false;
    page->gray.resize(static_cast<size_t>(page->width) * page->height);
    in.read(reinterpret_cast<char*>(page->gray.data()), static_cast<std::streamsize>(page->gray.size()));
    // A short read sets the stream's fail state, so a cut-off page is refused.
    return static_cast<bool>(in);
}

namespace {

// The pages Ghostscript wrote with this prefix: name and size of each.
std::vector<std::pair<std::string, LONGLONG>> RenderedFiles(const std::string& prefix) {
    std::vector<std::pair<std::string, LONGLONG>> files;
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA((prefix + "*.pgm").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return files;
    do files.emplace_back(data.cFileName, (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    while (FindNextFileA(find, &data));
    FindClose(find);
    // Sorted so that two listings can be compared. By name "-10" comes before "-2", so this is not
    // the page order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<Page> Render(const std::string& job, const std::string& name) {
    const std::string prefix = BuildPath("print-render/" + name + "-");
    CreateDirectoryA(BuildPath("print-render").c_str(), nullptr);
    // Pages of an earlier run must not pass for this one's.
    for (const auto& file : RenderedFiles(prefix)) DeleteFileA(BuildPath("print-render/" + file.first).c_str());
    // The doubled percent sign leaves a %d for Ghostscript, which puts the page number there:
    // "size-1.pgm", "size-2.pgm".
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
    // The host program may still be writing when its Wine handle is signalled:
    // the pages count once they have stopped changing.
    auto last = RenderedFiles(prefix);
    DWORD stableSince = GetTickCount();
    // With no page at all this runs for the full 30 seconds, since an empty listing is not taken
    // as finished.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(100)) {
        const auto now = RenderedFiles(prefix);
        if (now != last) {
            last = now;
            stableSince = GetTickCount();
        } else if (!now.empty() && GetTickCount() - stableSince >= 500) {
            break;
        }
    }
    std::vector<Page> pages;
    // Opening the pages by number keeps 10 behind 9. The first number that cannot be read ends the
    // list.
    for (int n = 1;; ++n) {
        Page page;
        if (!ReadPgm(prefix + std::to_string(n) + ".pgm", &page)) break;
        pages.push_back(std::move(page));
    }
    return pages;
}

Box DarkBox(const Page& page, int below, int top, int bottom) {
    if (bottom < 0) bottom = page.height;
    // Starts inside out so that the first dark pixel sets all four sides. Without any dark pixel
    // it stays that way, and Width and Height come out negative.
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

std::vector<Box> DarkBands(const Page& page, int below) {
    std::vector<Box> bands;
    bool inBand = false;
    for (int y = 0; y < page.height; ++y) {
        bool dark = false;
        for (int x = 0; x < page.width && !dark; ++x) dark = page.At(x, y) < below;
        // The box is taken from this row to the end of the page, so its left and right also cover
        // whatever is dark further down; only the last band's width is its own. The bottom is then
        // set row by row: text in rows 10 to 15 gives top 10 and bottom 16.
        if (dark && !inBand) bands.push_back(DarkBox(page, below, y, page.height));
        if (dark) bands.back().bottom = y + 1;
        inBand = dark;
    }
    return bands;
}

std::string WritePicture(const std::string& name, int width, int height,
                         const std::function<bool(int, int)>& black) {
    BmpLayout layout;
    layout.width = width;
    layout.height = -height;  // top row first
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes, stored as 16.
    const int stride = (width * 3 + 3) & ~3;
    // Zero bytes are black, so only the grey pixels need writing, and without a `black` function
    // the whole picture stays black.
    layout.pixels.assign(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black && !black(x, y))
                std::fill_n(&layout.pixels[static_cast<size_t>(y) * stride + x * 3], 3, uint8_t{128});
    // A backslash anywhere marks a full path; any other name goes below print-files.
    const bool full = name.find('\\') != std::string::npos;
    const std::string path = full ? name : BuildPath("print-files/" + name);
    CreateDirectoryA(BuildPath("print-files").c_str(), nullptr);
    return WriteFileBytes(path, BuildBmp(layout)) ? path : "";
}

namespace {

// Before any test: the test printer is the default and prints at 600 dpi
// for this user.
class TestPrinterSetup : public ::testing::Environment {
public:
    void SetUp() override {
        HANDLE printer = nullptr;
        char* name = const_cast<char*>(kPrinter);
        if (!OpenPrinterA(name, &printer, nullptr)) return;  // the tests say so
        // The first call only asks for the size, since a driver may keep private data behind the
        // DEVMODE structure.
        const LONG size = DocumentPropertiesA(nullptr, printer, name, nullptr, nullptr, 0);
        std::vector<uint8_t> buffer(size > 0 ? size : 0);
        auto* mode = reinterpret_cast<DEVMODEA*>(buffer.data());
        if (size > 0 && DocumentPropertiesA(nullptr, printer, name, mode, nullptr, DM_OUT_BUFFER) >= 0) {
            mode->dmPrintQuality = 600;
            mode->dmYResolution = 600;
            // The driver heeds only the members flagged in dmFields.
            mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            // Passing the structure in and out lets the driver merge the change into a complete,
            // consistent one.
            DocumentPropertiesA(nullptr, printer, name, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
            // Level 9 holds the current user's default settings for the printer. It only points to
            // `mode`, so `buffer` has to outlive the call.
            PRINTER_INFO_9A info = {mode};
            SetPrinterA(printer, 9, reinterpret_cast<BYTE*>(&info), 0);
        }
        ClosePrinter(printer);
        SetDefaultPrinterA(kPrinter);
    }
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// object, so it must not be deleted here.
const auto* const kSetup = ::testing::AddGlobalTestEnvironment(new TestPrinterSetup);

}  // namespace

}  // namespace printed
