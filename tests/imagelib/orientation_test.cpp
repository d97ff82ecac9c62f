// Recorded orientations: the Exif reader over good and broken blocks, and
// JPEG and TIFF pictures turned upright through the pipeline, checked against
// a model of the eight placements and against ImageMagick's -auto-orient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/codec_table.h"
#include "imagelib/exif_orientation.h"
#include "imagelib/image_document.h"
#include "imagelib/probes.h"
#include "tests/fixtures/exif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

namespace {

// ---- Exif reader ----

void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Low byte first, so an edited field reads correctly in a little-endian block, the byte order
    // MakeExifBlock(6) gives the table below. Two bytes change and no more: in a four-byte field
    // such as the IFD offset the upper half keeps its old value.
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// One edit of an intact block that records orientation 6, with the status and the orientation the
// reader must then report. Each row with a status other than kFound expects orientation 1, so a
// caller that ignores the status still shows the picture as stored.
struct ExifCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
    ExifStatus status;
    int orientation;
};

TEST(ExifReader, ReadsTheOrientationOrSaysWhyNot) {
    // Start of the 12-byte directory entry: tag at +0, type at +2, count at +4, value at +8. The
    // edits below use these offsets.
    const size_t entry = kExifOrientationEntry;
    // Each row breaks one thing. A count of 0xFFFF still finds 6, since the tag is reached before
    // the bytes run out, while a count of 1 finds nothing because the orientation is not the first
    // entry. The 4 GB row sets the top byte of the IFD offset, giving at least 0xFF000000, where
    // adding to the offset in 32 bits could wrap around.
    const ExifCase cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, ExifStatus::kFound, 6},
        {"value 1", [&](std::vector<uint8_t>& b) { Set16(b, entry + 8, 1); }, ExifStatus::kFound, 1},
        {"value 0", [&](std::vector<uint8_t>& b) { Set16(b, entry + 8, 0); }, ExifStatus::kOutOfRange, 1},
        {"value 9", [&](std::vector<uint8_t>& b) { Set16(b, entry + 8, 9); }, ExifStatus::kOutOfRange, 1},
        {"value 65535", [&](std::vector<uint8_t>& b) { Set16(b, entry + 8, 0xFFFF); }, ExifStatus::kOutOfRange, 1},
        {"no signature", [](std::vector<uint8_t>& b) { b[4] = 'X'; }, ExifStatus::kNotExif, 1},
        {"byte order XX", [](std::vector<uint8_t>& b) { b[kExifTiffStart] = 'X'; }, ExifStatus::kBadHeader, 1},
        {"mixed byte order", [](std::vector<uint8_t>& b) { b[kExifTiffStart + 1] = 'M'; }, ExifStatus::kBadHeader, 1},
        {"not 42", [](std::vector<uint8_t>& b) { Set16(b, kExifTiffStart + 2, 43); }, ExifStatus::kBadHeader, 1},
        {"IFD inside the header", [](std::vector<uint8_t>& b) { Set16(b, kExifTiffStart + 4, 4); },
         ExifStatus::kTruncated, 1},
        {"IFD past the end", [](std::vector<uint8_t>& b) { Set16(b, kExifTiffStart + 4, 0xFFF0); },
         ExifStatus::kTruncated, 1},
        {"IFD at 4 GB", [](std::vector<uint8_t>& b) { b[kExifTiffStart + 7] = 0xFF; }, ExifStatus::kTruncated, 1},
        {"more entries than bytes", [](std::vector<uint8_t>& b) { Set16(b, kExifIfdStart, 0xFFFF); },
         ExifStatus::kFound, 6},
        {"entries cut before the tag", [](std::vector<uint8_t>& b) { b.resize(kExifOrientationEntry + 6); },
         ExifStatus::kTruncated, 1},
        {"one entry only", [](std::vector<uint8_t>& b) { Set16(b, kExifIfdStart, 1); }, ExifStatus::kNoOrientation, 1},
        {"no entries", [](std::vector<uint8_t>& b) { Set16(b, kExifIfdStart, 0); }, ExifStatus::kNoOrientation, 1},
        {"LONG type", [&](std::vector<uint8_t>& b) { Set16(b, entry + 2, 4); }, ExifStatus::kNoOrientation, 1},
        {"two values", [&](std::vector<uint8_t>& b) { Set16(b, entry + 4, 2); }, ExifStatus::kNoOrientation, 1},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(kExifTiffStart + 4); }, ExifStatus::kTruncated, 1},
        {"signature only", [](std::vector<uint8_t>& b) { b.resize(kExifTiffStart); }, ExifStatus::kTruncated, 1},
    };
    for (const ExifCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh block for each case, so that one edit does not carry over into the next.
        std::vector<uint8_t> block = MakeExifBlock(6);
        c.mutate(block);
        // No case expects -1, so a reader that returned a failure without writing its result would
        // be noticed here.
        int orientation = -1;
        EXPECT_EQ(ReadExifOrientation(block.data(), block.size(), &orientation), c.status);
        EXPECT_EQ(orientation, c.orientation);
    }
}

