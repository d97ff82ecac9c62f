// ZSoft PCX and DCX (a page table of PCX images) decoder.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/banded_decoder.h"
#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/codecs/codec_factories.h"
#include "imagelib/planar.h"
#include "imagelib/row_convert.h"

namespace {

// The signature is compared as a little-endian word, so a DCX file starts with the bytes B1 68 DE
// 3A.
constexpr uint32_t kDcxSignature = 0x3ADE68B1u;
constexpr int kMaxPages = 1024;
constexpr size_t kHeaderBytes = 128;
constexpr size_t kInputBytes = 32768;
constexpr int kTrailerPaletteBytes = 769;

constexpr RgbTriple kFixed16[16] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {90, 90, 90},    {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
};

// How the decoded plane line becomes a delivered row.
enum class Layout { Packed1, Bytes, Nibbles, Rgb555, Rgb565, RgbPlanes, BitPlanes };

// ReadHeader and SelectPage settle the page start, size, palette and layout; BeginDecode must
// follow, because it sizes the buffers from those fields. NextRow and SkipRow then each advance
// exactly one stored line through DecodeLine, so the input position, the pending run and the row
// number stay in step.
class PcxDecoder : public BandedDecoder {
public:
    explicit PcxDecoder(const ImageSource& source) : BandedDecoder(source) {}

    // The first four bytes decide between a plain PCX and a page table. They are consumed here,
    // but ReadPage seeks to the start of the page, so a plain file's header is read again from its
    // first byte.
    bool ReadHeader() override {
        uint8_t signature[4];
        if (!Read(signature, sizeof(signature))) return Fail(imgerr::kBadImageHeader);
        pages_.clear();
        if (Le32(signature) == kDcxSignature) {
            std::vector<uint8_t> table(4 * kMaxPages);
            if (!Read(table.data(), table.size())) return Fail(imgerr::kBadImageHeader);
            for (int i = 0; i < kMaxPages; ++i) {
                const uint32_t offset = Le32(&table[4 * i]);
                // A zero offset ends the table, so the pages in use are the entries before it; a
                // full table of 1024 has no terminator.
                if (offset == 0) break;
                pages_.push_back(offset);
            }
            if (pages_.empty()) return Fail(imgerr::kBadImageHeader);
            return ReadPage(0);
        }
        return ReadPage(0);
    }

    // A plain PCX counts as one page, so page 0 is accepted there and any other number fails. The
    // current page number changes only after the new header has been read.
    bool SelectPage(int n) override {
        const int count = pages_.empty() ? 1 : static_cast<int>(pages_.size());
        if (n < 0 || n >= count) return Fail(imgerr::kNoSuchPage);
        if (!ReadPage(n)) return false;
        currentPage_ = n;
        return Succeed();
    }

    bool BeginDecode() override {
        // The seek has to come before the input is reset, since Reset is given Position() as the
        // place where the run-length data begins.
        if (!SeekTo(pageStart_ + static_cast<int64_t>(kHeaderBytes))) return Fail(imgerr::kCannotStart);
        // A stored line holds all planes one after another, while the row buffer has room for
        // three bytes per pixel. A 640-pixel picture in four planes of 80 bytes needs a 320-byte
        // line and a 1920-byte row. Sizes that fail the check stop the decode before anything is
        // allocated.
        size_t lineBytes = 0, rowBytes = 0;
        if (!CheckedSize(&lineBytes, {bytesPerLine_, planes_}) || !CheckedSize(&rowBytes, {nativeWidth_, 3}) ||
            !input_.Reset(this, Position(), SourceLength(), kInputBytes))
            return Fail(imgerr::kCannotStart);
        planeLine_.assign(lineBytes, 0);
        row_.assign(rowBytes, 0);
        // A run left over from an earlier decode would otherwise spill into the first line of this
        // one.
        runCount_ = 0;
        runValue_ = 0;
        StartRows(nativeHeight_, false);
        return Succeed();
    }

