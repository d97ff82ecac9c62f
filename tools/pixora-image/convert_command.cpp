// pixora-image convert FILE -o OUT --to bmp|jpeg|gif|pcx [options]: decodes
// one page at its source depth and writes it through the chosen writer.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/codecs/gif_writer.h"
#include "imagelib/codecs/jpeg_writer.h"
#include "imagelib/codecs/pcx_writer.h"
#include "imagelib/image_document.h"
#include "tools/pixora-image/commands.h"
#include "tools/pixora-image/arguments.h"

namespace {

const char kUsage[] =
    "convert FILE -o OUT --to bmp|jpeg|gif|pcx [--quality Q] [--progressive] [--optimize] [--sampling 1|2] "
    "[--smoothing S] [--page N]";

enum class Target { None, Bmp, Jpeg, Gif, Pcx };

struct ConvertArgs {
    const char* input = nullptr;
    const char* output = nullptr;
    Target target = Target::None;
    int page = 0;
    JpegOptions jpeg;
};

Target ParseTarget(const char* text) {
    if (!text) return Target::None;
    if (std::strcmp(text, "bmp") == 0) return Target::Bmp;
    if (std::strcmp(text, "jpeg") == 0 || std::strcmp(text, "jpg") == 0) return Target::Jpeg;
    if (std::strcmp(text, "gif") == 0) return Target::Gif;
    if (std::strcmp(text, "pcx") == 0) return Target::Pcx;
    return Target::None;
}

bool ParseArgs(int argc, char** argv, ConvertArgs* a) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        bool usedValue = true;
        if (std::strcmp(arg, "-o") == 0) {
            ok = value != nullptr;
            a->output = value;
        } else if (std::strcmp(arg, "--to") == 0) {
            a->target = ParseTarget(value);
            ok = a->target != Target::None;
        } else if (std::strcmp(arg, "--quality") == 0) {
            ok = ParseInt(value, 0, 100, &a->jpeg.quality);
        } else if (std::strcmp(arg, "--sampling") == 0) {
            ok = ParseInt(value, 1, 2, &a->jpeg.sampling);
        } else if (std::strcmp(arg, "--smoothing") == 0) {
            ok = ParseInt(value, 0, 100, &a->jpeg.smoothing);
        } else if (std::strcmp(arg, "--page") == 0) {
            int32_t page = 0;
            ok = ParseInt(value, 0, 32767, &page);
            a->page = page;
        } else {
            usedValue = false;
            if (std::strcmp(arg, "--progressive") == 0) {
                a->jpeg.progressive = 1;
            } else if (std::strcmp(arg, "--optimize") == 0) {
                a->jpeg.optimizeCoding = 1;
            } else if (arg[0] == '-' || a->input) {
                ok = false;
            } else {
                a->input = arg;
            }
        }
        if (!ok) return false;
        if (usedValue) ++i;
    }
    return a->input && a->output && a->target != Target::None;
}

std::unique_ptr<ImageWriter> MakeWriter(const ConvertArgs& a) {
    switch (a.target) {
    case Target::Bmp: return std::make_unique<BmpWriter>();
    case Target::Jpeg: return std::make_unique<JpegWriter>(a.jpeg);
    case Target::Gif: return std::make_unique<GifWriter>();
    case Target::Pcx: return std::make_unique<PcxWriter>();
    case Target::None: break;
    }
    return nullptr;
}

int TableEntries(const BitmapInfoHeader& header) {
    if (header.bitCount > 8) return 0;
    const int full = 1 << header.bitCount;
    return header.clrUsed == 0 || header.clrUsed > static_cast<uint32_t>(full) ? full
                                                                               : static_cast<int>(header.clrUsed);
}

}  // namespace

int RunConvert(int argc, char** argv) {
    ConvertArgs args;
    if (!ParseArgs(argc, argv, &args)) return Usage(kUsage);

#ifndef _WIN32
    gfx::SetScreenBitsForTesting(24);
#endif
    ImageDocument document(args.input);
    LoadRequest request;
    request.displayBits = 24;
    request.ditherMode = 0;
    request.wantSource = 1;
    // Later pages of an animation are composed from the frames before them,
    // so any page past the first is reached by walking all of them.
    request.allPages = args.page > 0 ? 1 : 0;
    if (!document.LoadAll(request)) {
        std::fprintf(stderr, "%s: %s\n", args.input, document.ErrorText());
        return 1;
    }
    const ImagePage* page = document.Page(args.page);
    if (!page || (!page->sourceBitmap && !page->mainBitmap)) {
        std::fprintf(stderr, "%s: %s\n", args.input, ErrorText(imgerr::kNoSuchPage));
        return 1;
    }
    gfx::BitmapHandle bitmap = page->sourceBitmap ? page->sourceBitmap : page->mainBitmap;
    gfx::DibInfo info;
    if (!gfx::GetDibInfo(bitmap, &info) || !info.bits) {
        std::fprintf(stderr, "%s: the decoded picture cannot be read\n", args.input);
        return 1;
    }
    const BitmapInfoHeader& header = info.header;
    if (args.target == Target::Gif && header.bitCount != 8) {
        std::fprintf(stderr, "%s: GIF output needs an 8-bit (256-colour) picture; this one has %d bits per pixel\n",
                     args.input, header.bitCount);
        return 1;
    }

    RgbQuad colors[256] = {};
    const int count = TableEntries(header);
    if (count > 0 && gfx::GetDibColorTable(bitmap, 0, count, colors) != count) {
        RgbTriple entries[256] = {};
        const int got = page->palette ? gfx::GetPaletteEntries(page->palette, 0, count, entries) : 0;
        for (int i = 0; i < got; ++i) colors[i] = RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
    }
    const int height = header.height < 0 ? -header.height : header.height;
    std::unique_ptr<ImageWriter> writer = MakeWriter(args);
    writer->SetFileName(args.output);
    writer->SetSource(header.width, height, header.height > 0, header.bitCount, static_cast<const uint8_t*>(info.bits),
                      count > 0 ? colors : nullptr, count);
    bool ok = writer->Open() == 0;
    if (ok) ok = writer->Write(height) == 0;
    const bool closed = writer->Close() == 0;
    if (!ok || !closed) {
        std::fprintf(stderr, "Cannot write %s\n", args.output);
        return 1;
    }
    return 0;
}
