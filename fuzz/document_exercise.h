// The load sequence a fuzz input goes through, shared with the regression
// test that replays saved inputs: identify, count pages, load every page at
// full size (one by one and in an all-pages load), fitted, and fitted for an
// 8-bit screen with the two-pass palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/image_document.h"

namespace fuzzing {

// Bounds that keep one input to a fraction of a second: pages are decoded
// only up to this many pixels each, and at most this many pages.
constexpr int64_t kMaxPixels = 1 << 20;
constexpr int kMaxPages = 16;
constexpr int kRowsPerStep = 37;

inline bool SmallPage(ImageDocument& doc, int page) {
    return static_cast<int64_t>(doc.NativeWidth(page)) * doc.NativeHeight(page) <= kMaxPixels;
}

// Runs a load in steps with room for one rectangle per row, as the display does.
inline void StepLoad(ImageDocument& doc, const LoadRequest& request) {
    if (doc.BeginLoad(request)) {
        ImageRect rects[kRowsPerStep];
        for (int i = 0; i < (1 << 20) && doc.Progress() < 10000; ++i) {
            int count = 0;
            if (!doc.ContinueLoad(kRowsPerStep, &count, rects)) break;
        }
    }
    doc.EndLoad(false);
}

// Loads bytes of `onlyKind` (any kind when negative) every way the program does.
inline void ExerciseDocument(const uint8_t* data, size_t size, int onlyKind) {
    ImageDocument doc(data, size);
    if (!doc.Identify()) return;
    if (onlyKind >= 0 && doc.Kind() != onlyKind) return;
    if (!doc.CountPages()) return;
    const int pages = doc.PageCount() < kMaxPages ? doc.PageCount() : kMaxPages;
    bool allSmall = doc.PageCount() <= kMaxPages;
    for (int n = 0; n < pages; ++n) allSmall = allSmall && SmallPage(doc, n);

    for (int n = 0; n < pages; ++n) {
        if (!SmallPage(doc, n)) continue;
        doc.SetCurrentPage(n);
        doc.LoadAll(LoadRequest{});
        doc.ReleaseAll();
    }
    doc.SetCurrentPage(0);
    if (!allSmall) return;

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

    LoadRequest optimized;
    optimized.displayBits = 8;
    optimized.maxWidth = 64;
    optimized.maxHeight = 64;
    optimized.ditherMode = 3;
    StepLoad(doc, optimized);
    doc.ReleaseAll();
}

}  // namespace fuzzing
