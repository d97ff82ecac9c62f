// Header probes: which probe wins when several could accept, each probe's
// size limits and fields, and the file, slice and resource entry points.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagelib/probes.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

struct Probed {
    bool ok = false;
    ImageInfo info;
};

Probed Probe(const Bytes& bytes) {
    Probed result;
    result.ok = ProbeMemory(bytes.data(), bytes.size(), &result.info);
    return result;
}

Bytes BmpHeader(uint32_t headerSize, int32_t width, int32_t height, int bits, uint32_t compression,
                size_t total = 54) {
    ByteWriter w;
    w.Text("BM").U32le(static_cast<uint32_t>(total)).U32le(0).U32le(54).U32le(headerSize);
    if (headerSize == 12) {
        w.U16le(static_cast<uint32_t>(width)).U16le(static_cast<uint32_t>(height)).U16le(1).U16le(bits);
    } else {
        w.U32le(static_cast<uint32_t>(width)).U32le(static_cast<uint32_t>(height)).U16le(1).U16le(bits);
        w.U32le(compression);
    }
    w.PadTo(total);
    return w.Take();
}

Bytes GifHeader(int width, int height, uint8_t flags, size_t total = 13) {
    ByteWriter w;
    w.Text("GIF89a").U16le(width).U16le(height).U8(flags).U8(0).U8(0);
    // Filler that happens to look like a bitmap info-header size at 14.
    w.PadTo(14).U32le(40).PadTo(total);
    Bytes bytes = w.Take();
    bytes.resize(total);
    return bytes;
}

Bytes PcxHeader(int version, int encoding, int bits, int planes, int width, int height, size_t total = 128) {
    ByteWriter w;
    w.U8(10).U8(version).U8(encoding).U8(bits);
    w.U16le(5).U16le(7).U16le(5 + width - 1).U16le(7 + height - 1);
    w.PadTo(65).U8(planes).PadTo(total);
    return w.Take();
}

Bytes TargaHeader(int colorMapType, int imageType, int entryBits, int width, int height, int depth,
                  int descriptor) {
    ByteWriter w;
    w.U8(0).U8(colorMapType).U8(imageType).U16le(0).U16le(colorMapType ? 256 : 0).U8(entryBits);
    w.U16le(0).U16le(0).U16le(width).U16le(height).U8(depth).U8(descriptor);
    return w.Take();
}

Bytes PsdHeader(int version, int channels, uint32_t height, uint32_t width, int depth, int mode) {
    ByteWriter w;
    w.Text("8BPS").U16be(version).Fill(0, 6).U16be(channels).U32be(height).U32be(width).U16be(depth).U16be(mode);
    return w.Take();
}

// Softimage header with one 4-byte packet per mask; every packet but the
// last is chained.
Bytes PicHeader(const std::vector<uint8_t>& masks, int width, int height, bool lastChained = false) {
    ByteWriter w;
    w.U32le(0x34F68053u).PadTo(88).Text("PICT").U16be(width).U16be(height).PadTo(104);
    for (size_t i = 0; i < masks.size(); ++i) {
        const bool chained = i + 1 < masks.size() || lastChained;
        w.U8(chained ? 1 : 0).U8(8).U8(2).U8(masks[i]);
    }
    return w.Take();
}

Bytes Metafile(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch,
               bool goodChecksum = true) {
    ByteWriter w;
    w.U32le(0x9AC6CDD7u).U16le(0).U16le(static_cast<uint16_t>(left)).U16le(static_cast<uint16_t>(top));
    w.U16le(static_cast<uint16_t>(right)).U16le(static_cast<uint16_t>(bottom)).U16le(unitsPerInch).U32le(0);
    Bytes bytes = w.Take();
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (!goodChecksum) sum ^= 1;
    ByteWriter rest;
    rest.Bytes(bytes).U16le(sum).PadTo(50);
    return rest.Take();
}

struct IffChunk {
    const char* id;
    Bytes data;
};

Bytes Iff(const char* type, const std::vector<IffChunk>& chunks) {
    ByteWriter w;
    w.Text("FORM").U32be(0).Text(type);
    for (const IffChunk& c : chunks) {
        w.Text(c.id).U32be(static_cast<uint32_t>(c.data.size())).Bytes(c.data);
        if (c.data.size() & 1) w.U8(0);
    }
    w.PadTo(36);
    return w.Take();
}

