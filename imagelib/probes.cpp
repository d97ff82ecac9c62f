#include "imagelib/probes.h"

#include <cstring>
#include <memory>

#include "imagelib/byte_order.h"
#include "imagelib/codec_table.h"
#include "imagelib/codecs/bmp.h"
#include "imagelib/codecs/webp.h"
#include "imagelib/codecs/wmf.h"

namespace {

bool Has(const ProbeInput& in, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return at + n <= in.size && std::memcmp(in.bytes + at, text, n) == 0;
}

// Builds the format's decoder over the source and reads its header; the
// decoder is destroyed and the source closed whatever happens.
bool DecoderCheck(ImageKind kind, const ImageSource& source, ImageInfo* info) {
    ImageError error = imgerr::kNone;
    std::unique_ptr<ImageDecoder> decoder = CreateDecoder(kind, source, &error);
    if (!decoder) return false;
    const bool ok = decoder->Open();
    if (ok) {
        const DecoderInfo d = decoder->Info();
        info->width = d.nativeWidth;
        info->height = d.nativeHeight;
        info->colorClass = d.colorClass;
        info->orientation = d.orientation;
    }
    decoder->Close();
    return ok;
}

bool ProbeTiff(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 3 || !(Has(in, 0, "II") || Has(in, 0, "MM"))) return false;
    return DecoderCheck(kind::kTiff, in.source, info);
}

bool ProbeBmp(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 54 || !(Has(in, 0, "BM") || Has(in, 0, "MB"))) return false;
    const uint8_t* b = in.bytes;
    int width, height, bits;
    uint32_t compression;
    const uint32_t headerSize = Le32(b + 14);
    if (headerSize == 12) {
        width = Le16(b + 18);
        height = Le16(b + 20);
        bits = Le16(b + 24);
        compression = 0;
    } else if (IsWindowsInfoHeader(headerSize)) {
        width = static_cast<int32_t>(Le32(b + 18));
        height = static_cast<int32_t>(Le32(b + 22));
        bits = Le16(b + 28);
        compression = Le32(b + 30);
    } else {
        return false;
    }
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (!bitsOk || compression > 3) return false;
    info->width = width;
    info->height = height;
    info->colorClass = static_cast<ColorClass>(bits);
    return true;
}

bool ProbeGif(const ProbeInput& in, ImageInfo* info) {
    if (in.size <= 12 || !Has(in, 0, "GIF") || !(Has(in, 3, "87a") || Has(in, 3, "89a"))) return false;
    info->width = Le16(in.bytes + 6);
    info->height = Le16(in.bytes + 8);
    info->colorClass = static_cast<ColorClass>((in.bytes[10] & 7) + 1);
    // The first frame may enlarge the screen and a local colour table changes
    // the class; the decoder knows, but its failure does not reject the file.
    ImageSource buffer;
    buffer.type = SourceType::Memory;
    buffer.data = in.bytes;
    buffer.length = static_cast<int64_t>(in.size);
    ImageInfo better = *info;
    if (DecoderCheck(kind::kGif, buffer, &better)) *info = better;
    return true;
}

bool ProbePhotoCd(const ProbeInput& in, ImageInfo* info) {
    if (in.size <= 3585 || !Has(in, 2048, "PCD")) return false;
    if (in.source.type == SourceType::FileName) return DecoderCheck(kind::kPhotoCd, in.source, info);
    info->colorClass = 24;
    return true;
}

bool ProbePcx(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 128) return false;
    const uint8_t* b = in.bytes;
    if (Le32(b) == 0x3ADE68B1u) return DecoderCheck(kind::kPcx, in.source, info);
    if (b[0] != 10) return false;
    const int colorClass = b[65] * b[3];
    if (colorClass != 1 && colorClass != 4 && colorClass != 8 && colorClass != 15 && colorClass != 16 &&
        colorClass != 24)
        return false;
    info->width = Le16(b + 8) - Le16(b + 4) + 1;
    info->height = Le16(b + 10) - Le16(b + 6) + 1;
    info->colorClass = static_cast<ColorClass>(colorClass);
    return true;
}

bool ProbePic(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 104 || Le32(in.bytes) != 0x34F68053u || !Has(in, 88, "PICT")) return false;
    constexpr int kMaxChained = 8;
    int colorClass = 0;
    for (int packet = 0;; ++packet) {
        const size_t at = 104 + 4 * static_cast<size_t>(packet);
        if (at + 4 > in.size) return false;
        const uint8_t chained = in.bytes[at];
        const uint8_t mask = in.bytes[at + 3];
        for (uint8_t bit : {0x80, 0x40, 0x20, 0x10})
            if (mask & bit) colorClass += 8;
        if (chained == 0) break;
        if (packet + 1 >= kMaxChained) return false;
    }
    if (colorClass < 1 || colorClass > 32) return false;
    info->width = Be16(in.bytes + 92);
    info->height = Be16(in.bytes + 94);
    info->colorClass = static_cast<ColorClass>(colorClass);
    return true;
}

