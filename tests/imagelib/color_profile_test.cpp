/*
 * Checks that embedded ICC profiles turn decoded JPEG, PNG and TIFF pictures into sRGB, and that
 * unusable ones leave the pixels alone. The fixtures supply tagged files; Decode runs one through
 * its decoder with profiles on or off, and MeanError measures how far the result lies from a known
 * original. Most picture tests look at both settings, since a small error with profiles on proves
 * little unless the error without them is large. Other tests call the profile transform and the
 * joining of JPEG profile chunks directly. Pixels are handled as blue, green, red throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/codecs/jpeg.h"
#include "imagelib/codecs/png.h"
#include "imagelib/codecs/tiff.h"
#include "imagelib/color_profile.h"
#include "imagelib/icc_chunks.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/profile_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Payloads = std::vector<Bytes>;

// Mean error per channel of a tagged picture against its sRGB original: the
// 8-bit round trip through Adobe RGB, and for JPEG the coding of the
// converted pixels besides.
constexpr double kJpegTolerance = 2.5;
// Used for PNG and TIFF. Both tolerances stay well below 4.0, the error an unconverted picture
// must exceed, so no result can count as converted and unconverted at once.
constexpr double kLosslessTolerance = 1.0;

// Mean absolute difference per channel between a 24-bit decode and the
// colours `expected` gives (blue, green, red of pixel x, y).
double MeanError(const DecodedPicture& p, const std::function<void(int, int, uint8_t*)>& expected) {
    // The absolute differences are summed over three channels and averaged: one pixel that is off
    // by 3, 0 and 3 gives 2.0.
    double sum = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint8_t bgr[3];
            expected(x, y, bgr);
            for (int c = 0; c < 3; ++c) sum += std::abs(p.At(x, y)[c] - bgr[c]);
        }
    }
    // An empty picture gets a huge error, so a failed decode cannot pass as a close match. It
    // would pass a check for a large error, which is why callers assert completeness first.
    return p.width > 0 ? sum / (3.0 * p.width * p.height) : 1e9;
}

// The reference is read at each position of p and its size is not compared, so it must be at least
// as large.
double MeanError(const DecodedPicture& p, const DecodedPicture& reference) {
    return MeanError(p, [&](int x, int y, uint8_t* bgr) {
        for (int c = 0; c < 3; ++c) bgr[c] = reference.At(x, y)[c];
    });
}

template <typename Decoder>
DecodedPicture Decode(const Bytes& data, bool colorProfiles = true) {
    // The decoder works on the caller's bytes and ends with this call; only the copied-out picture
    // goes on.
    Decoder decoder(data.data(), data.size());
    DecodeSettings s = PlainSettings();
    s.colorProfiles = colorProfiles;
    return DecodePicture(decoder, s);
}

void PngOriginal(const PngFixture& f, int x, int y, uint8_t* bgr) {
    // Samples come as red, green, blue; 2 - c turns them round, so sample 0 lands in bgr[2].
    for (int c = 0; c < 3; ++c) bgr[2 - c] = static_cast<uint8_t>(PngSample(f, x, y, c));
}

void TiffOriginal(const TiffFixture& f, int x, int y, uint8_t* bgr) {
    for (int c = 0; c < 3; ++c) bgr[2 - c] = static_cast<uint8_t>(TiffSample(f, 0, x, y, c));
}

}  // namespace

TEST(ColorProfile, TransformsOnlyForUsableProfilesThatAreNotSrgb) {
    const Bytes adobe = AdobeRgbProfile(), srgb = SrgbProfile(), gray = GrayProfile(), cmyk = CmykProfile();
    // The broken variants below are cut from these profiles, so an empty one has to stop the test
    // here.
    ASSERT_FALSE(adobe.empty() || srgb.empty() || gray.empty() || cmyk.empty());
    Bytes truncated(adobe.begin(), adobe.begin() + static_cast<std::ptrdiff_t>(adobe.size() / 2));
    Bytes scrambled = adobe;
    // The 128-byte ICC header is left whole and only what follows is damaged, so a check of the
    // header alone would not catch it.
    for (size_t i = 128; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    // Longer than an ICC header, so it cannot be refused for its length alone.
    const Bytes garbage(600, 0x41);
    Bytes unknownSpace = adobe;
    // Bytes 16 to 19 of the header name the colour space of the profile's data.
    std::fill(unknownSpace.begin() + 16, unknownSpace.begin() + 20, 0xFF);
    // The cases hold references, so each profile must be a named local that outlives the table.
    struct Case {
        const char* name;
        const Bytes& profile;
        ProfilePixels pixels;
        bool transform;
    } cases[] = {
        {"adobe rgb", adobe, ProfilePixels::Bgr, true},
        {"cmyk", cmyk, ProfilePixels::Cmyk, true},
        {"cmyk inverted", cmyk, ProfilePixels::CmykInverted, true},
        {"srgb", srgb, ProfilePixels::Bgr, false},
        {"gray", gray, ProfilePixels::Bgr, false},
        {"rgb profile on cmyk", adobe, ProfilePixels::Cmyk, false},
        {"cmyk profile on rgb", cmyk, ProfilePixels::Bgr, false},
        {"truncated", truncated, ProfilePixels::Bgr, false},
        {"scrambled tags", scrambled, ProfilePixels::Bgr, false},
        {"garbage", garbage, ProfilePixels::Bgr, false},
        {"unknown colour space", unknownSpace, ProfilePixels::Bgr, false},
        {"unknown colour space on cmyk", unknownSpace, ProfilePixels::Cmyk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileTransform::Create(c.profile.data(), c.profile.size(), c.pixels) != nullptr, c.transform);
    }
    // The sRGB profile gets no transform because it is recognised, not because it is unreadable.
    EXPECT_TRUE(IsSrgbProfile(srgb.data(), srgb.size()));
    EXPECT_FALSE(IsSrgbProfile(adobe.data(), adobe.size()));
}

// Every way the APP2 sequence can be wrong leaves the picture as if it had
// no profile; the right sequence in any marker order converts it.
TEST(ColorProfile, JpegProfileChunks) {
    const Bytes adobe = AdobeRgbProfile();
    JpegFixture f;
    f.grain = 6;
    // Decoded before the profile is set, so this is the sRGB picture that converted results are
    // measured against.
    const DecodedPicture original = Decode<JpegDecoder>(MakeJpeg(f));
    f.profile = adobe;
    const Bytes tagged = MakeJpeg(f);
    // The same pixels without the markers (MakeJpeg put them right after SOI).
    Bytes convertedPixels = tagged;
    // Starts after the two bytes of SOI and walks over the APP2 markers. A marker's length is
    // big-endian and counts its own two bytes but not the FF E2, so a length of 16 moves on by 18.
    size_t at = 2;
    while (convertedPixels[at] == 0xFF && convertedPixels[at + 1] == 0xE2)
        at += 2 + (static_cast<size_t>(convertedPixels[at + 2]) << 8 | convertedPixels[at + 3]);
    convertedPixels.erase(convertedPixels.begin() + 2, convertedPixels.begin() + static_cast<std::ptrdiff_t>(at));
    const DecodedPicture untagged = Decode<JpegDecoder>(convertedPixels);
    ASSERT_TRUE(original.complete && untagged.complete);
    // The cases below mean something only if the unconverted pixels are clearly off.
    ASSERT_GT(MeanError(untagged, original), 4.0);

    // In each payload a 12-byte signature is followed by the marker's number at 12, the marker
    // count at 13 and profile bytes from 14. Numbers start at 1.
    const Payloads three = IccMarkerPayloads(adobe, 3);
    Payloads reordered = {three[2], three[0], three[1]};
    Payloads missing = {three[0], three[2]};
    Payloads repeated = {three[0], three[1], three[1], three[2]};
    Payloads wrongCount = three;
    // The second marker now says 4 where the other two say 3.
    wrongCount[1][13] = 4;
    Payloads numberZero = three;
    numberZero[0][12] = 0;
    Payloads countZero = IccMarkerPayloads(adobe, 1);
    countZero[0][13] = 0;
    Payloads pastCount = three;
    // There are only three parts, so number 5 lies past the count.
    pastCount[2][12] = 5;
    Payloads truncated = three;
    // The markers are complete in number, but the joined bytes fall 40 short of the size the
    // profile declares in its header.
    truncated[2].resize(truncated[2].size() - 40);
    Payloads trailing = IccMarkerPayloads(adobe, 1);
    trailing[0].insert(trailing[0].end(), 300, 0);
    Payloads badSignature = IccMarkerPayloads(adobe, 1);
    // Offset 36 of the profile holds the signature 'acsp' that every ICC profile carries.
    badSignature[0][14 + 36] = 'x';
    // APP2 is shared with other uses. Neither a foreign payload nor one too short for the
    // signature may disturb the sequence.
    Payloads withOthers = {Bytes{'F', 'P', 'X', 'R', 0, 1}, three[0], Bytes{'I', 'C', 'C'}, three[1], three[2]};
    Bytes hugeSize = adobe;
    // The size is big-endian in the first four bytes, so this declares about 2 GB.
    hugeSize[0] = 0x7F;
    Bytes tiny = {adobe.begin(), adobe.begin() + 100};

    struct Case {
        const char* name;
        Payloads payloads;
        bool converted;
    } cases[] = {
        {"one marker", IccMarkerPayloads(adobe, 1), true},
        {"three markers", three, true},
        {"out of order", reordered, true},
        {"other APP2 markers among them", withOthers, true},
        {"bytes past the declared size", trailing, true},
        {"srgb profile", IccMarkerPayloads(SrgbProfile(), 2), false},
        {"gray profile", IccMarkerPayloads(GrayProfile(), 1), false},
        {"one missing", missing, false},
        {"one repeated", repeated, false},
        {"count changes", wrongCount, false},
        {"number zero", numberZero, false},
        {"count zero", countZero, false},
        {"number past the count", pastCount, false},
        {"last part cut short", truncated, false},
        {"no profile signature", badSignature, false},
        {"declared size past the data", IccMarkerPayloads(hugeSize, 2), false},
        {"shorter than a header", IccMarkerPayloads(tiny, 1), false},
        {"empty payloads", {Bytes{}, Bytes{'I'}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture p = Decode<JpegDecoder>(WithApp2Markers(convertedPixels, c.payloads));
        ASSERT_TRUE(p.complete);
        if (c.converted) {
            EXPECT_LT(MeanError(p, original), kJpegTolerance);
        } else {
            // An unconverted picture must match the untagged one byte for byte; a tolerance would
            // let a slight conversion slip through.
            EXPECT_EQ(p.rows, untagged.rows);
        }
    }
}

// A picture converted into Adobe RGB and tagged comes back close to its
// sRGB original; shown without conversion (the switch off) it is far off.
TEST(ColorProfile, TaggedPicturesDecodeCloseToTheirOriginal) {
    const Bytes adobe = AdobeRgbProfile();
    JpegFixture jf;
    jf.grain = 6;
    const DecodedPicture jpegOriginal = Decode<JpegDecoder>(MakeJpeg(jf));
    jf.profile = adobe;
    PngFixture pf;
    pf.width = 64;
    pf.height = 40;
    PngFixture pfGamma = pf;
    pfGamma.gamma = 0.7;  // a profile stands for the file's gamma
    PngFixture pfInterlaced = pf;
    pfInterlaced.interlaced = true;
    TiffFixture tf;
    tf.samples = 3;
    tf.photometric = 2;
    tf.width = 40;
    // The profile is set only now, after the variants were copied from pf and after the JPEG
    // original was decoded without one.
    for (auto* f : {&pf, &pfGamma, &pfInterlaced}) f->profile = adobe;
    tf.profile = adobe;

    // Each case pairs a decode, which takes the profile switch, with an error measure against its
    // own original. The lambdas capture the fixtures by reference, so these must not change while
    // the cases run.
    struct Case {
        const char* name;
        std::function<DecodedPicture(bool)> decode;
        std::function<double(const DecodedPicture&)> error;
        double tolerance;
    } cases[] = {
        {"jpeg", [&](bool on) { return Decode<JpegDecoder>(MakeJpeg(jf), on); },
         [&](const DecodedPicture& p) { return MeanError(p, jpegOriginal); }, kJpegTolerance},
        {"png", [&](bool on) { return Decode<PngDecoder>(MakePng(pf), on); },
         [&](const DecodedPicture& p) { return MeanError(p, [&](int x, int y, uint8_t* c) { PngOriginal(pf, x, y, c); }); },
         kLosslessTolerance},
        {"png with gAMA", [&](bool on) { return Decode<PngDecoder>(MakePng(pfGamma), on); },
         [&](const DecodedPicture& p) { return MeanError(p, [&](int x, int y, uint8_t* c) { PngOriginal(pf, x, y, c); }); },
         kLosslessTolerance},
        {"interlaced png", [&](bool on) { return Decode<PngDecoder>(MakePng(pfInterlaced), on); },
         [&](const DecodedPicture& p) { return MeanError(p, [&](int x, int y, uint8_t* c) { PngOriginal(pf, x, y, c); }); },
         kLosslessTolerance},
        {"tiff", [&](bool on) { return Decode<TiffDecoder>(MakeTiff(tf), on); },
         [&](const DecodedPicture& p) { return MeanError(p, [&](int x, int y, uint8_t* c) { TiffOriginal(tf, x, y, c); }); },
         kLosslessTolerance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture on = c.decode(true), off = c.decode(false);
        ASSERT_TRUE(on.complete && off.complete);
        ASSERT_EQ(on.bits, 24);
        EXPECT_LT(c.error(on), c.tolerance);
        // With the switch off the Adobe RGB values are shown as they are. This also proves that
        // the fixture really holds converted pixels.
        EXPECT_GT(c.error(off), 4.0);
    }
}

// A JPEG recorded as turned and tagged with a profile comes back both
// upright and converted: the transform runs on the stored rows before they
// are placed.
TEST(ColorProfile, TurnedTaggedJpegDecodesUprightAndConverted) {
    JpegFixture jf;
    jf.grain = 6;
    const DecodedPicture original = Decode<JpegDecoder>(MakeJpeg(jf));
    ASSERT_TRUE(original.complete);
    // The size of the stored picture; Orientation 1, which needs no turning, is left out of the
    // loop.
    const int w = original.width, h = original.height;
    jf.profile = AdobeRgbProfile();
    for (int o = 2; o <= 8; ++o) {
        SCOPED_TRACE(o);
        jf.exifOrientation = o;
        const Bytes bytes = MakeJpeg(jf);
        const DecodedPicture on = Decode<JpegDecoder>(bytes), off = Decode<JpegDecoder>(bytes, false);
        ASSERT_TRUE(on.complete && off.complete);
        ASSERT_EQ(on.bits, 24);
        // Orientations 5 to 8 swap the axes, so width and height change places.
        ASSERT_EQ(on.width, o >= 5 ? h : w);
        ASSERT_EQ(on.height, o >= 5 ? w : h);
        // The stored pixel that shows at upright (ux, uy).
        const auto upright = [&](int ux, int uy, uint8_t* bgr) {
            // For a stored picture 4 wide and 3 high with orientation 6, upright (0, 0) gives x =
            // 0 and y = 2, the stored bottom left corner. With orientation 8 it gives x = 3 and y
            // = 0, the top right one.
            int x = ux, y = uy;
            switch (o) {
                case 2: x = w - 1 - ux; break;
                case 3: x = w - 1 - ux, y = h - 1 - uy; break;
                case 4: y = h - 1 - uy; break;
                case 5: x = uy, y = ux; break;
                case 6: x = uy, y = h - 1 - ux; break;
                case 7: x = w - 1 - uy, y = h - 1 - ux; break;
                case 8: x = w - 1 - uy, y = ux; break;
            }
            std::copy_n(original.At(x, y), 3, bgr);
        };
        EXPECT_LT(MeanError(on, upright), kJpegTolerance);
        // Measured against the upright original, so the error here comes from the missing
        // conversion and not from a wrong turn.
        EXPECT_GT(MeanError(off, upright), 4.0);
    }
}

// A palette picture's colours go through the profile, not its indices.
TEST(ColorProfile, PaletteEntriesThroughTheProfile) {
    PngFixture f;
    // Colour type 3 is a palette picture. Four bits allow 16 entries, and the decoder gives one
    // index per byte, hence the 8 bits checked below.
    f.colorType = 3;
    f.depth = 4;
    f.profile = AdobeRgbProfile();
    const DecodedPicture p = Decode<PngDecoder>(MakePng(f)), raw = Decode<PngDecoder>(MakePng(f), false);
    ASSERT_TRUE(p.complete && raw.complete);
    ASSERT_EQ(p.bits, 8);
    // The rows hold indices, so they must be the same with and without the profile.
    EXPECT_EQ(p.rows, raw.rows);
    ASSERT_EQ(p.palette.size(), 16u);
    int moved = 0;
    for (int i = 0; i < 16; ++i) {
        uint8_t rgb[3];
        PngPaletteEntry(i, rgb);
        // The conversion works on blue, green, red, so the entry is turned round first.
        uint8_t expected[3] = {rgb[2], rgb[1], rgb[0]};
        ConvertToSrgb(f.profile, expected, 1);
        const RgbTriple& got = p.palette[static_cast<size_t>(i)];
        EXPECT_NEAR(got.red, expected[2], 1) << i;
        EXPECT_NEAR(got.green, expected[1], 1) << i;
        EXPECT_NEAR(got.blue, expected[0], 1) << i;
        const RgbTriple& before = raw.palette[static_cast<size_t>(i)];
        // Adds 1 when red and green together moved by more than 4: shifts of 3 and 2 count, 2 and
        // 2 do not.
        moved += std::abs(got.red - before.red) + std::abs(got.green - before.green) > 4;
    }
    // Without this the test could pass on colours that the profile hardly changes.
    EXPECT_GT(moved, 4);
}

// A CMYK profile replaces the plain ink arithmetic, for plain and inverted
// (Adobe-marked) JPEG inks and for TIFF.
TEST(ColorProfile, CmykPicturesThroughTheirProfile) {
    const Bytes cmyk = CmykProfile();
    uint8_t expected[3];
    CmykProfileColor(kJpegInks, expected);
    // Red, green and blue are what cyan, magenta and yellow leave over once black is taken off
    // too, listed here blue first. Yellow 100 and black 50 would give blue 105. Nothing is
    // clamped, so an ink and black together must not exceed 255.
    const int plain[3] = {255 - kJpegInks[2] - kJpegInks[3], 255 - kJpegInks[1] - kJpegInks[3],
                          255 - kJpegInks[0] - kJpegInks[3]};
    for (bool adobe : {true, false}) {
        SCOPED_TRACE(adobe ? "adobe inks" : "plain inks");
        JpegFixture f;
        f.components = 4;
        // Only the way the inks are stored differs; both forms must give the same colours.
        f.adobe = adobe;
        f.profile = cmyk;
        const Bytes data = MakeJpeg(f);
        const DecodedPicture on = Decode<JpegDecoder>(data), off = Decode<JpegDecoder>(data, false);
        ASSERT_TRUE(on.complete && off.complete);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(on.At(10, 10)[c], expected[c], 3) << c;
            EXPECT_NEAR(off.At(10, 10)[c], plain[c], 3) << c;
        }
    }
    TiffFixture t;
    t.samples = 4;
    // Photometric 5 means separated inks, here four samples a pixel: cyan, magenta, yellow and
    // black.
    t.photometric = 5;
    t.profile = cmyk;
    const DecodedPicture p = Decode<TiffDecoder>(MakeTiff(t));
    ASSERT_TRUE(p.complete);
    // The TIFF is compared over the whole picture, with the expected colour worked out from each
    // pixel's own inks.
    const double error = MeanError(p, [&](int x, int y, uint8_t* bgr) {
        uint8_t inks[4];
        for (int s = 0; s < 4; ++s) inks[s] = static_cast<uint8_t>(TiffSample(t, 0, x, y, s));
        CmykProfileColor(inks, bgr);
    });
    EXPECT_LT(error, 2.5);
}

// Curves-and-matrix profiles go through the program's own tables; they agree
// with the library's conversion to within a level everywhere in the cube,
// out-of-gamut colours of a wide working space included.
TEST(ColorProfile, TablesAgreeWithTheLibrary) {
    for (const Bytes& profile : {AdobeRgbProfile(), WideGamutProfile()}) {
        auto transform = ProfileTransform::Create(profile.data(), profile.size(), ProfilePixels::Bgr);
        ASSERT_TRUE(transform);
        EXPECT_TRUE(transform->Tabulated());
        Bytes cube;
        // Steps of 15 reach both 0 and 255, so 18 levels a channel give 5832 colours, the corners
        // of the cube included.
        for (int b = 0; b < 256; b += 15)
            for (int g = 0; g < 256; g += 15)
                for (int r = 0; r < 256; r += 15) cube.insert(cube.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
        Bytes ours = cube, library = cube;
        // Split so that a run of a few pixels is converted too.
        const int count = static_cast<int>(cube.size() / 3);
        // Converts in place, source and destination being the same. Five pixels are 15 bytes, so
        // the second call starts at offset 15 and takes the other 5827.
        transform->Apply(ours.data(), ours.data(), 5);
        transform->Apply(ours.data() + 15, ours.data() + 15, count - 5);
        ConvertToSrgb(profile, library.data(), cube.size() / 3);
        int worst = 0;
        for (size_t i = 0; i < cube.size(); ++i) worst = std::max(worst, std::abs(ours[i] - library[i]));
        EXPECT_LE(worst, 1);
    }
    const Bytes cmyk = CmykProfile();
    // A CMYK profile still gets a transform, but not through the tables; the result is used
    // without a null check, so Create must succeed here.
    EXPECT_FALSE(ProfileTransform::Create(cmyk.data(), cmyk.size(), ProfilePixels::Cmyk)->Tabulated());
}

TEST(ColorProfile, JoinedChunksKeepTheirBytes) {
    const Bytes adobe = AdobeRgbProfile();
    const Payloads parts = IccMarkerPayloads(adobe, 4);
    std::vector<IccChunk> chunks;
    // The parts go in out of order and must be joined by the number each one carries. A chunk
    // takes only a pointer and a size, so parts has to outlive the join.
    for (int i : {3, 1, 0, 2}) chunks.push_back(IccChunk{parts[i].data(), parts[i].size()});
    EXPECT_EQ(JoinIccChunks(chunks), adobe);
    EXPECT_TRUE(JoinIccChunks({}).empty());
}
