// Writes the small files the pixora-image command tests run on into the
// folder named by the first argument.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/webp_fixtures.h"

namespace {

// In 24 bits a pixel is 0xRRGGBB with red x * 6, green y * 8 and blue 64, so pixel (10, 5) is
// 0x3C2840. Red stays within its byte up to 43 columns and green up to 32 rows; a taller picture
// would spill green into red. In 8 bits the index (x + y) % 16 draws diagonal stripes over sixteen
// colours, from pure red at index 0 to nearly blue at 15.
std::vector<uint8_t> Bitmap(int width, int height, int bits, bool topDown) {
    std::vector<uint32_t> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values.push_back(bits == 24 ? (static_cast<uint32_t>(x * 6) << 16) | ((y * 8) << 8) | 0x40
                                        : static_cast<uint32_t>((x + y) % 16));
    BmpLayout layout;
    layout.width = width;
    // A negative height marks a BMP as stored top row first, so StoreRows must get the same flag
    // or the picture comes out upside down.
    layout.height = topDown ? -height : height;
    layout.bits = static_cast<uint16_t>(bits);
    if (bits == 8)
        for (int i = 0; i < 16; ++i) layout.palette.push_back(RgbQuad{uint8_t(i * 16), 0, uint8_t(255 - i * 16), 0});
    layout.colorsUsed = bits == 8 ? 16 : 0;
    layout.pixels = StoreRows(values, width, height, bits, topDown);
    return BuildBmp(layout);
}

// Every pixel blue 100, green 150, red 200, top row first: the exact
// colour-reduction results are worked out by hand for it.
std::vector<uint8_t> FlatBitmap() {
    BmpLayout layout;
    layout.width = 8;
    layout.height = -8;
    layout.pixels = StoreRows(std::vector<uint32_t>(64, 0xC89664), 8, 8, 24, true);
    return BuildBmp(layout);
}

// One row of the 256 gray levels, 0 on the left.
std::vector<uint8_t> GrayRamp() {
    PngFixture fixture;
    fixture.width = 256;
    fixture.height = 1;
    fixture.colorType = 0;
    return MakePng(fixture);
}

// Fills the frame with one palette index; a caller that needs another pattern changes the pixels
// afterwards, as GrayGif does.
GifFrameSpec GifFrame(int left, int width, int height, uint8_t index) {
    GifFrameSpec frame;
    frame.left = left;
    frame.width = width;
    frame.height = height;
    frame.pixels = std::vector<uint8_t>(static_cast<size_t>(width) * height, index);
    return frame;
}

// Two pixels of a two-colour table, gray 64 and white.
std::vector<uint8_t> GrayGif() {
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalTable = {{64, 64, 64}, {255, 255, 255}};
    spec.frames = {GifFrame(0, 2, 1, 0)};
    spec.frames[0].pixels[1] = 1;
    return MakeGif(spec);
}

// A red 4 x 2 picture, then a blue 2 x 2 patch of its own table on its
// right half.
std::vector<uint8_t> TwoTableGif() {
    GifSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.globalTable = {{255, 0, 0}, {255, 255, 0}};
    GifFrameSpec first = GifFrame(0, 4, 2, 0);
    first.control = true;
    first.delay = 10;
    // Both frames use index 0, which is red in the global table and blue in the patch's own, so
    // reading the patch through the wrong table would show red instead of blue.
    GifFrameSpec patch = GifFrame(2, 2, 2, 0);
    patch.control = true;
    patch.delay = 10;
    patch.localTable = {{0, 0, 255}, {0, 255, 255}};
    spec.frames = {first, patch};
    return MakeGif(spec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pixora_tool_fixtures FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    JpegFixture turned;  // 64 x 48 as stored, recorded as turned a quarter clockwise
    turned.exifOrientation = 6;
    std::vector<uint8_t> truncated = Bitmap(40, 30, 24, false);
    // Keeps the 14 + 40 header bytes and three of the 30 rows, at 40 * 3 = 120 bytes each with no
    // padding. As rows are stored bottom up, these are the picture's lowest three, while the
    // header still announces 30.
    truncated.resize(54 + 3 * 120);
    // Kept in a variable because cut.webp is its first 200 bytes, so the encoded picture must be
    // at least that long.
    const std::vector<uint8_t> photo = MakeWebp(WebpPattern(40, 30, false), false);
    std::vector<WebpFrame> frames;
    for (uint32_t rgba : {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu}) frames.push_back({WebpBlocks(8, 4, rgba, rgba, 0, 0, 0, 0), 80});
    // The chain stops at the first file that cannot be written, leaving the later ones unwritten
    // and giving exit code 1.
    const bool ok = WriteFileBytes(folder + "rgb24.bmp", Bitmap(40, 30, 24, false)) &&
                    WriteFileBytes(folder + "pal8.bmp", Bitmap(33, 17, 8, false)) &&
                    WriteFileBytes(folder + "topdown.bmp", Bitmap(12, 9, 24, true)) &&
                    WriteFileBytes(folder + "flat.bmp", FlatBitmap()) &&
                    WriteFileBytes(folder + "gray.png", GrayRamp()) &&
                    WriteFileBytes(folder + "gray.gif", GrayGif()) &&
                    WriteFileBytes(folder + "tables.gif", TwoTableGif()) &&
                    WriteFileBytes(folder + "truncated.bmp", truncated) &&
                    WriteFileBytes(folder + "photo.webp", photo) &&
                    WriteFileBytes(folder + "cut.webp", std::vector<uint8_t>(photo.begin(), photo.begin() + 200)) &&
                    WriteFileBytes(folder + "half.webp", MakeWebp(WebpBlocks(4, 2, 0xC8643280u, 0, 0, 0, 0, 0), true)) &&
                    WriteFileBytes(folder + "frames.webp", MakeAnimatedWebp(frames, true)) &&
                    WriteFileBytes(folder + "turned.jpg", MakeJpeg(turned)) &&
                    WriteFileBytes(folder + "junk.bin", std::vector<uint8_t>(300, 0x42));
    return ok ? 0 : 1;
}