// Runs all eight values in both byte orders, then cuts a block at each possible length. The value
// 3 is used for the cuts because it differs from the fallback 1, which lets the orientation tell a
// found entry from a missing one.
TEST(ExifReader, ReadsBothByteOrdersAndEveryPrefixSafely) {
    for (bool be : {false, true}) {
        for (int value = 1; value <= 8; ++value) {
            const std::vector<uint8_t> block = MakeExifBlock(value, be);
            int orientation = 0;
            EXPECT_EQ(ReadExifOrientation(block.data(), block.size(), &orientation), ExifStatus::kFound);
            EXPECT_EQ(orientation, value) << be;
        }
        // A prefix is found only once it holds the whole Orientation entry.
        const std::vector<uint8_t> block = MakeExifBlock(3, be);
        for (size_t n = 0; n <= block.size(); ++n) {
            // The prefix is copied into a vector of its own length, so a read past n leaves the
            // allocation and a memory checker can see it. Reading from the longer block would hide
            // that.
            std::vector<uint8_t> prefix(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
            int orientation = 0;
            const ExifStatus status = ReadExifOrientation(prefix.data(), n, &orientation);
            // An entry takes 12 bytes. One byte less must already count as not found, even if the
            // value itself lies inside the prefix.
            const bool whole = n >= kExifOrientationEntry + 12;
            EXPECT_EQ(status == ExifStatus::kFound, whole) << n;
            EXPECT_EQ(orientation, whole ? 3 : 1) << n;
        }
    }
    int orientation = 0;
    // An empty block has no signature to compare, so the answer is kNotExif and not kTruncated.
    EXPECT_EQ(ReadExifOrientation(nullptr, 0, &orientation), ExifStatus::kNotExif);
}

// ---- Pictures ----

// A decoded picture as red, green, blue, top row first.
struct Rgb {
    int width = 0;
    int height = 0;
    // Three bytes a pixel without padding between rows, so the size is width × height × 3 and two
    // pictures of equal size can be compared byte by byte.
    std::vector<uint8_t> px;
    // No bounds check: x and y must lie inside the picture. The cast comes before the
    // multiplication so that the offset is worked out in size_t and not in int.
    const uint8_t* At(int x, int y) const { return px.data() + (static_cast<size_t>(y) * width + x) * 3; }
    uint8_t* At(int x, int y) { return px.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Brings decoded rows of 24, 8 or 1 bit to one form, so that the comparisons below need not know
// the depth. A picture that failed to decode has width 0 and becomes an empty Rgb.
Rgb ToRgb(const DecodedPicture& p) {
    Rgb out{p.width, p.height, std::vector<uint8_t>(static_cast<size_t>(p.width) * p.height * 3)};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint8_t* o = out.At(x, y);
            const uint8_t* row = p.rows[static_cast<size_t>(y)].data();
            if (p.bits == 24) {
                // Rows hold blue, green, red, so the first and third bytes change places.
                o[0] = row[3 * x + 2], o[1] = row[3 * x + 1], o[2] = row[3 * x];
                continue;
            }
            // At 1 bit the leftmost pixel is the highest bit of its byte: x = 10 is in byte 1,
            // shifted right by 7 - 2 = 5. Otherwise each byte is a palette index.
            const int index = p.bits == 1 ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x];
            // at() throws on an index beyond the palette, so a bad index fails the test instead of
            // reading stray memory.
            const RgbTriple c = p.palette.at(static_cast<size_t>(index));
            o[0] = c.red, o[1] = c.green, o[2] = c.blue;
        }
    }
    return out;
}