    // Assigning empty vectors gives the memory back, where clear() would keep the capacity.
    bool EndDecode() override {
        input_.Release();
        planeLine_ = std::vector<uint8_t>();
        row_ = std::vector<uint8_t>();
        return Succeed();
    }

protected:
    // Packed1 and Bytes rows need no conversion, so the pointer leads straight into planeLine_;
    // the others are built in row_. Either way the next decoded line overwrites the data.
    const uint8_t* NextRow() override {
        if (!DecodeLine()) return nullptr;
        const uint8_t* line = planeLine_.data();
        uint8_t* out = row_.data();
        const int width = nativeWidth_;
        switch (layout_) {
        case Layout::Packed1:
        case Layout::Bytes:
            return line;
        case Layout::Nibbles:
            ExpandNibbles(line, out, width);
            break;
        case Layout::Rgb555:
        case Layout::Rgb565:
            for (int x = 0; x < width; ++x) {
                const unsigned v = Le16(line + 2 * x);
                // Pixels come out blue first, with each field moved to the top of its byte: a
                // five-bit 31 becomes 248 and a six-bit 63 becomes 252.
                out[3 * x] = static_cast<uint8_t>((v & 0x1F) << 3);
                if (layout_ == Layout::Rgb555) {
                    out[3 * x + 1] = static_cast<uint8_t>(((v >> 5) & 0x1F) << 3);
                    out[3 * x + 2] = static_cast<uint8_t>(((v >> 10) & 0x1F) << 3);
                } else {
                    out[3 * x + 1] = static_cast<uint8_t>(((v >> 5) & 0x3F) << 2);
                    out[3 * x + 2] = static_cast<uint8_t>(((v >> 11) & 0x1F) << 3);
                }
            }
            break;
        case Layout::RgbPlanes:
            for (int x = 0; x < width; ++x) {
                // The planes lie in the line as red, green, blue, bytesPerLine_ apart, so blue is
                // fetched from the third plane to lead the pixel.
                out[3 * x] = line[2 * bytesPerLine_ + x];
                out[3 * x + 1] = line[bytesPerLine_ + x];
                out[3 * x + 2] = line[x];
            }
            break;
        case Layout::BitPlanes:
            PlanesToBytes(line, bytesPerLine_, planes_, width, out);
            break;
        }
        return out;
    }

    // A skipped row is still decoded, since packed lines have no fixed length and a run may reach
    // into the following row.
    bool SkipRow() override { return DecodeLine(); }

private:
    // Positions on page n (the file start for plain PCX) and reads its header.
    bool ReadPage(int n) {
        pageStart_ = pages_.empty() ? 0 : pages_[n];
        if (!Seek(pageStart_, 0)) return Fail(imgerr::kBadImageHeader);
        return ReadPcxHeader();
    }

    bool ReadPcxHeader() {
        uint8_t h[kHeaderBytes];
        if (!Read(h, sizeof(h)) || h[0] != 10) return Fail(imgerr::kBadImageHeader);
        const int version = h[1];
        const int bits = h[3];
        // The window's corners are inclusive: columns 0 to 639 give a width of 640. Reversed
        // corners can give zero or a negative size, which is rejected below.
        const int width = Le16(h + 8) - Le16(h + 4) + 1;
        const int height = Le16(h + 10) - Le16(h + 6) + 1;
        planes_ = h[65];
        bytesPerLine_ = Le16(h + 66);
        // Depth counts the bits of all planes together: three 8-bit planes make 24, four 1-bit
        // planes make 4.
        const int depth = planes_ * bits;
        if (width <= 0 || height <= 0 || !ChooseLayout(bits, depth, width)) return Fail(imgerr::kBadImageHeader);

        kind_ = kind::kPcx;
        nativeWidth_ = width;
        nativeHeight_ = height;
        colorClass_ = static_cast<ColorClass>(depth);
        grayscale_ = false;
        rowLength_ = width;
        rotation_ = 0;
        // Depths 15, 16 and 24 carry their colours in the pixels, so no palette is set and NextRow
        // delivers three bytes per pixel.
        if (depth > 8) {
            paletteSize_ = 0;
            deliveredBits_ = 24;
            return Succeed();
        }
        paletteSize_ = 1 << depth;
        deliveredBits_ = depth == 1 ? 1 : 8;
        std::memset(palette_, 0, sizeof(palette_));
        // Entry 0 is already black from the clearing above, so a two-colour picture needs just its
        // white entry.
        if (depth == 1) {
            palette_[1] = {255, 255, 255};
        } else if (depth == 4) {
            // A nonzero word at offset 68 selects the 16 colours stored in the header from byte
            // 16; zero selects the fixed table.
            if (Le16(h + 68) != 0) {
                for (int i = 0; i < 16; ++i) palette_[i] = {h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]};
            } else {
                std::memcpy(palette_, kFixed16, sizeof(kFixed16));
            }
        } else if (version < 5) {
            // Without a stored palette an 8-bit picture is taken as gray levels.
            for (int i = 0; i < 256; ++i) palette_[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        } else if (!ReadTrailerPalette()) {
            return Fail(imgerr::kBadImageHeader);
        }
        return Succeed();
    }

