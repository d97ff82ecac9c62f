// Creating the format decoder for a kind and a source. Each codec offers a
// factory `std::unique_ptr<ImageDecoder> CreateXxxDecoder(const ImageSource&)`
// declared in its codecs/ header; codec_table.cpp maps kinds to them.
#pragma once

#include <memory>

#include "imagelib/image_decoder.h"
#include "imagelib/image_kind.h"

// The decoder for `kind` over `source`, or null with *error set (100 for a
// kind without a decoder for this source type).
std::unique_ptr<ImageDecoder> CreateDecoder(ImageKind kind, const ImageSource& source, ImageError* error);
