// BMP decoding through pixora-image, measured in one run against its
// references:
//   (a) peak resident memory of `pixora-image decode --fit 1000x1000` on a
//       10000 × 10000 24-bit file (target: under 30 MB);
//   (b) `pixora-image decode` of a 6000 × 4000 24-bit file at full size against
//       `cat FILE > OUT.bmp` into the same folder (target: at most 1.5 × the
//       copy) and against ImageMagick `convert FILE BMP3:OUT.bmp` (target: at
//       least 3 × faster). The commands alternate over several runs after a
//       warm-up and the medians are compared, since the machine is noisy.
//
// Run (native build):
//   build/native/bin/bmp_bench [--tool build/native/bin/pixora-image]
//                              [--dir SCRATCH_FOLDER] [--runs 7]
// The tool defaults to pixora-image beside this program, the folder to
// bmp_bench_data in the current folder; the input files are written there
// once (about 375 MB) and reused. Exit status 0 when every target is met.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RunResult {
    bool ok = false;
    double seconds = 0;
    long maxRssKb = 0;
};

// Runs argv with stdout sent to `outFile` when given; wall time and peak RSS
// of the child come from wait4.
RunResult Run(const std::vector<std::string>& args, const std::string& outFile = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        if (!outFile.empty()) {
            const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
            close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.maxRssKb = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

bool FileHasSize(const std::string& path, uint64_t size) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) == size;
}

uint64_t BmpSize(int width, int height) { return 54 + static_cast<uint64_t>((width * 3 + 3) & ~3) * height; }

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit bottom-up file with a smooth pattern, written a band at a time.
bool WriteBmp24(const std::string& path, int width, int height) {
    if (FileHasSize(path, BmpSize(width, height))) return true;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint8_t header[54] = {'B', 'M'};
    Put32(header + 2, static_cast<uint32_t>(BmpSize(width, height)));
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<uint32_t>(width));
    Put32(header + 22, static_cast<uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    const size_t stride = static_cast<size_t>((width * 3 + 3) & ~3);
    std::vector<uint8_t> row(stride, 0);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(x * 255 / width);
            row[3 * x + 1] = static_cast<uint8_t>(y * 255 / height);
            row[3 * x + 2] = static_cast<uint8_t>((x ^ y) >> 3);
        }
        ok = std::fwrite(row.data(), 1, stride, f) == stride;
    }
    return std::fclose(f) == 0 && ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Beside(const char* argv0, const char* name) {
    const std::string self(argv0);
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(name) : self.substr(0, slash + 1) + name;
}

bool HaveProgram(const char* name) { return Run({"sh", "-c", std::string("command -v ") + name + " >/dev/null"}).ok; }

}  // namespace

int main(int argc, char** argv) {
    std::string tool = Beside(argv[0], "pixora-image");
    std::string dir = "bmp_bench_data";
    int runs = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tool")) tool = argv[i + 1];
        else if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    mkdir(dir.c_str(), 0755);
    const std::string big = dir + "/big_10000x10000.bmp";
    const std::string photo = dir + "/photo_6000x4000.bmp";
    std::printf("writing inputs in %s ...\n", dir.c_str());
    if (!WriteBmp24(big, 10000, 10000) || !WriteBmp24(photo, 6000, 4000)) {
        std::fprintf(stderr, "cannot write the input files\n");
        return 2;
    }
    bool met = true;

    // (a) memory of a reduced load
    Run({tool, "decode", big, "-o", dir + "/fit_out.bmp", "--fit", "1000x1000"});  // warm the cache
    const RunResult fit = Run({tool, "decode", big, "-o", dir + "/fit_out.bmp", "--fit", "1000x1000"});
    if (!fit.ok) {
        std::fprintf(stderr, "pixora-image decode --fit failed (%s)\n", tool.c_str());
        return 2;
    }
    const double fitMb = fit.maxRssKb / 1024.0;
    const bool memoryMet = fitMb < 30.0;
    met &= memoryMet;
    std::printf("decode --fit 1000x1000 of 10000x10000x24: peak RSS %.1f MB (target < 30 MB) %s, %.3f s\n", fitMb,
                memoryMet ? "met" : "MISSED", fit.seconds);

    // (b) full-size decode against a copy and against ImageMagick
    const bool haveConvert = HaveProgram("convert");
    const std::vector<std::string> decode = {tool, "decode", photo, "-o", dir + "/decode_out.bmp"};
    const std::vector<std::string> copy = {"cat", photo};
    const std::vector<std::string> convert = {"convert", photo, "BMP3:" + dir + "/convert_out.bmp"};
    std::vector<double> decodeTimes, copyTimes, convertTimes;
    for (int i = -1; i < runs; ++i) {  // run -1 warms up
        const RunResult d = Run(decode);
        const RunResult c = Run(copy, dir + "/copy_out.bmp");
        RunResult m;
        if (haveConvert) m = Run(convert);
        if (!d.ok || !c.ok || (haveConvert && !m.ok)) {
            std::fprintf(stderr, "a command failed (decode %d, cat %d, convert %d)\n", d.ok, c.ok, m.ok);
            return 2;
        }
        if (i < 0) continue;
        decodeTimes.push_back(d.seconds);
        copyTimes.push_back(c.seconds);
        if (haveConvert) convertTimes.push_back(m.seconds);
    }
    const double decodeMedian = Median(decodeTimes);
    const double copyMedian = Median(copyTimes);
    const double copyRatio = decodeMedian / copyMedian;
    const bool copyMet = copyRatio <= 1.5;
    met &= copyMet;
    std::printf("6000x4000x24 full size, medians of %d runs: decode %.1f ms, cat %.1f ms\n", runs,
                decodeMedian * 1000, copyMedian * 1000);
    std::printf("  decode / cat = %.2f (target <= 1.5) %s\n", copyRatio, copyMet ? "met" : "MISSED");
    if (haveConvert) {
        const double convertMedian = Median(convertTimes);
        const double speedup = convertMedian / decodeMedian;
        const bool convertMet = speedup >= 3.0;
        met &= convertMet;
        std::printf("  convert %.1f ms; convert / decode = %.2f (target >= 3) %s\n", convertMedian * 1000, speedup,
                    convertMet ? "met" : "MISSED");
    } else {
        std::printf("  ImageMagick convert not found: that comparison is skipped\n");
    }
    return met ? 0 : 1;
}
