// JPEG, PNG, TIFF and WebP decoding speed against the reference tools and
// the libraries' own row reading. Each figure is the median of many runs, the
// commands of a comparison alternating run by run (these machines are
// noisy). Inputs are photo-like pictures the bench writes once into its data
// folder.
//
//   codec_bench [--dir DIR] [--runs N] [--slow-runs N] [--only jpeg|thumbs|png|tiff|webp]
//
// Ratios above 1 mean the reference took longer than this program's code
// (except "this program / library floor", where lower is better).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/codecs/jpeg.h"
#include "imagelib/codecs/jpeg_writer.h"
#include "imagelib/codecs/png.h"
#include "imagelib/codecs/tiff.h"
#include "imagelib/codecs/webp.h"

namespace {

// The command line may override each field. `runs` is the round count for most contenders, while
// `slowRuns` applies to the plain `convert` thumbnail run alone. An empty `only` selects every
// section.
struct Options {
    std::string dir = "codec-bench-data";
    int runs = 9;
    int slowRuns = 3;
    std::string only;
};

// The steady clock does not jump when the system time is set, so the difference of two calls is a
// true duration. The value itself has no meaning as a date.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The vector comes in by value, so sorting leaves the caller's run order alone. An even count
// averages the middle pair: 1, 2, 4, 9 gives 3. An empty list gives 0, which PrintRatio later
// shows as n/a.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A zero-length file counts as absent, so Prepare writes it again.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The names are in order of preference: the whole PATH is searched for the first name before the
// second is tried. The result is a full path because Run starts programs with execv, which does no
// PATH search. An empty result means that the tool is not installed and its contender is left out.
std::string Which(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    for (const std::string& name : names) {
        std::string dirs = path;
        size_t start = 0;
        // The last directory has no colon after it, so its end is set to the string's end and
        // `start` then moves one past it, which stops the loop. With "/usr/bin:/bin" (13
        // characters) `start` takes the values 0, 9 and 14.
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
    }
    return "";
}

// Runs a command with its output discarded; wall time in seconds (negative on
// failure) and the child's peak resident memory in kilobytes.
struct RunResult {
    // The negative start value is the failure mark: it stays unless the child exits with status 0,
    // and Alternate drops such runs.
    double seconds = -1;
    long maxRssKb = 0;
};

// The time runs from before the fork until the child has been reaped, so process start and library
// loading are part of the figure. `argv[0]` has to be a usable path, and `env` holds NAME=value
// strings that are set in the child alone.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    RunResult result;
    const double start = Now();
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text. That is fine here because the
        // strings live in the child's copy of the memory until execv replaces it, and the parent's
        // environment is not touched.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        FILE* sink = std::fopen("/dev/null", "w");
        if (sink) {
            dup2(fileno(sink), 1);
            dup2(fileno(sink), 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent, which would otherwise run or be flushed a second time in the child.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children so far and hide a smaller later one.
    if (wait4(pid, &status, 0, &usage) < 0) return result;
    const double elapsed = Now() - start;
    result.maxRssKb = usage.ru_maxrss;
    // A signal or a nonzero status leaves `seconds` at -1, while the peak memory above is recorded
    // either way.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result.seconds = elapsed;
    return result;
}

// ---------------------------------------------------------------- inputs

// A photo-like picture: soft gradients, mid-frequency structure and grain, so
// the coders see the entropy of a real photograph rather than flat colour.
class PhotoRows {
public:
    // The seed is also the running state of the grain generator, so a row's grain depends on the
    // calls made before it. Asking for rows 0 to height - 1 in order with the same seed repeats
    // the same picture.
    PhotoRows(int width, int height, uint32_t seed) : width_(width), height_(height), seed_(seed) {}
    // Row y as red, green, blue.
    void Row(int y, uint8_t* rgb) {
        const double fy = static_cast<double>(y) / height_;
        for (int x = 0; x < width_; ++x) {
            const double fx = static_cast<double>(x) / width_;
            const double structure = 40 * std::sin(fx * 37 + std::sin(fy * 11) * 3) * std::cos(fy * 29 + fx * 5);
            for (int c = 0; c < 3; ++c) {
                // One step of a linear congruential generator; the unsigned product wraps modulo
                // 2^32 by design. The grain is taken from bits 24 to 28, since the low bits of
                // such a generator repeat after short periods.
                seed_ = seed_ * 1664525u + 1013904223u;
                // Five bits give 0 to 31, shifted to the range -16 to 15.
                const double grain = static_cast<double>((seed_ >> 24) & 31) - 16;
                // The channel number changes the slope of the gradient, so the colours drift
                // apart: red follows 2x + 3y, green 3x + 2y and blue 4x + y. The sine terms reach
                // at most 70 and 40, so the sum stays between 18 and 238, and with the grain
                // between 2 and 253. The clamp below therefore guards the cast if these amplitudes
                // are raised.
                const double base = 128 + 70 * std::sin(fx * (2 + c) + fy * (3 - c)) + structure;
                rgb[3 * x + c] = static_cast<uint8_t>(std::clamp(base + grain, 0.0, 255.0));
            }
        }
    }

private:
    int width_, height_;
    uint32_t seed_;
};

// The order of the libjpeg calls matters: the error manager is set before the compressor is
// created, the colour space before the defaults that depend on it, and the quality after the
// defaults, which would overwrite it.
bool WriteJpegInput(const std::string& path, int width, int height, uint32_t seed) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    PhotoRows photo(width, height, seed);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        photo.Row(y, row.data());
        // libjpeg takes an array of row pointers, so a single row is passed as the address of one
        // pointer.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Writes out the remaining coded data and the end marker, so it has to come before the file is
    // closed.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return true;
}

// Rows are made and written one at a time, so memory stays at one row plus libpng's own state. The
// image is not interlaced, which lets PngFloor read it in a single pass.
bool WritePngInput(const std::string& path, int width, int height) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error callbacks given, libpng reports an error in a later call by jumping back to
    // this point with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    PhotoRows photo(width, height, 7);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        photo.Row(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

bool WriteTiffInput(const std::string& path, int width, int height) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Predictor 2 stores each sample as its difference from the same channel of the pixel to the
    // left, which suits LZW better than raw values. The tag belongs to the codec, so the
    // compression has to be set first.
    TIFFSetField(tif, TIFFTAG_PREDICTOR, 2);
    // Passing 0 lets libtiff choose the strip height. It works this out from the bytes in a
    // scanline, so width, bit depth and samples per pixel must already be set.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    PhotoRows photo(width, height, 11);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        photo.Row(y, row.data());
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    return true;
}

