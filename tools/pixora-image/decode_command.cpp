// pixora-image decode FILE -o OUT.bmp [options]: loads one page through the
// loading framework, as the viewer would for a screen of the given depth,
// and writes the page's main (or second) bitmap as a BMP file.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/image_document.h"
#include "tools/pixora-image/commands.h"
#include "tools/pixora-image/arguments.h"

namespace {

const char kUsage[] =
    "decode FILE -o OUT.bmp [--fit WxH] [--page N] [--all-pages] [--display-bits 8|16|24] [--dither 0..4] "
    "[--dither16 0|1] [--gamma G] [--halftone] [--source] [--bottom-up]";

struct DecodeOptions {
    const char* input = nullptr;
    const char* output = nullptr;
    int page = 0;
    int displayBits = 24;
    bool source = false;
    LoadRequest request;
};

bool ParseFit(const char* text, int* width, int* height) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) x = std::strchr(text, 'X');
    if (!x) return false;
    const std::string left(text, x);
    return ParseInt(left.c_str(), 0, 32767, width) && ParseInt(x + 1, 0, 32767, height);
}

bool ParseGamma(const char* text, double* gamma) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // 0 is the library's "no correction", like 1.
    if (*end || !std::isfinite(value) || value < 0.0) return false;
    *gamma = value;
    return true;
}

bool ParseOptions(int argc, char** argv, DecodeOptions* o) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool usedValue = true;
        bool ok = true;
        int number = 0;
        if (std::strcmp(arg, "-o") == 0) {
            ok = value != nullptr;
            o->output = value;
        } else if (std::strcmp(arg, "--fit") == 0) {
            ok = ParseFit(value, &o->request.maxWidth, &o->request.maxHeight);
        } else if (std::strcmp(arg, "--page") == 0) {
            ok = ParseInt(value, 0, 32767, &o->page);
        } else if (std::strcmp(arg, "--display-bits") == 0) {
            ok = ParseInt(value, 8, 24, &number) && (number == 8 || number == 16 || number == 24);
            o->displayBits = number;
        } else if (std::strcmp(arg, "--dither") == 0) {
            ok = ParseInt(value, 0, 4, &o->request.ditherMode);
        } else if (std::strcmp(arg, "--dither16") == 0) {
            ok = ParseInt(value, 0, 1, &o->request.dither16);
        } else if (std::strcmp(arg, "--gamma") == 0) {
            ok = ParseGamma(value, &o->request.gamma);
        } else {
            usedValue = false;
            if (std::strcmp(arg, "--all-pages") == 0) {
                o->request.allPages = 1;
            } else if (std::strcmp(arg, "--halftone") == 0) {
                o->request.forceHalftone = 1;
            } else if (std::strcmp(arg, "--source") == 0) {
                o->source = true;
                o->request.wantSource = 1;
            } else if (std::strcmp(arg, "--bottom-up") == 0) {
                o->request.bottomUp = 1;
            } else if (arg[0] == '-' || o->input) {
                ok = false;
            } else {
                o->input = arg;
            }
        }
        if (!ok) return false;
        if (usedValue) ++i;
    }
    return o->input && o->output;
}

// Highest pixel value of a palette bitmap plus one.
int IndicesUsed(const uint8_t* bits, int32_t stride, int width, int height, int bitCount) {
    int top = 0;
    const int perByte = 8 / bitCount;
    const int mask = (1 << bitCount) - 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const int shift = (perByte - 1 - x % perByte) * bitCount;
            top = std::max(top, (row[x / perByte] >> shift) & mask);
        }
    }
    return top + 1;
}

// Writes a DIB section as a BMP. The colour table of a main palette bitmap
// holds the page's palette colours, one entry per palette colour, more only
// where pixels go past the palette (gray levels reaching 236 grays through
// the bitmap's own table). A second bitmap may show the image's own colours
// beside a main bitmap mapped to the cube, so its table runs up to the
// highest pixel value. Either way the file is the same on every platform,
// whatever size the GDI reports for a section's table. Entries are those
// the bitmap shows with: its own resolved table, else the palette. The row order is the one
// the load asked for: the GDI does not report the sign of a section's height
// reliably everywhere.
bool WriteBitmap(gfx::BitmapHandle bitmap, gfx::PaletteHandle palette, bool isMain, bool bottomUp,
                 const char* path) {
    gfx::DibInfo info;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &info) || !info.bits) return false;
    const BitmapInfoHeader& header = info.header;
    const int rows = header.height < 0 ? -header.height : header.height;
    RgbQuad colors[256] = {};
    int count = 0;
    if (header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8) {
        const int used = IndicesUsed(static_cast<const uint8_t*>(info.bits), info.stride, header.width, rows,
                                     header.bitCount);
        count = isMain ? std::max(gfx::GetPaletteEntries(palette, 0, 0, nullptr), used) : used;
        count = std::min(count, 1 << header.bitCount);
        const int got = std::max(gfx::GetDibColorTable(bitmap, 0, count, colors), 0);
        if (got < count) {
            RgbTriple entries[256];
            const int known = gfx::GetPaletteEntries(palette, 0, count, entries);
            for (int i = got; i < known; ++i) colors[i] = RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
        }
    }
    const int height = header.height < 0 ? -header.height : header.height;
    BmpWriter writer;
    writer.SetFileName(path);
    writer.SetSource(header.width, height, bottomUp, header.bitCount,
                     static_cast<const uint8_t*>(info.bits), count > 0 ? colors : nullptr, count);
    bool ok = writer.Open() == 0;
    if (ok) ok = writer.Write(height) == 0;
    const bool closed = writer.Close() == 0;
    return ok && closed;
}

}  // namespace

int RunDecode(int argc, char** argv) {
    DecodeOptions options;
    if (!ParseOptions(argc, argv, &options)) return Usage(kUsage);

#ifndef _WIN32
    gfx::SetScreenBitsForTesting(options.displayBits);
#endif
    ImageDocument document(options.input);
    options.request.displayBits = options.displayBits;
    // An all-pages load plays every frame from the first, as the viewer does.
    if (!options.request.allPages) document.SetCurrentPage(options.page);
    if (!document.LoadAll(options.request)) {
        std::fprintf(stderr, "%s\n", document.ErrorText());
        return 1;
    }
    const ImagePage* page = document.Page(options.page);
    if (!page) {
        std::fprintf(stderr, "%s\n", ErrorText(imgerr::kNoSuchPage));
        return 1;
    }
    gfx::BitmapHandle bitmap = options.source ? page->sourceBitmap : page->mainBitmap;
    if (!WriteBitmap(bitmap, page->palette, !options.source, options.request.bottomUp != 0, options.output)) {
        std::fprintf(stderr, "Cannot write %s\n", options.output);
        return 1;
    }
    return 0;
}
