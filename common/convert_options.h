// The conversion settings block, stored whole as one registry value; its
// layout is fixed (36 bytes) because stored settings rely on it.
#pragma once

#include <cstdint>

#include "imagelib/codecs/jpeg_writer.h"  // JpegOptions
#include "imagelib/image_kind.h"

// What a conversion does when the output file exists.
namespace existing {
constexpr int32_t kReplace = 0;
constexpr int32_t kSkip = 1;
constexpr int32_t kRename = 2;
constexpr int32_t kAsk = 3;
}  // namespace existing

struct ConvertOptions {
    int32_t existingFile = existing::kAsk;
    JpegOptions jpeg;
    int32_t keepJpegOptions = 0;  // the JPEG dialog's save-as-default, for one command
    int32_t removeSource = 0;
    int32_t outputFormat = kind::kBmp;  // BMP, JPEG or PCX
};
static_assert(sizeof(ConvertOptions) == 36, "ConvertOptions is a stored layout");
