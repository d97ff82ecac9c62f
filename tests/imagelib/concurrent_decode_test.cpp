// Two threads decoding at once, as the window and the thumbnail worker will:
// different files of every format with different gamma, dither, fit and
// screen settings, many times over. Every decode must give the bytes a decode
// of the same file and settings gives alone. Run under ThreadSanitizer by the
// native-tsan preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image_document.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/codec_cases.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/fixtures/iff_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/pcx_fixtures.h"
#include "tests/fixtures/photocd_fixtures.h"
#include "tests/fixtures/pic_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/psd_fixtures.h"
#include "tests/fixtures/targa_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"
#include "tests/fixtures/webp_fixtures.h"
#include "tests/fixtures/wmf_fixtures.h"

namespace {

struct Job {
    std::string name;
    std::vector<uint8_t> file;
    std::string path;  // decoded from this file instead when set
    LoadRequest request;
};

std::atomic<int> gBusyCalls{0};
void CountBusy(bool busy) {
    if (busy) ++gBusyCalls;
}

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void AppendBitmap(std::vector<uint8_t>& out, gfx::BitmapHandle bitmap) {
    gfx::DibInfo dib;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &dib) || !dib.bits) return;
    const int64_t rows = dib.header.height < 0 ? -int64_t{dib.header.height} : dib.header.height;
    Append(out, &dib.header.width, sizeof dib.header.width);
    Append(out, &dib.header.bitCount, sizeof dib.header.bitCount);
    Append(out, dib.bits, static_cast<size_t>(rows * dib.stride));
}

// What a load produced: every page's bitmaps and palette, and its outcome.
std::vector<uint8_t> Decode(const Job& job) {
    ImageDocument fromMemory(job.file.data(), job.file.size());
    ImageDocument fromFile(job.path.c_str());
    ImageDocument& d = job.path.empty() ? fromMemory : fromFile;
    std::vector<uint8_t> out;
    const bool ok = d.LoadAll(job.request);
    const ImageError error = d.LastError();
    Append(out, &ok, sizeof ok);
    Append(out, &error, sizeof error);
    for (int i = 0; i < d.PageCount(); ++i) {
        AppendBitmap(out, d.MainBitmap(i));
        AppendBitmap(out, d.SourceBitmap(i));
        RgbTriple entries[256] = {};
        const int n = gfx::GetPaletteEntries(d.Palette(i), 0, 256, entries);
        Append(out, entries, sizeof(RgbTriple) * static_cast<size_t>(n > 0 ? n : 0));
    }
    return out;
}

LoadRequest Request(int displayBits, int dither, double gamma, int maxWidth, int maxHeight) {
    LoadRequest r;
    r.displayBits = displayBits;
    r.ditherMode = dither;
    r.gamma = gamma;
    r.maxWidth = maxWidth;
    r.maxHeight = maxHeight;
    r.wantSource = 1;
    r.allPages = 1;
    r.busy = CountBusy;
    return r;
}

