/*
 * Saves a bitmap through a format writer and cuts rectangles out of bitmaps. WritePicture points
 * the writer at a staged temporary file, feeds it rows, closes it and commits only if every status
 * was 0; each earlier return leaves the staged file uncommitted. CopyDibRect is independent of it
 * and builds a new DIB section that keeps the source's depth, palette and row order.
 */
#include "output/picture_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/staged_file.h"
#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/codecs/gif_writer.h"
#include "imagelib/codecs/pcx_writer.h"

std::unique_ptr<ImageWriter> MakePictureWriter(ImageKind kind, const JpegOptions& jpeg) {
    switch (kind) {
    case kind::kBmp: return std::make_unique<BmpWriter>();
    case kind::kJpeg: return std::make_unique<JpegWriter>(jpeg);
    case kind::kPcx: return std::make_unique<PcxWriter>();
    case kind::kGif: return std::make_unique<GifWriter>();
    default: return nullptr;
    }
}

WriteOutcome WritePicture(std::unique_ptr<ImageWriter> writer, gfx::BitmapHandle picture, const std::string& target,
                          const WriteStep* step) {
    gfx::DibInfo info;
    // SetSourceBitmap comes last because the checks before it make sure there is a writer and a
    // readable DIB to give it.
    if (!writer || !picture || !gfx::GetDibInfo(picture, &info) || !writer->SetSourceBitmap(picture))
        return WriteOutcome::Failed;
    const int height = std::abs(info.header.height);
    StagedFile output(target);
    if (!output.Create()) return WriteOutcome::Failed;
    writer->SetFileName(output.TemporaryPath().c_str());
    int32_t status = writer->Open();
    if (status == 0) {
        if (step) {
            for (int row = 0; row < height && status == 0; ++row) {
                if (writer->Write(1) < 0) {
                    status = kWriteFailed;
                } else if ((*step)(row + 1, height)) {
                    // The writer lets go of the temporary file before it is removed.
                    writer.reset();
                    return WriteOutcome::Cancelled;
                }
            }
        } else if (writer->Write(height) < 0) {
            status = kWriteFailed;
        }
    }
    // A failed row fails the file even when the trailer could still be written.
    const int32_t closed = writer->Close();
    // The first error wins; Close's own status counts only when opening and all rows succeeded.
    // Closing also has to precede Commit, which moves the file.
    if (status == 0) status = closed;
    if (status != 0) return WriteOutcome::Failed;
    return output.Commit() ? WriteOutcome::Written : WriteOutcome::Failed;
}

gfx::BitmapHandle CopyDibRect(gfx::BitmapHandle bitmap, int x, int y, int width, int height) {
    gfx::DibInfo info;
    if (!bitmap || !gfx::GetDibInfo(bitmap, &info) || !info.bits) return nullptr;
    const BitmapInfoHeader& from = info.header;
    const int fullHeight = std::abs(from.height);
    const int left = std::max(x, 0), top = std::max(y, 0);
    // For a picture 100 wide, x = -5 with width 20 gives left 0 and right 15: the part outside is
    // cut off, not shifted inside.
    const int right = std::min(x + width, from.width), bottom = std::min(y + height, fullHeight);
    if (right <= left || bottom <= top) return nullptr;

    BitmapInfoHeader header = from;
    header.width = right - left;
    // The sign of the height is kept, so the copy has the source's row order and bottomUp below
    // holds for both.
    header.height = from.height < 0 ? -(bottom - top) : bottom - top;
    header.sizeImage = 0;
    header.compression = kBiRgb;
    const int bits = from.bitCount;
    RgbQuad colors[256] = {};
    int count = 0;
    if (bits <= 8) {
        count = gfx::GetDibColorTable(bitmap, 0, 1 << bits, colors);
        header.clrUsed = count > 0 ? static_cast<uint32_t>(count) : 0;
    }
    void* pixels = nullptr;
    gfx::BitmapHandle copy =
        gfx::CreateDibSection(header, bits <= 8 ? colors : nullptr, gfx::ColorUse::Rgb, nullptr, &pixels);
    if (!copy || !pixels) {
        if (copy) gfx::DeleteBitmap(copy);
        return nullptr;
    }
    const int rows = bottom - top;
    const size_t fromStride = static_cast<size_t>(DibStride(from.width, bits));
    const size_t toStride = static_cast<size_t>(DibStride(header.width, bits));
    const bool bottomUp = from.height > 0;
    auto* out = static_cast<uint8_t*>(pixels);
    const auto* in = static_cast<const uint8_t*>(info.bits);
    for (int r = 0; r < rows; ++r) {
        // Row r of the rectangle, top first, in both memory layouts.
        const int fromRow = bottomUp ? fullHeight - 1 - (top + r) : top + r;
        // Bottom-up, with 10 source rows, top 2 and 3 rows to copy, r = 0 reads memory row 7 and
        // writes memory row 2.
        const int toRow = bottomUp ? rows - 1 - r : r;
        const uint8_t* src = in + static_cast<size_t>(fromRow) * fromStride;
        uint8_t* dst = out + static_cast<size_t>(toRow) * toStride;
        if (bits >= 8) {
            const size_t bytes = static_cast<size_t>(bits / 8);
            std::memcpy(dst, src + static_cast<size_t>(left) * bytes, static_cast<size_t>(header.width) * bytes);
            continue;
        }
        // 1 and 4 bits: pixels moved one by one, most significant first.
        std::memset(dst, 0, toStride);
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int i = 0; i < header.width; ++i) {
            const int s = left + i;
            // With 4 bits and left 3, pixel i = 0 is s = 3: the low nibble of byte 1 (shift 0)
            // goes to the high nibble of byte 0 (shift 4). The OR relies on the row having been
            // cleared.
            const int value = (src[s / perByte] >> ((perByte - 1 - s % perByte) * bits)) & mask;
            dst[i / perByte] = static_cast<uint8_t>(dst[i / perByte] | (value << ((perByte - 1 - i % perByte) * bits)));
        }
    }
    return copy;
}
