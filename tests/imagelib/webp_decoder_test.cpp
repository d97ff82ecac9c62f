// WebP: stills and animations decoded by the program compared with the
// source pictures and, natively, with dwebp's output for the same file;
// broken files fail with the errors a user is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/animation_info.h"
#include "imagelib/codecs/webp.h"
#include "imagelib/image_document.h"
#include "imagelib/probes.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/codec_cases.h"
#include "tests/fixtures/webp_fixtures.h"

namespace {

// Gives the red, green, blue byte order that PageRgb also uses, so the results can be compared
// directly.
std::vector<uint8_t> Flatten(const std::vector<RgbTriple>& pixels) {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 3);
    for (const RgbTriple& p : pixels) out.insert(out.end(), {p.red, p.green, p.blue});
    return out;
}

// The largest difference of any channel; -1 when the sizes differ.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The value -1 lies below any tolerance, so a caller that only tests an upper bound must also
    // test for at least 0.
    if (a.size() != b.size()) return -1;
    int worst = 0;
    // Bytes are promoted to int before the subtraction, so 5 against 250 counts as 245 and does
    // not wrap.
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// A page's main bitmap as red, green, blue, top row first.
std::vector<uint8_t> PageRgb(const ImageDocument& doc, int page) {
    std::vector<uint8_t> out;
    gfx::DibInfo dib;
    // A missing or other than 24-bit bitmap gives an empty vector, which MaxDifference then
    // reports as -1 against a real picture.
    if (!gfx::GetDibInfo(doc.MainBitmap(page), &dib) || !dib.bits || dib.header.bitCount != 24) return out;
    const int height = std::abs(dib.header.height);
    for (int y = 0; y < height; ++y) {
        // A positive DIB height means the bottom row comes first in memory: with 40 rows, output
        // row 0 is read from row 39.
        const int m = dib.header.height > 0 ? height - 1 - y : y;
        const uint8_t* row = static_cast<const uint8_t*>(dib.bits) + static_cast<size_t>(dib.stride) * m;
        // DIB pixels are stored blue, green, red and are turned round here. Rows are found by the
        // stride, so their padding is not copied.
        for (int x = 0; x < dib.header.width; ++x) out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return out;
}

#ifndef _WIN32
// dwebp's decode of a file (optionally resized by libwebp), composited on
// black; empty when dwebp cannot be run.
RgbaPicture Dwebp(const std::vector<uint8_t>& file, const std::string& name, int width = 0, int height = 0) {
    // The name becomes part of both file names, so each caller's name should be distinct.
    const std::string in = FixturePath(name + ".webp");
    const std::string out = FixturePath(name + ".pam");
    RgbaPicture picture;
    if (!WriteFileBytes(in, file)) return picture;
    std::string command = "dwebp -quiet -pam '" + in + "' -o '" + out + "'";
    // A width of 0 leaves out the option and keeps the natural size, whatever the height.
    if (width > 0) command += " -resize " + std::to_string(width) + " " + std::to_string(height);
    if (std::system(command.c_str()) != 0) return picture;
    const std::vector<uint8_t> pam = ReadFileBytes(out);
    const std::string text(pam.begin(), pam.end());
    // The string is built from the whole byte range, so zero bytes among the pixels do not end it.
    // Only the header is read through c_str.
    const size_t end = text.find("ENDHDR\n");
    int w = 0, h = 0, depth = 0;
    if (end == std::string::npos ||
        std::sscanf(text.c_str(), "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d", &w, &h, &depth) != 3 || depth != 4)
        return picture;
    picture.width = w;
    picture.height = h;
    // "ENDHDR" and its newline are 7 bytes; the samples start right after them, four for each
    // pixel.
    picture.rgba.assign(pam.begin() + static_cast<long>(end + 7), pam.end());
    // A sample count that does not fit the header makes the result empty, so the caller sees a
    // wrong width and not a partial picture.
    if (picture.rgba.size() != static_cast<size_t>(w) * h * 4) picture = RgbaPicture{};
    return picture;
}
#endif

TEST(WebpDecoder, StillsMatchTheirSourceAndDwebp) {
    // Lossy and opaque pictures come out of libwebp exactly as dwebp gets
    // them; with alpha the composite on black may round one step apart, and
    // a reduced picture's alpha two (dwebp's samples are un-premultiplied).
    const struct {
        const char* name;
        bool lossless;
        bool alpha;
        int fitWidth, fitHeight;
        int tolerance;
    } cases[] = {
        {"lossy", false, false, 0, 0, 0},           {"lossy-alpha", false, true, 0, 0, 1},
        {"lossless", true, false, 0, 0, 0},         {"lossless-alpha", true, true, 0, 0, 1},
        {"lossy-fitted", false, false, 30, 30, 0},  {"lossless-alpha-fitted", true, true, 40, 17, 2},
    };
    // A row of 67 pixels takes 201 bytes, which a DIB pads to 204, so code that forgets the
    // padding shears the picture.
    constexpr int kWidth = 67, kHeight = 45;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbaPicture source = WebpPattern(kWidth, kHeight, c.alpha);
        const std::vector<uint8_t> file = MakeWebp(source, c.lossless);
        ASSERT_FALSE(file.empty());
        ImageInfo info;
        ASSERT_TRUE(ProbeMemory(file.data(), file.size(), &info));
        EXPECT_EQ(info.kind, kind::kWebp);
        EXPECT_EQ(info.width, kWidth);
        EXPECT_EQ(info.height, kHeight);
        EXPECT_EQ(info.colorClass, 24);

        const DecodedColors decoded = DecodeMemory(kind::kWebp, file, c.fitWidth, c.fitHeight);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        // The box is a limit, not the result: 67 x 45 becomes 30 x 20 in the 30 x 30 box, and 25 x
        // 17 in the 40 x 17 box, where the height decides.
        const FittedSize fitted = FitSize(c.fitWidth, c.fitHeight, kWidth, kHeight);
        EXPECT_EQ(decoded.width, fitted.width);
        EXPECT_EQ(decoded.height, fitted.height);
        const std::vector<uint8_t> pixels = Flatten(decoded.pixels);
        // Only lossless files at full size can be held against the source; lossy coding and
        // scaling change the samples, and those cases rely on dwebp.
        if (c.lossless && c.fitWidth == 0) {
            EXPECT_LE(MaxDifference(pixels, CompositeOnBlack(source)), 1);
        }
#ifndef _WIN32
        const RgbaPicture reference = Dwebp(file, c.name, c.fitWidth ? fitted.width : 0, fitted.height);
        ASSERT_EQ(reference.width, fitted.width) << "dwebp (Debian's webp package) did not decode the file";
        const int difference = MaxDifference(pixels, CompositeOnBlack(reference));
        // Differing sizes give -1, which the upper bound alone would accept.
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
#endif
    }
}