// The simple libwebp encoder wants the whole picture at once, so this writer holds all rows: 6000
// × 4000 × 3 is 72,000,000 bytes.
bool WriteWebpInput(const std::string& path, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(height));
    PhotoRows photo(width, height, 13);
    for (int y = 0; y < height; ++y) photo.Row(y, rgb.data() + stride * static_cast<size_t>(y));
    uint8_t* encoded = nullptr;
    // A size of 0 is the encoder's failure report; then no file is opened and the result is false.
    const size_t size = WebPEncodeRGB(rgb.data(), width, height, static_cast<int>(stride), 80, &encoded);
    FILE* f = size ? std::fopen(path.c_str(), "wb") : nullptr;
    const bool ok = f && std::fwrite(encoded, 1, size, f) == size;
    if (f) std::fclose(f);
    WebPFree(encoded);
    return ok;
}

// An input is reused on the strength of its path and a nonzero size alone. After a change to a
// picture's size, quality or seed, the old file must be deleted for the change to take effect.
bool Prepare(const std::string& path, const char* what, const std::function<bool()>& make) {
    if (Exists(path)) return true;
    std::printf("writing %s ...\n", what);
    std::fflush(stdout);
    return make();
}

// ---------------------------------------------------------------- this program's side

// Full decode through the decoder and its pipeline into a 24-bit bitmap.
std::unique_ptr<ImageDecoder> DecodeFull(std::unique_ptr<ImageDecoder> decoder, bool bottomUp) {
    // Open, Begin and ReadRows run in that order, and a failure in any of them gives null. The
    // decoder is handed back to the caller because the finished bitmap is reached through it.
    if (!decoder->Open()) return nullptr;
    DecodeSettings settings = DecodeSettings::Defaults();
    settings.displayBits = 24;
    settings.ditherMode = 0;
    settings.bottomUp = bottomUp;
    if (!decoder->Begin(settings)) return nullptr;
    const int rows = decoder->Info().outputHeight;
    // Each call offers the full output height, but the loop does not count on one call finishing
    // the picture: it goes on until Progress reaches 10000.
    while (decoder->Progress() < 10000)
        if (!decoder->ReadRows(rows, nullptr, nullptr)) return nullptr;
    return decoder;
}

