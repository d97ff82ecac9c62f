// Decodes of public conformance images checked against their own reference
// pixels, or against the same picture stored another way. The image sets sit
// beside the project tree; without them the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image_document.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/imagelib/decoder_test_support.h"

namespace {

// After a successful Decode or ReadPnm, rgb holds exactly width × height × 3 bytes with no row
// padding. MaxDifference relies on that to compare two pictures byte by byte.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first, red-green-blue
};

std::string Corpus(const std::string& name) { return std::string(PIXORA_SOURCE_DIR) + "/../shared/corpora/" + name; }

// The README stands in for the whole image set. If it is present but one image is not, the tests
// run instead of skipping.
bool HaveCorpus() {
    std::ifstream probe(Corpus("README.md"));
    return probe.good();
}

// Full-size decode of one page at 24 bits, undithered.
bool Decode(const std::string& name, int page, Picture* out) {
    ImageDocument doc(Corpus(name).c_str());
    LoadRequest request;
    request.displayBits = 24;
    request.ditherMode = 0;
    // Later pages are requested only when one of them is wanted, so a page 0 case does not ask for
    // the rest of the file.
    request.allPages = page > 0;
    if (!doc.LoadAll(request)) return false;
    const ImagePage* p = doc.Page(page);
    if (!p) return false;
    const decoder_test::Pixels px = decoder_test::Read(p->mainBitmap);
    if (!px.ok) return false;
    // Pixels of 8 bits or fewer are indices. The bitmap's own colour table is used first, and the
    // page's palette only when that table is empty, its entries reordered to the blue, green, red
    // layout of RgbQuad.
    std::vector<RgbQuad> table;
    if (px.Bits() <= 8) {
        table = decoder_test::ColorTable(p->mainBitmap, 1 << px.Bits());
        if (table.empty())
            for (const RgbTriple& c : decoder_test::PaletteEntries(p->palette))
                table.push_back(RgbQuad{c.blue, c.green, c.red, 0});
    }
    out->width = px.Width();
    out->height = px.Height();
    out->rgb.clear();
    // Rows are appended in the order of y, so Row(0) has to be the top row for the result to line
    // up with the references.
    for (int y = 0; y < out->height; ++y) {
        const uint8_t* row = px.Row(y);
        for (int x = 0; x < out->width; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            if (px.Bits() >= 24) {
                // The product is formed before the division: at 24 bits, x = 5 gives 5 × 24 / 8 =
                // byte 15. At 32 bits the step is 4 bytes and the fourth is ignored, which lets
                // 24-bit and 32-bit versions of a picture compare equal.
                const uint8_t* s = row + x * px.Bits() / 8;
                b = s[0], g = s[1], r = s[2];
            } else if (px.Bits() <= 8) {
                const int perByte = 8 / px.Bits();
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 reads
                // byte 1 with a shift of (2 - 1 - 1) × 4 = 0, the low half; x = 2 shifts by 4 and
                // reads the high half.
                const int v = (row[x / perByte] >> ((perByte - 1 - x % perByte) * px.Bits())) & ((1 << px.Bits()) - 1);
                // An index beyond the table leaves the pixel black rather than reading past the
                // end.
                if (static_cast<size_t>(v) < table.size()) r = table[v].red, g = table[v].green, b = table[v].blue;
            } else {
                // Depths between 9 and 23 bits are not unpacked, so such a bitmap counts as a
                // failed decode.
                return false;
            }
            out->rgb.insert(out->rgb.end(), {r, g, b});
        }
    }
    return true;
}

