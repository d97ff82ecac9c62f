// Amiga IFF pictures: ILBM (interleaved bit-planes, 1 to 8 and 24 planes,
// hold-and-modify, extra half-brite) and PBM (one byte per pixel), raw or
// ByteRun1.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imagelib/banded_decoder.h"
#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/packbits.h"
#include "imagelib/planar.h"

namespace {

constexpr size_t kInputBytes = 60000;
constexpr uint32_t kHoldAndModify = 0x800;
constexpr uint32_t kExtraHalfBrite = 0x80;

// ReadHeader collects the chunks before BODY, BeginDecode sizes the buffers from them, and NextRow
// or SkipRow then consumes one stored row per call.
class IffDecoder : public BandedDecoder {
public:
    explicit IffDecoder(const ImageSource& source) : BandedDecoder(source) {}

    bool ReadHeader() override {
        uint8_t form[12];
        if (!Read(form, sizeof(form)) || std::memcmp(form, "FORM", 4) != 0) return Fail(imgerr::kBadImageHeader);
        if (std::memcmp(form + 8, "ILBM", 4) == 0) pbm_ = false;
        else if (std::memcmp(form + 8, "PBM ", 4) == 0) pbm_ = true;
        else return Fail(imgerr::kBadImageHeader);

        bool haveHeader = false;
        // -1 means no CMAP was seen, which differs from a CMAP with 0 entries.
        int cmapEntries = -1;
        viewMode_ = 0;
        // Indices beyond the entries a file supplies come out black.
        std::memset(palette_, 0, sizeof(palette_));
        // Chunks are taken in any order up to BODY; a file that ends without one fails at the next
        // chunk header.
        for (;;) {
            uint8_t chunk[8];
            if (!Read(chunk, sizeof(chunk))) return Fail(imgerr::kBadImageHeader);
            const uint32_t size = Be32(chunk + 4);
            // Chunks are padded to an even length that the size field leaves out: size 9 occupies
            // 10 bytes.
            const uint32_t padded = size + (size & 1);
            if (std::memcmp(chunk, "BODY", 4) == 0) break;
            // Counts the payload bytes a branch has read, so the seek at the end of the loop skips
            // just the rest. A 9-byte CMAP leaves 1 pad byte; an unknown chunk is skipped whole.
            uint32_t used = 0;
            if (std::memcmp(chunk, "BMHD", 4) == 0) {
                uint8_t b[20];
                if (size < 20 || !Read(b, sizeof(b))) return Fail(imgerr::kBadImageHeader);
                used = 20;
                nativeWidth_ = Be16(b);
                nativeHeight_ = Be16(b + 2);
                planes_ = b[8];
                masking_ = b[9];
                compression_ = b[10];
                // 0 is raw and 1 is ByteRun1; other compression values are refused.
                if (compression_ > 1 || masking_ >= 4) return Fail(imgerr::kBadImageHeader);
                haveHeader = true;
            } else if (std::memcmp(chunk, "CMAP", 4) == 0 && size <= 768) {
                uint8_t map[768];
                if (!Read(map, size)) return Fail(imgerr::kBadImageHeader);
                used = size;
                cmapEntries = static_cast<int>(size / 3);
                for (int i = 0; i < cmapEntries; ++i) palette_[i] = {map[3 * i], map[3 * i + 1], map[3 * i + 2]};
            } else if (std::memcmp(chunk, "CAMG", 4) == 0 && size >= 4) {
                uint8_t mode[4];
                if (!Read(mode, sizeof(mode))) return Fail(imgerr::kBadImageHeader);
                used = 4;
                viewMode_ = Be32(mode);
            }
            if (padded > used && !Seek(padded - used, 1)) return Fail(imgerr::kBadImageHeader);
        }
        if (!haveHeader || nativeWidth_ == 0 || nativeHeight_ == 0) return Fail(imgerr::kBadImageHeader);
        // Layouts this decoder reads: 1..8 or 24 planes; PBM stores bytes.
        if (planes_ < 1 || (planes_ > 8 && planes_ != 24) || (pbm_ && planes_ > 8))
            return Fail(imgerr::kBadImageHeader);

        kind_ = kind::kIff;
        colorClass_ = static_cast<ColorClass>(planes_);
        grayscale_ = false;
        rowLength_ = nativeWidth_;
        rotation_ = 0;
        ham_ = false;
        if (planes_ == 24) {
            paletteSize_ = 0;
            deliveredBits_ = 24;
        } else {
            // Without a CMAP the size follows from the planes, so 4 planes give 16 black entries.
            paletteSize_ = cmapEntries >= 0 ? cmapEntries : 1 << planes_;
            // A single ILBM plane is already packed at 1 bit per pixel and is delivered that way;
            // PBM stores a byte per pixel whatever its plane count.
            deliveredBits_ = (planes_ == 1 && !pbm_) ? 1 : 8;
        }
        // Two planes select the operation, leaving 4 value bits of 6 planes or 6 of 8. Other plane
        // counts are refused. This replaces the colour class and depth set above, because the
        // pixels come out as 24-bit colour.
        if ((viewMode_ & kHoldAndModify) && !pbm_) {
            if (planes_ == 6) colorClass_ = colorclass::kHam6;
            else if (planes_ == 8) colorClass_ = colorclass::kHam8;
            else return Fail(imgerr::kBadImageHeader);
            ham_ = true;
            deliveredBits_ = 24;
        } else if ((viewMode_ & kExtraHalfBrite) && planes_ <= 8 && paletteSize_ <= 128) {
            for (int i = 0; i < paletteSize_; ++i) {
                const RgbTriple& c = palette_[i];
                palette_[paletteSize_ + i] = {uint8_t(c.red >> 1), uint8_t(c.green >> 1), uint8_t(c.blue >> 1)};
            }
            paletteSize_ *= 2;
        }
        // The first byte after the BODY chunk header; BeginDecode seeks back here, so it does not
        // depend on where the source was left.
        bodyStart_ = Position();
        return Succeed();
    }

