// Softimage PIC: rows of chained channel packets, each raw, pure run-length
// or mixed run-length; red, green and blue are shown, alpha ignored.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/banded_decoder.h"
#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"

namespace {

// Decodes a picture row by row from packets that each carry some of its channels. ReadHeader
// collects the packet descriptors and notes where the pixel data starts; BeginDecode returns there
// and sizes the buffers. For each row NextRow runs the packets in file order, DecodePacket
// unpacking one into packetRow_ before its colours are spread into the blue, green, red row_. The
// packets share one input stream, so each must consume exactly its own bytes or the following ones
// are misread.
constexpr uint32_t kMagic = 0x5380F634u;
constexpr int kMaxPackets = 8;
constexpr size_t kInputBytes = 32768;
constexpr uint8_t kRed = 0x80, kGreen = 0x40, kBlue = 0x20, kAlpha = 0x10;

struct Packet {
    int type = 0;     // 0 raw, 1 pure run-length, 2 mixed run-length
    uint8_t mask = 0; // channels
    int bytes = 0;    // bytes per pixel: one per channel
};

class PicDecoder : public BandedDecoder {
public:
    explicit PicDecoder(const ImageSource& source) : BandedDecoder(source) {}

    bool ReadHeader() override {
        uint8_t h[104];
        if (!Read(h, sizeof(h)) || Be32(h) != kMagic || std::memcmp(h + 88, "PICT", 4) != 0)
            return Fail(imgerr::kBadImageHeader);
        packetCount_ = 0;
        int channelBits = 0;
        // A descriptor is four bytes: a non-zero first byte says another follows, the third is the
        // type and the fourth the channel mask. A ninth is refused because packets_ has eight
        // slots.
        for (;;) {
            if (packetCount_ == kMaxPackets) return Fail(imgerr::kBadImageHeader);
            uint8_t p[4];
            if (!Read(p, sizeof(p)) || p[2] > 2) return Fail(imgerr::kBadImageHeader);
            Packet& packet = packets_[packetCount_++];
            packet.type = p[2];
            packet.mask = p[3];
            packet.bytes = 0;
            for (uint8_t bit : {kRed, kGreen, kBlue, kAlpha}) packet.bytes += (p[3] & bit) ? 1 : 0;
            channelBits += packet.bytes;
            if (p[0] == 0) break;
        }
        // channelBits counts channels over all packets: masks 0xE0 and 0x10 give 3 + 1, hence 32.
        // The range check below refuses files with no channels or more than four.
        const int colorClass = 8 * channelBits;
        nativeWidth_ = Be16(h + 92);
        nativeHeight_ = Be16(h + 94);
        if (colorClass < 1 || colorClass > 32 || nativeWidth_ == 0 || nativeHeight_ == 0)
            return Fail(imgerr::kBadImageHeader);
        kind_ = kind::kPic;
        colorClass_ = static_cast<ColorClass>(colorClass);
        grayscale_ = false;
        paletteSize_ = 0;
        deliveredBits_ = 24;
        rowLength_ = nativeWidth_;
        rotation_ = 0;
        dataStart_ = Position();
        return Succeed();
    }

    bool BeginDecode() override {
        if (!SeekTo(dataStart_)) return Fail(imgerr::kCannotStart);
        size_t packetBytes = 0, rowBytes = 0;
        // A packet has at most four channels, so eight bytes per pixel always hold its row.
        if (!CheckedSize(&packetBytes, {nativeWidth_, 8}) || !CheckedSize(&rowBytes, {nativeWidth_, 3}) ||
            !input_.Reset(this, Position(), SourceLength(), kInputBytes))
            return Fail(imgerr::kCannotStart);
        packetRow_.assign(packetBytes, 0);
        row_.assign(rowBytes, 0);
        StartRows(nativeHeight_, false);
        return Succeed();
    }

    bool EndDecode() override {
        input_.Release();
        // Assigning an empty vector gives the memory back, where clear() would keep the capacity.
        packetRow_ = std::vector<uint8_t>();
        row_ = std::vector<uint8_t>();
        return Succeed();
    }

protected:
    // The returned row is overwritten by the next call. A colour that no packet carries stays at
    // the zero set in BeginDecode.
    const uint8_t* NextRow() override {
        for (int i = 0; i < packetCount_; ++i) {
            const Packet& packet = packets_[i];
            if (!DecodePacket(packet)) return nullptr;
            // Channels lie in mask order (red, green, blue, alpha) in each pixel.
            int at = 0;
            for (uint8_t bit : {kRed, kGreen, kBlue, kAlpha}) {
                if (!(packet.mask & bit)) continue;
                const int target = bit == kRed ? 2 : bit == kGreen ? 1 : bit == kBlue ? 0 : -1;
                if (target >= 0) {
                    for (int x = 0; x < nativeWidth_; ++x)
                        row_[3 * static_cast<size_t>(x) + target] = packetRow_[static_cast<size_t>(x) * packet.bytes + at];
                }
                // Counts only channels present in the mask: with 0x60, green is byte 0 and blue
                // byte 1 of each pixel.
                ++at;
            }
        }
        return row_.data();
    }

private:
    // Width pixels of one packet into packetRow_; runs are cut at the row end.
    bool DecodePacket(const Packet& packet) {
        const size_t n = packet.bytes;
        const int width = nativeWidth_;
        uint8_t* out = packetRow_.data();
        if (packet.type == 0) return input_.Read(out, n * width);
        uint8_t pixel[4];
        int x = 0;
        auto repeat = [&](int count) {
            // At x = 98 of 100 a run of 5 writes 2 pixels; the rest is dropped, not carried into
            // the next row.
            count = std::min(count, width - x);
            for (int i = 0; i < count; ++i, ++x) std::memcpy(out + x * n, pixel, n);
        };
        // Runs of zero length are valid, so past the end (zeros from here)
        // the loop must watch the truncation flag itself.
        while (x < width && !input_.Truncated()) {
            const int c = input_.Byte();
            if (packet.type == 1) {
                input_.Read(pixel, n);
                repeat(c);
            } else if (c < 128) {
                // Codes 0 to 127 announce c + 1 literal pixels.
                const int count = std::min(c + 1, width - x);
                input_.Read(out + x * n, count * n);
                x += count;
                // Literals beyond the row end still occupy the stream and must be passed over:
                // with width 10, x = 8 and c = 4, two pixels are kept and three skipped.
                if (c + 1 > count) input_.Skip((c + 1 - count) * n);
            } else {
                // Codes 129 to 255 repeat a pixel 2 to 128 times; 128 means a two-byte count
                // follows, high byte first, so 0x01 0x2C is 300.
                int count = c - 127;
                if (c == 128) {
                    // Read in its own statement because the operands of | have no fixed order of
                    // evaluation.
                    const int hi = input_.Byte();
                    count = (hi << 8) | input_.Byte();
                }
                input_.Read(pixel, n);
                repeat(count);
            }
        }
        return !input_.Truncated();
    }

    Packet packets_[kMaxPackets];
    int packetCount_ = 0;
    int64_t dataStart_ = 0;
    ByteSource input_;
    std::vector<uint8_t> packetRow_;  // width × 8
    std::vector<uint8_t> row_;        // blue, green, red
};

}  // namespace

std::unique_ptr<ImageDecoder> CreatePicDecoder(const ImageSource& source) {
    return std::make_unique<PicDecoder>(source);
}