// Bottom-up rows let the writer send the bitmap out as it is.
bool DecodeToBmp(std::unique_ptr<ImageDecoder> fresh, const std::string& out) {
    // The decoder stays in scope until the writer is closed, since the bitmap being written comes
    // from it.
    auto decoder = DecodeFull(std::move(fresh), true);
    if (!decoder) return false;
    BmpWriter writer;
    writer.SetFileName(out.c_str());
    if (!writer.SetSourceBitmap(decoder->MainBitmap())) return false;
    // Open and Write return 0 on success, and Write is skipped when Open fails. Close stands first
    // in the return expression so that it runs even after a failed write, and its own result
    // counts too.
    const bool ok = writer.Open() == 0 && writer.Write(decoder->Info().outputHeight) == 0;
    return writer.Close() == 0 && ok;
}

bool JpegToBmp(const std::string& in, const std::string& out) {
    return DecodeToBmp(std::make_unique<JpegDecoder>(in.c_str()), out);
}

bool WebpToBmp(const std::string& in, const std::string& out) {
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = in.c_str();
    return DecodeToBmp(std::make_unique<WebpDecoder>(source), out);
}

// A decode through the pipeline, fitted into the box (0 × 0: full size).
bool DecodeWebp(const std::string& in, int maxWidth, int maxHeight) {
    // Nothing is written here, so the full and the fitted run differ in the decoding and scaling
    // alone, without the cost of output files of different sizes.
    ImageSource source;
    source.type = SourceType::FileName;
    source.fileName = in.c_str();
    WebpDecoder decoder(source);
    if (!decoder.Open()) return false;
    DecodeSettings settings = DecodeSettings::Defaults();
    settings.maxWidth = maxWidth;
    settings.maxHeight = maxHeight;
    settings.displayBits = 24;
    settings.ditherMode = 0;
    if (!decoder.Begin(settings)) return false;
    while (decoder.Progress() < 10000)
        if (!decoder.ReadRows(decoder.Info().outputHeight, nullptr, nullptr)) return false;
    return true;
}

// One file from opening to closing. The decoder and writer go out of scope at the end of the call,
// so ThumbsChild does not carry them over from one picture to the next.
bool Thumbnail(const std::string& in, const std::string& out) {
    JpegDecoder decoder(in.c_str());
    if (!decoder.Open()) return false;
    DecodeSettings settings = DecodeSettings::Defaults();
    settings.maxWidth = settings.maxHeight = 160;
    settings.displayBits = 24;
    settings.ditherMode = 0;
    settings.bottomUp = true;
    if (!decoder.Begin(settings)) return false;
    while (decoder.Progress() < 10000)
        if (!decoder.ReadRows(decoder.Info().outputHeight, nullptr, nullptr)) return false;
    JpegWriter writer(JpegOptions{75, 0, 0, 2, 0});
    writer.SetFileName(out.c_str());
    if (!writer.SetSourceBitmap(decoder.MainBitmap())) return false;
    const bool ok = writer.Open() == 0 && writer.Write(decoder.Info().outputHeight) == 0;
    return writer.Close() == 0 && ok;
}

// The decoded bitmap is dropped at once and only success is reported; there is no output file, as
// in the library floors these two are compared with.
bool DecodePng(const std::string& in) { return DecodeFull(std::make_unique<PngDecoder>(in.c_str()), false) != nullptr; }
bool DecodeTiff(const std::string& in) { return DecodeFull(std::make_unique<TiffDecoder>(in.c_str()), false) != nullptr; }

