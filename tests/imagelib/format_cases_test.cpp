// Every fixture of the PCX, Targa, Photoshop, IFF and PIC readers: accepted
// files decode to their colours, broken ones stop with their error, and no
// prefix of a good file crashes or reports an unexpected error.
#include <gtest/gtest.h>

#include "tests/fixtures/iff_fixtures.h"
#include "tests/fixtures/pcx_fixtures.h"
#include "tests/fixtures/pic_fixtures.h"
#include "tests/fixtures/psd_fixtures.h"
#include "tests/fixtures/targa_fixtures.h"

namespace {

// The braced list compiles only while the five builders return the same vector type, since auto
// takes one type for the list. Its order is also the order in which the test cases run.
std::vector<FormatCase> AllAccepted() {
    std::vector<FormatCase> all;
    for (auto cases : {AcceptedPcxCases(), AcceptedTargaCases(), AcceptedPsdCases(), AcceptedIffCases(),
                       AcceptedPicCases()})
        all.insert(all.end(), cases.begin(), cases.end());
    return all;
}

std::vector<BrokenFormatCase> AllBroken() {
    std::vector<BrokenFormatCase> all;
    for (auto cases : {BrokenPcxCases(), BrokenTargaCases(), BrokenPsdCases(), BrokenIffCases(), BrokenPicCases()})
        all.insert(all.end(), cases.begin(), cases.end());
    return all;
}

// Google Test refuses two parameters with the same name in one suite. The prefix lets two formats
// use the same case name: a case called x becomes pcx_x for one reader and tga_x for another.
std::string KindPrefix(ImageKind kind) {
    switch (kind) {
    case kind::kPcx: return "pcx_";
    case kind::kTarga: return "tga_";
    case kind::kPsd: return "psd_";
    case kind::kIff: return "iff_";
    case kind::kPic: return "pic_";
    default: return "other_";
    }
}

class AcceptedFile : public testing::TestWithParam<FormatCase> {};

TEST_P(AcceptedFile, DecodesEveryPixel) {
    const FormatCase& c = GetParam();
    DecodedColors picture = DecodeMemory(c.kind, c.file);
    ASSERT_TRUE(picture.ok) << "error " << picture.error;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.colorClass, c.colorClass);
    // A fatal check, because the loop below indexes both vectors with the same i and would read
    // past the end of a shorter picture.
    ASSERT_EQ(picture.pixels.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        // Stops at the first wrong pixel, so a shifted picture gives one message instead of
        // thousands. The index is reported as column and row: with width 10, i = 23 is shown as
        // 3,2.
        ASSERT_TRUE(picture.pixels[i] == c.expected[i])
            << "pixel " << i % c.width << "," << i / c.width << " is " << int(picture.pixels[i].red) << ","
            << int(picture.pixels[i].green) << "," << int(picture.pixels[i].blue) << " not "
            << int(c.expected[i].red) << "," << int(c.expected[i].green) << "," << int(c.expected[i].blue);
    }
}

TEST_P(AcceptedFile, EveryPrefixDecodesOrFailsWithAReadError) {
    const FormatCase& c = GetParam();
    // A file above 2000 bytes is cut at 1, 38, 75 and so on, because decoding it at each length
    // would cost time that grows with the square of its size. Neither the empty file nor the whole
    // one is tried.
    for (size_t n = 1; n < c.file.size(); n += (c.file.size() > 2000 ? 37 : 1)) {
        std::vector<uint8_t> prefix(c.file.begin(), c.file.begin() + n);
        DecodedColors picture = DecodeMemory(c.kind, prefix);
        // A cut may lose nothing the decoder needs, so success is accepted without comparing
        // pixels; a failure must carry one of these three errors.
        if (!picture.ok) {
            EXPECT_TRUE(picture.error == imgerr::kBadImageHeader || picture.error == imgerr::kBadLines ||
                        picture.error == imgerr::kCannotStart)
                << "cut at " << n << ": error " << picture.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AcceptedFile, testing::ValuesIn(AllAccepted()),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             return KindPrefix(info.param.kind) + info.param.name;
                         });

class BrokenFile : public testing::TestWithParam<BrokenFormatCase> {};

TEST_P(BrokenFile, StopsWithItsError) {
    const BrokenFormatCase& c = GetParam();
    DecodedColors picture = DecodeMemory(c.kind, c.file);
    EXPECT_FALSE(picture.ok);
    EXPECT_EQ(static_cast<int>(picture.stage), static_cast<int>(c.stage));
    EXPECT_EQ(picture.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Formats, BrokenFile, testing::ValuesIn(AllBroken()),
                         [](const testing::TestParamInfo<BrokenFormatCase>& info) {
                             return KindPrefix(info.param.kind) + info.param.name;
                         });

}  // namespace
