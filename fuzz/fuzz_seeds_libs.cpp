/*
 * Builds the seeds by filling in a fixture struct or passing arguments, calling the matching Make
 * function and storing the bytes under a name that tells what was varied. JpegSeeds changes one
 * fixture step by step, so the order of its lines matters, while the PNG and TIFF builders start a
 * fresh fixture for each layout. The ICC seeds are framed here by hand to suit the chunk target's
 * parser.
 */
#include "fuzz/fuzz_seeds.h"
#include "tests/fixtures/exif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/profile_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

SeedFiles JpegSeeds() {
    SeedFiles out;
    // Every setting stays in force until a later line changes it, so a seed inserted in the middle
    // inherits what came before and can alter those after it.
    JpegFixture f;
    f.width = 40;
    f.height = 24;
    out.emplace_back("baseline", MakeJpeg(f));
    f.progressive = true;
    out.emplace_back("progressive", MakeJpeg(f));
    f.progressive = false;
    f.components = 1;
    out.emplace_back("gray", MakeJpeg(f));
    f.components = 4;
    out.emplace_back("cmyk", MakeJpeg(f));
    f.profile = CmykProfile();
    out.emplace_back("cmyk-profile", MakeJpeg(f));
    f.components = 3;
    f.profile = AdobeRgbProfile();
    // The picture comes from a default fixture, not from f; f.profile only supplies the bytes,
    // which are split over 3 APP2 markers.
    out.emplace_back("adobe-rgb", WithApp2Markers(MakeJpeg(JpegFixture{}), IccMarkerPayloads(f.profile, 3)));
    f.profile.clear();
    f.restartRows = 1;
    out.emplace_back("restarts", MakeJpeg(f));
    f.restartRows = 0;
    f.exifOrientation = 6;
    out.emplace_back("exif-turned", MakeJpeg(f));
    f.progressive = true;
    f.exifOrientation = 7;
    f.exifBigEndian = true;
    out.emplace_back("exif-progressive-transverse", MakeJpeg(f));
    return out;
}

SeedFiles ExifSeeds() {
    SeedFiles out;
    // Four orientations in two byte orders give eight seeds, from o0-le to o8-be.
    for (int orientation : {0, 2, 5, 8})
        for (bool be : {false, true})
            out.emplace_back("o" + std::to_string(orientation) + (be ? "-be" : "-le"), MakeExifBlock(orientation, be));
    return out;
}

SeedFiles PngSeeds() {
    SeedFiles out;
    // Each pair is a PNG colour type and its bit depth.
    const int types[][2] = {{0, 1}, {0, 16}, {2, 8}, {3, 4}, {3, 8}, {4, 8}, {6, 16}};
    for (const auto& t : types) {
        PngFixture f;
        f.colorType = t[0];
        f.depth = t[1];
        out.emplace_back("type" + std::to_string(t[0]) + "-" + std::to_string(t[1]), MakePng(f));
        f.interlaced = true;
        // Types 4 and 6 carry a full alpha channel, and PNG forbids a transparency chunk with
        // them.
        f.transparency = t[0] != 4 && t[0] != 6;
        out.emplace_back("adam7-type" + std::to_string(t[0]) + "-" + std::to_string(t[1]), MakePng(f));
    }
    PngFixture tagged;
    tagged.colorType = 2;
    tagged.profile = AdobeRgbProfile();
    out.emplace_back("adobe-rgb", MakePng(tagged));
    return out;
}

SeedFiles TiffSeeds() {
    SeedFiles out;
    // Columns are bits, samples, photometric and compression. Only the last two go into the name,
    // so {8, 3, 2, 5} becomes p2-c5; a new row needs a pair not used yet to keep its name
    // distinct.
    const int layouts[][4] = {{8, 1, 1, 1}, {1, 1, 0, 4}, {8, 3, 2, 5}, {8, 1, 3, 32773}, {8, 4, 5, 8}};
    for (const auto& l : layouts) {
        TiffFixture f;
        f.bits = l[0];
        f.samples = l[1];
        f.photometric = l[2];
        f.compression = l[3];
        out.emplace_back("p" + std::to_string(l[2]) + "-c" + std::to_string(l[3]), MakeTiff(f));
    }
    TiffFixture tagged;
    tagged.samples = 4;
    tagged.photometric = 5;
    tagged.profile = CmykProfile();
    out.emplace_back("cmyk-profile", MakeTiff(tagged));
    TiffFixture pages;
    pages.pages = 3;
    out.emplace_back("pages", MakeTiff(pages));
    TiffFixture turned;
    turned.orientation = 6;
    out.emplace_back("turned", MakeTiff(turned));
    return out;
}

// Runs of APP2 payloads as the chunk target reads them: length, bytes.
SeedFiles IccChunkSeeds() {
    SeedFiles out;
    const std::pair<const char*, std::vector<uint8_t>> profiles[] = {
        {"adobe-rgb", AdobeRgbProfile()}, {"srgb", SrgbProfile()}, {"gray", GrayProfile()}, {"cmyk", CmykProfile()}};
    for (const auto& [name, profile] : profiles) {
        for (int chunks : {1, 3}) {
            std::vector<uint8_t> run;
            for (const std::vector<uint8_t>& p : IccMarkerPayloads(profile, chunks)) {
                // The length goes high byte first, as the target reads it with Be16: 300 bytes
                // give 1 and 44. Two bytes hold at most 65535, which a JPEG marker payload cannot
                // exceed.
                run.push_back(static_cast<uint8_t>(p.size() >> 8));
                run.push_back(static_cast<uint8_t>(p.size()));
                run.insert(run.end(), p.begin(), p.end());
            }
            out.emplace_back(std::string(name) + "-" + std::to_string(chunks), run);
        }
    }
    return out;
}
