/*
 * The tests encode JPEGs in memory with MakeJpeg, decode them through JpegDecoder and check the
 * pixels, the reported facts and the error codes. DecodePicture drives a decoder from start to end
 * for most tests, while the last one makes the calls itself in the order Open, Begin, ReadRows,
 * Finish. Lossy pixels are compared with the computed fixture pattern within a tolerance, and the
 * final progressive pass is compared byte for byte with libjpeg's own output. Damaged and
 * truncated inputs are made by editing or shortening the encoded bytes at offsets found by
 * FindMarker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "imagelib/codecs/jpeg.h"
#include "tests/fixtures/jpeg_fixtures.h"

namespace {

// Returns the largest channel difference from the pattern, not an average, so a single bad pixel
// is enough to fail a test. The pattern is computed for the picture's own width and height, which
// lets a reduced picture be compared without scaling a reference. An empty picture gives 0, so
// callers check completeness first.
int MaxPatternError(const DecodedPicture& p, int components) {
    int worst = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint8_t bgr[3];
            JpegPatternPixel(x, y, p.width, p.height, bgr);
            const uint8_t* got = p.At(x, y);
            if (components == 1) {
                // A gray picture has one byte per pixel, which is held against the pattern's green
                // value.
                worst = std::max(worst, std::abs(got[0] - bgr[1]));
            } else {
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - bgr[c]));
            }
        }
    }
    return worst;
}

// Puts `prefix` bytes of 0x20 in front of the data; none of them can be mistaken for the 0xFF that
// starts a marker.
std::vector<uint8_t> Prefixed(const std::vector<uint8_t>& data, size_t prefix) {
    std::vector<uint8_t> out(prefix, 0x20);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Offset of the n-th (0-based) occurrence of marker 0xFF `code`.
size_t FindMarker(const std::vector<uint8_t>& d, uint8_t code, int n = 0) {
    // Writing the bound as i + 1 < size keeps an empty vector from wrapping around, as size - 1
    // would. The count n goes down only on a match, because && stops earlier otherwise: with n = 2
    // the first two matches are passed over and the third is returned.
    for (size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == code && n-- == 0) return i;
    // 0 doubles as "not found". In a JPEG that offset belongs to the start-of-image marker, so for
    // other codes the two cases can be told apart.
    return 0;
}

// The colour class and the bit depth agree here, 8 for gray and 24 for colour, and grayscale is
// reported by a flag of its own. The pixel limit of 12 leaves room for the loss of JPEG coding.
TEST(JpegDecoder, DecodesColourAndGrayToThePattern) {
    for (int components : {3, 1}) {
        JpegFixture f;
        f.components = components;
        const std::vector<uint8_t> data = MakeJpeg(f);
        JpegDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete) << components << " error " << p.error;
        EXPECT_EQ(p.info.kind, kind::kJpeg);
        EXPECT_EQ(p.info.colorClass, components == 1 ? 8 : 24);
        EXPECT_EQ(p.info.grayscale, components == 1);
        EXPECT_EQ(p.width, 64);
        EXPECT_EQ(p.height, 48);
        EXPECT_EQ(p.bits, components == 1 ? 8 : 24);
        EXPECT_LE(MaxPatternError(p, components), 12) << components;
    }
}

// With a prefix of 1022 the two bytes of the start marker sit at offsets 1022 and 1023, the last
// pair that fits in the first 1024 bytes. One byte more pushes the second half of the marker to
// offset 1024, and the file must then be rejected as having a bad header.
TEST(JpegDecoder, FindsTheImageBehindAPrefixOfUpTo1022Bytes) {
    const std::vector<uint8_t> data = MakeJpeg(JpegFixture{});
    struct Case {
        size_t prefix;
        bool loads;
    } cases[] = {{128, true}, {1022, true}, {1023, false}, {2000, false}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = Prefixed(data, c.prefix);
        JpegDecoder decoder(file.data(), file.size());
        const DecodedPicture p = DecodePicture(decoder);
        EXPECT_EQ(p.complete, c.loads) << c.prefix;
        if (!c.loads) {
            EXPECT_EQ(p.error, imgerr::kBadImageHeader) << c.prefix;
            EXPECT_STREQ(ErrorText(p.error), "Bad or unrecognized image header");
        }
    }
}

TEST(JpegDecoder, ScalesByTheLargestPowerOfTwoTheBoxAllows) {
    // The reduced picture must still cover the fitted size. For 800 × 600, half is 400 × 300: a
    // box of 400 × 300 permits 1/2, but 401 × 301 forces a full decode. A box of 0 × 0 asks for no
    // reduction, and 8 is the ceiling even for a 10 × 10 box. In the last case the height limits
    // the fit to about 133 × 100, so 1/4 (200 × 150) is enough and 1/8 (100 × 75) would be too
    // small, although the box is 800 wide.
    struct Case {
        int width, height, boxW, boxH, denominator;
    } cases[] = {
        {4000, 3000, 160, 120, 8},  // a thumbnail: 500 × 375 decoded, then resampled
        {800, 600, 0, 0, 1},        {800, 600, 401, 301, 1}, {800, 600, 400, 300, 2},
        {800, 600, 201, 151, 2},    {800, 600, 200, 150, 4}, {800, 600, 101, 76, 4},
        {800, 600, 100, 75, 8},     {800, 600, 10, 10, 8},   {800, 600, 800, 100, 4},
    };
    for (const Case& c : cases) {
        JpegFixture f;
        f.width = c.width;
        f.height = c.height;
        // Pixel values are not compared here, so gray data at a low quality serves as well as
        // colour.
        f.components = 1;
        f.quality = 50;
        const std::vector<uint8_t> data = MakeJpeg(f);
        JpegDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder, PlainSettings(c.boxW, c.boxH), 64);
        ASSERT_TRUE(p.complete) << c.width << " for " << c.boxW;
        EXPECT_EQ(decoder.ScaleDenominator(), c.denominator) << c.width << "x" << c.height << " for " << c.boxW << "x" << c.boxH;
        // The denominator is a step on the way; the rows handed out must have the exact fitted
        // size, whatever size libjpeg produced.
        const FittedSize fit = FitSize(c.boxW, c.boxH, c.width, c.height);
        EXPECT_EQ(p.width, fit.width);
        EXPECT_EQ(p.height, fit.height);
    }
}

TEST(JpegDecoder, ReducedDecodeKeepsThePicture) {
    JpegFixture f;
    f.width = 640;
    f.height = 480;
    const std::vector<uint8_t> data = MakeJpeg(f);
    JpegDecoder decoder(data.data(), data.size());
    // 640 / 80 and 480 / 60 are both 8, so the 1/8 decode already has the requested size.
    const DecodedPicture p = DecodePicture(decoder, PlainSettings(80, 60), 8);
    ASSERT_TRUE(p.complete);
    EXPECT_EQ(decoder.ScaleDenominator(), 8);
    ASSERT_EQ(p.width, 80);
    EXPECT_LE(MaxPatternError(p, 3), 16);
}

// Progressive display: pass scans {3, all} at full size, {1, 3, all} at half.
TEST(JpegDecoder, ShowsLargeProgressiveFilesInPasses) {
    JpegFixture f;
    f.width = 1600;
    f.height = 1200;
    f.progressive = true;
    f.quality = 60;
    const std::vector<uint8_t> data = MakeJpeg(f);
    // The 1000 at the end of a scan list stands for the final pass over all scans. The 800 × 600
    // box halves the 1600 × 1200 file, which adds an early pass after scan 1.
    struct Case {
        int boxW, boxH, passes;
        std::vector<int> scans;
    } cases[] = {{0, 0, 2, {3, 1000}}, {800, 600, 3, {1, 3, 1000}}};
    for (const Case& c : cases) {
        JpegDecoder decoder(data.data(), data.size());
        std::vector<int> scans;
        int lastProgress = 0;
        bool monotonic = true;
        bool fullBeforeEnd = false;
        const DecodedPicture p = DecodePicture(decoder, PlainSettings(c.boxW, c.boxH), 100,
                                               [&](ImageDecoder& d, int, const ImageRect*) {
                                                   auto& j = static_cast<JpegDecoder&>(d);
                                                   // The callback can run several times within a pass,
                                                   // so a scan number is noted only when it differs
                                                   // from the last one. The list then holds one entry
                                                   // for each pass shown.
                                                   if (scans.empty() || scans.back() != j.CurrentScan())
                                                       scans.push_back(j.CurrentScan());
                                                   if (d.Progress() < lastProgress) monotonic = false;
                                                   // Progress covers all passes together, and 10000
                                                   // means done. The current scan was added just above,
                                                   // so the size test is false once the last expected
                                                   // pass has begun, and that pass may reach 10000.
                                                   if (d.Progress() >= 10000 && scans.size() < c.scans.size())
                                                       fullBeforeEnd = true;
                                                   lastProgress = d.Progress();
                                               });
        ASSERT_TRUE(p.complete) << c.boxW;
        EXPECT_EQ(decoder.DisplayPasses(), c.passes);
        EXPECT_EQ(scans, c.scans);
        EXPECT_TRUE(monotonic);
        EXPECT_FALSE(fullBeforeEnd);
        EXPECT_LE(MaxPatternError(p, 3), 16);
    }
}

// libjpeg's own one-pass decode of the whole file at 1/scale, as blue,
// green, red rows: the fast integer transform and fancy upsampling the
// decoder asks for.
std::vector<std::vector<uint8_t>> OnePassDecode(const std::vector<uint8_t>& data, int scale) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    // The standard error manager ends the process on a fatal error, so this helper is meant for
    // valid data. It has to be in place before jpeg_create_decompress, which may already report
    // errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    // libjpeg reads straight from this memory, so `data` must stay alive and unchanged until the
    // decode is finished.
    jpeg_mem_src(&c, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&c, TRUE);
    // These settings belong between the two calls: jpeg_read_header resets them to defaults, and
    // jpeg_start_decompress fixes the output size from them.
    c.scale_num = 1;
    c.scale_denom = static_cast<unsigned>(scale);
    c.dct_method = JDCT_IFAST;
    c.do_fancy_upsampling = TRUE;
    c.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    std::vector<std::vector<uint8_t>> rows;
    while (c.output_scanline < c.output_height) {
        // Rows are packed at three bytes per pixel with no padding, so a row's size also tells its
        // width.
        std::vector<uint8_t> row(static_cast<size_t>(c.output_width) * 3);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&c, &r, 1);
        rows.push_back(std::move(row));
    }
    // jpeg_finish_decompress treats unread rows as an error, which is why the loop above runs to
    // the full output height.
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return rows;
}

// Earlier passes may be smoothed; the last one is the file's decode, at
// every scale and however many passes the size and scale give.
TEST(JpegDecoder, LastProgressivePassEqualsAOnePassDecode) {
    // The pass count depends on the scale as well as the size: the 304 × 200 file takes one pass
    // at 1/1 and 1/2 but three at 1/4 and 1/8. The dimensions divide evenly by their scales, so
    // the box equals libjpeg's reduced size and no resampling disturbs the byte comparison.
    struct Case {
        int width, height, scale, passes;
    } cases[] = {
        {304, 200, 1, 1},  {304, 200, 2, 1},   {704, 600, 2, 2},   {1104, 1000, 1, 2},
        {1104, 1000, 2, 3}, {304, 200, 4, 3},  {304, 200, 8, 3},   {1504, 1504, 1, 3},
    };
    // The eight cases use four different sizes. Keeping the encoded files by size means a file is
    // made once and then decoded at several scales.
    std::map<std::pair<int, int>, std::vector<uint8_t>> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at 1/" << c.scale);
        // A new key yields an empty vector, which the test below fills. References into a map stay
        // valid when other keys are added.
        std::vector<uint8_t>& data = files[{c.width, c.height}];
        if (data.empty()) {
            JpegFixture f;
            f.width = c.width;
            f.height = c.height;
            f.progressive = true;
            f.quality = 80;
            f.grain = 24;
            data = MakeJpeg(f);
        }
        JpegDecoder decoder(data.data(), data.size());
        const DecodedPicture p =
            DecodePicture(decoder, PlainSettings(c.width / c.scale, c.height / c.scale), 40);
        ASSERT_TRUE(p.complete) << p.error;
        EXPECT_EQ(decoder.ScaleDenominator(), c.scale);
        EXPECT_EQ(decoder.DisplayPasses(), c.passes);
        const std::vector<std::vector<uint8_t>> expected = OnePassDecode(data, c.scale);
        ASSERT_EQ(p.height, static_cast<int>(expected.size()));
        int differing = 0;
        for (int y = 0; y < p.height; ++y) {
            // The widths must match before std::equal runs, because it reads as many bytes from
            // the decoded row as the expected row holds.
            ASSERT_EQ(p.width * 3, static_cast<int>(expected[y].size()));
            if (!std::equal(expected[y].begin(), expected[y].end(), p.rows[y].begin())) ++differing;
        }
        EXPECT_EQ(differing, 0) << "rows differing from the one-pass decode";
    }
}

// At the fixture's default size a progressive file gets a single pass and must meet the same limit
// of 12 as a baseline file.
TEST(JpegDecoder, SmallProgressiveFilesShowInOnePass) {
    JpegFixture f;
    f.progressive = true;
    const std::vector<uint8_t> data = MakeJpeg(f);
    JpegDecoder decoder(data.data(), data.size());
    const DecodedPicture p = DecodePicture(decoder);
    ASSERT_TRUE(p.complete);
    EXPECT_EQ(decoder.DisplayPasses(), 1);
    EXPECT_LE(MaxPatternError(p, 3), 12);
}

TEST(JpegDecoder, CmykWithAndWithoutAdobeMarkerGiveTheSameColours) {
    // 255 − ink − black, clamped, for blue (yellow), green (magenta), red (cyan).
    const int expected[3] = {255 - kJpegInks[2] - kJpegInks[3], 255 - kJpegInks[1] - kJpegInks[3],
                             255 - kJpegInks[0] - kJpegInks[3]};
    // CMYK files with an Adobe marker conventionally store the inks inverted. The decoder has to
    // take the marker into account for both variants to arrive at the same colours.
    for (bool adobe : {true, false}) {
        JpegFixture f;
        f.components = 4;
        f.adobe = adobe;
        const std::vector<uint8_t> data = MakeJpeg(f);
        JpegDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder);
        ASSERT_TRUE(p.complete) << adobe;
        EXPECT_EQ(p.info.colorClass, 24);
        ASSERT_EQ(p.bits, 24);
        // Channels run blue, green, red, so `expected` takes the inks in reverse order: 2, 1, 0.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p.At(10, 10)[c], expected[c], 3) << "adobe " << adobe << " channel " << c;
    }
}

TEST(JpegDecoder, EveryTruncationDecodesAsFarAsItsDataGoes) {
    JpegFixture baseline, progressive, gray, cmyk, restarts;
    progressive.progressive = true;
    gray.components = 1;
    cmyk.components = 4;
    restarts.restartRows = 1;
    for (const JpegFixture& f : {baseline, progressive, gray, cmyk, restarts}) {
        const std::vector<uint8_t> data = MakeJpeg(f);
        const size_t sos = FindMarker(data, 0xDA);
        ASSERT_GT(sos, 0u);
        // The two length bytes after the marker are big-endian and count themselves but not the
        // marker. A scan header for three components has length 12, so its data starts at sos +
        // 14.
        const size_t scanData = sos + 2 + (size_t(data[sos + 2]) << 8 | data[sos + 3]);
        // Cuts through the headers and the first 16 bytes of scan data are tried one byte at a
        // time, starting with an empty file. After that every fifth length is enough to keep the
        // run short.
        for (size_t length = 0; length < data.size(); length += (length < scanData + 16 ? 1 : 5)) {
            JpegDecoder decoder(data.data(), length);
            const DecodedPicture p = DecodePicture(decoder, 16);
            if (length <= scanData) {
                // A cut inside the first scan header leaves that header unusable.
                EXPECT_TRUE(p.complete || p.error == imgerr::kBadImageHeader || p.error == imgerr::kCannotStart)
                    << "length " << length << " error " << p.error;
            } else if (!f.progressive) {
                // In the single scan libjpeg fills the rest and the picture completes.
                EXPECT_TRUE(p.complete) << "length " << length << " error " << p.error;
            } else {
                // A cut inside a later scan's tables can leave libjpeg unable to go on.
                EXPECT_TRUE(p.complete || p.error == imgerr::kCannotStart || p.error == imgerr::kBadLines)
                    << "length " << length << " error " << p.error;
            }
        }
    }
}

TEST(JpegDecoder, DamagedHeadersAndUndecodableData) {
    const std::vector<uint8_t> small = MakeJpeg(JpegFixture{});
    JpegFixture big;
    big.width = 1600;
    big.height = 1200;
    big.progressive = true;
    big.quality = 30;
    const std::vector<uint8_t> large = MakeJpeg(big);
    JpegFixture smallProgressive;
    smallProgressive.progressive = true;
    const std::vector<uint8_t> smallProg = MakeJpeg(smallProgressive);

    // The offsets count from the 0xFF of a marker. A frame header has its precision at +4 and its
    // height at +5 and +6. A scan header has its component count n at +4, then n pairs of bytes,
    // then the first coefficient of the scan: at +7 for n = 1. Coefficients end at 63, so 70 is
    // impossible.
    struct Case {
        const char* name;
        const std::vector<uint8_t>* base;
        std::function<void(std::vector<uint8_t>&)> damage;
        ImageError error;
    } cases[] = {
        {"no start of image", &small, [](std::vector<uint8_t>& d) { d[1] = 0x00; }, imgerr::kBadImageHeader},
        {"zero height", &small,
         [](std::vector<uint8_t>& d) {
             const size_t sof = FindMarker(d, 0xC0);
             d[sof + 5] = d[sof + 6] = 0;
         },
         imgerr::kBadImageHeader},
        {"12-bit precision", &small, [](std::vector<uint8_t>& d) { d[FindMarker(d, 0xC0) + 4] = 12; },
         imgerr::kBadImageHeader},
        {"header cut before the scan", &small, [](std::vector<uint8_t>& d) { d.resize(FindMarker(d, 0xDA)); },
         imgerr::kBadImageHeader},
        // A later scan with impossible progression parameters: read while
        // starting a one-pass decode, or while showing the passes.
        {"bad later scan, one pass", &smallProg, [](std::vector<uint8_t>& d) { d[FindMarker(d, 0xDA, 3) + 4 + 2 * d[FindMarker(d, 0xDA, 3) + 4] + 1] = 70; },
         imgerr::kCannotStart},
        {"bad later scan, several passes", &large, [](std::vector<uint8_t>& d) { d[FindMarker(d, 0xDA, 4) + 4 + 2 * d[FindMarker(d, 0xDA, 4) + 4] + 1] = 70; },
         imgerr::kBadLines},
    };
    for (const Case& c : cases) {
        // Several cases share one base file, so the damage is done to a copy.
        std::vector<uint8_t> data = *c.base;
        c.damage(data);
        JpegDecoder decoder(data.data(), data.size());
        const DecodedPicture p = DecodePicture(decoder, 100);
        EXPECT_FALSE(p.complete) << c.name;
        EXPECT_EQ(p.error, c.error) << c.name;
    }
}

TEST(JpegDecoder, ReadingPastTheLastRowIsAnInvalidOperation) {
    const std::vector<uint8_t> data = MakeJpeg(JpegFixture{});
    JpegDecoder decoder(data.data(), data.size());
    ASSERT_TRUE(decoder.Open());
    ASSERT_TRUE(decoder.Begin(PlainSettings()));
    // Asking for more rows than the picture has succeeds and delivers those that remain. The next
    // request finds none left and fails, yet Finish still succeeds because the picture was read
    // completely.
    ASSERT_TRUE(decoder.ReadRows(1000, nullptr, nullptr));
    EXPECT_EQ(decoder.Progress(), 10000);
    EXPECT_FALSE(decoder.ReadRows(1, nullptr, nullptr));
    EXPECT_EQ(decoder.LastError(), imgerr::kInvalidOperation);
    EXPECT_TRUE(decoder.Finish());
}

}  // namespace
