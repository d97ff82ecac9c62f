/*
 * Encodes raw pictures to JPEG and checks the result in two ways: by looking for markers and
 * sampling bytes in the file, and by decoding it again and comparing pixels. Most tests go through
 * one helper that sets the writer's target and source, then opens, writes the rows, closes and
 * reads the file back. The writer reports failure through status codes, with 0 as success. The
 * last test replaces the file by a stream that refuses data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "imagelib/codecs/jpeg.h"
#include "imagelib/codecs/jpeg_writer.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"

namespace {

// Writes a raw picture (rows top first) through the writer; the file's bytes,
// empty when a step failed.
std::vector<uint8_t> WriteJpeg(const JpegOptions& options, int width, int height, int bits,
                               const std::vector<uint8_t>& pixels, const RgbQuad* colors, int colorCount,
                               int32_t* headerStatus = nullptr) {
    // Named after the running test: test programs run side by side.
    static int serial = 0;
    // The counter keeps paths distinct when one test writes several files, as the loops below do.
    const std::string path = FixturePath(std::string("jpeg_writer_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                         std::to_string(++serial) + ".jpg");
    JpegWriter writer(options);
    writer.SetFileName(path.c_str());
    writer.SetSource(width, height, false, bits, pixels.data(), colors, colorCount);
    const int32_t open = writer.Open();
    // Stored before the early return, so a caller can tell a source refused by Open from a failure
    // in a later step.
    if (headerStatus) *headerStatus = open;
    if (open != 0) {
        writer.Close();
        return {};
    }
    // Close is part of success, and it runs before the file is read back, so the bytes returned
    // are those of a finished file.
    if (writer.Write(height) != 0 || writer.Close() != 0) return {};
    return ReadFileBytes(path);
}

std::vector<uint8_t> Pattern24(int width, int height) {
    // Rows of a DIB are padded to a multiple of 4 bytes, so rows must be addressed by stride, not
    // by width × 3. At 24 bits a width of 10 takes 30 bytes of pixels and a stride of 32.
    const int stride = DibStride(width, 24);
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) JpegPatternPixel(x, y, width, height, &pixels[y * stride + x * 3]);
    return pixels;
}

// Sampling factors byte of component `i` in the frame header.
int SamplingOf(const std::vector<uint8_t>& jpeg, int i) {
    // Looks for a baseline (0xC0) or progressive (0xC2) frame header. Component entries start at
    // offset 10 and take three bytes each: identifier, sampling, table number. The sampling byte
    // of component 0 is therefore at offset 11 and that of component 1 at 14. The result is -1
    // when neither header is present.
    for (size_t k = 0; k + 1 < jpeg.size(); ++k)
        if (jpeg[k] == 0xFF && (jpeg[k + 1] == 0xC0 || jpeg[k + 1] == 0xC2)) return jpeg[k + 10 + 3 * i + 1];
    return -1;
}

bool HasMarker(const std::vector<uint8_t>& jpeg, uint8_t code) {
    for (size_t k = 0; k + 1 < jpeg.size(); ++k)
        if (jpeg[k] == 0xFF && jpeg[k + 1] == code) return true;
    return false;
}

TEST(JpegWriter, DefaultOptionsAreQuality65Baseline2x2) {
    const JpegOptions o;
    EXPECT_EQ(o.quality, 65);
    EXPECT_EQ(o.progressive, 0);
    EXPECT_EQ(o.optimizeCoding, 0);
    EXPECT_EQ(o.sampling, 2);
    EXPECT_EQ(o.smoothing, 0);
    const std::vector<uint8_t> file = WriteJpeg(o, 40, 30, 24, Pattern24(40, 30), nullptr, 0);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(HasMarker(file, 0xC0));
    EXPECT_FALSE(HasMarker(file, 0xC2));
    // The high half of the byte is the horizontal factor and the low half the vertical. 0x22 for
    // brightness against 0x11 for colour means colour is stored at half resolution both ways.
    EXPECT_EQ(SamplingOf(file, 0), 0x22);
    EXPECT_EQ(SamplingOf(file, 1), 0x11);
}

TEST(JpegWriter, TwentyFourBitPicturesRoundTrip) {
    struct Case {
        // The initialisers give quality, progressive, optimizeCoding, sampling and smoothing, in
        // that order.
        JpegOptions options;
        uint8_t frameMarker;
        int lumaSampling;
    } cases[] = {
        {JpegOptions{90, 0, 0, 2, 0}, 0xC0, 0x22},
        {JpegOptions{90, 1, 0, 2, 0}, 0xC2, 0x22},
        {JpegOptions{90, 0, 1, 1, 0}, 0xC0, 0x11},
        {JpegOptions{90, 0, 0, 1, 30}, 0xC0, 0x11},
        // No list entry: a factor the library cannot code is held to 2 × 2.
        {JpegOptions{90, 0, 0, 4, 0}, 0xC0, 0x22},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = WriteJpeg(c.options, 64, 48, 24, Pattern24(64, 48), nullptr, 0);
        ASSERT_FALSE(file.empty()) << c.options.progressive << c.options.sampling;
        EXPECT_TRUE(HasMarker(file, c.frameMarker));
        EXPECT_EQ(SamplingOf(file, 0), c.lumaSampling);
        JpegDecoder decoder(file.data(), file.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete);
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t bgr[3];
                JpegPatternPixel(x, y, 64, 48, bgr);
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(p.At(x, y)[k] - bgr[k]));
            }
        // Smoothing blurs the picture before it is coded, so it moves further from the pattern and
        // gets twice the tolerance.
        EXPECT_LE(worst, c.options.smoothing ? 24 : 12) << c.options.sampling;
    }
}

TEST(JpegWriter, PaletteAndOneBitPicturesAreExpanded) {
    // Entries hold blue, green, red and a reserved byte, which is why entry 7 below is pure red.
    RgbQuad colors[256] = {};
    colors[0] = RgbQuad{200, 20, 10, 0};
    colors[1] = RgbQuad{30, 220, 90, 0};
    colors[7] = RgbQuad{0, 0, 255, 0};
    // 8-bit: left half entry 7 (red), right half entry 1.
    const int w = 32, h = 16;
    std::vector<uint8_t> indices(static_cast<size_t>(DibStride(w, 8)) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) indices[y * DibStride(w, 8) + x] = x < w / 2 ? 7 : 1;
    // Sampling 1 keeps colour at full resolution, so the two halves don't bleed into each other
    // through shared colour samples.
    std::vector<uint8_t> file = WriteJpeg(JpegOptions{95, 0, 0, 1, 0}, w, h, 8, indices, colors, 256);
    ASSERT_FALSE(file.empty());
    {
        JpegDecoder decoder(file.data(), file.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete);
        EXPECT_EQ(p.info.colorClass, 24);
        // The sample points, x = 4 and x = 28, lie well away from the colour edge at x = 16, where
        // coding errors are largest.
        EXPECT_NEAR(p.At(4, 8)[2], 255, 6);  // red
        EXPECT_NEAR(p.At(4, 8)[0], 0, 6);
        EXPECT_NEAR(p.At(28, 8)[1], 220, 6);
    }
    // 1-bit: gray from the green of entries 0 and 1.
    std::vector<uint8_t> bits(static_cast<size_t>(DibStride(w, 1)) * h);
    // A row of 32 one-bit pixels takes 4 bytes. Setting only the first byte gives pixels 0 to 7
    // entry 1 and the rest entry 0. Pixel 2 must therefore come back as 220 and pixel 24 as 20,
    // the green values of those entries.
    for (int y = 0; y < h; ++y) bits[y * DibStride(w, 1)] = 0xFF;  // first 8 pixels set
    file = WriteJpeg(JpegOptions{95, 0, 0, 2, 0}, w, h, 1, bits, colors, 2);
    ASSERT_FALSE(file.empty());
    JpegDecoder decoder(file.data(), file.size());
    const DecodedPicture p = DecodePicture(decoder);
    ASSERT_TRUE(p.complete);
    EXPECT_TRUE(p.info.grayscale);
    EXPECT_NEAR(p.At(2, 8)[0], 220, 6);
    EXPECT_NEAR(p.At(24, 8)[0], 20, 6);
}

TEST(JpegWriter, OnlyOneEightAndTwentyFourBitSourcesAreAccepted) {
    // Sized for 32 bits per pixel, the deepest case, so the same buffer is large enough for the
    // 4-bit and 16-bit cases too.
    std::vector<uint8_t> pixels(static_cast<size_t>(DibStride(16, 32)) * 8);
    RgbQuad colors[16] = {};
    for (int bits : {4, 16, 32}) {
        int32_t status = 0;
        const std::vector<uint8_t> file = WriteJpeg(JpegOptions{}, 16, 8, bits, pixels, colors, bits == 4 ? 16 : 0, &status);
        EXPECT_TRUE(file.empty()) << bits;
        // The refusal must come from Open, before any row is written.
        EXPECT_EQ(status, kWriteFailed) << bits;
    }
}

#ifndef _WIN32
// A sink that refuses every byte: the library's write error must come back
// as a failure status, not escape.
class RefusingStream : public WriterStream {
public:
    // Reference counting does nothing because the stream is a local variable of the test, and a
    // release must not delete it.
    void AddRef() override {}
    void Release() override {}
    bool Write(const void*, size_t) override { return false; }
    bool Commit() override { return false; }
};

TEST(JpegWriter, AFailingSinkFailsTheWrite) {
    const int w = 256, h = 256;
    std::vector<uint8_t> noise(static_cast<size_t>(DibStride(w, 24)) * h);
    uint32_t seed = 1;
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same noise in each run.
    // Noise at quality 100 hardly compresses, which makes the encoder produce a lot of output.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    RefusingStream stream;
    JpegWriter writer(JpegOptions{100, 0, 0, 1, 0});
    writer.SetStream(&stream);
    writer.SetSource(w, h, false, 24, noise.data(), nullptr, 0);
    const int32_t open = writer.Open();
    // Rows are written only if opening worked, but Close is called either way.
    const int32_t rows = open == 0 ? writer.Write(h) : open;
    const int32_t close = writer.Close();
    // The library collects output in a buffer before passing it on, so the refusal may show up in
    // any of the three steps. One failure status is enough.
    EXPECT_TRUE(open == kWriteFailed || rows == kWriteFailed || close == kWriteFailed);
}
#endif

}  // namespace
