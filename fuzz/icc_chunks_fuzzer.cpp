// libFuzzer target for embedded colour profiles: the input is a run of JPEG
// APP2 payloads, each a 2-byte big-endian length and its bytes, joined into
// a profile; a joined profile must pass its own header check, and whatever
// comes out is turned into RGB and CMYK transforms that convert a row.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagelib/byte_order.h"
#include "imagelib/color_profile.h"
#include "imagelib/icc_chunks.h"

namespace {

void Convert(const std::vector<uint8_t>& profile) {
    uint8_t row[4 * 16];
    for (size_t i = 0; i < sizeof(row); ++i) row[i] = static_cast<uint8_t>(i * 37);
    for (ProfilePixels pixels : {ProfilePixels::Bgr, ProfilePixels::Cmyk, ProfilePixels::CmykInverted}) {
        auto transform = ProfileTransform::Create(profile.data(), profile.size(), pixels);
        uint8_t out[3 * 16];
        if (transform) transform->Apply(row, out, 16);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<IccChunk> chunks;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = Be16(data + at);
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        chunks.push_back(IccChunk{data + at, take});
        at += take;
    }
    const std::vector<uint8_t> profile = JoinIccChunks(chunks);
    if (!profile.empty()) {
        if (profile.size() < 132 || Be32(profile.data()) != profile.size()) __builtin_trap();
        Convert(profile);
    }
    return 0;
}