// Where stored pixel (x, y) of a w × h picture shows in the upright one.
void Place(int o, int x, int y, int w, int h, int* ux, int* uy) {
    // For a 64 × 48 picture with orientation 6, stored (0, 0) goes to (47, 0), the top right
    // corner, and stored (63, 0) goes to (47, 63) below it: a quarter turn clockwise. Orientations
    // 5 to 8 swap the axes, so ux then ranges over h and uy over w. Values 0 and 1 take the
    // default and stay in place.
    switch (o) {
        case 2: *ux = w - 1 - x, *uy = y; break;
        case 3: *ux = w - 1 - x, *uy = h - 1 - y; break;
        case 4: *ux = x, *uy = h - 1 - y; break;
        case 5: *ux = y, *uy = x; break;
        case 6: *ux = h - 1 - y, *uy = x; break;
        case 7: *ux = h - 1 - y, *uy = w - 1 - x; break;
        case 8: *ux = y, *uy = w - 1 - x; break;
        default: *ux = x, *uy = y; break;
    }
}

// Builds the picture the decoder should deliver by moving each stored pixel to the position Place
// gives. Place maps the stored pixels one to one, so each output pixel is written exactly once and
// none keeps its initial 0.
Rgb Upright(const Rgb& stored, int o) {
    Rgb out;
    out.width = o >= 5 ? stored.height : stored.width;
    out.height = o >= 5 ? stored.width : stored.height;
    // Swapping the sides leaves their product alone, so the stored size fits for all eight
    // orientations.
    out.px.resize(stored.px.size());
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            int ux = 0, uy = 0;
            Place(o, x, y, stored.width, stored.height, &ux, &uy);
            std::copy_n(stored.At(x, y), 3, out.At(ux, uy));
        }
    }
    return out;
}

int MaxDifference(const Rgb& a, const Rgb& b) {
    // 256 is more than two bytes can differ by, so a wrong size cannot pass as a colour
    // difference. Two empty pictures give 0, which is why a test that relies on 0 should also
    // check that something was decoded.
    if (a.width != b.width || a.height != b.height) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.px.size(); ++i) worst = std::max(worst, std::abs(a.px[i] - b.px[i]));
    return worst;
}

// Decodes a whole picture from memory, asking for the given number of rows per call, with
// afterCall handed on to DecodePicture. The source points into bytes, which must stay alive until
// the return; the decoder is destroyed before that. If no decoder can be created the result is an
// empty picture, and the error code is dropped.
DecodedPicture Decode(const std::vector<uint8_t>& bytes, ImageKind kind, DecodeSettings settings, int rows = 16,
                      const std::function<void(ImageDecoder&, int, const ImageRect*)>& afterCall = {}) {
    ImageSource source;
    source.type = SourceType::Memory;
    source.data = bytes.data();
    source.length = static_cast<int64_t>(bytes.size());
    ImageError error = 0;
    std::unique_ptr<ImageDecoder> decoder = CreateDecoder(kind, source, &error);
    if (!decoder) return {};
    return DecodePicture(*decoder, settings, rows, afterCall);
}

JpegFixture Photo(int orientation, bool progressive = false) {
    JpegFixture f;
    f.exifOrientation = orientation;
    // Progressive files also get the big-endian Exif block, so the two kinds of JPEG cover both
    // byte orders without a separate parameter.
    f.exifBigEndian = progressive;
    f.progressive = progressive;
    return f;
}

// Neither size is square, so a missing swap of the sides shows. At 40 × 36 with tiles of 32, the
// right column of tiles holds 8 picture columns and the bottom row of tiles 4 picture rows, which
// brings partly filled tiles into the turn. A width of 37 leaves 5 pixels in the last byte of a
// bilevel row.
TiffFixture TiffPhoto(int orientation, int bits = 8, int tile = 0) {
    TiffFixture f;
    // Uncompressed tiles of libtiff's liking are 32 × 32.
    f.width = tile ? 40 : 37;
    f.height = tile ? 36 : 21;
    f.bits = bits;
    f.samples = bits == 1 ? 1 : 3;
    f.photometric = bits == 1 ? 1 : 2;
    f.tileSize = tile;
    f.orientation = orientation;
    return f;
}