TEST(WebpDecoder, AnimationFramesAreComposedPagesWithTheirDelays) {
    constexpr int kWidth = 48, kHeight = 40;
    std::vector<WebpFrame> frames(3);
    // Durations are given in milliseconds, while the loaded animation is expected to report
    // hundredths of a second: 100, 250 and 70 become 10, 25 and 7.
    frames[0] = {WebpPattern(kWidth, kHeight, false), 100};
    // A small change: the encoder stores only its rectangle, blended or not.
    frames[1] = {frames[0].picture, 250};
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x) std::memcpy(&frames[1].picture.rgba[(y * kWidth + x) * 4], "\x10\x20\xf0\xff", 4);
    // Pixels becoming clear again: what was there must not show through.
    frames[2] = {frames[1].picture, 70};
    // Rows 20 to 35 held the opaque pattern in both earlier frames, so a decoder that merely
    // blends would keep showing it instead of black.
    for (int y = 20; y < 36; ++y)
        for (int x = 4; x < 24; ++x) std::memcpy(&frames[2].picture.rgba[(y * kWidth + x) * 4], "\x00\x00\x00\x00", 4);
    const std::vector<uint8_t> file = MakeAnimatedWebp(frames, true, 3);
    ASSERT_FALSE(file.empty());

    ImageDocument doc(file.data(), file.size());
    // Counting comes before any load: kind and page count must be known without decoding the
    // frames.
    ASSERT_TRUE(doc.CountPages());
    EXPECT_EQ(doc.Kind(), kind::kWebp);
    EXPECT_EQ(doc.PageCount(), 3);
    LoadRequest request;
    request.allPages = 1;
    ASSERT_TRUE(doc.LoadAll(request)) << doc.LastError();
    // Loading each page must leave the first one current, not the last one decoded.
    EXPECT_EQ(doc.CurrentPageIndex(), 0);
    ASSERT_EQ(doc.PageCount(), 3);
    // The cast gives null when the document carries another kind of animation data, so it is
    // checked before use.
    const auto* animation = dynamic_cast<const AnimationInfo*>(doc.Animation());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 3);
    EXPECT_EQ(animation->loopCount, 3);
    EXPECT_EQ(animation->screen.width, kWidth);
    const int delays[] = {10, 25, 7};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(animation->ControlOf(i), nullptr);
        EXPECT_EQ(animation->ControlOf(i)->delay, delays[i]);
        const std::vector<uint8_t> page = PageRgb(doc, i);
        // No difference is allowed: the frames are lossless and their pixels either opaque or
        // fully clear, so compositing on black needs no rounding.
        EXPECT_EQ(MaxDifference(page, CompositeOnBlack(frames[static_cast<size_t>(i)].picture)), 0);