bool ProbePng(const ProbeInput& in, ImageInfo* info) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (in.size < 8 || std::memcmp(in.bytes, kSignature, 8) != 0) return false;
    return DecoderCheck(kind::kPng, in.source, info);
}

bool ProbePsd(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 26 || !Has(in, 0, "8BPS")) return false;
    const uint8_t* b = in.bytes;
    if (Be16(b + 4) != 1) return false;
    int channels = Be16(b + 12);
    const uint32_t height = Be32(b + 14);
    const uint32_t width = Be32(b + 18);
    const int depth = Be16(b + 22);
    const int mode = Be16(b + 24);
    if (depth != 1 && depth != 8) return false;
    if (mode > 9 || mode == 5 || mode == 6) return false;
    if (channels < 1 || channels > 24) return false;
    if (channels > 3) channels = 3;
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    info->colorClass = static_cast<ColorClass>((channels == 2 ? 1 : channels) * depth);
    return true;
}

bool ProbeTarga(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 18) return false;
    const uint8_t* b = in.bytes;
    const uint8_t type = b[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if (b[1] > 1 || (b[1] == 1 && b[7] != 16 && b[7] != 24)) return false;
    if (b[17] >= 64) return false;
    const int width = Le16(b + 12);
    const int height = Le16(b + 14);
    if (width == 0 || height == 0) return false;
    const uint8_t depth = b[16];
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    info->width = width;
    info->height = height;
    info->colorClass = depth;
    return true;
}

bool ProbeMetafile(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 50 || Le32(in.bytes) != kPlaceableSignature) return false;
    PlaceableHeader header;
    std::memcpy(&header, in.bytes, sizeof(header));
    if (PlaceableChecksum(header) != header.checksum) return false;
    int ppiX = 96, ppiY = 96;
    probe_platform::ScreenPixelsPerInch(&ppiX, &ppiY);
    PlaceableNativeSize(header, ppiX, ppiY, &info->width, &info->height);
    info->colorClass = 24;
    return true;
}

bool ProbeIff(const ProbeInput& in, ImageInfo* info) {
    if (in.size < 36 || !Has(in, 0, "FORM") || !(Has(in, 8, "ILBM") || Has(in, 8, "PBM "))) return false;
    const uint8_t* b = in.bytes;
    bool haveCamg = false;
    uint32_t camg = 0;
    bool haveHeader = false;
    int width = 0, height = 0, planes = 0;
    for (uint64_t at = 12;;) {
        // A chunk must at least show its id and size inside the buffer.
        if (at + 8 > in.size) {
            if (!haveHeader) return false;
            break;  // looked as far as the buffer goes for a late CAMG
        }
        const uint8_t* chunk = b + at;
        const uint32_t size = Be32(chunk + 4);
        if (std::memcmp(chunk, "CAMG", 4) == 0 && at + 12 <= in.size) {
            haveCamg = true;
            camg = Be32(chunk + 8);
        } else if (!haveHeader && std::memcmp(chunk, "BMHD", 4) == 0) {
            if (size < 20 || at + 8 + 20 > in.size) return false;
            width = Be16(chunk + 8);
            height = Be16(chunk + 10);
            planes = chunk[16];
            haveHeader = true;
            // Hold-and-modify depths need the display mode, which may follow.
            if ((planes != 6 && planes != 8) || haveCamg) break;
        } else if (haveHeader && std::memcmp(chunk, "BODY", 4) == 0) {
            break;
        }
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    int colorClass = planes;
    if (haveCamg && (camg & 0x800)) {
        if (planes == 6) colorClass = colorclass::kHam6;
        if (planes == 8) colorClass = colorclass::kHam8;
    }
    info->width = width;
    info->height = height;
    info->colorClass = static_cast<ColorClass>(colorClass);
    return true;
}

bool ProbeJpeg(const ProbeInput& in, ImageInfo* info) {
    const uint8_t* b = in.bytes;
    const size_t n = in.size;
    size_t p = 0;
    while (p + 1 < n && !(b[p] == 0xFF && b[p + 1] == 0xD8)) ++p;
    if (p + 1 >= n) return false;
    p += 2;
    bool jfif = false;
    for (;;) {
        while (p < n && b[p] != 0xFF) ++p;
        while (p < n && b[p] == 0xFF) ++p;
        if (p >= n) break;
        const size_t m = p;  // the marker byte
        const uint8_t marker = b[m];
        const size_t left = n - m;
        const bool frame = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
        if (frame && jfif && left >= 9) {
            info->height = Be16(b + m + 4);
            info->width = Be16(b + m + 6);
            info->colorClass = b[m + 8] == 1 ? 8 : 24;
            return true;
        }
        if (marker == 0xE0 && left >= 8 && std::memcmp(b + m + 3, "JFIF", 5) == 0) jfif = true;
        // An Exif block may turn the picture: the decoder reads all of it.
        if (marker == 0xE1 && left >= 9 && std::memcmp(b + m + 3, "Exif\0\0", 6) == 0) break;
        const bool skipped = frame || marker == 0xE0 || (marker >= 0xE2 && marker <= 0xEF);
        if (!skipped) {
            p = m + 1;
            continue;
        }
        if (left < 3) break;
        const size_t next = m + 1 + Be16(b + m + 1);
        if (next > n) break;  // the segment runs past the buffer
        p = next;
    }
    return DecoderCheck(kind::kJpeg, in.source, info);
}

// The chunk headers at the start say the size; no decoder is needed.
bool ProbeWebp(const ProbeInput& in, ImageInfo* info) {
    WebpHeader header;
    if (!ReadWebpHeader(in.bytes, in.size, &header)) return false;
    info->width = header.width;
    info->height = header.height;
    info->colorClass = 24;
    return true;
}

using ProbeFunction = bool (*)(const ProbeInput&, ImageInfo*);

struct ProbeEntry {
    ImageKind kind;
    ProbeFunction probe;
};

// Cheap signature tests first; JPEG, whose signature may sit anywhere, last.
constexpr ProbeEntry kProbes[] = {
    {kind::kTiff, ProbeTiff},     {kind::kBmp, ProbeBmp},   {kind::kGif, ProbeGif},
    {kind::kPhotoCd, ProbePhotoCd}, {kind::kPcx, ProbePcx}, {kind::kPic, ProbePic},
    {kind::kPng, ProbePng},       {kind::kWebp, ProbeWebp}, {kind::kPsd, ProbePsd},
    {kind::kTarga, ProbeTarga},
    {kind::kMetafile, ProbeMetafile}, {kind::kIff, ProbeIff}, {kind::kJpeg, ProbeJpeg},
};

}  // namespace

