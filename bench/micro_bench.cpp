// Row functions of the image library on a 4000-pixel row, in megapixels per
// second (Mpx/s, source pixels). RowCopy24, a plain memcpy of the same 24-bit
// row, is the reference: after the usual table a summary gives each figure
// as a fraction of the copy's speed measured in the same run.
//
// Run (native build): build/native/bin/micro_bench [benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "imagelib/color_quantizer.h"
#include "imagelib/palette_optimizer.h"
#include "imagelib/scaling.h"

namespace {

// Each benchmark builds its input row before the timed loop, calls one row function per iteration
// and ends by recording a megapixel rate under a shared counter name. The reporter prints the
// usual table and picks that counter out of the finished runs, keeping name and rate pairs. Once
// the runs are over, main has it print those rates again, divided by the plain copy's rate.
constexpr int kWidth = 4000;
constexpr int kOutWidth = 1500;  // a ratio that gives bands of 2 and 3 pixels

// A smooth colour gradient with a little noise, so quantizers see many cells.
std::vector<uint8_t> TestRow(int bytesPerPixel, int y = 0) {
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * bytesPerPixel);
    uint32_t seed = 12345u + static_cast<uint32_t>(y);
    for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits of the generator give 0 to 15, so the noise runs from -8 to 7, and a
        // pixel's channels share one value.
        const int noise = static_cast<int>(seed >> 28) - 8;
        for (int c = 0; c < bytesPerPixel; ++c) {
            // Channel c climbs c + 1 times through the byte range across the row, and the mask
            // wraps it. With y = 0 and no noise, x = 2000 gives 127, 255 and 382, the last stored
            // as 126.
            int v = (x * (c + 1) * 255 / kWidth + y * 7 + noise) & 0xFF;
            row[static_cast<size_t>(x) * bytesPerPixel + c] = static_cast<uint8_t>(v);
        }
    }
    return row;
}

void SetRate(benchmark::State& state) {
    // kIsRate makes the library divide the total by the elapsed time. RatioReporter looks this
    // counter up by the same name, so the two strings must match.
    state.counters["Mpx/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

void RowCopy24(benchmark::State& state) {
    const std::vector<uint8_t> src = TestRow(3);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // This and the clobber below keep the compiler from dropping copies whose result is never
        // read.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(RowCopy24);

void Resample(benchmark::State& state, int bits, bool average) {
    // One-bit input packs eight pixels to a byte, so 4000 pixels take 500 bytes.
    const std::vector<uint8_t> src = bits == 1 ? std::vector<uint8_t>(kWidth / 8, 0x5A)
                                               : TestRow(bits == 24 ? 3 : 1);
    // Three bytes per output pixel are allocated at every source depth.
    std::vector<uint8_t> dst(static_cast<size_t>(kOutWidth) * 3);
    for (auto _ : state) {
        ResampleRow(src.data(), dst.data(), kWidth, kOutWidth, bits, average);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK_CAPTURE(Resample, Bits24, 24, false);
BENCHMARK_CAPTURE(Resample, Bits8Palette, 8, false);
BENCHMARK_CAPTURE(Resample, Bits8Gray, 8, true);
BENCHMARK_CAPTURE(Resample, Bits1, 1, false);

void Quantize(benchmark::State& state, int colors, int method) {
    const std::vector<uint8_t> src = TestRow(3);
    ColorQuantizer quantizer;
    quantizer.Init(colors, method, kWidth);
    // Sized after Init, because the output bytes per pixel are asked of the configured quantizer.
    std::vector<uint8_t> dst(static_cast<size_t>(kWidth) * quantizer.OutputBytes());
    for (auto _ : state) {
        quantizer.MapRow(src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK_CAPTURE(Quantize, Halftone_None, 240, quantize::kNone);
BENCHMARK_CAPTURE(Quantize, Halftone_Ordered, 240, quantize::kOrdered);
BENCHMARK_CAPTURE(Quantize, Halftone_Diffusion, 240, quantize::kDiffusion);
BENCHMARK_CAPTURE(Quantize, To555_Ordered, 0, quantize::kTo555);

void OptimizerAddRow(benchmark::State& state) {
    const std::vector<uint8_t> src = TestRow(3);
    PaletteOptimizer optimizer;
    optimizer.Init(236, false, kWidth);
    // The same row goes into one optimizer throughout, so its colours are new only in the first
    // iteration.
    for (auto _ : state) {
        optimizer.AddRow(src.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(OptimizerAddRow);

void OptimizerMapRow(benchmark::State& state, bool dither) {
    PaletteOptimizer optimizer;
    optimizer.Init(236, dither, kWidth);
    // Rows 0 to 63 are each shifted by 7 levels from the last. Row 17, mapped below, is among
    // them, so its colours were counted before the palette was chosen.
    for (int y = 0; y < 64; ++y) optimizer.AddRow(TestRow(3, y).data());
    optimizer.SelectColors();
    const std::vector<uint8_t> src = TestRow(3, 17);
    std::vector<uint8_t> dst(kWidth);
    optimizer.MapRow(src.data(), dst.data());  // fills the inverse map for this row's cells
    for (auto _ : state) {
        optimizer.MapRow(src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK_CAPTURE(OptimizerMapRow, Plain, false);
BENCHMARK_CAPTURE(OptimizerMapRow, Diffusion, true);

// The console table, and the Mpx/s figures kept for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour is used only on a terminal, which keeps escape codes out of redirected output.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("Mpx/s");
            if (it != run.counters.end() && !run.error_occurred)
                rates_.emplace_back(run.benchmark_name(), it->second.value);
        }
    }
    void PrintSummary() const {
        // Stays 0 if a filter left the copy out, and the last column then shows a dash instead of
        // dividing by zero.
        double reference = 0;
        for (const auto& [name, rate] : rates_)
            if (name.rfind("RowCopy24", 0) == 0) reference = rate;
        std::printf("\n%-32s %12s %14s\n", "row function", "Mpx/s", "of RowCopy24");
        for (const auto& [name, rate] : rates_) {
            if (reference > 0)
                std::printf("%-32s %12.1f %13.4f\n", name.c_str(), rate, rate / reference);
            else
                std::printf("%-32s %12.1f %14s\n", name.c_str(), rate, "-");
        }
    }

private:
    std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv, so anything left over is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Must follow the run, which is what fills the reporter's rates.
    reporter.PrintSummary();
    return 0;
}