    // The 256-colour palette in the last 769 bytes of the whole source (one
    // marker byte, then red-green-blue entries); the position is restored.
    bool ReadTrailerPalette() {
        const int64_t here = Position();
        uint8_t data[kTrailerPaletteBytes];
        if (!Seek(-kTrailerPaletteBytes, 2) || !Read(data, sizeof(data))) return false;
        // Entry i starts at byte 1 + 3 × i, so entry 255 takes bytes 766 to 768, the last of the
        // block.
        for (int i = 0; i < 256; ++i) palette_[i] = {data[1 + 3 * i], data[2 + 3 * i], data[3 + 3 * i]};
        return SeekTo(here);
    }

    // The plane layouts this decoder reads; the line must hold the width.
    bool ChooseLayout(int bits, int depth, int width) {
        // Bytes one plane needs for the width, rounded up. Ten pixels at 4 bits need (40 + 7) / 8
        // = 5 bytes; 15-bit pixels occupy 16 bits each, so ten need 20.
        int64_t needed = 0;
        if (planes_ == 1) {
            switch (bits) {
            case 1: layout_ = Layout::Packed1; break;
            case 4: layout_ = Layout::Nibbles; break;
            case 8: layout_ = Layout::Bytes; break;
            case 15: layout_ = Layout::Rgb555; break;
            case 16: layout_ = Layout::Rgb565; break;
            case 24: layout_ = Layout::Bytes; break;
            default: return false;
            }
            needed = (static_cast<int64_t>(width) * (bits == 15 ? 16 : bits) + 7) / 8;
        } else if (planes_ == 3 && bits == 8) {
            layout_ = Layout::RgbPlanes;
            needed = width;
        } else if (bits == 1 && planes_ >= 2 && planes_ <= 4 && depth == 4) {
            layout_ = Layout::BitPlanes;
            needed = (width + 7) / 8;
        } else {
            return false;
        }
        // This check keeps NextRow inside planeLine_, as its loops run over the width and not over
        // the stored line length. A longer line is fine; its padding is ignored.
        return bytesPerLine_ >= needed;
    }

    // Run-length decodes one line of all planes; runs may carry into the next line.
    bool DecodeLine() {
        uint8_t* out = planeLine_.data();
        const size_t total = planeLine_.size();
        size_t i = 0;
        while (i < total) {
            if (runCount_ > 0) {
                // The run is cut at the end of the line and the rest kept. With 3 bytes left and a
                // run of 5, three are written now and two open the next line.
                const size_t n = std::min(static_cast<size_t>(runCount_), total - i);
                std::memset(out + i, runValue_, n);
                i += n;
                runCount_ -= static_cast<int>(n);
                continue;
            }
            // Past the end the source answers zeros (literals): the line
            // fills and the truncation flag fails it.
            const uint8_t b = input_.Byte();
            if (b >= 0xC0) {
                // The low six bits are the count: 0xC5 followed by 0x07 gives five bytes of 7. A
                // count of zero uses up its value byte and writes nothing. A literal of 0xC0 or
                // more has to be stored as a run of one.
                runCount_ = b & 0x3F;
                runValue_ = input_.Byte();
            } else {
                out[i++] = b;
            }
        }
        return !input_.Truncated();
    }

    std::vector<uint32_t> pages_;  // DCX page offsets; empty for plain PCX
    int64_t pageStart_ = 0;
    int planes_ = 1;
    // Length of one plane's part of the line, taken from the header; it may exceed what the width
    // needs.
    int bytesPerLine_ = 0;
    Layout layout_ = Layout::Bytes;
    ByteSource input_;
    std::vector<uint8_t> planeLine_;  // bytes per line × planes
    std::vector<uint8_t> row_;        // width × 3
    // Bytes of the current run still to be written; it lives across DecodeLine calls.
    int runCount_ = 0;
    int runValue_ = 0;
};

}  // namespace

std::unique_ptr<ImageDecoder> CreatePcxDecoder(const ImageSource& source) {
    return std::make_unique<PcxDecoder>(source);
}
