// Truevision Targa decoder: colour-mapped, true-colour and gray images,
// uncompressed or run-length encoded, 8, 16, 24 or 32 bits per pixel.
#include "imagelib/codecs/targa.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imagelib/banded_decoder.h"
#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/row_convert.h"

namespace {

constexpr size_t kInputBytes = 32768;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // and its terminating zero

// ReadHeader collects the properties, the colour map and the side record; BeginDecode starts the
// rows, and the overrides below supply them one at a time: NextRow decodes and converts a row,
// SkipRow moves past one.
class TargaDecoder : public BandedDecoder {
public:
    explicit TargaDecoder(const ImageSource& source) : BandedDecoder(source) {}

    bool ReadHeader() override {
        uint8_t h[18];
        if (!Read(h, sizeof(h))) return Fail(imgerr::kBadImageHeader);
        const int mapType = h[1];
        const int imageType = h[2];
        const int mapLength = Le16(h + 5);
        const int mapEntryBits = h[7];
        depth_ = h[16];
        const int descriptor = h[17];
        const bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                            imageType == 10 || imageType == 11;
        const bool depthOk = depth_ == 8 || depth_ == 16 || depth_ == 24 || depth_ == 32;
        // The limit of 256 entries keeps the map within the local buffer it is read into below.
        if (!typeOk || !depthOk || descriptor >= 64 || mapType > 1 ||
            (mapType == 1 && (mapLength > 256 || (mapEntryBits != 16 && mapEntryBits != 24))))
            return Fail(imgerr::kBadImageHeader);

        // Moved into record_ only after the identification field has been read, so a failed read
        // leaves record_ as it was.
        auto record = std::make_unique<TargaRecord>();
        std::memcpy(record->header, h, sizeof(h));
        record->idLength = h[0];
        if (h[0] && !Read(record->id, h[0])) return Fail(imgerr::kBadImageHeader);
        record_ = std::move(record);

        const int width = Le16(h + 12);
        const int height = Le16(h + 14);
        if (width == 0 || height == 0) return Fail(imgerr::kBadImageHeader);
        kind_ = kind::kTarga;
        nativeWidth_ = width;
        nativeHeight_ = height;
        colorClass_ = static_cast<ColorClass>(depth_);
        grayscale_ = depth_ == 8 && mapType == 0;
        rowLength_ = width;
        rotation_ = 0;
        deliveredBits_ = depth_ == 8 ? 8 : 24;
        // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3.
        runLength_ = imageType > 8;
        topDown_ = (descriptor & 0x20) != 0;
        rightToLeft_ = (descriptor & 0x10) != 0;
        // A true-colour picture may still carry a map. Its size is reported as 0, but the bytes
        // are read below all the same, since the pixels start after them.
        paletteSize_ = (imageType == 2 || imageType == 10) ? 0 : (mapType == 1 ? mapLength : 0);
        std::memset(palette_, 0, sizeof(palette_));

        if (mapType == 1 && mapLength > 0) {
            const size_t entryBytes = mapEntryBits / 8;
            uint8_t map[256 * 3];
            if (!Read(map, entryBytes * mapLength)) return Fail(imgerr::kBadImageHeader);
            for (int i = 0; i < mapLength; ++i) {
                const uint8_t* e = map + i * entryBytes;
                if (entryBytes == 3) {
                    palette_[i] = {e[2], e[1], e[0]};
                } else {
                    // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4: 0x7C00 is full
                    // red, as 0x7C00 >> 10 = 31.
                    const unsigned v = Le16(e);
                    palette_[i] = {WidenChannel(v >> 10, 5), WidenChannel(v >> 5, 5), WidenChannel(v, 5)};
                }
            }
        }
        pixelStart_ = Position();
        return Succeed();
    }

    bool BeginDecode() override {
        // Reading rows and the footer moves the source, so a decode starts from the recorded pixel
        // position.
        if (!SeekTo(pixelStart_)) return Fail(imgerr::kCannotStart);
        pixelBytes_ = depth_ / 8;
        size_t rowBytes = 0;
        if (!CheckedSize(&rowBytes_, {nativeWidth_, pixelBytes_}) || !CheckedSize(&rowBytes, {nativeWidth_, 4}))
            return Fail(imgerr::kCannotStart);
        size_t bufferBytes = kInputBytes;
        // Uncompressed data is buffered in whole rows: 1000 pixels of 3 bytes give 32768 / 3000 =
        // 10 rows, 30000 bytes, and a row above 32768 bytes gets a buffer of its own size.
        if (!runLength_) bufferBytes = std::max<size_t>(1, kInputBytes / rowBytes_) * rowBytes_;
        if (!input_.Reset(this, Position(), SourceLength(), bufferBytes)) return Fail(imgerr::kCannotStart);
        stored_.assign(rowBytes_, 0);
        row_.assign(rowBytes, 0);
        // A packet left over from an abandoned decode must not run into the first row.
        packetLeft_ = 0;
        packetRun_ = false;
        StartRows(nativeHeight_, !topDown_);
        return Succeed();
    }

