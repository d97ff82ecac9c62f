/*
 * Builds one-row IFF pictures in memory and checks how two six-plane modes are expanded: one
 * derives a doubled palette, the other computes true-colour pixels from the pixel before.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/iff_fixtures.h"

namespace {

TEST(Iff, ExtraHalfBriteDoublesThePalette) {
    IffLayout l;
    l.width = 2;
    l.height = 1;
    l.planes = 6;
    for (int i = 0; i < 32; ++i) l.cmap.push_back({uint8_t(i * 8), uint8_t(255 - i), 101});
    l.writeMode = true;
    l.viewMode = 0x80;
    const auto file = BuildIff(l, IlbmRows(l, {1, 33}));
    auto decoder = MemoryDecoder(kind::kIff, file);
    ASSERT_TRUE(decoder->Open());
    DecodeSettings settings;
    settings.displayBits = 24;
    ASSERT_TRUE(decoder->Begin(settings));
    ASSERT_NE(decoder->Palette(), nullptr);
    EXPECT_EQ(gfx::GetPaletteEntries(decoder->Palette(), 0, 0, nullptr), 64);
    RgbTriple entries[64];
    ASSERT_EQ(gfx::GetPaletteEntries(decoder->Palette(), 0, 64, entries), 64);
    // Entry 33 is entry 1, (8, 254, 101), halved with the fraction dropped, so 101 gives 50. Entry
    // 63 comes from entry 31, (248, 224, 101), in the same way.
    EXPECT_TRUE(entries[33] == (RgbTriple{4, 127, 50}));
    EXPECT_TRUE(entries[63] == (RgbTriple{124, 112, 50}));
}

TEST(Iff, HamSixReportsItsClassAndDecodesToTrueColour) {
    IffLayout l;
    l.width = 3;
    l.height = 1;
    l.planes = 6;
    for (int i = 0; i < 16; ++i) l.cmap.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    l.writeMode = true;
    l.viewMode = 0x800;
    // Palette entry 5, then blue := 0xF0, then red := 0x30.
    const auto file = BuildIff(l, IlbmRows(l, {5, 0x10 | 0xF, 0x20 | 0x3}));
    DecodedColors picture = DecodeMemory(kind::kIff, file);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.colorClass, 12);
    EXPECT_TRUE(picture.pixels[0] == (RgbTriple{5, 5, 5}));
    EXPECT_TRUE(picture.pixels[1] == (RgbTriple{5, 5, 0xF0}));
    // Green 5 and blue 0xF0 carry over from the previous pixel. The four data bits fill the high
    // nibble, so 3 becomes 0x30.
    EXPECT_TRUE(picture.pixels[2] == (RgbTriple{0x30, 5, 0xF0}));
}

}  // namespace