    bool BeginDecode() override {
        if (!SeekTo(bodyStart_)) return Fail(imgerr::kCannotStart);
        const int width = nativeWidth_;
        if (pbm_) {
            planeRowBytes_ = static_cast<size_t>(width + (width & 1));
            rowInputBytes_ = planeRowBytes_;
        } else {
            // Each plane row fills whole 16-bit words: width 17 takes 4 bytes.
            planeRowBytes_ = static_cast<size_t>((width + 15) / 16) * 2;
            // Masking 1 stores one more plane per row, which must be counted or every following
            // row would start too early. Width 320 with 4 planes and a mask gives 40 * 5 = 200
            // bytes.
            if (!CheckedSize(&rowInputBytes_, {static_cast<int64_t>(planeRowBytes_), planes_ + (masking_ == 1 ? 1 : 0)}))
                return Fail(imgerr::kCannotStart);
        }
        size_t rowBytes = 0;
        // The width is rounded up to 8 pixels before multiplying, so one formula serves 1, 8 and
        // 24 bits: width 10 at 24 bits gives 48 bytes.
        if (!CheckedSize(&rowBytes, {(width + 7) / 8, deliveredBits_}) ||
            !input_.Reset(this, Position(), SourceLength(), kInputBytes))
            return Fail(imgerr::kCannotStart);
        stored_.assign(rowInputBytes_, 0);
        row_.assign(rowBytes, 0);
        indices_.assign(ham_ ? static_cast<size_t>(width) : 0, 0);
        StartRows(nativeHeight_, false);
        return Succeed();
    }

    bool EndDecode() override {
        input_.Release();
        // Assigning an empty vector gives up the storage, which clear() would keep.
        stored_ = std::vector<uint8_t>();
        row_ = std::vector<uint8_t>();
        indices_ = std::vector<uint8_t>();
        return Succeed();
    }

protected:
    // The result points into stored_ or row_, so it holds only until the next row is read. Null
    // means the stored row could not be read.
    const uint8_t* NextRow() override {
        if (!ReadStoredRow()) return nullptr;
        const uint8_t* in = stored_.data();
        uint8_t* out = row_.data();
        const int width = nativeWidth_;
        // These rows need no conversion. Padding, and a mask plane if there is one, simply follow
        // the pixels in the buffer.
        if (pbm_ || planes_ == 1) return in;
        if (ham_) {
            PlanesToBytes(in, planeRowBytes_, planes_, width, indices_.data());
            // The top two bits of a code choose the operation and the low bits carry the value.
            // With 6 planes, code 0x2A splits into 2 and 0xA: red becomes 0xA0 while blue and
            // green keep the previous pixel's values.
            const int low = planes_ - 2;
            const unsigned lowMask = (1u << low) - 1;
            uint8_t blue = 0, green = 0, red = 0;  // black at the start of each row
            for (int x = 0; x < width; ++x) {
                const unsigned v = indices_[x];
                const unsigned value = v & lowMask;
                // The value moves to the top of the byte and the low bits stay 0, so 15 of 4 bits
                // gives 0xF0.
                const uint8_t top = static_cast<uint8_t>(value << (8 - low));
                switch (v >> low) {
                case 0: {
                    const RgbTriple& c = palette_[value];
                    red = c.red;
                    green = c.green;
                    blue = c.blue;
                    break;
                }
                case 1: blue = top; break;
                case 2: red = top; break;
                default: green = top; break;
                }
                out[3 * x] = blue;
                out[3 * x + 1] = green;
                out[3 * x + 2] = red;
            }
        } else if (planes_ == 24) {
            // Planes 0 to 7 hold red, 8 to 15 green and 16 to 23 blue, while the output order is
            // blue, green, red, three bytes apart.
            PlanesToBytes(in + 16 * planeRowBytes_, planeRowBytes_, 8, width, out, 3);
            PlanesToBytes(in + 8 * planeRowBytes_, planeRowBytes_, 8, width, out + 1, 3);
            PlanesToBytes(in, planeRowBytes_, 8, width, out + 2, 3);
        } else {
            PlanesToBytes(in, planeRowBytes_, planes_, width, out);
        }
        return out;
    }

    // Skipping still reads the row, because packed rows have no fixed length to seek over.
    bool SkipRow() override { return ReadStoredRow(); }

private:
    // One row of every plane (and the mask plane, which is ignored).
    bool ReadStoredRow() {
        if (compression_ == 0) return input_.Read(stored_.data(), rowInputBytes_);
        // Packets normally end at each plane row; unpacking the whole row also
        // takes files whose runs continue into the next plane.
        return UnpackBitsRow(input_, stored_.data(), rowInputBytes_);
    }

    bool pbm_ = false;
    int planes_ = 0;
    // Only the value 1 adds a plane to the stored rows.
    int masking_ = 0;
    int compression_ = 0;
    uint32_t viewMode_ = 0;
    bool ham_ = false;
    int64_t bodyStart_ = 0;
    // One plane's row, or the whole PBM row, with its padding.
    size_t planeRowBytes_ = 0;
    size_t rowInputBytes_ = 0;
    ByteSource input_;
    std::vector<uint8_t> stored_;   // the row input of all planes
    std::vector<uint8_t> row_;      // the delivered row
    std::vector<uint8_t> indices_;  // hold-and-modify codes
};

}  // namespace

std::unique_ptr<ImageDecoder> CreateIffDecoder(const ImageSource& source) {
    return std::make_unique<IffDecoder>(source);
}
