/*
 * Streams a picture out as a bitmap file: WriteHeader checks the source and writes both headers
 * and any colour table, then repeated WriteRows calls append rows from the bottom of the picture
 * up. rowsWritten_ carries the position between calls, so the header must go out first. A nonzero
 * status from Put ends the step and goes back to the caller.
 */
#include "imagelib/codecs/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imagelib/byte_order.h"

namespace {

constexpr uint32_t kHeadersBytes = 14 + 40;
constexpr int32_t kPixelsPerMetre = 2880;
constexpr size_t kBlockBytes = 1 << 20;

}  // namespace

int32_t BmpWriter::WriteHeader() {
    const bool knownDepth = bits_ == 1 || bits_ == 4 || bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32;
    if (!knownDepth || width_ <= 0 || height_ < 0 || (height_ > 0 && !pixels_)) return kWriteFailed;
    // Colours only where pixels index them; a table behind a deeper picture
    // would sit where readers expect the pixels.
    const int colors = bits_ <= 8 ? std::clamp(colorCount_, 0, 256) : 0;
    // The pixels start right after the table: 256 colours give 54 + 1024 = 1078.
    const uint32_t offset = kHeadersBytes + 4 * static_cast<uint32_t>(colors);
    // Computed in 64 bits, so a file too big for the 32-bit size field is refused instead of
    // wrapping.
    const uint64_t fileSize = offset + static_cast<uint64_t>(DibStride(width_, bits_)) * height_;
    if (fileSize > UINT32_MAX) return kWriteFailed;

    uint8_t header[kHeadersBytes];
    uint8_t* p = header;
    *p++ = 'B';
    *p++ = 'M';
    p = PutLe32(p, static_cast<uint32_t>(fileSize));
    p = PutLe16(p, 0);
    p = PutLe16(p, 0);
    p = PutLe32(p, offset);
    p = PutLe32(p, 40);
    p = PutLe32(p, static_cast<uint32_t>(width_));
    p = PutLe32(p, static_cast<uint32_t>(height_));
    p = PutLe16(p, 1);
    p = PutLe16(p, static_cast<uint32_t>(bits_));
    p = PutLe32(p, 0);  // uncompressed
    p = PutLe32(p, 0);  // image size: may be 0 when uncompressed
    p = PutLe32(p, kPixelsPerMetre);
    p = PutLe32(p, kPixelsPerMetre);
    p = PutLe32(p, static_cast<uint32_t>(colors));
    p = PutLe32(p, 0);
    if (int32_t status = Put(header, sizeof header)) return status;
    if (colors > 0) return Put(colors_, sizeof(RgbQuad) * colors);
    return 0;
}

int32_t BmpWriter::WriteRows(int n) {
    const size_t stride = static_cast<size_t>(DibStride(width_, bits_));
    // At least one row, even when a stride exceeds the block; a stride of 3000 gives 1048576 /
    // 3000 = 349 rows.
    const int blockRows = static_cast<int>(std::max<size_t>(1, kBlockBytes / stride));
    while (n > 0 && rowsWritten_ < height_) {
        const int rows = std::min({n, height_ - rowsWritten_, blockRows});
        // File order is bottom row first: memory order for bottom-up sources.
        const uint8_t* first = SourceRow(height_ - 1 - rowsWritten_);
        const uint8_t* data = first;
        if (!bottomUp_ && rows > 1) {
            // Sized for a full block rather than for this call's rows, so a later, larger call
            // needs no new allocation.
            block_.resize(static_cast<size_t>(blockRows) * stride);
            for (int i = 0; i < rows; ++i)
                std::memcpy(block_.data() + stride * i, SourceRow(height_ - 1 - rowsWritten_ - i), stride);
            data = block_.data();
        }
        if (int32_t status = Put(data, stride * rows)) return status;
        rowsWritten_ += rows;
        n -= rows;
    }
    // In ten-thousandths; a picture without rows counts as complete.
    progress_ = height_ > 0 ? static_cast<int>(static_cast<int64_t>(rowsWritten_) * 10000 / height_) : 10000;
    return 0;
}

int32_t BmpWriter::WriteTrailer() { return 0; }
