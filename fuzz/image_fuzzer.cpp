// libFuzzer entry shared by every decoder kind: FUZZ_KIND picks the format.
// Arbitrary bytes go through ImageDocument from memory as the program would
// load them: identify, count pages, load every page at full size (one by
// one and in an all-pages load) and fitted, also for an 8-bit screen with the
// two-pass palette. Inputs of another kind are left to that kind's target.
#include <cstddef>
#include <cstdint>

#include "imagelib/gfx.h"
#include "imagelib/image_document.h"

#ifndef FUZZ_KIND
#error "FUZZ_KIND names the image kind this target exercises"
#endif

namespace {

// Bounds that keep one input to a fraction of a second: pictures are decoded
// at most at this many pixels per page, and at most this many pages.
constexpr int64_t kMaxPixels = 1 << 20;
constexpr int kMaxPages = 16;
constexpr int kRowsPerStep = 37;

bool Small(ImageDocument& doc, int page) {
    return static_cast<int64_t>(doc.NativeWidth(page)) * doc.NativeHeight(page) <= kMaxPixels;
}

// Runs a load in steps with room for one rectangle per row, as the display does.
void StepLoad(ImageDocument& doc, const LoadRequest& request) {
    if (doc.BeginLoad(request)) {
        ImageRect rects[kRowsPerStep];
        for (int i = 0; i < 1 << 20 && doc.Progress() < 10000; ++i) {
            int count = 0;
            if (!doc.ContinueLoad(kRowsPerStep, &count, rects)) break;
        }
    }
    doc.EndLoad(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageDocument doc(data, size);
    if (!doc.Identify() || doc.Kind() != FUZZ_KIND) return 0;
    if (!doc.CountPages()) return 0;
    const int pages = doc.PageCount() < kMaxPages ? doc.PageCount() : kMaxPages;
    bool allSmall = doc.PageCount() <= kMaxPages;
    for (int n = 0; n < pages; ++n) allSmall = allSmall && Small(doc, n);

    for (int n = 0; n < pages; ++n) {
        if (!Small(doc, n)) continue;
        doc.SetCurrentPage(n);
        doc.LoadAll(LoadRequest{});
        doc.ReleaseAll();
    }
    doc.SetCurrentPage(0);
    if (!allSmall) return 0;

    LoadRequest all;
    all.allPages = 1;
    StepLoad(doc, all);
    doc.ReleaseAll();

    LoadRequest fitted;
    fitted.maxWidth = 48;
    fitted.maxHeight = 40;
    fitted.allPages = 1;
    fitted.wantSource = 1;
    fitted.bottomUp = 1;
    doc.LoadAll(fitted);
    doc.ReleaseAll();

    doc.SetDisplayBits(8);
    LoadRequest optimized;
    optimized.maxWidth = 64;
    optimized.maxHeight = 64;
    optimized.ditherMode = 3;
    StepLoad(doc, optimized);
    doc.ReleaseAll();
    return 0;
}
