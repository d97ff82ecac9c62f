#include "imagelib/packbits.h"

#include <cstring>

#include "imagelib/byte_source.h"

namespace {

// Shared body of both unpackers; Next() answers the next packed byte or -1.
template <typename Next>
bool Unpack(Next next, uint8_t* out, size_t outBytes) {
    size_t done = 0;
    while (done < outBytes) {
        const int control = next();
        if (control < 0) return false;
        const int n = static_cast<int8_t>(control);
        if (n >= 0) {
            const size_t count = static_cast<size_t>(n) + 1;
            if (count > outBytes - done) return false;
            for (size_t i = 0; i < count; ++i) {
                const int v = next();
                if (v < 0) return false;
                out[done++] = static_cast<uint8_t>(v);
            }
        } else if (n != -128) {
            const size_t count = static_cast<size_t>(1 - n);
            const int v = next();
            if (v < 0 || count > outBytes - done) return false;
            std::memset(out + done, v, count);
            done += count;
        }
    }
    return true;
}

}  // namespace

bool UnpackBitsRow(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes) {
    size_t pos = 0;
    return Unpack([&]() -> int { return pos < inBytes ? in[pos++] : -1; }, out, outBytes);
}

bool UnpackBitsRow(ByteSource& in, uint8_t* out, size_t outBytes) {
    // Past the end the source answers zeros (literals), which fill the row;
    // the truncation flag then fails it.
    return Unpack([&]() -> int { return in.Byte(); }, out, outBytes) && !in.Truncated();
}
