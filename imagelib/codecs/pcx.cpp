#include "imagelib/codecs/codec_factories.h"

// Placeholder until the decoder lands: the kind has no decoder yet.
std::unique_ptr<ImageDecoder> CreatePcxDecoder(const ImageSource&) { return nullptr; }