// Binary PNM (P4, P5, P6; 16-bit samples rounded to 8 bits).
bool ReadPnm(const std::string& name, Picture* out) {
    const std::vector<uint8_t> d = ReadFileBytes(Corpus(name));
    size_t i = 0;
    // Skips whitespace and # comments, then returns the characters up to the next whitespace, or
    // an empty string at the end of the data. It advances the shared i and leaves it on the byte
    // that ended the token, so the calls must follow the order of the header fields.
    auto next = [&]() {
        for (;;) {
            while (i < d.size() && std::isspace(d[i])) ++i;
            if (i < d.size() && d[i] == '#') {
                while (i < d.size() && d[i] != '\n') ++i;
                continue;
            }
            break;
        }
        std::string token;
        while (i < d.size() && !std::isspace(d[i])) token += static_cast<char>(d[i++]);
        return token;
    };
    const std::string magic = next();
    out->width = std::atoi(next().c_str());
    out->height = std::atoi(next().c_str());
    // A P4 header has no maximum field; calling next() for it would consume pixel data.
    const int maximum = magic == "P4" ? 1 : std::atoi(next().c_str());
    // Exactly one whitespace byte separates header and pixels. Skipping more would be wrong,
    // because a pixel byte can itself have the value of a space or newline. With empty data, i
    // becomes 1 here and the length check below returns false.
    ++i;
    const size_t count = static_cast<size_t>(out->width) * out->height;
    out->rgb.clear();
    if (magic == "P4") {
        // P4 rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
        const size_t stride = (out->width + 7) / 8;
        if (d.size() < i + stride * out->height) return false;
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x) {
                // In P4 a set bit is black, and the highest bit comes first: x = 10 reads bit 5 of
                // the row's byte 1.
                const uint8_t v = (d[i + y * stride + x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                out->rgb.insert(out->rgb.end(), {v, v, v});
            }
        return true;
    }
    const size_t channels = magic == "P6" ? 3 : 1;
    const size_t bytes = maximum > 255 ? 2 : 1;
    if (d.size() < i + count * channels * bytes) return false;
    for (size_t k = 0; k < count * channels; ++k) {
        const uint8_t* s = &d[i + k * bytes];
        // Two-byte samples are stored high byte first. 0x1280 plus 128 is 0x1300, which shifts
        // down to 19; 0xFFFF would round up to 256, hence the cap at 255.
        const uint8_t v = bytes == 1 ? s[0] : static_cast<uint8_t>(std::min(255, ((s[0] << 8 | s[1]) + 128) >> 8));
        // A gray sample is written three times, so gray and colour files both end up with three
        // bytes per pixel.
        out->rgb.insert(out->rgb.end(), channels == 3 ? 1 : 3, v);
    }
    return true;
}

// Largest channel difference; -1 when the sizes differ.
int MaxDifference(const Picture& a, const Picture& b) {
    // The rgb lengths are compared as well, since a raw reference may be shorter or longer than
    // its stated size. The -1 fails the callers' check for 0.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
    int worst = 0;
    for (size_t k = 0; k < a.rgb.size(); ++k) worst = std::max(worst, std::abs(a.rgb[k] - b.rgb[k]));
    return worst;
}

// This is a macro because GTEST_SKIP returns from the function it appears in; inside a helper it
// would not leave the test body.
#define REQUIRE_CORPUS() \
    if (!HaveCorpus()) GTEST_SKIP() << "conformance images not present"

TEST(CorpusRegression, GifFramesMatchTheirRawReferences) {
    REQUIRE_CORPUS();
    // Single pictures, and the last frame of an animation that only adds to
    // its screen (so the reference's plain overdraw agrees with composition).
    const struct {
        const char* name;
        int page;
        const char* reference;
    } cases[] = {
        {"gif/giflib/pic/gifgrid.gif", 0, "gif/giflib/tests/gifgrid.rgb"},
        {"gif/giflib/pic/porsche.gif", 0, "gif/giflib/tests/porsche.rgb"},
        {"gif/giflib/pic/solid2.gif", 0, "gif/giflib/tests/solid2.rgb"},
        {"gif/giflib/pic/treescap.gif", 0, "gif/giflib/tests/treescap.rgb"},
        {"gif/giflib/pic/treescap-interlaced.gif", 0, "gif/giflib/tests/treescap-interlaced.rgb"},
        {"gif/giflib/pic/x-trans.gif", 0, "gif/giflib/tests/x-trans.rgb"},
        {"gif/giflib/pic/fire.gif", 32, "gif/giflib/tests/fire.rgb"},
    };
    for (const auto& c : cases) {
        Picture got;
        ASSERT_TRUE(Decode(c.name, c.page, &got)) << c.name;
        // The raw references carry no dimensions, so the decoded ones are borrowed. A decode with
        // a different pixel count still fails, through the length check in MaxDifference.
        Picture want{got.width, got.height, ReadFileBytes(Corpus(c.reference))};
        EXPECT_EQ(MaxDifference(got, want), 0) << c.name;
    }
}

TEST(CorpusRegression, TiffMatchesItsPnmReferences) {
    REQUIRE_CORPUS();
    // The two arrays are matched by index. For the 16-bit file, a difference of 0 requires the
    // decoder to reduce samples to the same values as ReadPnm's rounding.
    const char* names[] = {"minisblack-1c-8b", "miniswhite-1c-1b", "rgb-3c-8b", "rgb-3c-16b"};
    const char* extensions[] = {".pgm", ".pbm", ".ppm", ".ppm"};
    for (int k = 0; k < 4; ++k) {
        const std::string base = std::string("tiff/libtiff/") + names[k];
        Picture got, want;
        ASSERT_TRUE(Decode(base + ".tiff", 0, &got)) << base;
        ASSERT_TRUE(ReadPnm(base + extensions[k], &want)) << base;
        EXPECT_EQ(MaxDifference(got, want), 0) << base;
    }
}

TEST(CorpusRegression, LowDepthGrayWithGammaKeepsEveryLevel) {
    REQUIRE_CORPUS();
    // gAMA 1.0 on a 2.2 screen: level v of max shows as 255 × (v / max)^(1 / 2.2).
    struct Case {
        const char* name;
        // This can be less than maximum + 1: the 4-bit pictures contain only 0 to 14, so their
        // brightest expected value is 255 × (14 / 15)^(1 / 2.2), about 247.
        int levels;  // stored: 0 .. levels - 1
        int maximum;
    } cases[] = {{"png/pngsuite/basn0g02.png", 4, 3},
                 {"png/pngsuite/basn0g04.png", 15, 15},
                 {"png/pngsuite/basi0g04.png", 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        ASSERT_TRUE(Decode(c.name, 0, &p));
        std::vector<int> seen;
        // The pictures are gray, so the red byte of each pixel is enough.
        for (size_t k = 0; k < p.rgb.size(); k += 3) seen.push_back(p.rgb[k]);
        // std::unique drops only adjacent duplicates, so sorting must come first. It also puts the
        // level for v at seen[v], because the gamma curve rises with v.
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        // Two levels merged into one value would fail here, and stopping keeps the loop below from
        // indexing past the end of seen.
        ASSERT_EQ(seen.size(), static_cast<size_t>(c.levels));
        for (int v = 0; v < c.levels; ++v)
            EXPECT_NEAR(seen[v], 255 * std::pow(v / double(c.maximum), 1 / 2.2), 1.0) << v;
    }
}

TEST(CorpusRegression, OnePictureStoredDifferentlyDecodesAlike) {
    REQUIRE_CORPUS();
    // Neither side of a pair is a reference: the test shows that two decodes agree, not that
    // either is correct.
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"tga/truevision/ubw8.tga", "tga/truevision/cbw8.tga"},
        {"tga/truevision/ucm8.tga", "tga/truevision/ccm8.tga"},
        {"tga/truevision/utc16.tga", "tga/truevision/ctc16.tga"},
        {"tga/truevision/utc24.tga", "tga/truevision/ctc24.tga"},
        {"tga/truevision/utc32.tga", "tga/truevision/ctc32.tga"},
        {"tga/truevision/utc24.tga", "tga/truevision/utc32.tga"},
        {"misc/sdl2-image/sample.png", "misc/sdl2-image/sample.pcx"},
        {"misc/sdl2-image/sample.png", "misc/sdl2-image/sample.tga"},
        {"misc/sdl2-image/sample.png", "misc/sdl2-image/sample.tif"},
    };
    // Each compressed file is paired with the raw file of the same pixel kind, which adds 5 × 3 =
    // 15 pairs.
    for (const char* kind : {"grayscale8", "monob", "pal8", "rgb24", "rgba"})
        for (const char* compression : {"deflate", "lzw", "packbits"})
            pairs.emplace_back(std::string("tiff/zigimg/sample-") + kind + "-raw.tiff",
                               std::string("tiff/zigimg/sample-") + kind + "-" + compression + ".tiff");
    // Adam7 against the same picture stored line by line.
    for (const char* png : {"0g01", "0g02", "0g04", "0g08", "0g16", "2c08", "2c16", "3p01", "3p02", "3p04", "3p08",
                            "4a08", "4a16", "6a08", "6a16"})
        pairs.emplace_back(std::string("png/pngsuite/basn") + png + ".png", std::string("png/pngsuite/basi") + png + ".png");
    for (const auto& p : pairs) {
        Picture a, b;
        ASSERT_TRUE(Decode(p.first, 0, &a)) << p.first;
        ASSERT_TRUE(Decode(p.second, 0, &b)) << p.second;
        EXPECT_EQ(MaxDifference(a, b), 0) << p.first << " / " << p.second;
    }
}

