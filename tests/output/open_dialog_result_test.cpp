/*
 * Checks how the text an open dialog leaves in its name buffer becomes a list of full paths, along
 * with the filter text and two small name helpers. No dialog opens here: the result tests build
 * the raw buffer by hand, pass its exact size and supply a fake exists and fullPath pair, so no
 * real disk is involved. The boolean after the size picks the layout: true means zero-separated
 * names, returned last first, and false means blank-separated names, returned in their order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "output/open_dialog_result.h"

namespace {

// A file system of a few known paths; full paths prefix "C:\cwd\" to
// relative names.
OpenResultFiles FakeFiles(std::set<std::string> existing) {
    OpenResultFiles files;
    // The set is captured by copy, so the lambda stays valid after the parameter is gone. The
    // lookup is exact, upper and lower case included.
    files.exists = [existing](const std::string& path) { return existing.count(path) > 0; };
    files.fullPath = [](const std::string& name) {
        // A colon in second place marks a full path, which passes unchanged; "rel.bmp" becomes
        // "C:\cwd\rel.bmp".
        if (name.size() > 1 && name[1] == ':') return name;
        return "C:\\cwd\\" + name;
    };
    return files;
}

std::string Buffer(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (const std::string& part : parts) {
        text += part;
        text += separator;
    }
    // The last part already has its separator, so with a zero separator the text ends in two
    // zeros, and size() counts both.
    text += '\0';
    return text;
}

TEST(OpenDialogFilter, PairsInOrderWithAndWithoutSequences) {
    const std::string images =
        "*.BMP;*.DCX;*.DIB;*.GIF;*.IFF;*.JPG;*.JPEG;*.JPE;*.JIF;*.JFIF;*.PCD;*.PCX;*.PIC;*.PNG;*.PSD;*.RLE;"
        "*.TGA;*.TIF;*.TIFF;*.WEBP;*.WMF";
    // The zeros are added as single chars because a literal holding them would be cut at the first
    // one.
    const std::string plain = std::string("Image Files") + '\0' + images + '\0' + "All Files (*.*)" + '\0' +
                              "*.*" + '\0' + '\0';
    EXPECT_EQ(BuildOpenFilter(false), plain);
    const std::string withSequences = std::string("Image Files") + '\0' + images + ";*.QIS" + '\0' +
                                      "Image sequences (*.QIS)" + '\0' + "*.QIS" + '\0' + "All Files (*.*)" +
                                      '\0' + "*.*" + '\0' + '\0';
    EXPECT_EQ(BuildOpenFilter(true), withSequences);
}

TEST(OpenDialogResult, ExplorerListIsReversed) {
    auto files = FakeFiles({"C:\\pics\\a.bmp", "C:\\pics\\b.gif", "C:\\pics\\c.jpg"});
    const std::string buffer = Buffer({"C:\\pics", "a.bmp", "b.gif", "c.jpg"}, '\0');
    const auto result = BuildOpenResult(buffer.data(), buffer.size(), true, files);
    EXPECT_EQ(result, (std::vector<std::string>{"C:\\pics\\c.jpg", "C:\\pics\\b.gif", "C:\\pics\\a.bmp"}));
}

TEST(OpenDialogResult, SingleEntryIsAFullPath) {
    auto files = FakeFiles({"C:\\pics\\a.bmp"});
    const std::string one = Buffer({"C:\\pics\\a.bmp"}, '\0');
    EXPECT_EQ(BuildOpenResult(one.data(), one.size(), true, files), std::vector<std::string>{"C:\\pics\\a.bmp"});
    // The fake knows this file only in lower case, so the path is returned without having been
    // found.
    const std::string old = std::string("C:\\PICS\\A.BMP") + '\0';
    EXPECT_EQ(BuildOpenResult(old.data(), old.size(), false, files), std::vector<std::string>{"C:\\PICS\\A.BMP"});
}

TEST(OpenDialogResult, MissingCombinedPathKeepsTheNameAsGiven) {
    // A root folder keeps its backslash; a name the folder does not hold is
    // taken as given and made full against the current folder.
    auto files = FakeFiles({"C:\\a.bmp"});
    const std::string buffer = Buffer({"C:\\", "a.bmp", "D:\\other\\b.bmp", "rel.bmp"}, '\0');
    const auto result = BuildOpenResult(buffer.data(), buffer.size(), true, files);
    // The last two names are not in the fake's set, yet they are returned and not dropped.
    EXPECT_EQ(result, (std::vector<std::string>{"C:\\cwd\\rel.bmp", "D:\\other\\b.bmp", "C:\\a.bmp"}));
}

TEST(OpenDialogResult, OldDialogSeparatesByBlanksInOrder) {
    auto files = FakeFiles({"C:\\PICS\\A.BMP", "C:\\PICS\\B.BMP"});
    const std::string buffer = std::string("C:\\PICS A.BMP B.BMP") + '\0';
    const auto result = BuildOpenResult(buffer.data(), buffer.size(), false, files);
    EXPECT_EQ(result, (std::vector<std::string>{"C:\\PICS\\A.BMP", "C:\\PICS\\B.BMP"}));
}

TEST(OpenDialogResult, KeepsTheFirstThousandListedThenReverses) {
    std::vector<std::string> parts{"C:\\many"};
    std::set<std::string> existing;
    for (int i = 0; i < 1005; ++i) {
        parts.push_back("f" + std::to_string(i) + ".bmp");
        existing.insert("C:\\many\\" + parts.back());
    }
    const std::string buffer = Buffer(parts, '\0');
    const auto explorer = BuildOpenResult(buffer.data(), buffer.size(), true, FakeFiles(existing));
    ASSERT_EQ(explorer.size(), kOpenMaxResults);
    // The cut comes before the reversal: f1000 to f1004 are lost and f999 leads. Reversing first
    // would give f1004 in front and f5 at the back.
    EXPECT_EQ(explorer.front(), "C:\\many\\f999.bmp");
    EXPECT_EQ(explorer.back(), "C:\\many\\f0.bmp");

    std::string blanks = "C:\\many";
    for (size_t i = 1; i < parts.size(); ++i) blanks += " " + parts[i];
    // The added 1 counts the closing zero that c_str() provides.
    const auto old = BuildOpenResult(blanks.c_str(), blanks.size() + 1, false, FakeFiles(existing));
    ASSERT_EQ(old.size(), kOpenMaxResults);
    EXPECT_EQ(old.front(), "C:\\many\\f0.bmp");
    EXPECT_EQ(old.back(), "C:\\many\\f999.bmp");
}

TEST(OpenDialogResult, UnterminatedOrEmptyBuffersStayInside) {
    auto files = FakeFiles({"C:\\d\\a.bmp", "C:\\d\\ab"});
    // No terminator anywhere: the last name is cut at the buffer's end.
    const char unterminated[] = {'C', ':', '\\', 'd', '\0', 'a', '.', 'b', 'm', 'p', '\0', 'a', 'b'};
    const auto result = BuildOpenResult(unterminated, sizeof(unterminated), true, files);
    // The fake holds "C:\d\ab", so the name cut at the last byte can still be joined to its folder
    // and found.
    EXPECT_EQ(result, (std::vector<std::string>{"C:\\d\\ab", "C:\\d\\a.bmp"}));
    const char blanksOnly[] = {'C', ':', '\\', 'd', ' ', 'a', '.', 'b', 'm', 'p'};
    EXPECT_EQ(BuildOpenResult(blanksOnly, sizeof(blanksOnly), false, files),
              std::vector<std::string>{"C:\\d\\a.bmp"});
    // A zero in first place means an empty list; the 'x' behind it must not be taken for a name.
    const char empty[] = {'\0', 'x'};
    EXPECT_TRUE(BuildOpenResult(empty, sizeof(empty), true, files).empty());
    EXPECT_TRUE(BuildOpenResult(nullptr, 0, true, files).empty());
}

TEST(OpenDialogResult, FolderAndPreviewNameHelpers) {
    EXPECT_EQ(FolderWithBackslash("C:\\pics\\a.bmp"), "C:\\pics\\");
    EXPECT_EQ(FolderWithBackslash("C:\\a.bmp"), "C:\\");
    EXPECT_EQ(FolderWithBackslash("a.bmp"), "");
    EXPECT_EQ(FirstQuotedName("a.bmp"), "a.bmp");
    EXPECT_EQ(FirstQuotedName("\"b.gif\" \"a.bmp\""), "b.gif");
    // Without a closing quote the name runs to the end of the text.
    EXPECT_EQ(FirstQuotedName("\"open"), "open");
    EXPECT_EQ(FirstQuotedName(""), "");
}

}  // namespace