Bytes Bmhd(int width, int height, int planes) {
    ByteWriter w;
    w.U16be(width).U16be(height).U16be(0).U16be(0).U8(planes).Fill(0, 11);
    return w.Take();
}

Bytes Camg(uint32_t mode) {
    ByteWriter w;
    w.U32be(mode);
    return w.Take();
}

// A JPEG stream's markers: SOI, optionally a JFIF APP0, then `middle`, then
// a baseline frame header.
Bytes Jpeg(bool jfif, const Bytes& middle, int width, int height, int components, uint8_t frame = 0xC0) {
    ByteWriter w;
    w.U8(0xFF).U8(0xD8);
    if (jfif) w.U8(0xFF).U8(0xE0).U16be(16).Text("JFIF").U8(0).U8(1).U8(1).U8(0).U16be(1).U16be(1).U8(0).U8(0);
    w.Bytes(middle);
    w.U8(0xFF).U8(frame).U16be(8 + 3 * components).U8(8).U16be(height).U16be(width).U8(components);
    for (int i = 0; i < components; ++i) w.U8(i + 1).U8(0x11).U8(0);
    return w.Take();
}

Bytes Segment(uint8_t marker, size_t dataBytes) {
    ByteWriter w;
    w.U8(0xFF).U8(marker).U16be(static_cast<uint32_t>(dataBytes + 2)).Fill(0x20, dataBytes);
    return w.Take();
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

void ExpectProbe(const Bytes& bytes, ImageKind kind, int width, int height, int colorClass) {
    const Probed p = Probe(bytes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.info.kind, kind);
    EXPECT_EQ(p.info.width, width);
    EXPECT_EQ(p.info.height, height);
    EXPECT_EQ(p.info.colorClass, colorClass);
}

TEST(ProbeOrder, EarlierProbeWinsOverLaterOnes) {
    // A GIF whose bytes 14-17 read 40 is still a GIF: the bitmap probe wants "BM".
    ExpectProbe(GifHeader(320, 200, 0x80 | 0x07, 64), kind::kGif, 320, 200, 8);
    // A version-0 PCX with encoding 1 is also a valid Targa header; PCX comes first.
    Bytes pcx = PcxHeader(0, 1, 8, 1, 40, 30);
    pcx[16] = 8;  // Targa depth
    pcx[12] = 1;  // Targa width
    pcx[14] = 1;  // Targa height
    ASSERT_TRUE(Probe(Cut(Bytes(pcx), 18)).ok);  // what Targa alone would accept
    EXPECT_EQ(Probe(Cut(Bytes(pcx), 18)).info.kind, kind::kTarga);
    ExpectProbe(pcx, kind::kPcx, 40, 30, 8);
    // A Targa file that carries a JFIF stream in its data is a Targa.
    ByteWriter targa;
    targa.Bytes(TargaHeader(0, 2, 0, 16, 8, 24, 0)).Bytes(Jpeg(true, {}, 99, 77, 3));
    ExpectProbe(targa.Take(), kind::kTarga, 16, 8, 24);
}

TEST(ProbeOrder, DecoderChecksThatFailFallThroughToLaterProbes) {
    // "II" and the PNG and DCX signatures send the bytes to their decoders,
    // which reject this junk; the JFIF stream after it is still found.
    const Bytes jpeg = Jpeg(true, {}, 640, 480, 3);
    for (const Bytes& prefix : {Bytes{'I', 'I', 0x2A, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}, Bytes{'M', 'M', 1, 2, 3, 4},
                                Bytes{137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 1}}) {
        ByteWriter w;
        w.Bytes(prefix).Bytes(jpeg);
        ExpectProbe(w.Take(), kind::kJpeg, 640, 480, 24);
    }
    ByteWriter dcx;
    dcx.U32le(0x3ADE68B1u).U32le(0xFFFFFF00u).PadTo(128).Bytes(jpeg);
    ExpectProbe(dcx.Take(), kind::kJpeg, 640, 480, 24);
}

TEST(ProbeOrder, NothingAcceptsJunkOrEmptyInput) {
    EXPECT_FALSE(Probe(Bytes(200, 0x55)).ok);
    EXPECT_FALSE(Probe(Bytes{}).ok);
    ImageInfo info;
    EXPECT_FALSE(ProbeMemory(nullptr, 10, &info));
    EXPECT_FALSE(Probe(Bytes{'B', 'M'}).ok);
}

TEST(BmpProbe, HeaderVariantsAndLimits) {
    ExpectProbe(BmpHeader(40, 640, 480, 24, 0), kind::kBmp, 640, 480, 24);
    ExpectProbe(BmpHeader(64, 20, 10, 4, 2), kind::kBmp, 20, 10, 4);
    ExpectProbe(BmpHeader(12, 300, 200, 8, 0), kind::kBmp, 300, 200, 8);
    ExpectProbe(BmpHeader(40, 7, 5, 15, 3), kind::kBmp, 7, 5, 15);
    // A top-down bitmap reports its negative height.
    ExpectProbe(BmpHeader(40, 64, -32, 32, 3), kind::kBmp, 64, -32, 32);
    Bytes mb = BmpHeader(40, 3, 2, 1, 0);
    mb[0] = 'M';
    mb[1] = 'B';
    ExpectProbe(mb, kind::kBmp, 3, 2, 1);

    // The Windows 4 and 5 headers begin with the 40-byte one.
    ExpectProbe(BmpHeader(108, 640, 480, 24, 0), kind::kBmp, 640, 480, 24);
    ExpectProbe(BmpHeader(124, 33, -7, 16, 3), kind::kBmp, 33, -7, 16);

    EXPECT_FALSE(Probe(Cut(BmpHeader(40, 640, 480, 24, 0), 53)).ok);
    EXPECT_FALSE(Probe(BmpHeader(52, 640, 480, 24, 0)).ok);
    EXPECT_FALSE(Probe(BmpHeader(100, 640, 480, 24, 0)).ok);
    EXPECT_FALSE(Probe(BmpHeader(40, 640, 480, 2, 0)).ok);
    EXPECT_FALSE(Probe(BmpHeader(40, 640, 480, 24, 4)).ok);
    Bytes array = BmpHeader(40, 8, 8, 8, 0);
    array[1] = 'A';  // an OS/2 bitmap array
    EXPECT_FALSE(Probe(array).ok);
}

TEST(GifProbe, ScreenFieldsAndLimits) {
    ExpectProbe(GifHeader(17, 9, 0x80 | 0x02), kind::kGif, 17, 9, 3);
    Bytes old = GifHeader(4, 4, 0);
    old[4] = '7';
    ExpectProbe(old, kind::kGif, 4, 4, 1);
    EXPECT_FALSE(Probe(Cut(GifHeader(17, 9, 0), 12)).ok);
    Bytes bad = GifHeader(17, 9, 0);
    bad[4] = '8';  // "GIF88a"
    EXPECT_FALSE(Probe(bad).ok);
}

TEST(PhotoCdProbe, WithoutFileNameAcceptsWithTruecolorAndNoSize) {
    ByteWriter w;
    w.PadTo(2048).Text("PCD_IPI").PadTo(3586);
    const Bytes pcd = w.Take();
    ExpectProbe(pcd, kind::kPhotoCd, 0, 0, 24);
    EXPECT_FALSE(Probe(Cut(pcd, 3585)).ok);
}

TEST(PcxProbe, PlanesTimesBitsGiveTheClass) {
    ExpectProbe(PcxHeader(5, 1, 8, 3, 27, 19), kind::kPcx, 27, 19, 24);
    ExpectProbe(PcxHeader(5, 1, 1, 4, 640, 350), kind::kPcx, 640, 350, 4);
    ExpectProbe(PcxHeader(5, 1, 1, 1, 8, 8), kind::kPcx, 8, 8, 1);
    EXPECT_FALSE(Probe(PcxHeader(5, 1, 2, 1, 8, 8)).ok);  // 4 colours as 2 bits: not a class PCX has
    EXPECT_FALSE(Probe(PcxHeader(5, 1, 8, 1, 8, 8, 127)).ok);
}

TEST(PicProbe, ChannelPacketsAddUpToTheClass) {
    ExpectProbe(PicHeader({0xE0}, 320, 240), kind::kPic, 320, 240, 24);
    ExpectProbe(PicHeader({0xE0, 0x10}, 32, 16), kind::kPic, 32, 16, 32);
    ExpectProbe(PicHeader({0x80, 0x40, 0x20}, 5, 6), kind::kPic, 5, 6, 24);
    EXPECT_FALSE(Probe(PicHeader({0x00}, 5, 6)).ok);
    EXPECT_FALSE(Probe(PicHeader({0xF0, 0xF0}, 5, 6)).ok);  // 64 bits
    EXPECT_FALSE(Probe(PicHeader({0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}, 5, 6, true)).ok);
    EXPECT_FALSE(Probe(PicHeader({0xE0}, 5, 6, true)).ok);  // chained past the buffer
    // Seven chained packets and a last one are fine; eight chained are not.
    ExpectProbe(PicHeader({0x80, 0, 0, 0, 0, 0, 0, 0x40}, 5, 6), kind::kPic, 5, 6, 16);
}

TEST(PsdProbe, ChannelsDepthAndMode) {
    ExpectProbe(PsdHeader(1, 4, 30, 40, 8, 4), kind::kPsd, 40, 30, 24);  // CMYK
    ExpectProbe(PsdHeader(1, 3, 2, 3, 8, 3), kind::kPsd, 3, 2, 24);
    ExpectProbe(PsdHeader(1, 2, 5, 5, 8, 1), kind::kPsd, 5, 5, 8);  // gray + alpha
    ExpectProbe(PsdHeader(1, 1, 9, 9, 1, 0), kind::kPsd, 9, 9, 1);  // bitmap mode
    ExpectProbe(PsdHeader(1, 24, 9, 9, 8, 7), kind::kPsd, 9, 9, 24);
    EXPECT_FALSE(Probe(PsdHeader(2, 3, 9, 9, 8, 3)).ok);
    EXPECT_FALSE(Probe(PsdHeader(1, 3, 9, 9, 16, 3)).ok);
    EXPECT_FALSE(Probe(PsdHeader(1, 3, 9, 9, 8, 5)).ok);
    EXPECT_FALSE(Probe(PsdHeader(1, 25, 9, 9, 8, 3)).ok);
    EXPECT_FALSE(Probe(PsdHeader(1, 0, 9, 9, 8, 3)).ok);
    EXPECT_FALSE(Probe(Cut(PsdHeader(1, 3, 9, 9, 8, 3), 25)).ok);
}

TEST(TargaProbe, TypesMapsAndDepths) {
    ExpectProbe(TargaHeader(0, 2, 0, 64, 48, 24, 0), kind::kTarga, 64, 48, 24);
    ExpectProbe(TargaHeader(1, 9, 24, 10, 10, 8, 0x20), kind::kTarga, 10, 10, 8);
    ExpectProbe(TargaHeader(0, 11, 0, 3, 1, 8, 0), kind::kTarga, 3, 1, 8);
    EXPECT_FALSE(Probe(TargaHeader(0, 4, 0, 64, 48, 24, 0)).ok);
    EXPECT_FALSE(Probe(TargaHeader(2, 2, 0, 64, 48, 24, 0)).ok);
    EXPECT_FALSE(Probe(TargaHeader(1, 1, 15, 64, 48, 8, 0)).ok);
    EXPECT_FALSE(Probe(TargaHeader(0, 2, 0, 64, 48, 24, 64)).ok);
    EXPECT_FALSE(Probe(TargaHeader(0, 2, 0, 0, 48, 24, 0)).ok);
    EXPECT_FALSE(Probe(TargaHeader(0, 2, 0, 64, 0, 24, 0)).ok);
    EXPECT_FALSE(Probe(TargaHeader(0, 2, 0, 64, 48, 15, 0)).ok);
    EXPECT_FALSE(Probe(Cut(TargaHeader(0, 2, 0, 64, 48, 24, 0), 17)).ok);
}

TEST(MetafileProbe, BoxAndUnitsGiveScreenPixels) {
    // 8 × 11 inches at 1440 units per inch on a 96 pixels-per-inch screen.
    ExpectProbe(Metafile(0, 0, 11519, 15839, 1440), kind::kMetafile, 768, 1056, 24);
    // 40 × 30 inches is scaled so that the larger side is 2000.
    ExpectProbe(Metafile(-28800, -21600, 28799, 21599, 1440), kind::kMetafile, 2000, 1500, 24);
    EXPECT_FALSE(Probe(Metafile(0, 0, 100, 100, 1440, false)).ok);
    EXPECT_FALSE(Probe(Cut(Metafile(0, 0, 100, 100, 1440), 49)).ok);
}

TEST(IffProbe, HeaderPlanesAndHoldAndModify) {
    ExpectProbe(Iff("ILBM", {{"BMHD", Bmhd(320, 200, 8)}, {"BODY", Bytes(8)}}), kind::kIff, 320, 200, 8);
    ExpectProbe(Iff("PBM ", {{"ANNO", Bytes(5)}, {"BMHD", Bmhd(16, 16, 8)}}), kind::kIff, 16, 16, 8);
    // A hold-and-modify mode before or after the header.
    ExpectProbe(Iff("ILBM", {{"CAMG", Camg(0x800)}, {"BMHD", Bmhd(320, 200, 6)}}), kind::kIff, 320, 200, 12);
    ExpectProbe(Iff("ILBM", {{"BMHD", Bmhd(320, 200, 6)}, {"CMAP", Bytes(48)}, {"CAMG", Camg(0x804)}}),
                kind::kIff, 320, 200, 12);
    ExpectProbe(Iff("ILBM", {{"BMHD", Bmhd(640, 400, 8)}, {"CAMG", Camg(0x800)}, {"BODY", Bytes(4)}}), kind::kIff,
                640, 400, 18);
    // A mode after the body is not looked for; other depths ignore the mode.
    ExpectProbe(Iff("ILBM", {{"BMHD", Bmhd(8, 8, 6)}, {"BODY", Bytes(4)}, {"CAMG", Camg(0x800)}}), kind::kIff, 8,
                8, 6);
    ExpectProbe(Iff("ILBM", {{"CAMG", Camg(0x800)}, {"BMHD", Bmhd(8, 8, 5)}}), kind::kIff, 8, 8, 5);

    EXPECT_FALSE(Probe(Iff("ILBM", {{"CMAP", Bytes(30)}})).ok);                // no header in the buffer
    EXPECT_FALSE(Probe(Iff("ILBM", {{"BMHD", Bytes(18)}, {"BODY", Bytes(8)}})).ok);  // header too short
    EXPECT_FALSE(Probe(Cut(Iff("ILBM", {{"ANNO", Bytes(10)}, {"BMHD", Bmhd(8, 8, 8)}}), 50)).ok);
    EXPECT_FALSE(Probe(Iff("ACBM", {{"BMHD", Bmhd(8, 8, 8)}})).ok);
    // A chunk size that points far past the buffer ends the walk.
    ByteWriter huge;
    huge.Text("FORM").U32be(0).Text("ILBM").Text("ANNO").U32be(0xFFFFFFF0u).PadTo(36).Text("BMHD");
    EXPECT_FALSE(Probe(huge.Take()).ok);
}

TEST(JpegProbe, JfifFrameHeaderIsReadWithoutTheDecoder) {
    ExpectProbe(Jpeg(true, {}, 640, 480, 3), kind::kJpeg, 640, 480, 24);
    ExpectProbe(Jpeg(true, {}, 31, 17, 1), kind::kJpeg, 31, 17, 8);
    ExpectProbe(Jpeg(true, {}, 512, 512, 3, 0xC2), kind::kJpeg, 512, 512, 24);
    // Comment-like APPn segments and fill bytes are skipped; junk before the stream is passed over.
    ByteWriter middle;
    middle.Bytes(Segment(0xE2, 300)).Bytes(Segment(0xED, 3)).U8(0xFF).U8(0xFF);
    ByteWriter prefixed;
    prefixed.Fill(0x00, 100).Bytes(Jpeg(true, middle.Data(), 77, 66, 3));
    ExpectProbe(prefixed.Take(), kind::kJpeg, 77, 66, 24);
}

TEST(JpegProbe, StreamsTheWalkCannotSizeGoToTheDecoder) {
    // No JFIF marker (an Exif file starts with APP1): the frame header is
    // skipped and only a decoder could size the stream; this one cannot.
    EXPECT_FALSE(Probe(Jpeg(false, Segment(0xE1, 40), 64, 64, 3)).ok);
    // A segment longer than the rest of the 4095-byte window.
    EXPECT_FALSE(Probe(Jpeg(true, Segment(0xE2, 5000), 64, 64, 3)).ok);
    // Cut inside the frame header.
    EXPECT_FALSE(Probe(Cut(Jpeg(true, {}, 64, 64, 3), 20 + 6)).ok);
    EXPECT_FALSE(Probe(Bytes{0xFF, 0xD8}).ok);
    EXPECT_FALSE(Probe(Bytes{0xFF, 0xD8, 0xFF}).ok);
}

// A real JPEG whose JFIF segment is replaced by `head` (an Exif APP1, say).
Bytes RealJpegWithHead(const Bytes& head, int width, int height, int components) {
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.components = components;
    const Bytes jfif = MakeJpeg(fixture);
    EXPECT_TRUE(jfif.size() > 6 && jfif[2] == 0xFF && jfif[3] == 0xE0);
    const size_t app0End = 4 + static_cast<size_t>((jfif[4] << 8) | jfif[5]);
    ByteWriter w;
    w.U8(0xFF).U8(0xD8).Bytes(head).Bytes(jfif.data() + app0End, jfif.size() - app0End);
    return w.Take();
}

TEST(JpegProbe, ExifAndLongHeadersAreSizedByTheDecoder) {
    ByteWriter exif;
    exif.U8(0xFF).U8(0xE1).U16be(2 + 6 + 30).Text("Exif").U8(0).U8(0).Fill(0x2A, 30);
    ExpectProbe(RealJpegWithHead(exif.Data(), 50, 30, 3), kind::kJpeg, 50, 30, 24);
    ExpectProbe(RealJpegWithHead(exif.Data(), 21, 13, 1), kind::kJpeg, 21, 13, 8);
    // The frame header lies past the first 4095 bytes.
    ExpectProbe(RealJpegWithHead(Segment(0xE2, 6000), 33, 44, 3), kind::kJpeg, 33, 44, 24);
}

TEST(ProbeEntryPoints, FilesSlicesAndMissingFiles) {
    const std::string path = FixturePath("probe_file.bmp");
    const Bytes bmp = BmpHeader(40, 12, 34, 8, 1, 300);
    ASSERT_TRUE(WriteFileBytes(path, bmp));
    ImageInfo info;
    ASSERT_TRUE(ProbeFile(path.c_str(), &info));
    EXPECT_EQ(info.kind, kind::kBmp);
    EXPECT_EQ(info.width, 12);
    EXPECT_EQ(info.height, 34);

    ImageInfo none;
    EXPECT_FALSE(ProbeFile(FixturePath("no_such_file.bmp").c_str(), &none));
    EXPECT_FALSE(ProbeFile("", &none));
    EXPECT_EQ(none.kind, kind::kFailed);

    // A bitmap stored 1000 bytes into a bigger file; the handle ends where it started.
    const std::string container = FixturePath("probe_slice.bin");
    ByteWriter w;
    w.Fill(0x77, 1000).Bytes(bmp).Fill(0x11, 50);
    ASSERT_TRUE(WriteFileBytes(container, w.Data()));
#ifdef _WIN32
    gfx::FileHandle file = ::CreateFileA(container.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
#else
    gfx::FileHandle file = ::open(container.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
#endif
    ImageInfo sliced;
    ASSERT_TRUE(ProbeFileSlice(file, 1000, static_cast<int64_t>(bmp.size()), &sliced));
    EXPECT_EQ(sliced.kind, kind::kBmp);
    EXPECT_EQ(sliced.height, 34);
    ImageInfo front;
    EXPECT_FALSE(ProbeFileSlice(file, 0, 1000, &front));
#ifdef _WIN32
    LARGE_INTEGER zero{}, at{};
    ::SetFilePointerEx(file, zero, &at, FILE_CURRENT);
    EXPECT_EQ(at.QuadPart, 0);
    ::CloseHandle(file);
#else
    EXPECT_EQ(::lseek(file, 0, SEEK_CUR), 0);
    ::close(file);
#endif
}

#ifndef _WIN32
TEST(ProbeEntryPoints, ResourceIsProbedOverItsWholeSize) {
    const Bytes jpeg = Jpeg(true, {}, 200, 100, 1);
    const NativeResource resources[] = {{"OTHER", "x", 1}, {"PICTURE", jpeg.data(), jpeg.size()}};
    NativeModule module{resources, 2};
    ImageInfo info;
    ASSERT_TRUE(ProbeResource(&module, "PICTURE", &info));
    EXPECT_EQ(info.kind, kind::kJpeg);
    EXPECT_EQ(info.width, 200);
    ImageInfo missing;
    EXPECT_FALSE(ProbeResource(&module, "NONE", &missing));
}
#endif

}  // namespace
