// Finding images by name over a generated tree of 100 000 files, against a
// bare recursive FindFirstFile walk of the same tree in the same run.
// Prints both times and their ratio (target: at most 1.5).
//
// Usage: find_bench [TREE_FOLDER]   (default: find-bench-tree in the
// current folder; made on the first run and kept for later ones)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filedata/find_images.h"
#include "filedata/find_terms.h"

namespace {

// Ten by ten folders of 1000 files make the 100 000 files of the tree. The marker in the root
// comes on top, so a full walk counts 100 001.
constexpr int kTopFolders = 10;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 1000;
constexpr int kRuns = 5;
constexpr char kMarker[] = "complete.mark";

// Name and extension cycle at different speeds, so each of the 25 pairs occurs 40 times in a
// folder. File 16 takes name 16 % 5 = 1 and extension 16 / 5 % 5 = 3, giving cat16.txt.
const char* const kNames[] = {"holiday", "cat", "DCP_", "scan", "IMG"};
const char* const kExtensions[] = {".jpg", ".png", ".gif", ".txt", ".tif"};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Builds the tree unless the marker shows that an earlier run completed it. After an interrupted
// run everything is made again over what is there: CreateDirectoryA's result is ignored, since the
// folder may exist, and CREATE_ALWAYS replaces existing files.
bool MakeTree(const std::string& root) {
    if (Exists(root + "\\" + kMarker)) return true;
    std::printf("making %d files under %s ...\n", kTopFolders * kSubFolders * kFilesPerFolder, root.c_str());
    std::fflush(stdout);
    CreateDirectoryA(root.c_str(), nullptr);
    for (int top = 0; top < kTopFolders; ++top) {
        const std::string topFolder = root + "\\t" + std::to_string(top);
        CreateDirectoryA(topFolder.c_str(), nullptr);
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const std::string folder = topFolder + "\\s" + std::to_string(sub);
            CreateDirectoryA(folder.c_str(), nullptr);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const std::string name = folder + "\\" + kNames[i % 5] + std::to_string(i) + kExtensions[(i / 5) % 5];
                HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE) return false;
                CloseHandle(file);
            }
        }
    }
    // Written last, so that its presence proves every file before it was created.
    HANDLE marker = CreateFileA((root + "\\" + kMarker).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return false;
    CloseHandle(marker);
    return true;
}

// The reference: every entry visited, every folder entered.
size_t BareWalk(const std::string& folder) {
    size_t files = 0;
    WIN32_FIND_DATAA data;
    // A folder that cannot be opened counts as holding no files, and the walk goes on with its
    // siblings.
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Entering "." or ".." would make the recursion revisit the same folders without end.
            if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
                files += BareWalk(folder + "\\" + data.cFileName);
        } else {
            ++files;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return files;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Keeps the shortest of kRuns timings, which drops runs slowed by a cold file cache or other load.
// The callable runs every time, so results it stores in captured variables are those of the last
// run.
template <typename F>
double Best(F run) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        run();
        QueryPerformanceCounter(&end);
        best = std::min(best, Seconds(start, end));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    char full[MAX_PATH] = {};
    GetFullPathNameA(argc > 1 ? argv[1] : "find-bench-tree", sizeof full, full, nullptr);
    const std::string root = full;
    if (!MakeTree(root)) {
        std::printf("could not make the tree under %s\n", root.c_str());
        return 1;
    }
    size_t walked = 0;
    // Both measurements cover the same tree in one process, so their ratio depends less on the
    // machine than the times do.
    const double walk = Best([&] { walked = BareWalk(root); });

    FindRequest request;
    request.sources = {root};
    // Subfolders must be searched, as all the generated files lie two levels below the root.
    request.flags[kFindSubFolders] = 1;
    request.flags[kFindFollowLinks] = 0;
    request.patterns = SplitTerms("cat", SystemLower);
    const FindSettings settings;
    int found = 0;
    const double find = Best([&] { found = SearchImages(&request, settings, {}); });

    std::printf("tree: %zu files\n", walked);
    std::printf("bare FindFirstFile walk: %.3f s (best of %d)\n", walk, kRuns);
    std::printf("find by name \"cat\":     %.3f s (best of %d), %d images found\n", find, kRuns, found);
    std::printf("ratio find / walk: %.2f (target: at most 1.50)\n", find / walk);
    // The ratio is only printed; the exit status is 0 even when it is above the target.
    return 0;
}
