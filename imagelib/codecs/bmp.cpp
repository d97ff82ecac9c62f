#include "imagelib/codecs/bmp.h"

#include <algorithm>
#include <cstdlib>

#include "imagelib/byte_order.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr size_t kInputBytes = 60000;
// Sizes are kept as 16-bit values; larger ones are refused rather than wrapped.
constexpr int64_t kMaxSide = 65535;

bool ValidBits(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The compressions a row reader exists for at each depth: run-length data
// only at its own depth, bit fields only for 16- and 32-bit pixels. Others
// (the OS/2 Huffman code of 1-bit files, RLE8 labels on 4-bit files) would
// decode as noise.
bool Decodable(int bits, uint32_t compression) {
    switch (compression) {
        case kBiRgb: return true;
        case kBiRle8: return bits == 8;
        case kBiRle4: return bits == 4;
        case kBiBitfields: return bits == 15 || bits == 16 || bits == 32;
        default: return false;
    }
}

}  // namespace

bool BmpDecoder::ReadHeader() {
    uint8_t file[kFileHeaderBytes];
    if (!Read(file, sizeof file)) return Fail(imgerr::kBadImageHeader);
    const bool signature = (file[0] == 'B' && file[1] == 'M') || (file[0] == 'M' && file[1] == 'B');
    if (!signature) return Fail(imgerr::kBadImageHeader);
    pixelOffset_ = Le32(file + 10);

    // Only as much of the info header as its size needs is read, so the
    // smallest OS/2 files (under 54 bytes) still open.
    uint8_t info[kInfoHeaderBytes] = {};
    if (!Read(info, 4)) return Fail(imgerr::kBadImageHeader);
    headerSize_ = Le32(info);
    if (headerSize_ == 12) {
        if (!Read(info + 4, 8)) return Fail(imgerr::kBadImageHeader);
        width_ = Le16(info + 4);
        height_ = Le16(info + 6);
        bits_ = Le16(info + 10);
        compression_ = kBiRgb;
    } else if (IsWindowsInfoHeader(headerSize_)) {
        // Longer headers (OS/2 2.x, Windows 4 and 5) begin with the 40-byte
        // one; their masks sit where a 40-byte header's follow it, and the
        // colour space and alpha mask are not used.
        if (!Read(info + 4, kInfoHeaderBytes - 4)) return Fail(imgerr::kBadImageHeader);
        width_ = static_cast<int32_t>(Le32(info + 4));
        height_ = static_cast<int32_t>(Le32(info + 8));
        bits_ = Le16(info + 14);
        compression_ = Le32(info + 16);
    } else {
        return Fail(imgerr::kBadImageHeader);
    }
    const uint32_t colorsUsed = headerSize_ == 12 ? 0 : Le32(info + 32);
    if (!ValidBits(bits_) || !Decodable(bits_, compression_)) return Fail(imgerr::kBadImageHeader);
    const int64_t absHeight = std::llabs(static_cast<int64_t>(height_));
    if (width_ <= 0 || width_ > kMaxSide || absHeight == 0 || absHeight > kMaxSide)
        return Fail(imgerr::kBadImageHeader);

    kind_ = kind::kBmp;
    nativeWidth_ = width_;
    nativeHeight_ = static_cast<int>(absHeight);
    colorClass_ = static_cast<ColorClass>(bits_);
    grayscale_ = false;
    paletteSize_ = bits_ > 8 ? 0 : (colorsUsed ? static_cast<int>(std::min<uint32_t>(colorsUsed, 256)) : 1 << bits_);
    rowLength_ = width_;

    switch (bits_) {
        case 1: reader_ = RowReader::Bits1; break;
        case 4: reader_ = compression_ == kBiRgb ? RowReader::Nibbles : RowReader::Rle; break;
        case 8: reader_ = compression_ == kBiRgb ? RowReader::InPlace : RowReader::Rle; break;
        case 15:
        case 16: reader_ = RowReader::Mask16; break;
        case 24: reader_ = RowReader::InPlace; break;
        default: reader_ = RowReader::Mask32; break;
    }
    deliveredBits_ = bits_ <= 8 ? 8 : 24;

    // The colour table follows the info header (past what was read when the
    // header is longer than 40 bytes); OS/2 1.x entries are 3 bytes.
    const int64_t tableOffset = kFileHeaderBytes + headerSize_;
    if (headerSize_ > kInfoHeaderBytes && !Seek(tableOffset, 0)) return Fail(imgerr::kBadImageHeader);
    if (bits_ <= 8) {
        const size_t entryBytes = headerSize_ == 12 ? 3 : 4;
        uint8_t table[256 * 4];
        if (!Read(table, entryBytes * paletteSize_)) return false;  // keeps the read's error
        for (int i = 0; i < paletteSize_; ++i) {
            const uint8_t* e = table + i * entryBytes;
            palette_[i] = RgbTriple{e[2], e[1], e[0]};
        }
    }
    return Succeed();
}

