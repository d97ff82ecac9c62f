/*
 * Builds small GIF files in memory from frame specifications, loads them, and checks what comes
 * out: palette indices, colours, bit depth, timing, progress and error codes. Most tests go
 * through ImageDocument, while the page order and header tests drive a decoder directly. The
 * helpers in the first part hold a second, simple model of GIF composition: they paint frames over
 * a canvas and apply disposal, and the tests compare the decoded pages with the result. Damaged,
 * cut and oversized inputs are covered as well, and a last test compares loading from a file with
 * loading from memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "imagelib/codecs/codec_factories.h"
#include "imagelib/animation_info.h"
#include "imagelib/gamma_table.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/gif_fixtures.h"
#include "tests/imagelib/gif_test_util.h"

namespace {

// The helper leaves the control flag, transparency, disposal, local table and interlacing at the
// defaults of GifFrameSpec, so a test that needs one of them sets it on the returned value.
GifFrameSpec Frame(int left, int top, int width, int height, int colors, int seed) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels = GifPattern(width, height, colors, seed);
    return f;
}

// The result has no frames yet; the caller assigns them. The background is an index into the
// table, so the table must be longer than that index for ComposeInColour to look it up.
GifSpec Screen(int width, int height, std::vector<RgbTriple> table, int background = 0) {
    GifSpec s;
    s.width = width;
    s.height = height;
    s.globalTable = std::move(table);
    s.background = background;
    return s;
}

// The single frame covers the whole screen and uses the global table. Tests turn it into an
// animation by appending further frames, which leaves this one as frame 0.
GifSpec Still(int width, int height, int colors, bool is89a = true) {
    GifSpec s;
    s.is89a = is89a;
    s.width = width;
    s.height = height;
    s.globalTable = GifTestTable(colors);
    s.frames.push_back(Frame(0, 0, width, height, colors, 0));
    return s;
}

// Every page of an all-pages load, as indices.
std::vector<std::vector<uint8_t>> LoadAllPages(ImageDocument& doc, LoadRequest request = {}) {
    // The request is a by-value copy, so forcing all pages here does not change the caller's own
    // request.
    request.allPages = 1;
    std::vector<std::vector<uint8_t>> pages;
    // A failed load gives an empty list, which callers notice by checking the number of pages
    // before they index into it.
    if (!doc.LoadAll(request)) return pages;
    for (int i = 0; i < doc.PageCount(); ++i) pages.push_back(BitmapIndices(doc.MainBitmap(i)));
    return pages;
}

// Paints frame f over the canvas the way the file says; no disposal.
void Paint(std::vector<uint8_t>& canvas, int screenWidth, const GifFrameSpec& f) {
    // The canvas is one byte per pixel in rows of screenWidth. There is no clipping, so the frame
    // must lie inside the canvas: a frame at left 4, top 3 on a 16-wide screen puts its first
    // pixel at 3 * 16 + 4 = 52.
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const uint8_t v = f.pixels[static_cast<size_t>(y) * f.width + x];
            // A negative transparent index means that every pixel is painted. The control flag is
            // not looked at here, unlike in ComposeInColour.
            if (f.transparent >= 0 && v == f.transparent) continue;
            canvas[static_cast<size_t>(f.top + y) * screenWidth + f.left + x] = v;
        }
    }
}

void FillRect(std::vector<uint8_t>& canvas, int screenWidth, const GifFrameSpec& f, uint8_t v) {
    // Clears the frame's full rectangle, including the places where its pixels were transparent
    // and had left the canvas alone.
    for (int y = 0; y < f.height; ++y) {
        std::fill_n(canvas.begin() + static_cast<long>(f.top + y) * screenWidth + f.left, f.width, v);
    }
}

// A table of n colours of one hue family: reds to yellows, or blues.
std::vector<RgbTriple> Ramp(int n, bool blues) {
    // The two families share no colour, since reds have blue 0 and blues have blue 255. A pixel
    // looked up in the wrong table therefore shows as a mismatch.
    std::vector<RgbTriple> t;
    for (int i = 0; i < n; ++i) {
        // Needs n of at least 2, because n - 1 is the divisor. For n = 4 the steps are 0, 85, 170
        // and 255, and the blue family halves them to 0, 42, 85 and 127.
        const uint8_t v = static_cast<uint8_t>(i * 255 / (n - 1));
        t.push_back(blues ? RgbTriple{0, static_cast<uint8_t>(v / 2), 255} : RgbTriple{255, v, 0});
    }
    return t;
}

bool SameColour(const RgbTriple& a, const RgbTriple& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// What a page shows, red, green and blue, top row first: 24-bit pixels as
// they are, palette pixels through the page's palette.
std::vector<RgbTriple> PageColours(const ImagePage& page) {
    // A page without readable bitmap bits gives an empty list, so the caller compares sizes before
    // it compares pixels.
    std::vector<RgbTriple> out;
    gfx::DibInfo dib;
    if (!page.mainBitmap || !gfx::GetDibInfo(page.mainBitmap, &dib) || !dib.bits) return out;
    const int width = dib.header.width;
    const int height = std::abs(dib.header.height);
    // Entries that the palette does not supply stay black.
    RgbTriple palette[256] = {};
    if (dib.header.bitCount <= 8) gfx::GetPaletteEntries(page.palette, 0, 256, palette);
    const std::vector<uint8_t> indices = BitmapIndices(page.mainBitmap);
    for (int y = 0; y < height; ++y) {
        // A positive DIB height means that the rows are stored bottom up. With 80 rows, the top
        // row y = 0 is then found at stored row 79; a negative height keeps the order as it is.
        const int m = dib.header.height > 0 ? height - 1 - y : y;
        const uint8_t* row = static_cast<const uint8_t*>(dib.bits) + static_cast<size_t>(dib.stride) * m;
        for (int x = 0; x < width; ++x) {
            // A 24-bit DIB stores each pixel as blue, green, red, so the three bytes are read in
            // reverse to fill an RgbTriple.
            if (dib.header.bitCount == 24)
                out.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x]});
            else
                out.push_back(palette[indices[static_cast<size_t>(y) * width + x]]);
        }
    }
    return out;
}

// The composition as the file describes it, in colours: every frame paints
// its own table's colours (the background is the first table's entry), its
// graphic control extension applies to it alone except that a frame without
// one keeps the disposal before it.
std::vector<std::vector<RgbTriple>> ComposeInColour(const GifSpec& s) {
    // Without a global table the background index is looked up in the first frame's local table,
    // so one of the two must be filled.
    const std::vector<RgbTriple>& first = s.globalTable.empty() ? s.frames[0].localTable : s.globalTable;
    const RgbTriple background = first[static_cast<size_t>(s.background)];
    std::vector<RgbTriple> canvas(static_cast<size_t>(s.width) * s.height, background);
    std::vector<std::vector<RgbTriple>> pages;
    int disposal = 0;
    for (const GifFrameSpec& f : s.frames) {
        const std::vector<RgbTriple>& table = f.localTable.empty() ? s.globalTable : f.localTable;
        // Disposal lives outside the loop and carries over to a frame without a control extension,
        // whereas transparency is worked out afresh for each frame on the next line.
        if (f.control) disposal = f.disposal;
        // With -1 no pixel counts as transparent, because an 8-bit index can never equal it.
        const int transparent = f.control ? f.transparent : -1;
        // The copy has to be taken before painting, as disposal 3 puts the canvas back to this
        // state.
        const std::vector<RgbTriple> before = canvas;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const uint8_t v = f.pixels[static_cast<size_t>(y) * f.width + x];
                if (v == transparent) continue;
                canvas[static_cast<size_t>(f.top + y) * s.width + f.left + x] = table[v];
            }
        }
        // The page is recorded before disposal runs: disposal changes what the next frame starts
        // from, not what this frame shows.
        pages.push_back(canvas);
        // Value 2 clears the frame's rectangle to the background and 3 restores the saved canvas.
        // Other values, such as 0 and 1, leave the painted pixels in place.
        if (disposal == 2) {
            for (int y = 0; y < f.height; ++y)
                std::fill_n(canvas.begin() + static_cast<long>(f.top + y) * s.width + f.left, f.width, background);
        } else if (disposal == 3) {
            canvas = before;
        }
    }
    return pages;
}

TEST(GifDecoder, StillImagesDecodeToTheirIndices) {
    struct Case {
        const char* name;
        GifSpec spec;
        int bits;
    };
    // With 21 rows the height is not a multiple of 8, so the interlace passes have uneven lengths:
    // the first takes rows 0, 8 and 16, the second rows 4, 12 and 20.
    GifSpec interlaced = Still(30, 21, 256);
    interlaced.frames[0].interlaced = true;
    GifSpec local = Still(12, 9, 4);
    local.globalTable.clear();
    local.frames[0].localTable = GifTestTable(4);
    GifSpec wide = Still(300, 40, 256);  // long enough to fill the string table
    wide.frames[0].pixels = GifPattern(300, 40, 251, 0);
    for (size_t i = 0; i < wide.frames[0].pixels.size(); ++i) {
        // A multiplicative scramble keeps repeats rare, so the string table grows quickly; 12000
        // pixels face a limit of 4096 codes. Pixel 1 becomes 0x9E = 158 and pixel 2 becomes 0x3C =
        // 60. Any byte value is a valid index because the table has 256 colours.
        wide.frames[0].pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    }
    const Case cases[] = {
        {"87a", Still(23, 17, 16, false), 8},
        {"89a", Still(23, 17, 16), 8},
        {"interlaced", interlaced, 8},
        {"local table only", local, 8},
        {"two colours", Still(19, 8, 2), 1},
        {"table resets", wide, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = MakeGif(c.spec);
        ImageDocument doc(file.data(), file.size());
        ASSERT_TRUE(doc.LoadAll(LoadRequest{})) << doc.LastError();
        EXPECT_EQ(doc.Kind(), kind::kGif);
        EXPECT_EQ(doc.Width(0), c.spec.width);
        EXPECT_EQ(doc.Height(0), c.spec.height);
        // Only the two-colour case expects a 1-bit bitmap; the tables of 4 and 16 colours are
        // expected as 8-bit.
        EXPECT_EQ(BitmapBits(doc.MainBitmap(0)), c.bits);
        EXPECT_EQ(BitmapIndices(doc.MainBitmap(0)), c.spec.frames[0].pixels);
    }
}

TEST(GifDecoder, PaletteIsTheSharedGlobalOrTheFramesOwn) {
    GifSpec s = Still(8, 8, 16);
    GifFrameSpec second = Frame(0, 0, 8, 8, 4, 1);
    second.localTable = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    s.frames.push_back(second);
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    // This call also performs the load; the pages it decodes are then examined through the
    // document.
    ASSERT_EQ(LoadAllPages(doc).size(), 2u);
    const ImagePage* first = doc.Page(0);
    const ImagePage* local = doc.Page(1);
    ASSERT_TRUE(first && local);
    EXPECT_TRUE(first->sharedPalette);
    EXPECT_FALSE(local->sharedPalette);
    auto* animation = static_cast<AnimationInfo*>(doc.Animation());
    ASSERT_NE(animation, nullptr);
    // The page must hold the very same palette handle as the animation record, not merely one with
    // equal colours.
    EXPECT_EQ(first->palette, animation->sharedPalette);
    RgbTriple entries[4] = {};
    ASSERT_EQ(gfx::GetPaletteEntries(local->palette, 0, 4, entries), 4);
    // Every component in the local table is different, so red 10 and blue 12 in the last entry
    // also show that the channels were not swapped.
    EXPECT_EQ(entries[3].red, 10);
    EXPECT_EQ(entries[3].blue, 12);
    RgbTriple global[16] = {};
    ASSERT_EQ(gfx::GetPaletteEntries(animation->sharedPalette, 0, 16, global), 16);
    EXPECT_EQ(global[5].red, GifTestTable(16)[5].red);
}

// The palette of every page is corrected with the gamma of its own load,
// whichever load came before it.
TEST(GifDecoder, PaletteIsCorrectedWithTheLoadsOwnGamma) {
    GifSpec global = Still(6, 5, 16);
    GifSpec local = Still(6, 5, 16);
    local.globalTable.clear();
    local.frames[0].localTable = GifTestTable(16);
    const std::vector<RgbTriple> table = GifTestTable(16);
    // Both table kinds are run because the palette test above expects a shared palette for a
    // global table and a separate one for a local table.
    for (const GifSpec* spec : {&global, &local}) {
        SCOPED_TRACE(spec == &global ? "global table" : "local table");
        const std::vector<uint8_t> file = MakeGif(*spec);
        // Each gamma differs from the one before it, and 2.0 returns at the end. Every round makes
        // a new document, so a correction left over from an earlier load would show up as wrong
        // entries.
        for (const double gamma : {2.0, 1.0, 0.5, 2.0}) {
            SCOPED_TRACE(gamma);
            ImageDocument doc(file.data(), file.size());
            LoadRequest request;
            request.gamma = gamma;
            ASSERT_TRUE(doc.LoadAll(request)) << doc.LastError();
            RgbTriple entries[16] = {};
            ASSERT_EQ(gfx::GetPaletteEntries(doc.Palette(0), 0, 16, entries), 16);
            // The expected values come from GammaTable itself, so this checks which gamma is
            // applied to the palette and not the curve.
            const GammaTable expected(gamma);
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(entries[i].red, expected.Map8(table[i].red)) << i;
                EXPECT_EQ(entries[i].green, expected.Map8(table[i].green)) << i;
                EXPECT_EQ(entries[i].blue, expected.Map8(table[i].blue)) << i;
            }
        }
    }
}

// Every pixel keeps the colour its own frame gave it; pages whose pixels
// come from one table stay 8-bit.
TEST(GifDecoder, FramesKeepTheColoursOfTheirOwnTables) {
    struct Case {
        const char* name;
        GifSpec spec;
        // One expected depth for each frame, in page order: 8 while a single table is enough and
        // 24 once colours of different tables share the canvas.
        std::vector<int> bits;  // of each page
    };
    std::vector<Case> cases;
    {
        // A red-to-yellow picture with a blue patch of its own table on it.
        GifSpec s = Screen(100, 80, Ramp(8, false));
        GifFrameSpec f0 = Frame(0, 0, 100, 80, 8, 0);
        f0.control = true;
        f0.delay = 10;
        GifFrameSpec f1 = Frame(30, 25, 40, 30, 8, 3);
        f1.localTable = Ramp(8, true);
        f1.control = true;
        f1.delay = 10;
        s.frames = {f0, f1};
        // Page 0 uses the global table alone. Page 1 shows the blue patch amid the red and yellow
        // picture, which one of the two tables cannot describe.
        cases.push_back({"patch with its own table", s, {8, 24}});
    }
    {
        // Transparency, clearing and restoring with three tables on one canvas.
        GifSpec s = Screen(16, 12, GifTestTable(8), 5);
        GifFrameSpec f0 = Frame(0, 0, 16, 12, 8, 0);
        f0.control = true;
        f0.disposal = 1;
        GifFrameSpec f1 = Frame(3, 2, 6, 5, 4, 1);
        f1.localTable = Ramp(4, true);
        f1.control = true;
        f1.transparent = 1;
        // After page 1 this rectangle goes back to the background, entry 5 of the global table and
        // not of the frame's own table, which has only four entries.
        f1.disposal = 2;
        GifFrameSpec f2 = Frame(8, 6, 4, 4, 8, 2);
        f2.control = true;
        // Page 3 must start from the canvas as it was before this frame was painted.
        f2.disposal = 3;
        GifFrameSpec f3 = Frame(0, 0, 5, 3, 4, 4);
        f3.localTable = Ramp(4, false);
        // This frame has no control, so all its pixels are painted, the index that was transparent
        // in f1 included.
        f3.interlaced = true;
        s.frames = {f0, f1, f2, f3};
        // Page 2 is expected in 24 bits even though clearing f1 has already removed the blue
        // colours from the canvas.
        cases.push_back({"transparent, cleared and restored frames", s, {8, 24, 24, 24}});
    }
    {
        // The first frame is shown without a canvas and drawn again beneath.
        GifSpec s = Still(10, 9, 8);
        GifFrameSpec f1 = Frame(2, 2, 3, 3, 4, 5);
        f1.localTable = Ramp(4, true);
        f1.control = true;
        f1.delay = 20;
        s.frames.push_back(f1);
        cases.push_back({"first frame without a canvas", s, {8, 24}});
    }
    {
        // Local tables equal to the global one, and a frame covering the
        // screen with a table of its own: every page comes from one table.
        GifSpec s = Still(12, 8, 8);
        s.frames[0].control = true;
        s.frames[0].delay = 5;
        GifFrameSpec f1 = Frame(4, 2, 5, 4, 8, 1);
        // The table is separate in the file but has the same colours, so page 1 is expected to
        // stay at 8 bits.
        f1.localTable = GifTestTable(8);
        // Covering all 12 x 8 pixels without transparency replaces every earlier colour, so the
        // page needs this frame's table alone. The next frame uses an equal table and keeps it
        // that way.
        GifFrameSpec f2 = Frame(0, 0, 12, 8, 4, 2);
        f2.localTable = Ramp(4, true);
        GifFrameSpec f3 = Frame(1, 1, 3, 3, 4, 3);
        f3.localTable = Ramp(4, true);
        s.frames.push_back(f1);
        s.frames.push_back(f2);
        s.frames.push_back(f3);
        cases.push_back({"one table at a time", s, {8, 8, 8, 8}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = MakeGif(c.spec);
        ImageDocument doc(file.data(), file.size());
        ASSERT_EQ(LoadAllPages(doc).size(), c.spec.frames.size());
        const auto expected = ComposeInColour(c.spec);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "page " << i);
            const ImagePage* page = doc.Page(static_cast<int>(i));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(BitmapBits(page->mainBitmap), c.bits[i]);
            const std::vector<RgbTriple> shown = PageColours(*page);
            ASSERT_EQ(shown.size(), expected[i].size());
            // Mismatches are counted rather than reported one by one; a wrong 100 x 80 page would
            // otherwise print up to 8000 failures.
            int wrong = 0;
            for (size_t k = 0; k < shown.size(); ++k) wrong += SameColour(shown[k], expected[i][k]) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "pixels of another colour";
        }
    }
}

// The extension applies to the one image after it: a later frame without
// one paints every pixel, its index of the earlier transparent colour too.
TEST(GifDecoder, AFrameWithoutItsOwnControlTakesNoTransparency) {
    GifSpec s = Still(8, 6, 4);
    GifFrameSpec f1 = Frame(0, 0, 8, 6, 4, 1);
    f1.control = true;
    f1.transparent = 2;
    f1.delay = 7;
    GifFrameSpec f2 = Frame(0, 0, 8, 6, 4, 2);
    s.frames.push_back(f1);
    s.frames.push_back(f2);
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    const auto pages = LoadAllPages(doc);
    ASSERT_EQ(pages.size(), 3u);
    std::vector<uint8_t> expected = s.frames[0].pixels;
    // Where f1 holds index 2, frame 0 shows through on page 1.
    Paint(expected, 8, f1);
    EXPECT_EQ(pages[1], expected);
    // The last frame covers the screen and paints its own index 2 like any other, so the page
    // equals its pixels exactly.
    EXPECT_EQ(pages[2], f2.pixels);
    auto* animation = static_cast<AnimationInfo*>(doc.Animation());
    ASSERT_NE(animation, nullptr);
    // Frame 2 has no extension of its own but still gets a control record, with the delay taken
    // over and the transparency dropped.
    ASSERT_NE(animation->ControlOf(2), nullptr);
    EXPECT_FALSE(animation->ControlOf(2)->Transparent());
    EXPECT_EQ(int{animation->ControlOf(2)->delay}, 7);  // the timing still carries on
}

// A logical screen of 65535 × 65535 would want two 4 GB canvas planes for a
// corner frame; it is refused as a frame that cannot be decoded.
TEST(GifDecoder, AHugeLogicalScreenGetsNoCanvas) {
    GifSpec s = Screen(65535, 65535, GifTestTable(4));
    GifFrameSpec f = Frame(0, 0, 2, 2, 4, 0);
    f.control = true;
    f.delay = 5;
    s.frames = {f};
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    LoadRequest request;
    // The output is limited to 64 x 64, so it is the canvas, sized by the logical screen, that is
    // too big here and not the resulting bitmap.
    request.maxWidth = 64;
    request.maxHeight = 64;
    EXPECT_FALSE(doc.LoadAll(request));
    EXPECT_EQ(doc.LastError(), imgerr::kBadLines);
}

// Frame 0 covers the screen (disposal d), frame 1 a middle rectangle
// (disposal d1), frame 2 a single pixel in the corner.
TEST(GifDecoder, DisposalDecidesWhatTheNextFrameStartsFrom) {
    const int disposals[] = {0, 1, 2, 3};
    for (int d1 : disposals) {
        SCOPED_TRACE(d1);
        // The background is index 6 while frame 0 is made with five colours, so a cleared area can
        // be told from one that still shows frame 0.
        GifSpec s = Screen(16, 12, GifTestTable(8), 6);
        GifFrameSpec f0 = Frame(0, 0, 16, 12, 5, 0);
        f0.control = true;
        f0.delay = 10;
        // Keeping frame 0 in place gives frame 1 the same starting canvas in all four rounds, so
        // only d1 varies.
        f0.disposal = 1;
        GifFrameSpec f1 = Frame(4, 3, 8, 5, 8, 3);
        f1.control = true;
        f1.disposal = d1;
        // The pixel at 0, 0 lies outside frame 1, which spans columns 4 to 11 and rows 3 to 7.
        // Page 2 therefore shows the whole area that frame 1's disposal left behind.
        GifFrameSpec f2 = Frame(0, 0, 1, 1, 8, 7);
        f2.control = true;
        s.frames = {f0, f1, f2};
        const std::vector<uint8_t> file = MakeGif(s);
        ImageDocument doc(file.data(), file.size());
        const auto pages = LoadAllPages(doc);
        ASSERT_EQ(pages.size(), 3u);

        std::vector<uint8_t> canvas(16 * 12, 6);
        Paint(canvas, 16, f0);
        EXPECT_EQ(pages[0], canvas);
        const std::vector<uint8_t> beforeF1 = canvas;
        Paint(canvas, 16, f1);
        EXPECT_EQ(pages[1], canvas);
        // Values 0 and 1 need no step here, as both leave frame 1 on the canvas.
        if (d1 == 2) FillRect(canvas, 16, f1, 6);
        if (d1 == 3) canvas = beforeF1;
        Paint(canvas, 16, f2);
        EXPECT_EQ(pages[2], canvas);
    }
}

TEST(GifDecoder, CornerFrameShowsFirstFrameBackgroundOrEarlierState) {
    // The first frame's disposal decides what surrounds a corner frame.
    struct Case {
        int disposal;
        bool showsFirst;
    };
    // For a first frame, 3 has the same visible effect as 2: the state before it is the bare
    // background, so restoring and clearing both leave index 7.
    const Case cases[] = {{1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        GifSpec s;
        s.width = 10;
        s.height = 10;
        s.globalTable = GifTestTable(8);
        s.background = 7;
        GifFrameSpec f0 = Frame(0, 0, 10, 10, 6, 0);
        f0.control = true;
        f0.disposal = c.disposal;
        GifFrameSpec f1 = Frame(0, 0, 3, 3, 6, 2);
        s.frames = {f0, f1};
        const std::vector<uint8_t> file = MakeGif(s);
        ImageDocument doc(file.data(), file.size());
        const auto pages = LoadAllPages(doc);
        ASSERT_EQ(pages.size(), 2u);
        // Column 5, row 5 is outside the 3 x 3 corner frame, so its value comes from what was on
        // the canvas before.
        const uint8_t outside = pages[1][5 * 10 + 5];
        EXPECT_EQ(outside, c.showsFirst ? f0.pixels[5 * 10 + 5] : 7);
        EXPECT_EQ(pages[1][0], f1.pixels[0]);
    }
}

TEST(GifDecoder, TransparentPixelsKeepTheCanvas) {
    GifSpec s;
    s.width = 12;
    s.height = 6;
    s.globalTable = GifTestTable(4);
    GifFrameSpec f0 = Frame(0, 0, 12, 6, 4, 0);
    f0.control = true;
    f0.delay = 4;
    GifFrameSpec f1 = Frame(0, 0, 12, 6, 4, 1);
    f1.control = true;
    f1.transparent = 2;
    s.frames = {f0, f1};
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    const auto pages = LoadAllPages(doc);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<uint8_t> expected = f0.pixels;
    Paint(expected, 12, f1);
    EXPECT_EQ(pages[1], expected);
    // Guards the test itself: if no transparent pixel had kept an older, different value, the
    // comparison above would prove nothing.
    EXPECT_NE(pages[1], f1.pixels);
}

TEST(GifDecoder, SingleTransparentFrameShowsItsPaletteColour) {
    GifSpec s = Still(9, 7, 4);
    // The background differs from the transparent index 1, so replacing transparent pixels with
    // the background would change the indices compared below.
    s.background = 3;
    s.frames[0].control = true;
    s.frames[0].transparent = 1;
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    ASSERT_TRUE(doc.LoadAll(LoadRequest{}));
    EXPECT_EQ(BitmapIndices(doc.MainBitmap(0)), s.frames[0].pixels);
}

TEST(GifDecoder, FirstFrameWithoutControlStillUnderliesLaterFrames) {
    // Both row orders are tried because frame 0 has to end up complete and in normal order on the
    // canvas beneath frame 1, whichever way it was stored.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        GifSpec s = Still(10, 19, 8);
        s.frames[0].interlaced = interlaced;
        GifFrameSpec f1 = Frame(2, 2, 3, 3, 8, 5);
        f1.control = true;
        f1.delay = 20;
        s.frames.push_back(f1);
        const std::vector<uint8_t> file = MakeGif(s);
        ImageDocument doc(file.data(), file.size());
        const auto pages = LoadAllPages(doc);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0], s.frames[0].pixels);
        std::vector<uint8_t> expected = s.frames[0].pixels;
        Paint(expected, 10, f1);
        EXPECT_EQ(pages[1], expected);
        auto* animation = static_cast<AnimationInfo*>(doc.Animation());
        ASSERT_NE(animation, nullptr);
        // Nothing precedes frame 0 from which a control could carry over, so it has no record at
        // all, while frame 1 has its own.
        EXPECT_EQ(animation->ControlOf(0), nullptr);
        ASSERT_NE(animation->ControlOf(1), nullptr);
        EXPECT_EQ(int{animation->ControlOf(1)->delay}, 20);
    }
}

TEST(GifDecoder, OffsetSingleFrameIsPlacedOnTheBackground) {
    GifSpec s;
    s.width = 6;
    s.height = 6;
    s.globalTable = GifTestTable(4);
    s.background = 3;
    // The frame reaches exactly to the right and bottom edges, 2 + 4 and 1 + 5. Row 0 and columns
    // 0 and 1 stay uncovered, which leaves 16 of the 36 pixels at background index 3.
    GifFrameSpec f = Frame(2, 1, 4, 5, 3, 0);
    s.frames = {f};
    // Same area as the screen would be a plain still; a shifted one is not.
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    ASSERT_TRUE(doc.LoadAll(LoadRequest{}));
    std::vector<uint8_t> expected(36, 3);
    Paint(expected, 6, f);
    EXPECT_EQ(BitmapIndices(doc.MainBitmap(0)), expected);
}

TEST(GifDecoder, FrameLargerThanTheScreenEnlargesTheOutput) {
    GifSpec s = Still(8, 8, 4);
    // Only the frame is replaced; the logical screen stays at 8 x 8, so the expected 20 x 11
    // output can only come from the frame's size.
    s.frames[0] = Frame(0, 0, 20, 11, 4, 0);
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    ASSERT_TRUE(doc.LoadAll(LoadRequest{}));
    EXPECT_EQ(doc.Width(0), 20);
    EXPECT_EQ(doc.Height(0), 11);
    EXPECT_EQ(BitmapIndices(doc.MainBitmap(0)), s.frames[0].pixels);
}

TEST(GifDecoder, AnimationRecordKeepsTimingAndGeometry) {
    const auto samples = GifSampleFiles();
    const auto it = std::find_if(samples.begin(), samples.end(), [](const auto& f) { return f.first == "animation.gif"; });
    ASSERT_NE(it, samples.end());
    const std::vector<uint8_t>& file = it->second;
    ImageDocument doc(file.data(), file.size());
    // Pages are counted before anything is loaded, and the load that follows must arrive at the
    // same number.
    ASSERT_TRUE(doc.CountPages());
    EXPECT_EQ(doc.PageCount(), 4);
    ASSERT_EQ(LoadAllPages(doc).size(), 4u);
    // Loading all pages walks to the last frame but must leave the first one current.
    EXPECT_EQ(doc.CurrentPageIndex(), 0);
    auto* animation = static_cast<AnimationInfo*>(doc.Animation());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(int{animation->screen.width}, 20);
    EXPECT_EQ(int{animation->screen.height}, 12);
    EXPECT_EQ(int{animation->screen.background}, 3);
    EXPECT_EQ(animation->loopCount, 0);
    ASSERT_EQ(animation->FrameCount(), 4);
    ASSERT_EQ(animation->controls.size(), 4u);
    EXPECT_EQ(int{animation->controls[0].delay}, 10);
    EXPECT_EQ(int{animation->controls[3].delay}, 15);
    EXPECT_EQ(animation->controls[2].Disposal(), 2);
    EXPECT_TRUE(animation->controls[1].Transparent());
    EXPECT_EQ(int{animation->frames[3].left}, 10);
    EXPECT_EQ(int{animation->frames[3].top}, 4);
    EXPECT_TRUE(animation->frames[2].HasLocalTable());
}

TEST(GifDecoder, AllPagesProgressPausesBetweenFrames) {
    const auto samples = GifSampleFiles();
    // The sample is picked by position, so this relies on the order of GifSampleFiles; the entry
    // must be the animation of four pages expected at the end.
    const std::vector<uint8_t>& file = samples[3].second;
    ImageDocument doc(file.data(), file.size());
    LoadRequest request;
    request.allPages = 1;
    ASSERT_TRUE(doc.BeginLoad(request));
    bool sawPause = false;
    // The limit of 100 rounds keeps the test from hanging if progress never reaches 10000.
    for (int i = 0; i < 100 && doc.Progress() < 10000; ++i) {
        ImageRect rects[64];
        int count = 0;
        ASSERT_TRUE(doc.ContinueLoad(64, &count, rects));
        // A progress of 9999 means that a frame has ended but the load has not; 10000 is reported
        // only when all pages are done.
        sawPause = sawPause || doc.Progress() == 9999;
    }
    EXPECT_TRUE(sawPause);
    EXPECT_EQ(doc.Progress(), 10000);
    doc.EndLoad(false);
    EXPECT_EQ(doc.CurrentPageIndex(), 0);
    EXPECT_EQ(doc.PageCount(), 4);
}

TEST(GifDecoder, InterlacedBatchShowsEveryEighthRowFirst) {
    GifSpec s = Still(10, 24, 16);
    s.frames[0].interlaced = true;
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    ASSERT_TRUE(doc.BeginLoad(LoadRequest{}));
    // Three rows are exactly the first interlace pass of a 24-row image: rows 0, 8 and 16.
    ImageRect rects[3];
    int count = 0;
    ASSERT_TRUE(doc.ContinueLoad(3, &count, rects));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(rects[0].top, 0);
    EXPECT_EQ(rects[1].top, 8);
    EXPECT_EQ(rects[2].top, 16);
    // The bottom edge is exclusive, so row 16 alone ends at 17.
    EXPECT_EQ(rects[2].bottom, 17);
    const std::vector<uint8_t> partial = BitmapIndices(doc.MainBitmap());
    ASSERT_EQ(partial.size(), 240u);
    // Row 8 starts at 8 * 10 = 80 and must already be in its final place, not in third-of-image
    // order as it arrived.
    EXPECT_TRUE(std::equal(partial.begin() + 80, partial.begin() + 90, s.frames[0].pixels.begin() + 80));
    // Row 1 belongs to a later pass. It must still be zero, which also shows that a decoded row is
    // not copied down into the gap below it.
    EXPECT_TRUE(std::all_of(partial.begin() + 10, partial.begin() + 20, [](uint8_t v) { return v == 0; }));
    doc.EndLoad(false);
}

TEST(GifDecoder, FittedLoadShowsTheLastRowOfEachBand) {
    GifSpec s = Still(40, 40, 200);
    const std::vector<uint8_t> file = MakeGif(s);
    ImageDocument doc(file.data(), file.size());
    LoadRequest request;
    request.maxWidth = 20;
    request.maxHeight = 20;
    ASSERT_TRUE(doc.LoadAll(request));
    ASSERT_EQ(doc.Width(0), 20);
    ASSERT_EQ(doc.Height(0), 20);
    const std::vector<uint8_t> pixels = BitmapIndices(doc.MainBitmap(0));
    ASSERT_EQ(pixels.size(), 400u);
    for (int y = 0; y < 20; ++y) {
        // Each output pixel stands for a 2 x 2 block, and the last column and row of the block are
        // expected. Output row 0 shows source row 1, row 19 shows row 39, and output column 19
        // shows column 39.
        EXPECT_EQ(pixels[static_cast<size_t>(y) * 20 + 19], s.frames[0].pixels[static_cast<size_t>(2 * y + 1) * 40 + 39]);
    }
}

TEST(GifDecoder, PagesAreVisitedForwardsOnly) {
    const auto samples = GifSampleFiles();
    const std::vector<uint8_t>& file = samples[3].second;
    ImageSource source;
    source.type = SourceType::Memory;
    source.data = file.data();
    source.length = static_cast<int64_t>(file.size());
    auto decoder = CreateGifDecoder(source);
    ASSERT_TRUE(decoder && decoder->Open());
    EXPECT_TRUE(decoder->SelectPage(0));
    // Jumping from page 0 to 2 is refused, but the refusal must leave the decoder where it was,
    // since page 1 is selected next.
    EXPECT_FALSE(decoder->SelectPage(2));
    EXPECT_EQ(decoder->LastError(), imgerr::kNoSuchPage);
    EXPECT_TRUE(decoder->SelectPage(1));
    // Selecting the current page again is allowed; only going back to an earlier one fails.
    EXPECT_TRUE(decoder->SelectPage(1));
    EXPECT_FALSE(decoder->SelectPage(0));
    EXPECT_TRUE(decoder->SelectPage(2));
    EXPECT_TRUE(decoder->SelectPage(3));
    EXPECT_FALSE(decoder->SelectPage(4));
    EXPECT_EQ(decoder->LastError(), imgerr::kNoSuchPage);
}

TEST(GifDecoder, BadHeadersAndCodeSizesAreRejected) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // Says which call must fail: Begin for a bad code size, Open for the other cases. Both
        // report the same error.
        bool beginFails;  // else the header is refused
    };
    std::vector<uint8_t> badVersion = MakeGif(Still(4, 4, 4));
    // Byte 4 is the second digit of the version, so GIF89a turns into GIF88a.
    badVersion[4] = '8';
    GifSpec small = Still(4, 4, 4);
    small.frames[0].codeSize = 1;
    GifSpec large = Still(4, 4, 4);
    large.frames[0].codeSize = 12;
    GifSpec noFrame = Still(4, 4, 4);
    noFrame.frames.clear();
    GifSpec zero = Still(0, 0, 4);
    zero.frames[0].pixels.clear();
    std::vector<uint8_t> brokenExtension = MakeGif(Still(4, 4, 4));
    // Keeps the 13 bytes of header and screen descriptor and the 12 bytes of the four-colour
    // table. The extension added next announces 4 bytes of data but has only 2.
    brokenExtension.resize(13 + 12);
    brokenExtension.insert(brokenExtension.end(), {'!', 0xF9, 4, 0, 0});
    const Case cases[] = {
        {"version 88a", badVersion, false},
        {"code size 1", MakeGif(small), true},
        {"code size 12", MakeGif(large), true},
        {"no image", MakeGif(noFrame), false},
        {"empty screen and frame", MakeGif(zero), false},
        {"cut extension", brokenExtension, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSource source;
        source.type = SourceType::Memory;
        source.data = c.file.data();
        source.length = static_cast<int64_t>(c.file.size());
        auto decoder = CreateGifDecoder(source);
        ASSERT_TRUE(decoder);
        if (!c.beginFails) {
            EXPECT_FALSE(decoder->Open());
            EXPECT_EQ(decoder->LastError(), imgerr::kBadImageHeader);
            continue;
        }
        // The code size sits in the image data after the frame descriptor, so opening succeeds and
        // the error appears only when decoding begins.
        ASSERT_TRUE(decoder->Open());
        EXPECT_FALSE(decoder->Begin(DecodeSettings{}));
        EXPECT_EQ(decoder->LastError(), imgerr::kBadImageHeader);
    }
}

TEST(GifDecoder, TruncatedDataCompletesWithZeroPixels) {
    GifSpec s = Still(32, 32, 16);
    std::vector<uint8_t> file = MakeGif(s);
    // Cutting the file in half removes the end of the image data while the header, the table and
    // the first codes remain.
    file.resize(file.size() / 2);
    ImageDocument doc(file.data(), file.size());
    ASSERT_TRUE(doc.LoadAll(LoadRequest{})) << doc.LastError();
    EXPECT_EQ(doc.Progress(), 10000);
    const std::vector<uint8_t> pixels = BitmapIndices(doc.MainBitmap(0));
    ASSERT_EQ(pixels.size(), 32u * 32u);
    EXPECT_EQ(pixels[0], s.frames[0].pixels[0]);
    // These are the last two rows of 32 pixels, which the shortened data cannot reach.
    EXPECT_TRUE(std::all_of(pixels.end() - 64, pixels.end(), [](uint8_t v) { return v == 0; }));
}

TEST(GifDecoder, DamagedCodesNeverFail) {
    // A code far beyond the table and the end code cut short by the block
    // chain: the frame still completes.
    std::vector<uint8_t> file = MakeGif(Still(16, 16, 4));
    // The sum is 36, the offset of the first data block's length byte. The two bytes changed below
    // are therefore the first code bytes, and the block chain itself stays intact.
    const size_t data = 13 + 12 + 10 + 1;  // header, table, descriptor, code size
    ASSERT_LT(data + 2, file.size());
    // With the usual starting width of 3 bits for four colours, all ones read as code 7, which
    // lies past the clear code 4, the end code 5 and the first free code 6.
    file[data + 1] = 0xFF;
    file[data + 2] = 0xFF;
    ImageDocument doc(file.data(), file.size());
    EXPECT_TRUE(doc.LoadAll(LoadRequest{}));
    EXPECT_EQ(doc.Progress(), 10000);
}

TEST(GifDecoder, EveryPrefixLoadsOrFailsCleanly) {
    for (const auto& [name, file] : GifSampleFiles()) {
        SCOPED_TRACE(name);
        // The range includes both the empty input and the complete file.
        for (size_t n = 0; n <= file.size(); ++n) {
            // Each prefix gets a buffer of its own length, so reading past the cut would leave the
            // buffer instead of quietly finding the rest of the file.
            std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<long>(n));
            ImageDocument doc(prefix.data(), prefix.size());
            LoadRequest request;
            request.allPages = 1;
            const bool loaded = doc.LoadAll(request);
            if (!loaded) {
                const ImageError e = doc.LastError();
                // A cut may be reported as a bad header or as a missing page; any other error
                // fails the test.
                EXPECT_TRUE(e == imgerr::kBadImageHeader || e == imgerr::kNoSuchPage) << n << " error " << e;
            } else {
                EXPECT_EQ(doc.Progress(), 10000) << n;
            }
        }
    }
}

}  // namespace

namespace {

TEST(GifDecoder, FileAndMemorySourcesAgree) {
    const auto samples = GifSampleFiles();
    for (const auto& [name, file] : samples) {
        SCOPED_TRACE(name);
        // The sample's name is part of the path, so each sample is written to a separate file.
        const std::string path = FixturePath("source-" + name);
        ASSERT_TRUE(WriteFileBytes(path, file));
        ImageDocument fromFile(path.c_str());
        ASSERT_TRUE(fromFile.CountPages());
        ImageDocument fromMemory(file.data(), file.size());
        ASSERT_TRUE(fromMemory.CountPages());
        EXPECT_EQ(fromFile.PageCount(), fromMemory.PageCount());
        const auto a = LoadAllPages(fromFile);
        const auto b = LoadAllPages(fromMemory);
        // LoadAllPages returns an empty list on failure, so without this check two failed loads
        // would compare as equal.
        EXPECT_EQ(a.size(), static_cast<size_t>(fromMemory.PageCount()));
        EXPECT_EQ(a, b);
    }
}

}  // namespace
