// pixora-image convert FILE -o OUT --to bmp|jpeg|gif|pcx [options]: decodes
// one page at its source depth and writes it through the chosen writer, with
// the program's own conversion code.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "imagelib/codecs/jpeg_writer.h"
#include "imagelib/image_document.h"
#include "output/full_depth_load.h"
#include "output/picture_output.h"
#include "tools/pixora-image/arguments.h"
#include "tools/pixora-image/commands.h"

namespace {

const char kUsage[] =
    "convert FILE -o OUT --to bmp|jpeg|gif|pcx [--quality Q] [--progressive] [--optimize] [--sampling 1|2] "
    "[--smoothing S] [--page N]";

enum class Target { None, Bmp, Jpeg, Gif, Pcx };

// Null pointers and Target::None mean "not given"; ParseArgs tests for them once the arguments are
// read.
struct ConvertArgs {
    const char* input = nullptr;
    const char* output = nullptr;
    Target target = Target::None;
    int page = 0;
    JpegOptions jpeg;
};

// Null text, from "--to" as the last argument, gives None just as an unknown name does.
Target ParseTarget(const char* text) {
    if (!text) return Target::None;
    if (std::strcmp(text, "bmp") == 0) return Target::Bmp;
    if (std::strcmp(text, "jpeg") == 0 || std::strcmp(text, "jpg") == 0) return Target::Jpeg;
    if (std::strcmp(text, "gif") == 0) return Target::Gif;
    if (std::strcmp(text, "pcx") == 0) return Target::Pcx;
    return Target::None;
}

// Reads options and the input file in any order. With "in.bmp -o out.gif --to gif", index 0
// becomes the input, index 1 takes "out.gif" and skips to 3, and index 3 takes "gif". A repeated
// option overwrites the earlier value.
bool ParseArgs(int argc, char** argv, ConvertArgs* a) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        // Assumed true for the options that take a value; the final else branch clears it for
        // flags and the input file.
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
                // An unknown option or a second input file ends parsing. An input name starting
                // with "-" is therefore refused, while "-o" accepts one as its value.
                ok = false;
            } else {
                a->input = arg;
            }
        }
        if (!ok) return false;
        // Steps over the value so that it is not read as an argument of its own.
        if (usedValue) ++i;
    }
    return a->input && a->output && a->target != Target::None;
}

ImageKind KindOf(Target target) {
    switch (target) {
    case Target::Bmp: return kind::kBmp;
    case Target::Jpeg: return kind::kJpeg;
    case Target::Gif: return kind::kGif;
    case Target::Pcx: return kind::kPcx;
    case Target::None: break;
    }
    // Reached for None, which RunConvert does not pass because ParseArgs has already rejected it.
    return kind::kFailed;
}

}  // namespace

// Runs in stages, each ending the command on failure: parse (status 2), then load, find the page,
// check its bitmap and write (status 1 with a message on stderr).
int RunConvert(int argc, char** argv) {
    ConvertArgs args;
    if (!ParseArgs(argc, argv, &args)) return Usage(kUsage);

#ifndef _WIN32
    gfx::SetScreenBitsForTesting(24);
#endif
    ImageDocument document(args.input);
    // The program's conversion load; later pages of an animation are composed
    // from the frames before them, so a page past the first is reached by
    // walking all of them.
    bool loaded;
    if (args.page == 0) {
        // Any outcome other than Complete counts as not loaded.
        loaded = LoadFullDepth(document, nullptr) == LoadOutcome::Complete;
    } else {
        LoadRequest request = FullDepthRequest();
        request.displayBits = 24;
        request.allPages = 1;
        loaded = document.LoadAll(request);
    }
    // A failed load with no recorded error goes on to the page check, so a page that still has its
    // source bitmap is converted.
    if (!loaded && document.LastError() != imgerr::kNone) {
        std::fprintf(stderr, "%s: %s\n", args.input, document.ErrorText());
        return 1;
    }
    const ImagePage* page = document.Page(args.page);
    if (!page || !page->sourceBitmap) {
        // The message follows the load result: kNoSuchPage after a successful load, such as when
        // --page is past the last page, and kNoSourceBitmap otherwise.
        std::fprintf(stderr, "%s: %s\n", args.input, ErrorText(loaded ? imgerr::kNoSuchPage : imgerr::kNoSourceBitmap));
        return 1;
    }
    gfx::DibInfo info;
    if (!gfx::GetDibInfo(page->sourceBitmap, &info) || !info.bits) {
        std::fprintf(stderr, "%s: the decoded picture cannot be read\n", args.input);
        return 1;
    }
    // No colour reduction happens here: a 24-bit page is refused for GIF before a writer is made,
    // so an existing output file stays as it was.
    if (args.target == Target::Gif && info.header.bitCount != 8) {
        std::fprintf(stderr, "%s: GIF output needs an 8-bit (256-colour) picture; this one has %d bits per pixel\n",
                     args.input, info.header.bitCount);
        return 1;
    }
    // Written beside the output and moved over it once complete.
    if (WritePicture(MakePictureWriter(KindOf(args.target), args.jpeg), page->sourceBitmap, args.output, nullptr) !=
        WriteOutcome::Written) {
        std::fprintf(stderr, "Cannot write %s\n", args.output);
        return 1;
    }
    return 0;
}