// The same stored rows decoded with and without the recorded orientation
// land exactly where the model puts them, at every screen depth and in
// both row orders, in the main bitmap and the second one.
TEST(Orientation, PlacesEveryPixelWhereTheModelDoes) {
    // A kind of file to test; make builds its bytes for a given orientation, with 0 used for the
    // unturned baseline.
    struct Source {
        const char* name;
        std::function<std::vector<uint8_t>(int)> make;
        ImageKind kind;
    };
    const Source sources[] = {
        {"jpeg", [](int o) { return MakeJpeg(Photo(o)); }, kind::kJpeg},
        {"jpeg progressive", [](int o) { return MakeJpeg(Photo(o, true)); }, kind::kJpeg},
        {"tiff rgb", [](int o) { return MakeTiff(TiffPhoto(o)); }, kind::kTiff},
        {"tiff tiled", [](int o) { return MakeTiff(TiffPhoto(o, 8, 32)); }, kind::kTiff},
        {"tiff bilevel", [](int o) { return MakeTiff(TiffPhoto(o, 1)); }, kind::kTiff},
    };
    struct Screen {
        int bits;
        bool bottomUp;
        int ditherMode;  // 3: the two-pass optimized palette
    };
    const Screen screens[] = {{24, true, 0}, {24, false, 0}, {16, true, 0}, {8, false, 0}, {8, true, 3}};
    for (const Source& s : sources) {
        for (const Screen screen : screens) {
            DecodeSettings settings = PlainSettings();
            settings.displayBits = screen.bits;
            settings.bottomUp = screen.bottomUp;
            settings.ditherMode = screen.ditherMode;
            settings.dither16 = 0;
            // The baseline is decoded under the same settings as the turned pictures, so placement
            // is all that should differ and a difference of exactly 0 can be required.
            const Rgb stored = ToRgb(Decode(s.make(0), s.kind, settings));
            // An empty baseline would match an empty result with difference 0, so the loop must
            // not start without a real picture.
            ASSERT_GT(stored.width, 0) << s.name;
            for (int o = 1; o <= 8; ++o) {
                SCOPED_TRACE(std::string(s.name) + " orientation " + std::to_string(o) + " screen " +
                             std::to_string(screen.bits) + (screen.bottomUp ? " bottom-up" : " top-down") +
                             " dither " + std::to_string(screen.ditherMode));
                const DecodedPicture p = Decode(s.make(o), s.kind, settings);
                ASSERT_TRUE(p.complete) << p.error;
                EXPECT_EQ(p.info.orientation, o);
                // The native width is reported after the turn: for orientations 5 to 8 it is the
                // stored height.
                EXPECT_EQ(p.info.nativeWidth, o >= 5 ? stored.height : stored.width);
                EXPECT_EQ(MaxDifference(ToRgb(p), Upright(stored, o)), 0);
            }
        }
    }
}

// What the screen shows: the main bitmap at the display depth.
TEST(Orientation, MainBitmapIsUprightAtEveryDepth) {
    // Orientation 2 mirrors without swapping the sides, while 5, 6 and 7 swap them, so both shapes
    // of output bitmap occur at each depth.
    for (int bits : {24, 16, 8}) {
        for (int o : {2, 5, 6, 7}) {
            SCOPED_TRACE("screen " + std::to_string(bits) + " orientation " + std::to_string(o));
            // Decodes one JPEG and copies its main bitmap out through the library calls, not
            // through DecodePicture. Called with 0 it gives the stored picture that the model then
            // turns.
            auto mainOf = [&](int orientation) {
                DecodeSettings settings = PlainSettings();
                settings.displayBits = bits;
                settings.dither16 = 0;
                settings.wantSource = false;
                const std::vector<uint8_t> bytes = MakeJpeg(Photo(orientation));
                ImageSource source;
                source.type = SourceType::Memory;
                source.data = bytes.data();
                source.length = static_cast<int64_t>(bytes.size());
                ImageError error = 0;
                auto decoder = CreateDecoder(kind::kJpeg, source, &error);
                EXPECT_TRUE(decoder->Open() && decoder->Begin(settings));
                // Seven rows at a time until progress reaches 10000. A ReadRows that returns false
                // also ends the loop, so a failed load cannot hang the test.
                while (decoder->Progress() < 10000 && decoder->ReadRows(7, nullptr, nullptr)) {
                }
                gfx::DibInfo dib;
                EXPECT_TRUE(gfx::GetDibInfo(decoder->MainBitmap(), &dib));
                const int w = dib.header.width, h = std::abs(dib.header.height), bpp = dib.header.bitCount / 8;
                // Pixels as opaque values, upright by the model when asked.
                Rgb out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
                // The bitmap is read bottom-up: with h = 48, output row 0 comes from memory row
                // 47. At 16 and 8 bits just the first two or one of the three bytes are filled;
                // the rest stay 0 on both sides and do not affect the comparison.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        std::copy_n(static_cast<const uint8_t*>(dib.bits) + (h - 1 - y) * dib.stride + x * bpp, bpp,
                                    out.At(x, y));
                return out;
            };
            EXPECT_EQ(MaxDifference(mainOf(o), Upright(mainOf(0), o)), 0);
        }
    }
}