bool BmpDecoder::BeginDecode() {
    const int storedBits = bits_ == 15 ? 16 : bits_;
    packedBytes_ = (static_cast<size_t>(storedBits) * width_ + 7) / 8;
    stride_ = (packedBytes_ + 3) & ~size_t{3};
    const size_t capacity =
        reader_ == RowReader::Rle ? kInputBytes : std::max(stride_, kInputBytes / stride_ * stride_);
    size_t rowBytes = 0;
    if (!CheckedSize(&rowBytes, {width_, 4}, 256)) return Fail(imgerr::kCannotStart);
    row_.assign(rowBytes, 0);
    topDown_ = height_ < 0;
    sourceRows_ = 0;
    emitted_ = 0;
    band_.Reset(nativeHeight_, outputHeight_);
    rle_.Reset(width_, bits_);

    fields_ = storedBits == 16 ? DefaultBitFields16() : DefaultBitFields32();
    if (compression_ == kBiBitfields && storedBits >= 16 && storedBits != 24) {
        // Red, green and blue masks right after the 40-byte header; a zero mask
        // keeps the default layout.
        uint8_t masks[12];
        if (!Seek(kFileHeaderBytes + kInfoHeaderBytes, 0) || !Read(masks, sizeof masks))
            return Fail(imgerr::kCannotStart);
        const uint32_t red = Le32(masks), green = Le32(masks + 4), blue = Le32(masks + 8);
        if (red && green && blue) fields_ = BitFields::FromMasks(red, green, blue);
    }
    if (!Seek(pixelOffset_, 0)) return Fail(imgerr::kCannotStart);
    if (!input_.Reset(this, Position(), SourceLength(), capacity)) return Fail(imgerr::kCannotStart);
    return Succeed();
}

// The returned pointer leads either into row_ or into the input buffer, so the row must be used
// before the next call.
const uint8_t* BmpDecoder::NextRow(bool wanted) {
    if (reader_ == RowReader::Rle) return rle_.NextRow(input_, row_.data()) ? row_.data() : nullptr;
    size_t got = 0;
    const uint8_t* stored = input_.Take(stride_, &got);
    if (got < packedBytes_) return nullptr;  // a final row may lack its padding
    // For an unwanted row the pointer only signals success; its bytes are still in the stored
    // format.
    if (!wanted) return stored;
    uint8_t* row = row_.data();
    switch (reader_) {
        case RowReader::Bits1: ExpandBits1(stored, row, width_); return row;
        case RowReader::Nibbles: ExpandNibbles(stored, row, width_); return row;
        case RowReader::Mask16: BitFieldsToBgr16(stored, row, width_, fields_); return row;
        case RowReader::Mask32: BitFieldsToBgr32(stored, row, width_, fields_); return row;
        default: return stored;
    }
}

bool BmpDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (emitted_ >= outputHeight_) return Fail(imgerr::kInvalidOperation);
    const bool fromBottom = !topDown_;
    int thisCall = 0;
    while (thisCall < n && emitted_ < outputHeight_ && sourceRows_ < nativeHeight_) {
        const bool wanted = band_.Take();
        const uint8_t* row = NextRow(wanted);
        ++sourceRows_;
        if (!row) {
            // Rows delivered earlier in this call are still reported before the failure is
            // returned.
            ReportRows(emitted_, thisCall, fromBottom, rectCount, rects);
            return Fail(imgerr::kBadLines);
        }
        if (!wanted) continue;
        if (!PutRow(row, topDown_ ? emitted_ : outputHeight_ - 1 - emitted_)) return false;
        ++emitted_;
        ++thisCall;
    }
    ReportRows(emitted_, thisCall, fromBottom, rectCount, rects);
    return Succeed();
}

bool BmpDecoder::EndDecode() {
    input_.Release();
    // Swapping with an empty vector frees the memory, which clear() would keep allocated.
    std::vector<uint8_t>().swap(row_);
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreateBmpDecoder(const ImageSource& source) {
    return std::make_unique<BmpDecoder>(source);
}