#ifndef _WIN32
        // The frame as a still of its own, decoded by dwebp.
        const RgbaPicture still = Dwebp(MakeWebp(frames[static_cast<size_t>(i)].picture, true),
                                        "frame" + std::to_string(i));
        EXPECT_EQ(MaxDifference(page, CompositeOnBlack(still)), 0);
#endif
    }

    // One decoder asked for the last page, then the first, then the last again.
    auto decoder = MemoryDecoder(kind::kWebp, file);
    ASSERT_TRUE(decoder->Open());
    // Frames may build on earlier ones, so going from page 2 back to 0 cannot reuse the canvas
    // left behind. The second visit to page 2 must give the same result as the first.
    for (int page : {2, 0, 2, 1}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(decoder->SelectPage(page));
        DecodeSettings settings;
        settings.displayBits = 24;
        ASSERT_TRUE(decoder->Begin(settings));
        while (decoder->Progress() < 10000) ASSERT_TRUE(decoder->ReadRows(9, nullptr, nullptr));
        // The pixels are taken before EndDecode closes this page's decode. Each pass runs from
        // SelectPage to EndDecode on the same decoder.
        EXPECT_EQ(Flatten(BitmapPixels(*decoder)), CompositeOnBlack(frames[static_cast<size_t>(page)].picture));
        decoder->EndDecode();
    }
    EXPECT_FALSE(decoder->SelectPage(3));
    EXPECT_EQ(decoder->LastError(), imgerr::kNoSuchPage);
}

