/*
 * The tests pin down the exact texts that describe an image: format names, colour texts, error
 * messages and the one-line description built from a path, size, depth and kind. Small helpers
 * call the functions that write into a caller's buffer and return the result as a string, so that
 * the tables compare text and not pointers. The last test covers which file names count as images.
 * Codes outside the known ranges are included, since they too must give a defined text.
 */
#include <gtest/gtest.h>

#include <string>

#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"

namespace {

std::string Format(ImageKind kind) {
    char out[32];
    FormatName(kind, out, sizeof(out));
    return out;
}

std::string Colors(ColorClass code, bool gray) {
    char out[64];
    ColorText(code, gray, out, sizeof(out));
    return out;
}

std::string Describe(const char* path, ImageKind kind, int width, int height, ColorClass colorClass,
                     bool parenthesised = false, bool withFolder = false) {
    // The buffer is larger than any description built through this helper, so cutting is left to
    // the test that uses tiny buffers.
    char out[600];
    DescribeImage(out, sizeof(out), path, kind, width, height, colorClass, parenthesised, withFolder);
    return out;
}

// Names and tags come from separate lookups and need not agree: kind 12 has a tag but no name. A
// tag carries its own leading blank, so it can be appended directly, and it is empty for kinds
// without one.
TEST(ImageKindText, FormatNamesAndKindTags) {
    const struct {
        ImageKind kind;
        const char* name;
        const char* tag;
    } cases[] = {
        {-2, "Unknown", ""},   {-1, "Unknown", ""},      {0, "JPEG", " jpeg"},     {1, "GIF", " gif"},
        {2, "BMP", " bmp"},    {3, "Targa", " tga"},     {4, "PCX", " pcx"},       {5, "TIFF", " tiff"},
        {6, "PhotoCD", " pcd"}, {7, "PNG", " png"},      {8, "FIF", " fif"},       {9, "WMF", " wmf"},
        {10, "IFF-ILBM", " iff"}, {11, "PSD", " psd"},   {12, "Unknown", " pic"},  // PIC has no name
        {13, "WebP", " webp"}, {14, "Unknown", ""},      {255, "Unknown", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.kind), c.name) << c.kind;
        EXPECT_STREQ(KindTag(c.kind), c.tag) << c.kind;
    }
}

// Classes 1 to 8 are bit depths and show the number of colours: 5 gives 2^5 = 32. Classes 15 and
// 16 share a text but differ in their tags, and the two HAM classes have a tag although their text
// is "Unknown". Unlisted classes such as 9 give empty strings for both.
TEST(ImageKindText, ColourTextsAndDepthTags) {
    const struct {
        ColorClass code;
        const char* text;
        const char* tag;
    } cases[] = {
        {1, "2", "x2"},        {2, "4", "x4"},          {3, "8", "x8"},           {4, "16", "x16"},
        {5, "32", "x32"},      {6, "64", "x64"},        {7, "128", "x128"},       {8, "256", "x256"},
        {12, "Unknown", "xHAM"}, {15, "Hicolor", "x32k"}, {16, "Hicolor", "x64k"}, {18, "Unknown", "xHAM8"},
        {24, "Truecolor", "x16M"}, {32, "Truecolor", "x16M+"},
        {0, "", ""},           {9, "", ""},             {255, "", ""},
    };
    for (const auto& c : cases) {
        // The cast prints the code as a number even if ColorClass is a character-sized type.
        EXPECT_EQ(Colors(c.code, false), c.text) << int(c.code);
        EXPECT_STREQ(DepthTag(c.code), c.tag) << int(c.code);
    }
    EXPECT_EQ(Colors(8, true), "256 grayscale");

    char out[64];
    // A missing page gives "Unknown", whereas class 0 gives an empty text.
    ColorText(static_cast<const ImagePage*>(nullptr), out, sizeof(out));
    EXPECT_STREQ(out, "Unknown");
    ImagePage page;
    page.colorClass = 24;
    page.grayscale = true;
    // The page's own flag adds the word "grayscale", and it does so for class 24 as well as for
    // 256 colours.
    ColorText(&page, out, sizeof(out));
    EXPECT_STREQ(out, "Truecolor grayscale");
}

TEST(ImageKindText, ErrorMessages) {
    const struct {
        ImageError code;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Invalid operation"},
        {2, "Invalid output parameters"},
        {3, "Bad header"},
        {4, "I/O read failure"},
        {5, "File truncated"},
        {6, "I/O seek failure"},
        {7, "Bad or unrecognized image header"},
        {8, "Could not start decoding"},
        {9, "Error reading image lines"},
        {10, "Could not get screen device context"},
        {11, "Display driver could not create bitmap"},
        {12, "General failure"},
        {13, "Error creating palette"},
        {14, "Could not set bits in destination bitmap"},
        {15, "Image too wide"},
        {16, "Wrong DLL version"},
        {17, "General failure"},
        {18, "The specified page does not exist"},
        {19, "Missing feature implementation"},
        {20, "General failure"},
        {100, "Unknown format"},
        {101, "Cannot access file"},
        {-1, "General failure"},
    };
    // Code 0 gives an empty string and not a null pointer. Codes without a text of their own, such
    // as -1 and 20, fall back to "General failure".
    for (const auto& c : cases) EXPECT_STREQ(ErrorText(c.code), c.text) << c.code;
}

