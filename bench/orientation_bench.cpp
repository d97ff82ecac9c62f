// What turning photos upright costs: a 24-megapixel JPEG recorded as turned
// (Exif orientations 6, 8 and 3) against the same file upright, fitted to
// 1280 × 800 as the viewer loads it and at full size; and the file without
// Exif with the setting on and off, which must not differ. The files share
// their compressed data: only the Exif block is added. Medians of runs that
// alternate between the contenders.
//
//   orientation_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/codecs/jpeg.h"
#include "tests/fixtures/exif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The picture with an Exif block recording `orientation`.
std::vector<uint8_t> WithExif(const std::vector<uint8_t>& jpeg, int orientation) {
    const std::vector<uint8_t> exif = MakeExifBlock(orientation);
    return WithApp1(jpeg, exif.data(), exif.size());
}

// One decode as the viewer asks for it; seconds, negative on failure.
double Decode(const std::vector<uint8_t>& file, int box, bool autoOrient, int* width) {
    const double start = Now();
    JpegDecoder decoder(file.data(), file.size());
    if (!decoder.Open()) return -1;
    DecodeSettings settings;
    settings.maxWidth = settings.maxHeight = 0;
    if (box) settings.maxWidth = 1280, settings.maxHeight = 800;
    settings.displayBits = 24;
    settings.ditherMode = 0;
    settings.autoOrient = autoOrient;
    if (!decoder.Begin(settings)) return -1;
    while (decoder.Progress() < 10000)
        if (!decoder.ReadRows(64, nullptr, nullptr)) return -1;
    *width = decoder.Info().outputWidth;
    return Now() - start;
}

struct Contender {
    std::string name;
    const std::vector<uint8_t>* file;
    bool autoOrient;
    std::vector<double> times;
    int width = 0;
};

// Alternates the contenders run by run and answers their medians.
void Measure(const char* title, std::vector<Contender>& cs, int box, int runs) {
    std::printf("\n%s\n", title);
    for (int r = 0; r < runs; ++r)
        for (Contender& c : cs) {
            const double t = Decode(*c.file, box, c.autoOrient, &c.width);
            if (t >= 0) c.times.push_back(t);
        }
    for (const Contender& c : cs)
        std::printf("  %-40s %5d px wide   median %7.3f s over %zu runs\n", c.name.c_str(), c.width,
                    Median(c.times), c.times.size());
}

void Ratio(const char* text, const Contender& mine, const Contender& reference, double target) {
    const double ratio = Median(mine.times) / Median(reference.times);
    if (target > 0)
        std::printf("  %-52s %5.2f  (target <= %.2f: %s)\n", text, ratio, target, ratio <= target ? "met" : "NOT met");
    else
        std::printf("  %-52s %5.2f\n", text, ratio);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: orientation_bench [--runs N]\n");
            return 2;
        }
    }
    std::printf("writing a 6000 x 4000 photo-like JPEG ...\n");
    std::fflush(stdout);
    JpegFixture f;
    f.width = 6000;
    f.height = 4000;
    f.quality = 90;
    f.grain = 12;
    const std::vector<uint8_t> upright = MakeJpeg(f);
    const std::vector<uint8_t> right = WithExif(upright, 6);
    const std::vector<uint8_t> left = WithExif(upright, 8);
    const std::vector<uint8_t> half = WithExif(upright, 3);

    for (int box : {1, 0}) {
        std::vector<Contender> cs = {{"upright (no Exif)", &upright, true, {}},
                                     {"orientation 6 (90 degrees clockwise)", &right, true, {}},
                                     {"orientation 8 (90 degrees anticlockwise)", &left, true, {}},
                                     {"orientation 3 (180 degrees)", &half, true, {}},
                                     {"upright, the setting off", &upright, false, {}}};
        Measure(box ? "Fitted to 1280 x 800" : "Full size", cs, box, box ? runs : std::max(3, runs / 3));
        const double target = box ? 1.1 : 0;
        Ratio("orientation 6 / upright", cs[1], cs[0], target);
        Ratio("orientation 8 / upright", cs[2], cs[0], target);
        Ratio("orientation 3 / upright", cs[3], cs[0], target);
        Ratio("no Exif: setting on / setting off", cs[0], cs[4], box ? 1.05 : 0);
    }
    return 0;
}
