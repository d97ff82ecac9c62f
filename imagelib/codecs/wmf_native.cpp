/*
 * Answers null for any source, as nothing here can play metafiles.
 */
#include "imagelib/codecs/wmf.h"

std::unique_ptr<ImageDecoder> CreateMetafileDecoder(const ImageSource&) { return nullptr; }
