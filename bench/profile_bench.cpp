// The cost of embedded colour profiles: a 24 MP photo-like JPEG tagged with
// an Adobe RGB (1998)-compatible profile against the same file untagged, at
// full size and fitted to 1280 × 800; and untagged or sRGB-tagged files with
// conversion on against the untagged file with it off, which must cost
// nothing. Medians of alternating runs; ratios are tagged / untagged time.
//
//   profile_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "imagelib/codecs/jpeg.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/profile_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Seconds for one decode into a 24-bit bitmap, negative on failure.
double Decode(const Bytes& file, bool colorProfiles, int maxWidth, int maxHeight) {
    const double start = Now();
    JpegDecoder decoder(file.data(), file.size());
    if (!decoder.Open()) return -1;
    DecodeSettings s = DecodeSettings::Defaults();
    s.displayBits = 24;
    s.ditherMode = 0;
    s.maxWidth = maxWidth;
    s.maxHeight = maxHeight;
    s.colorProfiles = colorProfiles;
    if (!decoder.Begin(s)) return -1;
    const int rows = decoder.Info().outputHeight;
    while (decoder.Progress() < 10000)
        if (!decoder.ReadRows(rows, nullptr, nullptr)) return -1;
    return Now() - start;
}

struct Pair {
    const char* text;
    std::function<double()> reference;
    std::function<double()> measured;
    double limit;  // most measured / reference allowed; 0 prints only
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    std::printf("writing a 6000 x 4000 photo-like JPEG...\n");
    JpegFixture f;
    f.width = 6000;
    f.height = 4000;
    f.grain = 24;
    f.quality = 90;  // with this grain about 9 MB
    const Bytes untagged = MakeJpeg(f);
    std::printf("  the file: %.1f MB, as a camera's\n", untagged.size() / 1e6);
    const Bytes adobe = WithApp2Markers(untagged, IccMarkerPayloads(AdobeRgbProfile(), 1));
    const Bytes srgb = WithApp2Markers(untagged, IccMarkerPayloads(SrgbProfile(), 1));

    const Pair pairs[] = {
        {"Adobe RGB tagged / untagged, full size", [&] { return Decode(untagged, true, 0, 0); },
         [&] { return Decode(adobe, true, 0, 0); }, 1.3},
        {"Adobe RGB tagged / untagged, fitted to 1280 x 800", [&] { return Decode(untagged, true, 1280, 800); },
         [&] { return Decode(adobe, true, 1280, 800); }, 0},
        {"untagged, conversion on / off", [&] { return Decode(untagged, false, 0, 0); },
         [&] { return Decode(untagged, true, 0, 0); }, 1.05},
        {"sRGB tagged / untagged (no transform)", [&] { return Decode(untagged, true, 0, 0); },
         [&] { return Decode(srgb, true, 0, 0); }, 1.05},
    };
    bool allMet = true;
    for (const Pair& p : pairs) {
        std::vector<double> ref, got;
        for (int r = 0; r < runs; ++r) {
            ref.push_back(p.reference());
            got.push_back(p.measured());
        }
        if (*std::min_element(ref.begin(), ref.end()) < 0 || *std::min_element(got.begin(), got.end()) < 0) {
            std::printf("  %-52s decode failed\n", p.text);
            allMet = false;
            continue;
        }
        const double ratio = Median(got) / Median(ref);
        std::printf("  %-52s %6.3f s / %6.3f s = %5.2f", p.text, Median(got), Median(ref), ratio);
        if (p.limit > 0) {
            const bool met = ratio <= p.limit;
            allMet = allMet && met;
            std::printf("  (target <= %.2f: %s)", p.limit, met ? "met" : "NOT met");
        }
        std::printf("\n");
    }
    return allMet ? 0 : 1;
}