// One file of every format for each thread (the n-th of each kind's
// fixtures), with that thread's settings.
std::vector<Job> Jobs(int n, const LoadRequest& request) {
    std::vector<Job> jobs;
    auto add = [&](std::string name, std::vector<uint8_t> file) {
        jobs.push_back({std::move(name), std::move(file), {}, request});
    };
    auto nth = [n](const auto& cases) { return cases[static_cast<size_t>(n) % cases.size()]; };
    std::vector<BmpCase> bmps = AcceptedBmpCases();
    // The header probe wants 54 bytes; the smallest OS/2 files are not identified.
    bmps.erase(std::remove_if(bmps.begin(), bmps.end(), [](const BmpCase& c) { return c.file.size() < 54; }),
               bmps.end());
    const auto bmp = nth(bmps);
    add("bmp " + bmp.name, bmp.file);
    const auto gifs = GifSampleFiles();
    add("gif animation", gifs[3].second);
    add("gif " + nth(gifs).first, nth(gifs).second);
    JpegFixture jpeg;
    jpeg.width = 96 + 32 * n;
    jpeg.height = 64;
    jpeg.progressive = n == 0;
    jpeg.grain = 10;
    add("jpeg", MakeJpeg(jpeg));
    PngFixture png;
    png.colorType = n == 0 ? 6 : 3;
    png.interlaced = n != 0;
    add("png", MakePng(png));
    TiffFixture stripped;
    stripped.samples = 3;
    stripped.photometric = 2;
    stripped.compression = n == 0 ? 5 : 32773;
    stripped.pages = 2;
    add("tiff", MakeTiff(stripped));
    TiffFixture tiled;
    tiled.samples = 3;
    tiled.photometric = 2;
    tiled.tileSize = 32;  // a multiple of 1024 bytes a tile, as libtiff wants unmapped
    tiled.width = 40;
    tiled.height = 36;
    add("tiff tiled", MakeTiff(tiled));  // read whole, with the busy hook
    const auto pcx = nth(AcceptedPcxCases());
    add("pcx " + pcx.name, pcx.file);
    const auto tga = nth(AcceptedTargaCases());
    add("targa " + tga.name, tga.file);
    const auto psd = nth(AcceptedPsdCases());
    add("psd " + psd.name, psd.file);
    const auto iff = nth(AcceptedIffCases());
    add("iff " + iff.name, iff.file);
    const auto pic = nth(AcceptedPicCases());
    add("pic " + pic.name, pic.file);
    add("photo cd", BuildPhotoCd(n == 0 ? 0 : 1));
    add("webp", MakeWebp(WebpPattern(70 + 10 * n, 50, n == 0), n != 0));
    add("webp animation", MakeAnimatedWebp({{WebpPattern(40, 30, false, n), 50}, {WebpPattern(40, 30, true), 50}}, n == 0));
#ifdef _WIN32
    // Metafiles are drawn by the system, from files only.
    WmfLayout wmf;
    wmf.rects = {{10, 10, 200, 150, n == 0 ? 0x0000FFu : 0x00FF00u}};
    Job metafile{"wmf", {}, FixturePath("concurrent-" + std::to_string(n) + ".wmf"), request};
    EXPECT_TRUE(WriteFileBytes(metafile.path, BuildPlaceableWmf(wmf)));
    jobs.push_back(metafile);
#endif
    return jobs;
}

TEST(ConcurrentDecode, TwoThreadsGiveTheBytesOfASingleDecode) {
    // Thread 0: a palette screen with ordered dither, gamma 1.8 at native
    // size, then optimized palettes in a fit box. Thread 1: a full-colour
    // screen with gamma 0.6 in a fit box, then a 16-bit screen, gamma 2.2.
    auto both = [](std::vector<Job> a, const std::vector<Job>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::vector<Job>> threads = {
        both(Jobs(0, Request(8, 1, 1.8, 0, 0)), Jobs(2, Request(8, 3, 1.0, 33, 0))),
        both(Jobs(1, Request(24, 2, 0.6, 40, 30)), Jobs(3, Request(16, 1, 2.2, 0, 0))),
    };

    std::vector<std::vector<std::vector<uint8_t>>> expected(threads.size());
    for (size_t t = 0; t < threads.size(); ++t)
        for (const Job& job : threads[t]) expected[t].push_back(Decode(job));
    gBusyCalls = 0;

    constexpr int kRounds = 25;
    std::vector<std::vector<std::string>> mismatches(threads.size());
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads.size(); ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (size_t j = 0; j < threads[t].size(); ++j) {
                    // The threads walk their lists from different ends.
                    const size_t k = t == 0 ? j : threads[t].size() - 1 - j;
                    if (Decode(threads[t][k]) != expected[t][k]) mismatches[t].push_back(threads[t][k].name);
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    for (size_t t = 0; t < threads.size(); ++t) {
        for (size_t k = 0; k < threads[t].size(); ++k)
            EXPECT_EQ(expected[t][k][0], 1) << threads[t][k].name << " does not load";
        EXPECT_TRUE(mismatches[t].empty()) << "thread " << t << ": " << mismatches[t].size() << " decodes differ, "
                                           << (mismatches[t].empty() ? "" : mismatches[t].front());
    }
    EXPECT_GE(gBusyCalls.load(), 4 * kRounds) << "the tiled TIFFs report their whole-image reads";
}

}  // namespace
