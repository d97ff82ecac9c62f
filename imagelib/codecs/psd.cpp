// Photoshop documents: the merged image only, raw or PackBits, for bitmap,
// gray, indexed, RGB and CMYK modes. Several planes are read one after the
// other into a composite that is emitted during the last plane's pass.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/packbits.h"
#include "imagelib/scaling.h"

namespace {

constexpr size_t kInputBytes = 32768;
constexpr int kMaxSide = 30000;  // the format's own limit

// ReadHeader stops after the palette, BeginDecode steps over the sections between it and the
// pixels, and ReadLines runs one row loop for each plane in turn, with plane_, planeRow_ and
// emitted_ keeping the place from call to call.
class PsdDecoder : public ImageDecoder {
public:
    explicit PsdDecoder(const ImageSource& source) : ImageDecoder(source) {}

    bool ReadHeader() override {
        uint8_t h[26];
        if (!Read(h, sizeof(h)) || std::memcmp(h, "8BPS", 4) != 0 || Be16(h + 4) != 1)
            return Fail(imgerr::kBadImageHeader);
        // The file may hold more channels than its mode needs: channels_ is what is stored,
        // planes_ what is decoded. The extra channels matter again when the PackBits length table
        // is read.
        channels_ = Be16(h + 12);
        const uint32_t height = Be32(h + 14);
        const uint32_t width = Be32(h + 18);
        depth_ = Be16(h + 22);
        mode_ = Be16(h + 24);
        switch (mode_) {
        case 0: case 1: case 8: case 9: planes_ = 1; break;
        case 2: planes_ = 1; break;
        case 3: case 7: planes_ = 3; break;
        case 4: planes_ = 4; break;
        default: return Fail(imgerr::kBadImageHeader);
        }
        // One-bit samples exist only for single-plane pictures.
        if ((depth_ != 1 && depth_ != 8) || (depth_ == 1 && planes_ > 1) || channels_ < planes_ ||
            channels_ > 24 || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
            return Fail(imgerr::kBadImageHeader);

        kind_ = kind::kPsd;
        nativeWidth_ = static_cast<int>(width);
        nativeHeight_ = static_cast<int>(height);
        // Four CMYK planes count as three because the last is folded into the others, so 8-bit
        // CMYK gives 24 and no palette. A one-bit picture gives 1 and a palette of 2 entries, an
        // 8-bit single plane 8 and 256.
        const int colorClass = std::min(planes_, 3) * depth_;
        colorClass_ = static_cast<ColorClass>(colorClass);
        grayscale_ = mode_ != 2 && planes_ == 1;
        paletteSize_ = colorClass <= 8 ? 1 << colorClass : 0;
        deliveredBits_ = colorClass;
        rowLength_ = nativeWidth_;
        rotation_ = 0;
        std::memset(palette_, 0, sizeof(palette_));

        uint8_t length[4];
        if (!Read(length, sizeof(length))) return Fail(imgerr::kBadImageHeader);
        const uint32_t modeBytes = Be32(length);
        // The table holds 256 reds, then 256 greens, then 256 blues, so entry 5 comes from bytes
        // 5, 261 and 517. A block of another length is skipped.
        if (modeBytes == 768) {
            uint8_t table[768];
            if (!Read(table, sizeof(table))) return Fail(imgerr::kBadImageHeader);
            for (int i = 0; i < 256; ++i) palette_[i] = {table[i], table[256 + i], table[512 + i]};
        } else if (modeBytes != 0 && !Seek(modeBytes, 1)) {
            return Fail(imgerr::kBadImageHeader);
        }
        sectionsStart_ = Position();
        return Succeed();
    }

    bool BeginDecode() override {
        // Image resources and layer information: a length and its data each.
        if (Position() != sectionsStart_ && !Seek(sectionsStart_, 0)) return Fail(imgerr::kCannotStart);
        for (int section = 0; section < 2; ++section) {
            uint8_t length[4];
            if (!Read(length, sizeof(length))) return Fail(imgerr::kCannotStart);
            const uint32_t bytes = Be32(length);
            if (bytes != 0 && !Seek(bytes, 1)) return Fail(imgerr::kCannotStart);
        }
        uint8_t compression[2];
        if (!Read(compression, sizeof(compression)) || Be16(compression) > 1) return Fail(imgerr::kCannotStart);
        packed_ = Be16(compression) == 1;
        rowBytes_ = (static_cast<size_t>(depth_) * nativeWidth_ + 7) / 8;

        uint64_t minimumData = static_cast<uint64_t>(planes_) * nativeHeight_ * rowBytes_;
        if (packed_) {
            // The table has one 16-bit length per row of each stored channel, decoded or not, and
            // has to be read whole because the pixels follow it. Four channels of 100 rows make
            // 400 entries in 800 bytes.
            size_t entries = 0, tableBytes = 0;
            if (!CheckedSize(&entries, {channels_, nativeHeight_}) || !CheckedSize(&tableBytes, {channels_, nativeHeight_, 2}))
                return Fail(imgerr::kCannotStart);
            std::vector<uint8_t> table(tableBytes);
            if (!Read(table.data(), table.size())) return Fail(imgerr::kCannotStart);
            rowLengths_.resize(entries);
            for (size_t i = 0; i < entries; ++i) rowLengths_[i] = Be16(&table[2 * i]);
            packedRow_.assign(rowBytes_ * 2, 0);
            // A PackBits run turns 2 bytes into at most 128, which gives the least a row can
            // occupy: 300 bytes need 3 runs, so 6 bytes.
            minimumData = static_cast<uint64_t>(planes_) * nativeHeight_ * 2 * ((rowBytes_ + 127) / 128);
        }
        // The composite is sized by the output; refuse one the data cannot fill.
        if (planes_ > 1) {
            const int64_t left = SourceLength() - Position();
            size_t compositeBytes = 0;
            if (left < 0 || static_cast<uint64_t>(left) < minimumData ||
                !CheckedSize(&compositeBytes, {outputHeight_, nativeWidth_, 3}))
                return Fail(imgerr::kCannotStart);
            composite_.assign(compositeBytes, 0);
        }
        if (!input_.Reset(this, Position(), SourceLength(), kInputBytes)) return Fail(imgerr::kCannotStart);
        row_.assign(std::max<size_t>(rowBytes_, static_cast<size_t>(nativeWidth_) * 3), 0);
        plane_ = 0;
        planeRow_ = 0;
        emitted_ = 0;
        band_.Reset(nativeHeight_, outputHeight_);
        return Succeed();
    }

    // n counts output rows of whichever plane is being read: an RGB picture of 100 output rows
    // takes 300 of them, and calls that end within the first two planes succeed with a rectangle
    // count of 0.
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override {
        if (plane_ >= planes_) return Fail(imgerr::kInvalidOperation);
        const int startPlane = plane_;
        const int startEmitted = emitted_;
        int done = 0;
        while (done < n && plane_ < planes_) {
            // Asked once per stored row, which keeps band_ in step with planeRow_. A row it turns
            // down still has to be stepped over in the input.
            const bool take = band_.Take();
            const int stored = planeRow_++;
            if (!take) {
                if (!SkipStoredRow(stored)) return Fail(imgerr::kBadLines);
                continue;
            }
            if (!ReadStoredRow(stored)) return Fail(imgerr::kBadLines);
            const int y = emitted_;
            if (planes_ == 1) {
                if (!PutRow(row_.data(), y)) return false;
            } else if (!StorePlaneRow(y)) {
                return false;
            }
            ++done;
            if (++emitted_ == outputHeight_) {
                // The next plane fills the same output rows from the top, so both row counters and
                // the band start over. After the last plane they are left alone, and plane_ ==
                // planes_ marks the end.
                ++plane_;
                if (plane_ < planes_) {
                    emitted_ = 0;
                    planeRow_ = 0;
                    band_.Reset(nativeHeight_, outputHeight_);
                }
            }
        }
        // Rows are shown only in the last plane's pass.
        const int shownBefore = startPlane == planes_ - 1 ? startEmitted : 0;
        // A call that starts in the second of three planes and ends 20 rows into the third reports
        // rows 0 to 20; the next one starts its rectangle at 20.
        const int shown = plane_ >= planes_ ? outputHeight_ : (plane_ == planes_ - 1 ? emitted_ : 0);
        // With three planes a share is 3333, so 50 of 100 rows into the second gives 1666 + 3333 =
        // 4999. The end is set to 10000 outright, since three shares add up to 9999.
        const int share = 10000 / planes_;
        progress_ = plane_ >= planes_
                        ? 10000
                        : static_cast<int>(static_cast<int64_t>(emitted_) * share / outputHeight_) + plane_ * share;
        // updated_ covers the rows shown since the start of the decode, while the caller's
        // rectangle covers those new in this call.
        updated_ = ImageRect();
        if (shown > 0) updated_ = {0, 0, outputWidth_, shown};
        if (rectCount) {
            *rectCount = shown > shownBefore ? 1 : 0;
            if (rects && shown > shownBefore) rects[0] = {0, shownBefore, outputWidth_, shown};
        }
        if (plane_ >= planes_) RowsComplete();
        return Succeed();
    }

    bool EndDecode() override {
        input_.Release();
        row_ = std::vector<uint8_t>();
        packedRow_ = std::vector<uint8_t>();
        composite_ = std::vector<uint8_t>();
        rowLengths_ = std::vector<uint16_t>();
        return Succeed();
    }

private:
    size_t PackedLength(int stored) const {
        // Lengths run plane by plane: row 5 of plane 2 in a picture 100 rows high is entry 205.
        return rowLengths_[static_cast<size_t>(plane_) * nativeHeight_ + stored];
    }

    bool SkipStoredRow(int stored) {
        return input_.Skip(packed_ ? PackedLength(stored) : rowBytes_);
    }

    bool ReadStoredRow(int stored) {
        if (packed_) {
            const size_t length = PackedLength(stored);
            // The length comes from the file, so it is checked against the buffer before the read.
            // This limits a packed row to twice its raw size.
            if (length > packedRow_.size() || !input_.Read(packedRow_.data(), length) ||
                !UnpackBitsRow(packedRow_.data(), length, row_.data(), rowBytes_))
                return false;
        } else if (!input_.Read(row_.data(), rowBytes_)) {
            return false;
        }
        if (mode_ == 0) {  // bitmap mode: 1 is black in the file
            for (size_t i = 0; i < rowBytes_; ++i) row_[i] = static_cast<uint8_t>(~row_[i]);
        }
        return true;
    }

    // Plane p of the composite row y: red, green, blue (or C, M, Y) into bytes
    // 2, 1, 0; the fourth (K) plane darkens them and the row is emitted.
    bool StorePlaneRow(int y) {
        uint8_t* out = composite_.data() + static_cast<size_t>(y) * nativeWidth_ * 3;
        const uint8_t* in = row_.data();
        if (plane_ < 3) {
            for (int x = 0; x < nativeWidth_; ++x) out[3 * x + 2 - plane_] = in[x];
        } else {
            for (int x = 0; x < nativeWidth_; ++x) {
                // Samples are stored with 255 for no ink. K at 255 leaves a colour as it is, K at
                // 155 turns 200 into 100, and the clamp stops darker sums at 0 instead of letting
                // them wrap round in a byte.
                for (int c = 0; c < 3; ++c) out[3 * x + c] = static_cast<uint8_t>(std::max(0, out[3 * x + c] + in[x] - 255));
            }
        }
        if (plane_ < planes_ - 1) return true;
        return PutRow(out, y);
    }

    int channels_ = 0;
    int depth_ = 8;
    int mode_ = 0;
    int planes_ = 1;
    bool packed_ = false;
    int64_t sectionsStart_ = 0;
    size_t rowBytes_ = 0;
    std::vector<uint16_t> rowLengths_;
    std::vector<uint8_t> packedRow_;  // 2 × row bytes
    std::vector<uint8_t> row_;
    std::vector<uint8_t> composite_;  // output rows of blue, green, red
    ByteSource input_;
    VerticalBand band_;
    int plane_ = 0;
    int planeRow_ = 0;  // stored rows of this plane read so far
    int emitted_ = 0;   // output rows of this plane
};

}  // namespace

std::unique_ptr<ImageDecoder> CreatePsdDecoder(const ImageSource& source) {
    return std::make_unique<PsdDecoder>(source);
}
