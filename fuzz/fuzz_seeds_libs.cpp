#include "fuzz/fuzz_seeds.h"
#include "tests/fixtures/exif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/tiff_fixtures.h"

SeedFiles JpegSeeds() {
    SeedFiles out;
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
    f.components = 3;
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
    for (int orientation : {0, 2, 5, 8})
        for (bool be : {false, true})
            out.emplace_back("o" + std::to_string(orientation) + (be ? "-be" : "-le"), MakeExifBlock(orientation, be));
    return out;
}

SeedFiles PngSeeds() {
    SeedFiles out;
    const int types[][2] = {{0, 1}, {0, 16}, {2, 8}, {3, 4}, {3, 8}, {4, 8}, {6, 16}};
    for (const auto& t : types) {
        PngFixture f;
        f.colorType = t[0];
        f.depth = t[1];
        out.emplace_back("type" + std::to_string(t[0]) + "-" + std::to_string(t[1]), MakePng(f));
        f.interlaced = true;
        f.transparency = t[0] != 4 && t[0] != 6;
        out.emplace_back("adam7-type" + std::to_string(t[0]) + "-" + std::to_string(t[1]), MakePng(f));
    }
    return out;
}

SeedFiles TiffSeeds() {
    SeedFiles out;
    const int layouts[][4] = {{8, 1, 1, 1}, {1, 1, 0, 4}, {8, 3, 2, 5}, {8, 1, 3, 32773}, {8, 4, 5, 8}};
    for (const auto& l : layouts) {
        TiffFixture f;
        f.bits = l[0];
        f.samples = l[1];
        f.photometric = l[2];
        f.compression = l[3];
        out.emplace_back("p" + std::to_string(l[2]) + "-c" + std::to_string(l[3]), MakeTiff(f));
    }
    TiffFixture pages;
    pages.pages = 3;
    out.emplace_back("pages", MakeTiff(pages));
    TiffFixture turned;
    turned.orientation = 6;
    out.emplace_back("turned", MakeTiff(turned));
    return out;
}