    bool EndDecode() override {
        input_.Release();
        stored_ = std::vector<uint8_t>();
        row_ = std::vector<uint8_t>();
        return Succeed();
    }

protected:
    const uint8_t* NextRow() override {
        const uint8_t* row = ConvertRow();
        if (!row || !rightToLeft_) return row;
        // Rows stored right to left are mirrored into picture order.
        const size_t bytes = deliveredBits_ / 8;
        uint8_t* out = row_.data();
        // Rows of 8 and 24 bits come back as a pointer into stored_, the others already lie in
        // row_. The mirroring is done in row_, whole pixels at a time, so the order of colours
        // within a pixel stays.
        if (row != out) std::memcpy(out, row, bytes * nativeWidth_);
        for (int i = 0, j = nativeWidth_ - 1; i < j; ++i, --j)
            std::swap_ranges(out + i * bytes, out + (i + 1) * bytes, out + j * bytes);
        return out;
    }

    const uint8_t* ConvertRow() {
        if (!ReadStoredRow()) return nullptr;
        const int width = nativeWidth_;
        const uint8_t* in = stored_.data();
        uint8_t* out = row_.data();
        switch (depth_) {
        // These are stored as they are delivered, one byte or blue, green, red, so the row is
        // returned without a copy.
        case 8:
        case 24:
            return in;
        case 16:
            for (int x = 0; x < width; ++x) {
                const unsigned v = Le16(in + 2 * x);
                out[3 * x] = WidenChannel(v, 5);
                out[3 * x + 1] = WidenChannel(v >> 5, 5);
                out[3 * x + 2] = WidenChannel(v >> 10, 5);
            }
            return out;
        default:  // 32: alpha dropped
            for (int x = 0; x < width; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
            return out;
        }
    }

    // A run-length row has no known byte length and its last packet may reach into the next row,
    // so it is decoded even when it is not shown.
    bool SkipRow() override { return runLength_ ? ReadStoredRow() : input_.Skip(rowBytes_); }

    // The footer and extension area, read after the last row; problems are silent.
    void AfterLastRow() override {
        auto* record = static_cast<TargaRecord*>(Record());
        if (!record) return;
        uint8_t footer[26];
        if (!Seek(-26, 2) || !Read(footer, sizeof(footer))) return;
        std::memcpy(record->footer, footer, sizeof(footer));
        // The signature with its zero takes 18 bytes, which from offset 8 fill the footer's 26.
        // The footer has been copied by now either way; hasFooter tells whether it was recognised.
        if (std::memcmp(footer + 8, kFooterSignature, sizeof(kFooterSignature)) != 0) return;
        record->hasFooter = true;
        const uint32_t offset = Le16(footer) | (static_cast<uint32_t>(Le16(footer + 2)) << 16);
        uint8_t size[2];
        if (!Seek(offset, 0) || !Read(size, sizeof(size))) return;
        const uint16_t extensionSize = Le16(size);
        // The size is stored only after the whole area has been read, so a non-zero extensionSize
        // means that extension was filled.
        if (extensionSize != 0 && Read(record->extension, sizeof(record->extension)))
            record->extensionSize = extensionSize;
    }

private:
    // One stored row of pixels into stored_, uncompressed or from run-length
    // packets that may carry over from the previous row.
    bool ReadStoredRow() {
        if (!runLength_) return input_.Read(stored_.data(), rowBytes_);
        // Every packet moves at least one pixel on, so a truncated stream
        // (zeros from here) still ends the row; the flag then fails it.
        uint8_t* out = stored_.data();
        int x = 0;
        while (x < nativeWidth_) {
            if (packetLeft_ == 0) {
                // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03
                // is followed by 4 separate pixels.
                const uint8_t header = input_.Byte();
                packetLeft_ = (header & 0x7F) + 1;
                packetRun_ = (header & 0x80) != 0;
                if (packetRun_) input_.Read(runPixel_, pixelBytes_);
            }
            // A packet of 100 pixels met with 30 left in the row gives 30 now and keeps 70 in
            // packetLeft_ for the next row, with packetRun_ and runPixel_ still describing them.
            const int n = std::min(packetLeft_, nativeWidth_ - x);
            uint8_t* dst = out + static_cast<size_t>(x) * pixelBytes_;
            if (packetRun_) {
                for (int i = 0; i < n; ++i) std::memcpy(dst + i * pixelBytes_, runPixel_, pixelBytes_);
            } else {
                input_.Read(dst, static_cast<size_t>(n) * pixelBytes_);
            }
            packetLeft_ -= n;
            x += n;
        }
        return !input_.Truncated();
    }

    int depth_ = 8;
    bool runLength_ = false;
    bool topDown_ = false;
    bool rightToLeft_ = false;
    int64_t pixelStart_ = 0;
    int pixelBytes_ = 1;
    size_t rowBytes_ = 0;
    ByteSource input_;
    std::vector<uint8_t> stored_;  // one stored row
    std::vector<uint8_t> row_;     // width × 4
    int packetLeft_ = 0;
    bool packetRun_ = false;
    uint8_t runPixel_[4] = {};
};

}  // namespace

std::unique_ptr<ImageDecoder> CreateTargaDecoder(const ImageSource& source) {
    return std::make_unique<TargaDecoder>(source);
}
