// pixora-fuzz-seeds OUTDIR: writes the starting corpus of every fuzz target,
// OUTDIR/<kind>/<name>, from the fixture code.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/bmp_fixtures.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/fixtures/iff_fixtures.h"
#include "tests/fixtures/pcx_fixtures.h"
#include "tests/fixtures/photocd_fixtures.h"
#include "tests/fixtures/pic_fixtures.h"
#include "tests/fixtures/psd_fixtures.h"
#include "tests/fixtures/targa_fixtures.h"
#include "tests/fixtures/webp_fixtures.h"

namespace {


// Lists the accepted cases first, then the broken ones with a broken- prefix that keeps the two
// groups apart in the corpus. These loops run over BmpCase and BrokenBmpCase, where FormatSeeds
// expects FormatCase and BrokenFormatCase.
SeedFiles BmpSeeds() {
    SeedFiles out;
    for (const BmpCase& c : AcceptedBmpCases()) out.emplace_back(c.name, c.file);
    for (const BrokenBmpCase& c : BrokenBmpCases()) out.emplace_back("broken-" + c.name, c.file);
    return out;
}

// Calls each argument once, accepted cases first; they must return ranges of FormatCase and
// BrokenFormatCase. Being a template, it takes a format's fixture functions directly.
template <typename Accepted, typename Broken>
SeedFiles FormatSeeds(Accepted accepted, Broken broken) {
    SeedFiles out;
    for (const FormatCase& c : accepted()) out.emplace_back(c.name, c.file);
    for (const BrokenFormatCase& c : broken()) out.emplace_back("broken-" + c.name, c.file);
    return out;
}

SeedFiles WebpSeeds() {
    // Both pictures are 40 by 24, so the animations built from them have frames of one size.
    const RgbaPicture opaque = WebpPattern(40, 24, false);
    const RgbaPicture clear = WebpPattern(40, 24, true, 1);
    return {
        {"lossy", MakeWebp(opaque, false)},
        {"lossy-alpha", MakeWebp(clear, false, 60)},
        {"lossless-alpha", MakeWebp(clear, true)},
        {"animation", MakeAnimatedWebp({{opaque, 40}, {clear, 80}, {WebpPattern(40, 24, false, 1), 120}}, true)},
        {"animation-lossy", MakeAnimatedWebp({{opaque, 40}, {clear, 80}}, false)},
    };
}

// One row of the table below: kind becomes the directory name under OUTDIR, and make builds the
// files only when main reaches the row. As make is a plain function pointer, a lambda used there
// must not capture anything.
struct SeedSet {
    const char* kind;
    SeedFiles (*make)();
};

// One line per fuzz target (the names of fuzz/CMakeLists.txt).
const SeedSet kSeedSets[] = {
    {"gif", GifSampleFiles},
    {"bmp", BmpSeeds},
    {"jpeg", JpegSeeds},
    {"exif", ExifSeeds},
    {"png", PngSeeds},
    {"tiff", TiffSeeds},
    {"iccchunks", IccChunkSeeds},
    {"pcx", [] { return FormatSeeds(AcceptedPcxCases, BrokenPcxCases); }},
    {"targa", [] { return FormatSeeds(AcceptedTargaCases, BrokenTargaCases); }},
    {"iff", [] { return FormatSeeds(AcceptedIffCases, BrokenIffCases); }},
    {"psd", [] { return FormatSeeds(AcceptedPsdCases, BrokenPsdCases); }},
    {"pic", [] { return FormatSeeds(AcceptedPicCases, BrokenPicCases); }},
    {"webp", WebpSeeds},
    {"photocd", [] { return SeedFiles{{"landscape", BuildPhotoCd(0)}, {"portrait", BuildPhotoCd(1)}}; }},
    {"descriptions", DescriptionSeeds},
    {"thumbnailindex", IndexSeeds},
};

// Replaces every byte outside letters, digits, '-', '.' and '_', so a slash in a case name cannot
// point into another directory: "a/b c" becomes "a_b_c". Different names can end up equal; the
// index main puts in front keeps their files apart.
std::string SafeName(std::string name) {
    for (char& ch : name) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '.' || ch == '_';
        if (!plain) ch = '_';
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pixora-fuzz-seeds OUTDIR\n");
        return 2;
    }
    const std::string root = argv[1];
    // The result is not checked, so an existing directory is simply reused. Only the last
    // component of the path is created.
    mkdir(root.c_str(), 0755);
    int written = 0;
    for (const SeedSet& set : kSeedSets) {
        const std::string dir = root + "/" + set.kind;
        mkdir(dir.c_str(), 0755);
        int index = 0;
        for (const auto& [name, bytes] : set.make()) {
            // The index restarts at 0 for each kind and follows the order of the list, so the webp
            // directory begins with 0-lossy and 1-lossy-alpha.
            const std::string path = dir + "/" + std::to_string(index++) + "-" + SafeName(name);
            if (!WriteFileBytes(path, bytes)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                // The first failed write ends the run; files written before it stay in place.
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d seed files in %s\n", written, root.c_str());
    return 0;
}