// While a picture loads, what the decoder calls updated is exactly what it
// has written (the fixture has no pixel of blue 0), and every reported
// rectangle lies inside it.
TEST(Orientation, UpdatedRectanglesCoverWhatIsPlaced) {
    for (bool progressive : {false, true}) {
        for (int o = 1; o <= 8; ++o) {
            // Box 0 loads at full size and box 30 reduces the 96 × 40 picture, where several
            // stored rows share one output row and the updated area has to be scaled as well as
            // turned.
            for (int box : {0, 30}) {
                SCOPED_TRACE(std::to_string(o) + (progressive ? " progressive" : "") + " box " + std::to_string(box));
                JpegFixture f = Photo(o, progressive);
                f.width = 96;
                f.height = 40;
                int checked = 0;
                // Runs between read calls, while the picture is partly filled. A failed ASSERT
                // leaves this lambda alone and not the test, so later calls are still checked.
                auto check = [&](ImageDecoder& d, int rectCount, const ImageRect* rects) {
                    gfx::DibInfo dib;
                    ASSERT_TRUE(gfx::GetDibInfo(d.SourceBitmap(), &dib));
                    const ImageRect u = d.UpdatedRect();
                    const int w = dib.header.width, h = std::abs(dib.header.height);
                    // Right and bottom are exclusive, as the pixel test below also takes them, so
                    // equal edges count as inside.
                    for (int i = 0; i < rectCount; ++i) {
                        EXPECT_TRUE(rects[i].left >= u.left && rects[i].top >= u.top && rects[i].right <= u.right &&
                                    rects[i].bottom <= u.bottom);
                    }
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            const uint8_t* px =
                                static_cast<const uint8_t*>(dib.bits) + (h - 1 - y) * dib.stride + x * 3;
                            const bool inside = x >= u.left && x < u.right && y >= u.top && y < u.bottom;
                            // Checked in both directions: a written pixel outside the rectangle
                            // would not be repainted, and an unwritten one inside it would show as
                            // black. The first byte is blue, which the fixture keeps above 0.
                            ASSERT_EQ(px[0] != 0, inside) << x << "," << y;
                        }
                    }
                    ++checked;
                };
                const DecodedPicture p = Decode(MakeJpeg(f), kind::kJpeg, PlainSettings(box, box), 5, check);
                EXPECT_TRUE(p.complete);
                // Needs at least three looks at the bitmap. With a single one after the end, the
                // rectangle would cover the whole picture and nothing about partial updates would
                // be tested.
                EXPECT_GT(checked, 2);
            }
        }
    }
}

