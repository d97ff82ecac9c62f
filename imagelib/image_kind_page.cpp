/*
 * Gives a page's colour text from its class and grayscale flag; a null page reads "Unknown".
 */
#include <cstdio>

#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"

void ColorText(const ImagePage* page, char* out, size_t outSize) {
    if (!page) {
        if (out && outSize > 0) std::snprintf(out, outSize, "%s", "Unknown");
        return;
    }
    ColorText(page->colorClass, page->grayscale, out, outSize);
}