TEST(WebpDecoder, BrokenFilesFailWithAClearError) {
    const std::vector<uint8_t> lossy = MakeWebp(WebpPattern(64, 64, false), false);
    const std::vector<uint8_t> lossless = MakeWebp(WebpPattern(64, 64, true), true);
    const std::vector<uint8_t> animated = MakeAnimatedWebp(
        {{WebpPattern(32, 32, false, 0), 50}, {WebpPattern(32, 32, false, 1), 50}}, true);
    // The count must not exceed the file's size; the copy is exactly that long.
    auto cut = [](std::vector<uint8_t> f, size_t n) { return std::vector<uint8_t>(f.begin(), f.begin() + static_cast<long>(n)); };
    // Fills the coded data of the nth VP8L chunk (after its 5-byte header).
    auto poke = [](std::vector<uint8_t> f, int nth) {
        size_t at = 0;
        for (int i = 0; i <= nth; ++i) {
            static const char kTag[] = "VP8L";
            // The search resumes behind the previous tag, so nth counts from 0. The end kTag + 4
            // leaves out the string's closing zero.
            const auto tag = std::search(f.begin() + static_cast<long>(at), f.end(), kTag, kTag + 4);
            if (tag == f.end()) return std::vector<uint8_t>{};
            at = static_cast<size_t>(tag - f.begin()) + 4;
        }
        // The chunk size follows the tag in little-endian order; its three low bytes are enough
        // for these small files.
        const size_t size = f[at] | (f[at + 1] << 8) | (f[at + 2] << 16);
        // The data starts 4 bytes after the size field and its first 5 bytes are kept: of a
        // 100-byte chunk, 95 are overwritten. With the header valid, the failure comes from the
        // coded data.
        std::fill(f.begin() + static_cast<long>(at + 4 + 5), f.begin() + static_cast<long>(at + 4 + size), 0xFF);
        return f;
    };
    auto canvas = [](std::vector<uint8_t> f) {
        // VP8X canvas fields at 24..29: 16384 x 16384.
        const uint8_t big[6] = {0xFF, 0x3F, 0x00, 0xFF, 0x3F, 0x00};
        // Each field is 24 bits, low byte first, and holds the size minus one: 0x3FFF is 16383 and
        // means 16384.
        std::memcpy(f.data() + 24, big, 6);
        return f;
    };
    // The stage tells how far loading gets. The same damage stops a still at its lines but an
    // animation already at Begin, and a cut animation fails at its header while a cut still passes
    // that stage.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        FailStage stage;
        ImageError error;
    } cases[] = {
        {"no RIFF", cut(lossy, 11), FailStage::Header, imgerr::kBadImageHeader},
        {"not WEBP", [&] { auto f = lossy; f[8] = 'X'; return f; }(), FailStage::Header, imgerr::kBadImageHeader},
        {"lossy half", cut(lossy, lossy.size() / 2), FailStage::Lines, imgerr::kTruncated},
        {"lossless half", cut(lossless, lossless.size() / 2), FailStage::Lines, imgerr::kTruncated},
        {"lossless codes broken", poke(lossless, 0), FailStage::Lines, imgerr::kBadLines},
        {"animation cut", cut(animated, animated.size() - 20), FailStage::Header, imgerr::kTruncated},
        {"animation chunk size broken", [&] { auto f = animated; f[16] = 0xFF; f[17] = 0xFF; return f; }(),
         FailStage::Header, imgerr::kBadImageHeader},
        {"animation frame broken", poke(animated, 0), FailStage::Begin, imgerr::kBadLines},
        {"animation canvas too large", canvas(animated), FailStage::Begin, imgerr::kCannotStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedColors decoded = DecodeMemory(kind::kWebp, c.file);
        EXPECT_FALSE(decoded.ok);
        // The stages are compared as ints so that a mismatch is printed as plain numbers.
        EXPECT_EQ(static_cast<int>(decoded.stage), static_cast<int>(c.stage));
        EXPECT_EQ(decoded.error, c.error) << ErrorText(decoded.error);
    }

    // Every prefix either decodes or stops with an error; none crashes.
    for (const std::vector<uint8_t>* file : {&lossless, &animated}) {
        // Starts with an empty input. Lengths go up in steps of 7, so the cuts fall at varying
        // places within the chunks.
        for (size_t n = 0; n <= file->size(); n += 7) {
            // The prefix is a vector of its own, so reading beyond it leaves the allocation, where
            // a memory checker can notice.
            const std::vector<uint8_t> prefix = cut(*file, n);
            const DecodedColors decoded = DecodeMemory(kind::kWebp, prefix);
            if (!decoded.ok) {
                // A failed decode must also say why; failing with no error set counts as a fault.
                EXPECT_NE(decoded.error, imgerr::kNone) << n;
            }
        }
    }
}

}  // namespace
