/*
 * Fills an image from a document's current page, preferring the source-depth bitmap; without a
 * page it empties the image and still succeeds.
 */
#include "imagelib/image.h"
#include "imagelib/image_document.h"

bool Image::FromPage(const ImageDocument& document) {
    const ImagePage* page = document.CurrentPage();
    if (!page) {
        Free();
        return true;
    }
    return FromBitmap(page->sourceBitmap ? page->sourceBitmap : page->mainBitmap);
}
