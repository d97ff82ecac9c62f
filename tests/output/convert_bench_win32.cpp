// Converting 100 photo-sized JPEGs to JPEG: the conversion batch (the
// program's own code, with its progress dialog) in one process against
// `pixora-image convert` run once per file, with wall times and peak memory
// (the batch of 100 against the same batch of one, and against the largest
// single run of the tool). A benchmark, not a
// test: disabled here and run by bench/run-convert-bench.sh, which prints
// the figures (targets: time ratio at most 1.2, memory ratio at most 1.1).
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/convert_files.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

constexpr int kFiles = 100;
constexpr char kFolderVariable[] = "PIXORA_CONVERT_BENCH_DIR";
constexpr char kCountVariable[] = "PIXORA_CONVERT_BENCH_COUNT";

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string Windows(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string SourceName(int i) {
    char name[32];
    std::snprintf(name, sizeof(name), "photo%03d.jpg", i);
    return name;
}

// The same photo-sized picture under 100 names (made once per build tree).
bool MakeSources(const std::string& dir) {
    CreateDirectoryA(dir.c_str(), nullptr);
    JpegFixture fixture;
    fixture.width = 2048;
    fixture.height = 1536;
    fixture.grain = 12;
    fixture.quality = 90;
    std::vector<uint8_t> photo;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = dir + "\\" + SourceName(i);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (photo.empty()) photo = MakeJpeg(fixture);
        if (!WriteFileBytes(path, photo)) return false;
    }
    return true;
}

struct Measured {
    double ms = -1;
    size_t peakBytes = 0;
};

// Starts command, samples its peak working set until it ends; -1 ms on failure.
Measured RunMeasured(const std::string& command, const std::string& environment = "", int count = kFiles) {
    Measured run;
    if (!environment.empty()) SetEnvironmentVariableA(kFolderVariable, environment.c_str());
    SetEnvironmentVariableA(kCountVariable, std::to_string(count).c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::string line = command;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                        &info);
    if (!environment.empty()) SetEnvironmentVariableA(kFolderVariable, nullptr);
    if (!started) return run;
    while (WaitForSingleObject(info.hProcess, 2) == WAIT_TIMEOUT) {
        PROCESS_MEMORY_COUNTERS counters{};
        if (GetProcessMemoryInfo(info.hProcess, &counters, sizeof(counters)))
            run.peakBytes = std::max(run.peakBytes, counters.PeakWorkingSetSize);
    }
    QueryPerformanceCounter(&end);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (code == 0) run.ms = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
    return run;
}

// The batch itself, in the process the driver starts: every source of the
// folder converted to JPEG beside it (rule rename), the outputs removed after.
TEST(ConvertBench, DISABLED_Batch) {
    const char* dir = std::getenv(kFolderVariable);
    ASSERT_NE(dir, nullptr);
    const char* count = std::getenv(kCountVariable);
    const int files = count ? std::clamp(std::atoi(count), 1, kFiles) : kFiles;
    std::vector<std::string> sources;
    for (int i = 0; i < files; ++i) sources.push_back(std::string(dir) + "\\" + SourceName(i));
    ConvertOptions options;
    options.outputFormat = kind::kJpeg;
    options.existingFile = existing::kRename;
    EXPECT_TRUE(ConvertFilesWithProgress(GetModuleHandleA(nullptr), nullptr, sources, options, {}));
    for (const std::string& source : sources) {
        const std::string output = source.substr(0, source.size() - 4) + "_2.jpg";
        EXPECT_TRUE(DeleteFileA(output.c_str())) << output;
    }
}

TEST(ConvertBench, DISABLED_BatchAgainstTool) {
    const std::string dir = Windows(FixturePath("convert_bench"));
    ASSERT_TRUE(MakeSources(dir));
    const std::string out = dir + "\\tool";
    CreateDirectoryA(out.c_str(), nullptr);
    const std::string tool = "\"" + ProgramFolder() + "pixora-image.exe\"";

    double toolMs = 0;
    size_t toolPeak = 0;
    for (int i = 0; i < kFiles; ++i) {
        const Measured run = RunMeasured(tool + " convert \"" + dir + "\\" + SourceName(i) + "\" -o \"" + out + "\\" +
                                    SourceName(i) + "\" --to jpeg --quality 65 --sampling 2");
        ASSERT_GE(run.ms, 0) << SourceName(i);
        toolMs += run.ms;
        toolPeak = std::max(toolPeak, run.peakBytes);
    }
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof(self));
    const std::string batchCommand =
        std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=ConvertBench.DISABLED_Batch";
    const Measured batch = RunMeasured(batchCommand, dir);
    const Measured single = RunMeasured(batchCommand, dir, 1);
    ASSERT_GE(batch.ms, 0);
    ASSERT_GE(single.ms, 0);

    std::printf("convert %d JPEGs of 2048 x 1536 to JPEG\n", kFiles);
    std::printf("  pixora-image convert, one process per file: %8.0f ms, peak %6.1f MB (largest one)\n", toolMs,
                toolPeak / 1048576.0);
    std::printf("  conversion batch with progress dialog:      %8.0f ms, peak %6.1f MB\n", batch.ms,
                batch.peakBytes / 1048576.0);
    std::printf("  time ratio   %.2f (target <= 1.2)\n", batch.ms / toolMs);
    std::printf("  the same batch converting one file:         %8.0f ms, peak %6.1f MB\n", single.ms,
                single.peakBytes / 1048576.0);
    if (single.peakBytes > 0)
        std::printf("  memory ratio %.2f against the batch of one (target <= 1.1)\n",
                    double(batch.peakBytes) / single.peakBytes);
    if (toolPeak > 0) std::printf("  memory ratio %.2f against one pixora-image convert\n", double(batch.peakBytes) / toolPeak);
}

}  // namespace
