// ImageWriter: source description, buffered output to a file or stream
// sink, and the Open → Write → Close sequence around the format's slots.
#include "imagelib/image_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imagelib/image.h"

namespace {

WriterErrorReporter gReporter = nullptr;

constexpr size_t kBufferSize = 64 * 1024;

// Above 8 bits there is no table; a used count of 0 or beyond 2^bits means the full one. At 4
// bits, 0 and 300 give 16 and 10 gives 10. The result never exceeds 256, the size of the callers'
// arrays.
int TableCount(uint32_t colorsUsed, int bits) {
    if (bits > 8 || bits <= 0) return 0;
    const int full = 1 << bits;
    return colorsUsed == 0 || colorsUsed > static_cast<uint32_t>(full) ? full : static_cast<int>(colorsUsed);
}

}  // namespace

void SetWriterErrorReporter(WriterErrorReporter reporter) { gReporter = reporter; }

ImageWriter::ImageWriter() = default;

ImageWriter::~ImageWriter() {
    // The derived writer is already destroyed here, so no trailer can be written; only buffered
    // bytes go out. A finished file needs Close.
    if (open_) Flush();
    ReleaseSink();
}

void ImageWriter::ReleaseSink() {
    CloseFileSink();
    if (stream_) ReleaseStream(stream_);
    // The stream is forgotten but the file name stays, so after Close a file can be opened again
    // while a stream must first be set again.
    stream_ = nullptr;
    open_ = false;
}

void ImageWriter::SetFileName(const char* name) {
    if (stream_) ReleaseStream(stream_);
    stream_ = nullptr;
    fileName_ = name ? name : "";
}

void ImageWriter::SetStream(WriterStream* stream) {
    // The new reference is taken before the old one is dropped, so setting the same stream twice
    // cannot destroy it in between.
    if (stream) AddRefStream(stream);
    if (stream_) ReleaseStream(stream_);
    stream_ = stream;
    fileName_.clear();
}

void ImageWriter::SetSource(int width, int height, bool bottomUp, int bits, const uint8_t* pixels,
                            const RgbQuad* colors, int colorCount) {
    width_ = width;
    height_ = std::abs(height);
    bottomUp_ = bottomUp;
    bits_ = bits;
    pixels_ = pixels;
    // Without a table the count is 0 whatever was passed, and the clamp keeps the copy inside
    // colors_. Clearing first removes entries of an earlier source.
    colorCount_ = colors ? std::clamp(colorCount, 0, 256) : 0;
    std::memset(colors_, 0, sizeof(colors_));
    if (colorCount_ > 0) std::memcpy(colors_, colors, static_cast<size_t>(colorCount_) * sizeof(RgbQuad));
}

bool ImageWriter::SetSourceImage(const Image& image) {
    if (image.Empty() || !image.Pixels()) return false;
    const auto* block = static_cast<const uint8_t*>(image.Info());
    BitmapInfoHeader header;
    std::memcpy(&header, block, sizeof(header));
    if (header.width <= 0 || header.height == 0) return false;
    // The colour table follows the header; for 8 bits or fewer it always has
    // 2^bits entries, so the used count is capped there.
    const int count = TableCount(header.clrUsed, header.bitCount);
    RgbQuad table[256];
    if (count > 0) std::memcpy(table, block + header.size, static_cast<size_t>(count) * sizeof(RgbQuad));
    // A positive DIB height means the bottom row comes first, so the sign becomes the bottomUp
    // flag and SetSource keeps only the magnitude.
    SetSource(header.width, header.height, header.height > 0, header.bitCount, image.Pixels(), table, count);
    return true;
}

bool ImageWriter::SetSourceBitmap(gfx::BitmapHandle bitmap) {
    gfx::DibInfo info;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &info) || !info.bits) return false;
    const BitmapInfoHeader& h = info.header;  // bit fields are written as plain pixels
    if (h.width <= 0 || h.height == 0) return false;
    const int wanted = TableCount(h.clrUsed, h.bitCount);
    RgbQuad table[256];
    int count = 0;
    if (wanted > 0) {
        // The count delivered replaces the one wanted, so unfilled entries of table are not passed
        // on.
        count = gfx::GetDibColorTable(bitmap, 0, wanted, table);
        if (count <= 0) {
            if (gReporter) gReporter("GetDIBColorTable");
            return false;
        }
    }
    SetSource(h.width, h.height, h.height > 0, h.bitCount, static_cast<const uint8_t*>(info.bits), table, count);
    return true;
}

const uint8_t* ImageWriter::SourceRow(int r) const {
    if (!pixels_ || r < 0 || r >= height_) return nullptr;
    // With height 10 and bottom-up rows, r 0 is memory row 9 and r 9 is memory row 0.
    const int memoryRow = bottomUp_ ? height_ - 1 - r : r;
    return pixels_ + static_cast<size_t>(memoryRow) * static_cast<size_t>(DibStride(width_, bits_));
}

int32_t ImageWriter::Open() {
    if (open_) {
        Flush();  // what was written so far stays on disk
        ReleaseSink();
    }
    rowsWritten_ = 0;
    progress_ = 0;
    failed_ = false;
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    if (!pixels_ || width_ <= 0 || height_ <= 0) return kWriteFailed;
    if (!stream_) {
        if (fileName_.empty() || !CreateFileSink()) return kWriteFailed;
    }
    // Must be set before WriteHeader, because Put refuses to work on a closed writer. If the
    // header fails the writer stays open, and Close or the destructor releases the sink.
    open_ = true;
    return WriteHeader();
}

int32_t ImageWriter::Write(int n) {
    if (!open_) return kWriteFailed;
    return WriteRows(n);
}

int32_t ImageWriter::Close() {
    if (!open_) return kWriteFailed;
    // The trailer may still sit in the buffer, so the flush follows it and the commit comes last.
    // The sink is released whatever failed, and a second Close returns kWriteFailed.
    int32_t status = WriteTrailer();
    if (Flush() != 0) status = kWriteFailed;
    if (stream_ && !failed_ && !StreamCommit()) status = kWriteFailed;
    ReleaseSink();
    return status;
}

bool ImageWriter::SinkWrite(const void* data, size_t count) {
    if (failed_) return false;
    const bool ok = stream_ ? StreamWrite(data, count) : FileWrite(data, count);
    // The failure sticks until the next Open, so no later bytes are written after a gap.
    if (!ok) failed_ = true;
    return ok;
}

int32_t ImageWriter::Flush() {
    // An empty buffer still reports an earlier failure, for instance of a large block that
    // bypassed the buffer.
    if (buffer_.empty()) return failed_ ? kWriteFailed : 0;
    const bool ok = SinkWrite(buffer_.data(), buffer_.size());
    // The bytes are dropped even when the write failed; they are not tried again.
    buffer_.clear();
    return ok ? 0 : kWriteFailed;
}

int32_t ImageWriter::Put(const void* data, size_t count) {
    if (!open_ || failed_) return kWriteFailed;
    // With 65000 bytes waiting, 1000 more would pass 65536, so the old bytes go out first and the
    // new ones start an empty buffer.
    if (buffer_.size() + count > kBufferSize && Flush() != 0) return kWriteFailed;
    // A block this large goes straight to the sink. Order is kept because the buffer is empty by
    // now: any waiting byte would have forced the flush above.
    if (count >= kBufferSize) return SinkWrite(data, count) ? 0 : kWriteFailed;
    const auto* p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + count);
    return 0;
}