TEST(DescribeImage, TitleSizeDepthAndKind) {
    // The parts are the title, a blank, the size, the depth tag and the kind tag: "a.jpg" + " " +
    // "640x480" + "x16M" + " jpeg". Parentheses enclose what follows the blank, not the title.
    EXPECT_EQ(Describe("a.jpg", kind::kJpeg, 640, 480, 24), "a.jpg 640x480x16M jpeg");
    EXPECT_EQ(Describe("a.jpg", kind::kJpeg, 640, 480, 24, true), "a.jpg (640x480x16M jpeg)");
    EXPECT_EQ(Describe("ham.iff", kind::kIff, 320, 200, colorclass::kHam6), "ham.iff 320x200xHAM iff");
    EXPECT_EQ(Describe("x.pic", kind::kPic, 5, 6, 24), "x.pic 5x6x16M pic");
    // No size: only the title and its blank, or nothing without a path.
    EXPECT_EQ(Describe("a.jpg", kind::kJpeg, 0, 480, 24), "a.jpg ");
    // One zero dimension is enough to drop the size and both tags.
    EXPECT_EQ(Describe("a.jpg", kind::kJpeg, 640, 0, 24), "a.jpg ");
    EXPECT_EQ(Describe(nullptr, kind::kJpeg, 0, 0, 24), "");
    // An empty path acts like a null one and leaves no blank in front of the size.
    EXPECT_EQ(Describe("", kind::kBmp, 3, 4, 8), "3x4x256 bmp");
    // Unknown class and adopted images add no tags.
    EXPECT_EQ(Describe(nullptr, kind::kAdopted, 3, 4, 9, true), "(3x4)");
}

TEST(DescribeImage, FolderComesFirst) {
    EXPECT_EQ(Describe("C:\\pics\\a.jpg", kind::kJpeg, 2, 2, 8, false, true), "C:\\pics\\a.jpg 2x2x256 jpeg");
    // A drive root keeps its single backslash.
    EXPECT_EQ(Describe("C:\\a.gif", kind::kGif, 2, 2, 8, false, true), "C:\\a.gif 2x2x256 gif");
    // Without the folder option the title is cut down to the file name.
    EXPECT_EQ(Describe("C:\\pics\\a.jpg", kind::kJpeg, 2, 2, 8, false, false), "a.jpg 2x2x256 jpeg");
}

TEST(DescribeImage, CutToTheBuffer) {
    // Eight bytes hold seven characters and the final zero, so the text stops after "abcdef.".
    char out[8];
    DescribeImage(out, sizeof(out), "abcdef.jpg", kind::kJpeg, 640, 480, 24, false, false);
    EXPECT_STREQ(out, "abcdef.");
    // The byte starts as 'x' so that the check proves a zero was written: a buffer of one has room
    // for nothing else.
    char one[1] = {'x'};
    DescribeImage(one, sizeof(one), "a.jpg", kind::kJpeg, 1, 1, 24, false, false);
    EXPECT_EQ(one[0], 0);
}

TEST(IsImageFileName, ExtensionsIgnoringCase) {
    // The last name has dots in its folder and in its stem; the extension is what follows the
    // final dot.
    const char* yes[] = {"a.bmp", "a.DIB", "a.rle", "a.gif", "a.iff", "a.lbm", "a.ILBM", "a.jpg",
                         "a.jpe", "b.Jpeg", "a.jif", "a.jfif", "a.pcd", "a.dcx", "a.pcx", "a.pic",
                         "a.png", "a.psd", "a.tga", "a.tif", "a.TIFF", "a.wmf", "a.WebP", "dir.x\\a.b.gif"};
    for (const char* name : yes) EXPECT_TRUE(IsImageFileName(name)) << name;
    // The whole extension must match, so neither a longer one ("tiffs") nor a shortened one ("jp",
    // "web") passes. FIF is refused here even though it has a format name and a kind tag.
    const char* no[] = {"a.fif", "a", "a.", "a.jpg.bak", "a.tiffs", "a.jp", "", "a.txt", "a.web"};
    for (const char* name : no) EXPECT_FALSE(IsImageFileName(name)) << name;
    EXPECT_FALSE(IsImageFileName(nullptr));
    // A shortcut that cannot be resolved is not an image.
    EXPECT_FALSE(IsImageFileName("missing-shortcut.lnk"));
}

}  // namespace
