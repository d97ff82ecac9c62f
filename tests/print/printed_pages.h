// What the test printer printed: the jobs the private print server keeps in
// its spool, rendered by Ghostscript into grey pages that tests measure, and
// the pictures they print.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace printed {

constexpr char kPrinter[] = "PixoraTest";
constexpr int kRenderDpi = 60;  // a tenth of the printer's 600 dpi

std::string BuildPath(const std::string& rest);
// Names of the job files in the spool.
std::set<std::string> JobFiles();
// The job file that appeared since `before`; "" when none did in time.
std::string NewJobFile(const std::set<std::string>& before, DWORD timeoutMs = 5000);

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

// Every page of a PostScript job rendered in grey at kRenderDpi.
std::vector<Page> Render(const std::string& job, const std::string& name);
// The box of pixels darker than `below` within rows [top, bottom).
Box DarkBox(const Page& page, int below = 60, int top = 0, int bottom = -1);
// Runs of rows holding dark pixels: one per stacked picture or text line.
std::vector<Box> DarkBands(const Page& page, int below = 60);
// A 24-bit picture in the build tree (or at the full path given), black
// where `black` says, mid-grey elsewhere; "" when it cannot be written.
std::string WritePicture(const std::string& name, int width, int height,
                         const std::function<bool(int, int)>& black = nullptr);

}  // namespace printed