// ---------------------------------------------------------------- library floors

// The least a program can do with libpng: read every row into one buffer.
bool PngFloor(const std::string& in) {
    FILE* f = std::fopen(in.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // No conversions are requested, so the rows keep the file's own format. This call settles the
    // row layout before its byte count is read.
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // For the bench's input this is 18,000 × 4000 = 72,000,000 bytes. resize also fills the buffer
    // with zeros, and that cost is part of the floor's time.
    pixels.resize(stride * height);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels.data() + stride * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// The same with libtiff's scanline reader.
bool TiffFloor(const std::string& in) {
    TIFF* tif = TIFFOpen(in.c_str(), "r");
    if (!tif) return false;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    const size_t stride = static_cast<size_t>(TIFFScanlineSize64(tif));
    std::vector<uint8_t> pixels(stride * height);
    bool ok = true;
    // Rows are read in rising order, because within a compressed strip libtiff can reach a row
    // only by decoding those before it. The first failed row ends the loop.
    for (uint32_t y = 0; y < height && ok; ++y) ok = TIFFReadScanline(tif, pixels.data() + stride * y, y, 0) == 1;
    TIFFClose(tif);
    return ok;
}

// ---------------------------------------------------------------- comparisons

struct Contender {
    // Besides being printed, the name is the key MedianOf searches by, so the text in a lookup
    // must match the one given here exactly.
    const char* name;
    // The functions made in main capture local variables by reference, so Alternate has to be
    // called while those variables are still in scope.
    std::function<double()> once;  // seconds, negative on failure
    int runs;
    std::vector<double> times;
};

// Whatever `work` allocates and frees inside itself is timed as well, including the release of
// decoders and buffers. A false result becomes -1, the same failure mark that Run uses.
double Timed(const std::function<bool()>& work) {
    const double start = Now();
    return work() ? Now() - start : -1;
}

// Runs every contender in turn, `runs` rounds (each its own count), and
// prints the medians.
void Alternate(std::vector<Contender>& contenders) {
    // Taking turns spreads a slow spell of the machine over all contenders instead of loading it
    // onto one. With counts of 9 and 3, the second takes part in rounds 0 to 2 and is passed over
    // from then on.
    int rounds = 0;
    for (const Contender& c : contenders) rounds = std::max(rounds, c.runs);
    for (int r = 0; r < rounds; ++r) {
        for (Contender& c : contenders) {
            if (r >= c.runs) continue;
            const double t = c.once();
            // A failed run is dropped and not repeated, so the median may rest on fewer runs than
            // asked for; the printed count shows it.
            if (t >= 0) c.times.push_back(t);
        }
    }
    for (const Contender& c : contenders)
        std::printf("  %-44s median %8.3f s over %zu runs\n", c.name, Median(c.times), c.times.size());
}

// A contender that was not added, or had no successful run, gives 0, so callers can ask for tools
// that are not installed.
double MedianOf(const std::vector<Contender>& cs, const char* name) {
    for (const Contender& c : cs)
        if (std::strcmp(c.name, name) == 0) return c.times.empty() ? 0 : Median(c.times);
    return 0;
}

// The ratio is reference time over own time, so larger is better. A time of 0 or less on either
// side prints n/a, and a target of 0 or less prints the ratio without a verdict. `atLeast` decides
// the boundary: 1.5 s against 0.5 s with target 3 is met with it and not met without it.
void PrintRatio(const char* text, double reference, double ours, double target, bool atLeast) {
    if (reference <= 0 || ours <= 0) {
        std::printf("  %-52s n/a\n", text);
        return;
    }
    const double ratio = reference / ours;
    if (target <= 0) {
        std::printf("  %-52s %6.2f\n", text, ratio);
        return;
    }
    const bool met = atLeast ? ratio >= target : ratio > target;
    std::printf("  %-52s %6.2f  (target %s %.2f: %s)\n", text, ratio, atLeast ? ">=" : ">", target, met ? "met" : "NOT met");
}

// The path of this executable, set in main before any section runs. The thumbnail section starts
// it again with --thumbs and --idle to measure memory in a fresh process.
std::string gSelf;

// The body of the child process behind --thumbs. The first failure ends it with status 1, which
// makes the parent drop the whole run. Output names use the argument index, so the first picture
// becomes ours_3.jpg.
int ThumbsChild(int argc, char** argv) {
    // argv: --thumbs OUTDIR FILE...
    if (argc < 3) return 2;
    const std::string out = argv[2];
    for (int i = 3; i < argc; ++i)
        if (!Thumbnail(argv[i], out + "/ours_" + std::to_string(i) + ".jpg")) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The two child modes are handled before option parsing, which would reject their arguments.
    if (argc >= 2 && std::strcmp(argv[1], "--thumbs") == 0) return ThumbsChild(argc, argv);
    // Exits at once, so the peak memory of such a run is what loading the program and its
    // libraries costs by itself.
    if (argc >= 2 && std::strcmp(argv[1], "--idle") == 0) return 0;

    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are measured
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and moves `i` past it. A missing value gives an empty string,
        // so a trailing --runs becomes atoi of nothing, 0, and is raised to 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir") o.dir = next();
        else if (a == "--runs") o.runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--slow-runs") o.slowRuns = std::max(1, std::atoi(next().c_str()));
        else if (a == "--only") o.only = next();
        else {
            std::fprintf(stderr, "usage: codec_bench [--dir DIR] [--runs N] [--slow-runs N] [--only jpeg|thumbs|png|tiff|webp]\n");
            return 2;
        }
    }
    char self[4096];
    // readlink does not add a terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    gSelf = n > 0 ? std::string(self, static_cast<size_t>(n)) : argv[0];
    // The result is ignored because the folder normally exists from an earlier run. It has to come
    // before realpath, which fails on a missing folder.
    mkdir(o.dir.c_str(), 0755);
    // vipsthumbnail reads relative output names against the input's folder.
    if (char* absolute = realpath(o.dir.c_str(), nullptr)) {
        o.dir = absolute;
        std::free(absolute);
    }
    const std::string out = o.dir + "/out";
    mkdir(out.c_str(), 0755);
    const auto want = [&](const char* part) { return o.only.empty() || o.only == part; };

    const std::string djpeg = Which({"djpeg"});
    const std::string dwebp = Which({"dwebp"});
    const std::string vips = Which({"vipsthumbnail"});
    // The ImageMagick binary itself, not a wrapper that may stand before it.
    const std::string magick = Which({"convert-im6.q16", "convert-im6", "convert"});
    // Holds OpenMP, ImageMagick and libvips to one thread each in the children that receive this
    // list.
    const std::vector<std::string> oneThread = {"OMP_NUM_THREADS=1", "MAGICK_THREAD_LIMIT=1", "VIPS_CONCURRENCY=1"};

    if (want("jpeg")) {
        const std::string photo = o.dir + "/photo_24mp.jpg";
        if (!Prepare(photo, "a 6000 x 4000 JPEG", [&] { return WriteJpegInput(photo, 6000, 4000, 1); })) return 1;
        std::printf("\nFull-size decode of a 24-megapixel JPEG to BMP\n");
        std::vector<Contender> cs;
        // This contender runs inside the bench process, while djpeg is started anew each time, so
        // only the latter's figure includes process start.
        cs.push_back({"this program (decoder + pipeline + BMP writer)",
                      [&] { return Timed([&] { return JpegToBmp(photo, out + "/ours.bmp"); }); }, o.runs, {}});
        if (!djpeg.empty())
            cs.push_back({"djpeg -dct fast -bmp",
                          [&] { return Run({djpeg, "-dct", "fast", "-bmp", "-outfile", out + "/djpeg.bmp", photo}).seconds; },
                          o.runs, {}});
        Alternate(cs);
        PrintRatio("djpeg / this program", MedianOf(cs, "djpeg -dct fast -bmp"),
                   MedianOf(cs, "this program (decoder + pipeline + BMP writer)"), 1.0, true);
    }

    if (want("thumbs")) {
        std::vector<std::string> photos;
        for (int i = 0; i < 100; ++i) {
            const std::string p = o.dir + "/photo_12mp_" + std::to_string(i) + ".jpg";
            // Seeds 100 to 199 make every picture different, and each is the same again when
            // rewritten.
            if (!Prepare(p, ("12-megapixel JPEG " + std::to_string(i + 1) + " of 100").c_str(),
                         [&] { return WriteJpegInput(p, 4000, 3000, 100 + static_cast<uint32_t>(i)); }))
                return 1;
            photos.push_back(p);
        }
        std::printf("\n160-pixel thumbnails of 100 12-megapixel JPEGs (one thread)\n");
        std::vector<std::string> oursCmd = {gSelf, "--thumbs", out};
        oursCmd.insert(oursCmd.end(), photos.begin(), photos.end());
        // vipsthumbnail replaces %s with the input's base name, so one command can name all
        // outputs.
        std::vector<std::string> vipsCmd = {vips, "-s", "160", "-o", out + "/%s_vips.jpg"};
        vipsCmd.insert(vipsCmd.end(), photos.begin(), photos.end());
        long oursPeakKb = 0;
        std::vector<Contender> cs;
        cs.push_back({"this program", [&] {
                          const RunResult r = Run(oursCmd);
                          // Keeps the highest peak of all rounds, so the memory verdict below
                          // rests on the worst one.
                          oursPeakKb = std::max(oursPeakKb, r.maxRssKb);
                          return r.seconds;
                      }, o.runs, {}});
        if (!vips.empty()) cs.push_back({"vipsthumbnail -s 160", [&] { return Run(vipsCmd, oneThread).seconds; }, o.runs, {}});
        // Starts one `convert` per picture, so a round includes 100 process starts, whereas the
        // other two contenders handle the list in one process. A single failure makes the whole
        // round count as failed.
        auto perFile = [&](bool hint) {
            const double start = Now();
            for (size_t i = 0; i < photos.size(); ++i) {
                std::vector<std::string> cmd = {magick, "-limit", "thread", "1"};
                // The hint lets the JPEG reader decode at a reduced scale. It stands before the
                // file name because it has to be in force when the file is read.
                if (hint) cmd.insert(cmd.end(), {"-define", "jpeg:size=320x320"});
                cmd.insert(cmd.end(), {photos[i], "-thumbnail", "160x160", out + "/im_" + std::to_string(i) + ".jpg"});
                if (Run(cmd, oneThread).seconds < 0) return -1.0;
            }
            return Now() - start;
        };
        if (!magick.empty()) {
            cs.push_back({"convert -define jpeg:size=320x320 -thumbnail", [&] { return perFile(true); }, o.runs, {}});
            cs.push_back({"convert -thumbnail (no size hint)", [&] { return perFile(false); }, o.slowRuns, {}});
        }
        Alternate(cs);
        const double ours = MedianOf(cs, "this program");
        PrintRatio("vipsthumbnail / this program", MedianOf(cs, "vipsthumbnail -s 160"), ours, 1.0, false);
        PrintRatio("convert with size hint / this program", MedianOf(cs, "convert -define jpeg:size=320x320 -thumbnail"), ours,
                   1.0, true);
        PrintRatio("plain convert / this program", MedianOf(cs, "convert -thumbnail (no size hint)"), ours, 3.0, true);
        const long idleKb = Run({gSelf, "--idle"}).maxRssKb;
        // A quarter of a 4000 × 3000 picture at 3 bytes per pixel is 9,000,000 bytes, about 8789
        // KB. With an idle start of 5000 KB, a peak of 12,000 KB would be 7000 KB above it and
        // meet the target.
        const double quarterKb = 4000.0 * 3000 * 3 / 4 / 1024;
        std::printf("  peak memory of the thumbnail run: %ld KB above an idle start (%ld KB); a quarter picture is %.0f KB: %s\n",
                    oursPeakKb - idleKb, idleKb, quarterKb, oursPeakKb - idleKb < quarterKb ? "met" : "NOT met");
    }

    for (const char* format : {"png", "tiff"}) {
        if (!want(format)) continue;
        const bool png = std::strcmp(format, "png") == 0;
        const std::string file = o.dir + (png ? "/photo_24mp.png" : "/photo_24mp_lzw.tif");
        if (!Prepare(file, png ? "a 6000 x 4000 PNG" : "a 6000 x 4000 LZW TIFF",
                     [&] { return png ? WritePngInput(file, 6000, 4000) : WriteTiffInput(file, 6000, 4000); }))
            return 1;
        std::printf("\nFull-size decode of a 24-megapixel %s\n", png ? "PNG" : "LZW TIFF");
        std::vector<Contender> cs;
        cs.push_back({"this program (decoder + pipeline)",
                      [&] { return Timed([&] { return png ? DecodePng(file) : DecodeTiff(file); }); }, o.runs, {}});
        // The name depends on the format, and the lookup after Alternate has to make the same
        // choice to find it.
        cs.push_back({png ? "libpng rows into one buffer" : "libtiff scanlines into one buffer",
                      [&] { return Timed([&] { return png ? PngFloor(file) : TiffFloor(file); }); }, o.runs, {}});
        if (!magick.empty())
            cs.push_back({"ImageMagick convert FILE null:", [&] { return Run({magick, "-limit", "thread", "1", file, "null:"}, oneThread).seconds; },
                          o.runs, {}});
        Alternate(cs);
        const double ours = MedianOf(cs, "this program (decoder + pipeline)");
        const double floor = MedianOf(cs, png ? "libpng rows into one buffer" : "libtiff scanlines into one buffer");
        // This ratio is turned round, own time over the floor, so lower is better and PrintRatio
        // does not fit: 1.1 s against 1.0 s meets the target, 1.2 s does not. Nothing is printed
        // if either side has no successful run.
        if (ours > 0 && floor > 0)
            std::printf("  %-52s %6.2f  (target <= 1.15: %s)\n", "this program / library floor", ours / floor,
                        ours / floor <= 1.15 ? "met" : "NOT met");
        // Target 0 prints the ratio as information, without a verdict.
        PrintRatio("ImageMagick / this program", MedianOf(cs, "ImageMagick convert FILE null:"), ours, 0, true);
    }
    if (want("webp")) {
        const std::string photo = o.dir + "/photo_24mp.webp";
        if (!Prepare(photo, "a 6000 x 4000 lossy WebP", [&] { return WriteWebpInput(photo, 6000, 4000); })) return 1;
        std::printf("\nFull-size decode of a 24-megapixel lossy WebP to BMP\n");
        std::vector<Contender> cs;
        cs.push_back({"this program (decoder + pipeline + BMP writer)",
                      [&] { return Timed([&] { return WebpToBmp(photo, out + "/ours_webp.bmp"); }); }, o.runs, {}});
        if (!dwebp.empty())
            cs.push_back({"dwebp -bmp", [&] { return Run({dwebp, "-bmp", photo, "-o", out + "/dwebp.bmp"}).seconds; },
                          o.runs, {}});
        Alternate(cs);
        const double ours = MedianOf(cs, "this program (decoder + pipeline + BMP writer)");
        const double reference = MedianOf(cs, "dwebp -bmp");
        if (ours > 0 && reference > 0)
            std::printf("  %-52s %6.2f  (target <= 1.10: %s)\n", "this program / dwebp", ours / reference,
                        ours / reference <= 1.10 ? "met" : "NOT met");

        std::printf("\nThe same WebP fitted to 1280 x 800 (libwebp scales) against full size, through the pipeline\n");
        // A separate list gives these two their own alternating rounds, apart from the BMP
        // comparison above.
        std::vector<Contender> fit;
        fit.push_back({"full size", [&] { return Timed([&] { return DecodeWebp(photo, 0, 0); }); }, o.runs, {}});
        fit.push_back({"fitted to 1280 x 800", [&] { return Timed([&] { return DecodeWebp(photo, 1280, 800); }); }, o.runs, {}});
        Alternate(fit);
        PrintRatio("full / fitted", MedianOf(fit, "full size"), MedianOf(fit, "fitted to 1280 x 800"), 1.0, false);
    }
    // Missed targets appear in the printed text and do not change the exit status; main returns 1
    // when an input cannot be written and 2 for a bad option.
    return 0;
}
