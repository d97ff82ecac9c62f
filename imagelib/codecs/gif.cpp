/*
 * Supplies GIF support as a new GifDecoder owned by the caller.
 */
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/codecs/gif_decoder.h"

std::unique_ptr<ImageDecoder> CreateGifDecoder(const ImageSource& source) {
    return std::make_unique<GifDecoder>(source);
}