bool DispatchProbes(const ProbeInput& input, ImageInfo* info) {
    if (!input.bytes || input.size == 0) return false;
    for (const ProbeEntry& entry : kProbes) {
        // A probe works on a copy so that a rejecting one leaves nothing behind.
        ImageInfo found = *info;
        if (entry.probe(input, &found)) {
            found.kind = entry.kind;
            *info = found;
            return true;
        }
    }
    return false;
}

bool ProbeFile(const char* path, ImageInfo* info) {
    if (!path || !*path) return false;
    const std::string target = probe_platform::ResolveShortcut(path);
    uint8_t buffer[kProbeBytes];
    size_t got = 0;
    if (!probe_platform::ReadFileHead(target.c_str(), buffer, sizeof(buffer), &got)) return false;
    ProbeInput input;
    input.bytes = buffer;
    input.size = got;
    input.source.type = SourceType::FileName;
    input.source.fileName = target.c_str();
    return DispatchProbes(input, info);
}

bool ProbeFileSlice(gfx::FileHandle file, int64_t offset, int64_t length, ImageInfo* info) {
    if (offset < 0 || length <= 0) return false;
    uint8_t buffer[kProbeBytes];
    const size_t want = length < static_cast<int64_t>(sizeof(buffer)) ? static_cast<size_t>(length) : sizeof(buffer);
    size_t got = 0;
    if (!probe_platform::ReadSliceHead(file, offset, buffer, want, &got)) return false;
    ProbeInput input;
    input.bytes = buffer;
    input.size = got;
    input.source.type = SourceType::FileSlice;
    input.source.file = file;
    input.source.offset = offset;
    input.source.length = length;
    const bool ok = DispatchProbes(input, info);
    // A decoder check may have moved the caller's handle.
    probe_platform::SeekHandle(file, offset);
    return ok;
}

bool ProbeMemory(const void* data, size_t length, ImageInfo* info) {
    if (!data || length == 0) return false;
    ProbeInput input;
    input.bytes = static_cast<const uint8_t*>(data);
    input.size = length < kProbeBytes ? length : kProbeBytes;
    input.source.type = SourceType::Memory;
    input.source.data = data;
    input.source.length = static_cast<int64_t>(length);
    return DispatchProbes(input, info);
}

bool ProbeResource(gfx::ModuleHandle module, const char* name, ImageInfo* info) {
    const void* data = nullptr;
    size_t size = 0;
    if (!probe_platform::FindResourceData(module, name, &data, &size)) return false;
    return ProbeMemory(data, size, info);
}
