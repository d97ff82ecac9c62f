// The viewer's Print: the current file at the current zoom, page and selection.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/options.h"
#include "filedata/description_file.h"
#include "imagelib/image_kind.h"
#include "output/print_job.h"
#include "viewer/viewer_window.h"

namespace {

// A selection edge in 1/10000 of the full size, in full-image pixels.
int32_t FullPixels(int32_t value, int full) {
    // The product is taken in 64 bits, as 10000 times a size above 214748 overflows 32. An edge of
    // 2500 on 4000 pixels gives 1000.
    return static_cast<int32_t>(static_cast<int64_t>(value) * full / 10000);
}

}  // namespace

void ViewerWindow::PrintCurrent() {
    ImageDocument* document = CurrentDocument();
    // A document without a file name is not printed, since the job passes files by name.
    if (!document || !*document->FileName()) return;
    StopSlideShow();
    PrintJob job;
    job.instance = instance_;
    job.owner = hwnd_;
    job.options = options_.Print;
    // The current zoom replaces the stored scale for this job: a factor of 0.5 becomes 50.
    job.options.scale = static_cast<int32_t>(std::lround(zoom_.Factor() * 100));
    job.showOptionsDialog = options_.ShowPrintSetup != 0;
    job.page = IsAnimationKind(document->Kind()) ? 0 : document->CurrentPageIndex();
    const UnitRect& selection = zoom_.Selection();
    if (!selection.Empty()) {
        const int w = document->NativeWidth(), h = document->NativeHeight();
        job.selection.left = FullPixels(selection.left, w);
        job.selection.top = FullPixels(selection.top, h);
        // Right and bottom stop at the last pixel: 10000 on a width of 4000 gives 4000, cut to
        // 3999.
        job.selection.right = std::min(FullPixels(selection.right, w), w - 1);
        job.selection.bottom = std::min(FullPixels(selection.bottom, h), h - 1);
    }
    job.files.emplace_back(document->FileName());
    const bool oem = options_.OemConvertDesc != 0;
    // oem is captured by value, so the callback holds no reference to this function's locals.
    job.describe = [oem](const char* path, std::string* text) { return DescriptionFile::ReadOne(path, oem, text); };
    PrintFiles(&job);
    // The zoom becomes the stored scale.
    options_.Print = job.options;
}
