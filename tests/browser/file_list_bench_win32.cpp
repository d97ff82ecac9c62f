// The file list's speed and memory on a folder of 100 000 files under Wine,
// each against a bare reference measured in the same run: listing against a
// FindFirstFile/FindNextFile loop that keeps the find data (target: at most
// 1.5 times its time, no more memory per item), re-sorting by name against
// std::sort of the same pointers with a bare CompareStringA comparator
// (target: at most 1.3). A benchmark, not a test: disabled here and run by
// bench/run-browser-bench.sh, which prints the figures.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "browser/file_list.h"
#include "tests/browser/bench_clock_win32.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kRounds = 5;

// Resident memory of the process.
double ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize);
}

// The folder bench/run-browser-bench.sh made (Wine makes each new name in
// a large folder with a scan of the folder, so 100 000 files are written
// from outside): its Windows path in PIXORA_LIST_BENCH_FOLDER.
std::string BenchFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("PIXORA_LIST_BENCH_FOLDER", path, sizeof(path));
    return n > 0 && n < sizeof(path) ? path : "";
}

std::vector<WIN32_FIND_DATAA> BareListing(const std::string& folder) {
    std::vector<WIN32_FIND_DATAA> entries;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do entries.push_back(entry);
    while (FindNextFileA(find, &entry));
    FindClose(find);
    return entries;
}

bool BareNameLess(const FileItem* a, const FileItem* b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a->name.c_str(), -1,
                          b->name.c_str(), -1) == CSTR_LESS_THAN;
}

TEST(FileListBench, DISABLED_ListsAndSorts100000Files) {
    const std::string folder = BenchFolder();
    ASSERT_FALSE(folder.empty()) << "run by bench/run-browser-bench.sh, which makes the folder";
    BareListing(folder);  // warm the file system's caches for both

    // Memory first, the reference first: its one large block goes back to
    // the system when freed, so the list starts from the same footing.
    double bareBytes, listBytes;
    size_t bareCount, listCount;
    {
        const double before = ResidentBytes();
        std::vector<WIN32_FIND_DATAA> entries = BareListing(folder);
        bareBytes = ResidentBytes() - before;
        bareCount = entries.size();
    }
    {
        const double before = ResidentBytes();
        FileList list;
        ASSERT_TRUE(list.Enumerate(folder, "", true));
        listBytes = ResidentBytes() - before;
        listCount = list.Count();
    }
    ASSERT_GE(bareCount, static_cast<size_t>(kFiles));
    ASSERT_EQ(listCount, bareCount - 1);  // "." is left out

    // The browser keeps one list, and with it its type cache, for as long
    // as it lives: listing again is the measure. A new list first asks the
    // shell for each extension's type text, once.
    double bareMs = 1e30, listMs = 1e30, firstMs = 1e30;
    FileList kept;
    for (int round = 0; round < kRounds; ++round) {
        double t = NowMs();
        const size_t n = BareListing(folder).size();
        bareMs = std::min(bareMs, NowMs() - t);
        EXPECT_EQ(n, bareCount);
        t = NowMs();
        kept.Enumerate(folder, "", true);
        const double ms = NowMs() - t;
        if (round == 0)
            firstMs = ms;
        else
            listMs = std::min(listMs, ms);
    }

    FileList list;
    ASSERT_TRUE(list.Enumerate(folder, "", true));
    std::vector<FileItem*> shuffled(list.begin(), list.end());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    double bareSortMs = 1e30, listSortMs = 1e30;
    const SortOrder byName{sortmethod::kName, false};
    for (int round = 0; round < kRounds; ++round) {
        std::vector<FileItem*> bare = shuffled;
        double t = NowMs();
        std::sort(bare.begin(), bare.end(), BareNameLess);
        bareSortMs = std::min(bareSortMs, NowMs() - t);
        FileList borrowed(false);
        for (FileItem* item : shuffled) borrowed.AddBorrowed(item);
        t = NowMs();
        borrowed.Sort(byName);
        listSortMs = std::min(listSortMs, NowMs() - t);
        if (round == 0) {
            // Names differ in more than case, so both orders are one order.
            ASSERT_TRUE(std::equal(bare.begin(), bare.end(), borrowed.begin()));
        }
    }

    std::printf("%zu entries, best of %d runs:\n", listCount, kRounds);
    std::printf("  FindFirstFile/FindNextFile loop keeping the find data: %8.1f ms, %6.0f bytes an entry\n", bareMs,
                bareBytes / bareCount);
    std::printf("  FileList::Enumerate again (its type cache filled):     %8.1f ms, %6.0f bytes an item\n", listMs,
                listBytes / listCount);
    std::printf("  FileList::Enumerate first (%zu shell type lookups):     %8.1f ms\n", kept.TypeCache().Count(),
                firstMs);
    std::printf("  std::sort, bare CompareStringA on the names:           %8.1f ms\n", bareSortMs);
    std::printf("  FileList::Sort by name:                                %8.1f ms\n", listSortMs);
    std::printf("ratios:\n");
    std::printf("  listing time / bare loop (target at most 1.50):        %5.2f\n", listMs / bareMs);
    std::printf("  first listing of a new list / bare loop:               %5.2f\n", firstMs / bareMs);
    std::printf("  memory an item / bare loop's (target at most 1.00):    %5.2f\n",
                (listBytes / listCount) / (bareBytes / bareCount));
    std::printf("  sorting by name / bare std::sort (target at most 1.30): %5.2f\n", listSortMs / bareSortMs);
}

}  // namespace