TEST(CorpusRegression, FilesOutsideTheFormatsAreRefused) {
    REQUIRE_CORPUS();
    std::vector<std::string> names = {
        "iff/zigimg/sample-8bit.acbm",                    // not an ILBM or PBM form
        "iff/zigimg/sample-ilbm-4bit-compressed-atari.iff",  // compression 2
        "tiff/libtiff/deflate-last-strip-extra-data.tiff",   // compression 8
        "psd/psd-tools/16bit5x5.psd",                      // 16-bit channels
        "png/libpng-contrib/testpngs/crashers/badcrc.png",
    };
    for (const char* x : {"xc1n0g08", "xc9n2c08", "xcrn0g04", "xcsn0g01", "xd0n2c08", "xd3n2c08", "xd9n2c08",
                          "xdtn0g01", "xhdn0g08", "xlfn0g04", "xs1n0g01", "xs2n0g01", "xs4n0g01", "xs7n0g01"})
        names.push_back(std::string("png/pngsuite/") + x + ".png");
    for (const std::string& name : names) {
        Picture got;
        // Decode returns false alike for a failed load, an absent page or an unsupported bitmap,
        // so this does not show which step refused the file.
        EXPECT_FALSE(Decode(name, 0, &got)) << name;
    }
}

}  // namespace