// Orientation 1, values out of range, broken blocks and the switch turned
// off all give the picture as stored.
TEST(Orientation, OtherwiseThePictureIsAsStored) {
    const Rgb stored = ToRgb(Decode(MakeJpeg(Photo(0)), kind::kJpeg, PlainSettings()));
    // Three damaged forms of a block that asks for a quarter turn, so wrongly accepting one would
    // change the size from 64 × 48 to 48 × 64. This one keeps the tag and type of the entry and
    // loses its count and value.
    std::vector<uint8_t> cut = MakeExifBlock(6);
    cut.resize(kExifOrientationEntry + 4);
    std::vector<uint8_t> nine = MakeExifBlock(6);
    // The low byte of the value; the block is little-endian and the high byte is already 0.
    nine[kExifOrientationEntry + 8] = 9;
    std::vector<uint8_t> looped = MakeExifBlock(6);
    looped[kExifTiffStart + 4] = 0;  // IFD0 "at" the TIFF header itself
    // Rows with a hand-made block pass it in app1 and leave orientation at 0; rows with an empty
    // app1 record the orientation through Photo.
    struct Case {
        const char* name;
        std::vector<uint8_t> app1;
        int orientation;
        bool autoOrient;
    };
    const Case cases[] = {
        {"orientation 1", {}, 1, true},
        {"Exif without orientation", MakeExifBlock(0), 0, true},
        {"value 9", nine, 0, true},
        {"cut in the entry", cut, 0, true},
        {"IFD offset 0", looped, 0, true},
        {"not Exif", {'X', 'M', 'P', 0, 1, 2}, 0, true},
        {"switched off", {}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegFixture f = Photo(c.orientation);
        f.app1 = c.app1;
        DecodeSettings settings = PlainSettings();
        settings.autoOrient = c.autoOrient;
        const DecodedPicture p = Decode(MakeJpeg(f), kind::kJpeg, settings);
        ASSERT_TRUE(p.complete);
        // The stored width; a turn by 6 would report 48.
        EXPECT_EQ(p.info.nativeWidth, 64);
        EXPECT_EQ(MaxDifference(ToRgb(p), stored), 0);
    }
    // TIFF switched off keeps its rows-from-the-bottom reading of 3, 4, 7, 8.
    const Rgb tiff = ToRgb(Decode(MakeTiff(TiffPhoto(0)), kind::kTiff, PlainSettings()));
    // One value from each group: 6 must come out as stored, and 7 as stored but with its rows
    // reversed, which is what the model calls orientation 4. Neither swaps the sides while the
    // switch is off.
    for (int o : {6, 7}) {
        DecodeSettings settings = PlainSettings();
        settings.autoOrient = false;
        const DecodedPicture p = Decode(MakeTiff(TiffPhoto(o)), kind::kTiff, settings);
        EXPECT_EQ(MaxDifference(ToRgb(p), o == 7 ? Upright(tiff, 4) : tiff), 0) << o;
    }
}

TEST(Orientation, ProbesAndDocumentsGiveTheUprightSize) {
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        // The stored picture is 64 × 48; the four orientations that swap the axes make it 48 × 64.
        const int w = o >= 5 ? 48 : 64, h = o >= 5 ? 64 : 48;
        // The JPEG fixtures carry a JFIF marker before the Exif block.
        for (const std::vector<uint8_t>& bytes : {MakeJpeg(Photo(o)), MakeJpeg(Photo(o, true))}) {
            ImageInfo info;
            ASSERT_TRUE(ProbeMemory(bytes.data(), bytes.size(), &info));
            EXPECT_EQ(info.width, w);
            EXPECT_EQ(info.height, h);
            EXPECT_EQ(info.orientation, o);
            ImageDocument document(bytes.data(), bytes.size());
            // Asked before loading, so the upright size must already be known from the headers.
            EXPECT_EQ(document.Width(0), w);
            EXPECT_EQ(document.Height(0), h);
            LoadRequest request;
            request.maxWidth = request.maxHeight = 32;
            ASSERT_TRUE(document.LoadAll(request));
            // Fitting into 32 × 32 happens after the turn: 64 × 48 becomes 32 × 24, and 48 × 64
            // becomes 24 × 32, hence the width of 24.
            EXPECT_EQ(document.Width(0), o >= 5 ? 24 : 32);
            // The same document is loaded again with the switch off. It must go back to the stored
            // shape, 32 wide for each orientation, and not keep the size of the earlier load.
            request.autoOrient = 0;
            ASSERT_TRUE(document.LoadAll(request));
            EXPECT_EQ(document.Width(0), 32);
            EXPECT_EQ(document.NativeWidth(0), 64);
        }
        const std::vector<uint8_t> tiff = MakeTiff(TiffPhoto(o));
        ImageInfo info;
        ASSERT_TRUE(ProbeMemory(tiff.data(), tiff.size(), &info));
        EXPECT_EQ(info.width, o >= 5 ? 21 : 37);
        EXPECT_EQ(info.orientation, o);
    }
}

// ---- Against ImageMagick ----

#ifndef _WIN32
// Mean absolute difference per channel; a size mismatch counts as 255.
double Distance(const Rgb& a, const Rgb& b) {
    // An empty picture counts as 255 too, so a failed run of ImageMagick fails the test and does
    // not divide by zero.
    if (a.width != b.width || a.height != b.height || a.px.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) sum += std::abs(a.px[i] - b.px[i]);
    return sum / static_cast<double>(a.px.size());
}

