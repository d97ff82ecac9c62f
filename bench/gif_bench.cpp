// GIF animation decoding against libvips, measured in one run:
// a 100-frame 800 × 600 animation with every frame composed (full-screen
// frames, every other one with transparent pixels, and smaller moving
// rectangles between them), loaded by this program through ImageDocument's
// all-pages load, against `vips avg 'FILE[n=-1]'` with one thread, which
// loads and composes every frame. Target: no slower than vips. Both run as
// separate processes (this program re-runs itself with --decode), alternated
// over several runs after a warm-up; the medians are compared, since the
// machine is noisy.
//
// Run (native build): bench/run-gif-bench.sh, or
//   build/native/bin/gif_bench [--dir SCRATCH_FOLDER] [--runs 9] [--vips vips]
// The animation is written to gif_bench_data/anim100.gif in the current
// folder (or --dir) once and reused. Exit status 0 when the target is met.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/codecs/gif_lzw.h"
#include "imagelib/image_document.h"
#include "tests/fixtures/byte_writer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 100;

void PutFrame(ByteWriter& w, GifLzwEncoder& encoder, int left, int top, int width, int height,
              const std::vector<uint8_t>& pixels, bool transparent, int disposal) {
    w.U8('!').U8(0xF9).U8(4).U8(static_cast<uint32_t>(disposal << 2 | (transparent ? 1 : 0))).U16le(4).U8(0).U8(0);
    w.U8(',').U16le(static_cast<uint32_t>(left)).U16le(static_cast<uint32_t>(top));
    w.U16le(static_cast<uint32_t>(width)).U16le(static_cast<uint32_t>(height)).U8(0).U8(8);
    encoder.Start(8);
    encoder.Add(pixels.data(), static_cast<int>(pixels.size()), 0xFF);
    encoder.Finish();
    w.Bytes(encoder.Output()).U8(0);
}

// Moving gradients and bands, so frames differ and compress like real
// animations (neither flat nor noise).
std::vector<uint8_t> MakeAnimation() {
    ByteWriter w;
    w.Text("GIF89a").U16le(kWidth).U16le(kHeight).U8(0xF7).U8(0).U8(0);
    for (int i = 0; i < 256; ++i) w.U8(static_cast<uint32_t>(i)).U8(static_cast<uint32_t>(255 - i)).U8(static_cast<uint32_t>((i * 5) & 255));
    w.U8('!').U8(0xFF).U8(11).Text("NETSCAPE2.0").U8(3).U8(1).U16le(0).U8(0);
    GifLzwEncoder encoder;
    std::vector<uint8_t> pixels;
    for (int f = 0; f < kFrames; ++f) {
        const bool full = f % 4 != 3;
        const int width = full ? kWidth : 320;
        const int height = full ? kHeight : 240;
        const int left = full ? 0 : (f * 37) % (kWidth - width);
        const int top = full ? 0 : (f * 23) % (kHeight - height);
        const bool transparent = f % 2 == 1;
        pixels.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int band = ((x + f * 6) / 24 + (y + f * 3) / 32) & 7;
                int v = ((x + 2 * f) * 3 / 8 + (y * 5) / 16 + band * 19) & 255;
                if (transparent && ((x / 40 + y / 30 + f) & 3) == 0) v = 0;
                pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(v);
            }
        }
        PutFrame(w, encoder, left, top, width, height, pixels, transparent, 1);
    }
    w.U8(';');
    return w.Take();
}

// Loads every frame composed at full size; the exit status says whether all
// 100 frames arrived.
int DecodeMode(const char* path) {
    ImageDocument doc(path);
    LoadRequest request;
    request.allPages = 1;
    if (!doc.LoadAll(request)) {
        std::fprintf(stderr, "%s\n", doc.ErrorText());
        return 1;
    }
    return doc.PageCount() == kFrames && doc.MainBitmap(kFrames - 1) ? 0 : 1;
}

double RunSeconds(const std::vector<std::string>& args, bool oneThread) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (oneThread) setenv("VIPS_CONCURRENCY", "1", 1);
        std::freopen("/dev/null", "w", stdout);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string SelfPath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return argv0;
    buffer[n] = 0;
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "gif_bench_data";
    std::string vips = "vips";
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--decode" && value) return DecodeMode(value);
        if (arg == "--dir" && value) {
            dir = value;
            ++i;
        } else if (arg == "--runs" && value) {
            runs = std::max(1, std::atoi(value));
            ++i;
        } else if (arg == "--vips" && value) {
            vips = value;
            ++i;
        } else {
            std::fprintf(stderr, "usage: gif_bench [--dir FOLDER] [--runs N] [--vips PROGRAM]\n");
            return 2;
        }
    }
    mkdir(dir.c_str(), 0755);
    const std::string file = dir + "/anim100.gif";
    struct stat st{};
    if (stat(file.c_str(), &st) != 0) {
        const std::vector<uint8_t> bytes = MakeAnimation();
        if (!WriteFileBytes(file, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("wrote %s (%zu bytes)\n", file.c_str(), bytes.size());
    }

    const std::vector<std::string> ours = {SelfPath(argv[0]), "--decode", file};
    const std::vector<std::string> theirs = {vips, "avg", file + "[n=-1]"};
    // Warm-up: caches, and a check that both commands work.
    if (RunSeconds(ours, false) < 0) {
        std::fprintf(stderr, "decoding %s failed\n", file.c_str());
        return 1;
    }
    if (RunSeconds(theirs, true) < 0) {
        std::fprintf(stderr, "'%s avg' failed; is libvips-tools installed?\n", vips.c_str());
        return 1;
    }
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(RunSeconds(ours, false));
        b.push_back(RunSeconds(theirs, true));
    }
    const double mine = Median(a);
    const double reference = Median(b);
    const double ratio = reference > 0 ? mine / reference : 0;
    std::printf("GIF %d frames %dx%d, all composed (median of %d alternated runs)\n", kFrames, kWidth, kHeight, runs);
    std::printf("  pixora all-pages load       %.3f s\n", mine);
    std::printf("  vips avg FILE[n=-1], 1 thread  %.3f s\n", reference);
    std::printf("  ratio pixora / vips          %.2f  (target <= 1.00)  %s\n", ratio, ratio <= 1.0 ? "met" : "NOT MET");
    return ratio <= 1.0 ? 0 : 1;
}
