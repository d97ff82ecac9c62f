// libFuzzer target of the Exif reader: the input is an APP1 payload. It is
// read on its own (the answer must be one of the eight orientations, 1
// unless found), then placed in a small JPEG that goes through the whole
// load sequence, turned by whatever it records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/document_exercise.h"
#include "imagelib/exif_orientation.h"
#include "tests/fixtures/exif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"

namespace {

constexpr size_t kMaxSegment = 0xFFFF - 2;

const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> picture = [] {
        JpegFixture f;
        f.width = 24;
        f.height = 16;
        return MakeJpeg(f);
    }();
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int orientation = 0;
    const ExifStatus status = ReadExifOrientation(data, size, &orientation);
    if (orientation < 1 || orientation > 8 || (status != ExifStatus::kFound && orientation != 1)) __builtin_trap();
    if (size > kMaxSegment) return 0;

    const std::vector<uint8_t> file = WithApp1(Picture(), data, size);
    fuzzing::ExerciseDocument(file.data(), file.size(), 0);
    return 0;
}