// ImageMagick's upright picture of a file, at the given size (0: as is).
Rgb MagickUpright(const std::vector<uint8_t>& bytes, const char* suffix, int width = 0, int height = 0) {
    const std::string path = testing::TempDir() + "pixora_orient_" + std::to_string(rand()) + suffix;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::string command = "convert '" + path + "' -auto-orient";
    // The exclamation mark makes ImageMagick use exactly this size even if the proportions differ
    // by a rounded pixel. Otherwise a size off by one would be counted as 255.
    if (width) command += " -resize " + std::to_string(width) + "x" + std::to_string(height) + "!";
    // Eight bits a channel gives a PPM with maximum value 255 and one byte per sample, the form
    // the reader below accepts.
    command += " -depth 8 ppm:- 2>/dev/null";
    Rgb out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        int maxValue = 0;
        if (std::fscanf(pipe, "P6 %d %d %d", &out.width, &out.height, &maxValue) == 3 && maxValue == 255) {
            // Exactly one whitespace byte separates the PPM header from the pixels. Skipping
            // whitespace in the fscanf format would also swallow leading pixel bytes that happen
            // to equal a space or a newline.
            std::fgetc(pipe);
            out.px.resize(static_cast<size_t>(out.width) * out.height * 3);
            // A short read drops the whole picture. If the header does not match, px stays empty,
            // and Distance treats both alike.
            if (std::fread(out.px.data(), 1, out.px.size(), pipe) != out.px.size()) out = {};
        }
        pclose(pipe);
    }
    std::remove(path.c_str());
    return out;
}

bool HaveMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }
#endif

// The eight orientations of one asymmetric picture, at full size and fitted:
// each is close to ImageMagick's and clearly farther from every other.
TEST(Orientation, MatchesImageMagickAutoOrient) {
#ifdef _WIN32
    GTEST_SKIP() << "ImageMagick runs on the build machine";
#else
    if (!HaveMagick()) GTEST_SKIP() << "no ImageMagick";
    // fullTolerance is the mean difference allowed at full size: 2.0 leaves room for rounding
    // between JPEG decoders, 0.0 requires identical bytes for TIFF.
    struct Source {
        const char* name;
        std::function<std::vector<uint8_t>(int)> make;
        ImageKind kind;
        const char* suffix;
        double fullTolerance;
    };
    const Source sources[] = {
        {"jpeg", [](int o) { return MakeJpeg(Photo(o)); }, kind::kJpeg, ".jpg", 2.0},
        {"jpeg big-endian progressive", [](int o) { return MakeJpeg(Photo(o, true)); }, kind::kJpeg, ".jpg", 2.0},
        {"tiff", [](int o) { return MakeTiff(TiffPhoto(o)); }, kind::kTiff, ".tif", 0.0},
        {"tiff tiled", [](int o) { return MakeTiff(TiffPhoto(o, 8, 32)); }, kind::kTiff, ".tif", 0.0},
    };
    for (const Source& s : sources) {
        for (int box : {0, 24}) {
            // All eight pairs are made first, because each picture is then compared with
            // ImageMagick's results for all the orientations.
            std::vector<Rgb> ours, theirs;
            for (int o = 1; o <= 8; ++o) {
                const std::vector<uint8_t> bytes = s.make(o);
                ours.push_back(ToRgb(Decode(bytes, s.kind, PlainSettings(box, box))));
                // The target size comes from our own picture, so both are fitted alike. With box 0
                // a width of 0 is passed, which leaves out the resize.
                theirs.push_back(MagickUpright(bytes, s.suffix, box ? ours.back().width : 0, ours.back().height));
            }
            for (int o = 1; o <= 8; ++o) {
                SCOPED_TRACE(std::string(s.name) + " orientation " + std::to_string(o) + " box " + std::to_string(box));
                const Rgb& mine = ours[static_cast<size_t>(o - 1)];
                const double own = Distance(mine, theirs[static_cast<size_t>(o - 1)]);
                // Fitted pictures may differ by 6.0, since the two programs need not reduce with
                // the same filter.
                EXPECT_LE(own, box ? 6.0 : s.fullTolerance);
                for (int other = 1; other <= 8; ++other) {
                    if (other == o) continue;
                    // A small distance alone could also come from a picture that looks alike when
                    // turned. With own = 1.5, each other orientation must be more than 9.5 away;
                    // those with swapped sides count as 255.
                    EXPECT_GT(Distance(mine, theirs[static_cast<size_t>(other - 1)]), own + 8) << other;
                }
            }
        }
    }
#endif
}

}  // namespace
