// The thumbnail worker's speed under Wine on 100 photo-sized JPEGs, against
// references measured in the same run: a pass in the thumbnail view with
// caching off against loading the same files in sequence as
// "pixora-image decode --fit" does (target: at most 1.2 times its time), and
// with the thumbnail database a pass that finds every thumbnail stored
// against the pass that stored them (target: at least 10 times faster). A
// benchmark, not a test: disabled here and run by bench/run-worker-bench.sh,
// which prints the figures.
#include <gtest/gtest.h>

#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filedata/thumbnail_database.h"
#include "imagelib/image_document.h"
#include "tests/browser/bench_clock_win32.h"
#include "tests/browser/worker_host_win32.h"

namespace {

constexpr int kPhotos = 100;

WorkerSettings BenchSettings() {
    WorkerSettings settings;
    settings.viewStyle = 4;
    settings.ownerDrawnThumbs = true;
    settings.useSysIcons = false;
    return settings;
}

// One pass over the folder from a fresh load; its time in ms.
double TimedPass(WorkerHost& host, const std::string& folder, FolderStores* stores) {
    FolderLoadSettings load;
    load.useSysIcons = false;
    if (host.folder.Load(folder, load, stores) != FolderLoadResult::Loaded) return -1;
    host.Attach(stores);
    host.worker->SetSettings(BenchSettings());
    host.worker->DecideReadHeaders(1);
    host.rules = ListRules::From(false, false, false, 4, true, true);
    host.List();
    host.worker->RebuildThumbnailList();
    const double start = NowMs();
    host.worker->StartWorker();
    if (!host.RunToEnd(600000)) return -1;
    const double ms = NowMs() - start;
    host.worker->StopWorker();
    return ms;
}

TEST(ThumbnailWorkerBench, DISABLED_PassesOver100Photos) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CurrentDirectoryKeeper directory;
    ImageFolder photos;
    ASSERT_TRUE(photos.WriteJpegs(kPhotos, 2048, 1536));
    ImageFolder other;

    // The reference: the decode command's load, file after file.
    double referenceMs = NowMs();
    for (int i = 0; i < kPhotos; ++i) {
        char name[MAX_PATH];
        std::snprintf(name, sizeof(name), "%s\\photo_%03d.jpg", photos.Path().c_str(), i);
        ImageDocument document(name);
        LoadRequest request;
        request.maxWidth = 70;
        request.maxHeight = 50;
        request.displayBits = 24;
        ASSERT_TRUE(document.LoadAll(request)) << name;
    }
    referenceMs = NowMs() - referenceMs;

    WorkerHost uncached;
    const double passMs = TimedPass(uncached, photos.Path(), nullptr);
    ASSERT_GT(passMs, 0);

    ThumbnailDatabase database;
    ASSERT_HRESULT_SUCCEEDED(database.OpenFile((other.Path() + "\\image_db.qid").c_str()));
    FolderStores stores(&database);
    WorkerHost cached;
    const double coldMs = TimedPass(cached, photos.Path(), &stores);
    FolderLoadSettings load;
    load.useSysIcons = false;
    ASSERT_EQ(cached.folder.Load(other.Path(), load, &stores), FolderLoadResult::Loaded);  // saves the index
    const double warmMs = TimedPass(cached, photos.Path(), &stores);
    ASSERT_GT(coldMs, 0);
    ASSERT_GT(warmMs, 0);
    stores.CloseDatabaseFolder(cached.folder.Items());

    std::printf("%d JPEGs of 2048 x 1536, thumbnails of 70 x 50:\n", kPhotos);
    std::printf("  loads as decode --fit 70x50, in sequence:         %8.1f ms\n", referenceMs);
    std::printf("  worker pass, caching off:                         %8.1f ms\n", passMs);
    std::printf("  worker pass, database cold (stores thumbnails):   %8.1f ms\n", coldMs);
    std::printf("  worker pass, database warm:                       %8.1f ms\n", warmMs);
    std::printf("ratios:\n");
    std::printf("  pass without caching / decode loop (target at most 1.20): %6.2f\n", passMs / referenceMs);
    std::printf("  cold / warm database pass (target at least 10):           %6.2f\n", coldMs / warmMs);
    CoUninitialize();
}

}  // namespace
