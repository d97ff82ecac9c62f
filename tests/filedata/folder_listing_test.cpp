// The text table of a folder's contents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/folder_listing.h"

namespace {

using Cells = std::array<std::string, kListColumns>;

// Checks the fixed-width text table that ListingLayout makes of a folder's rows. Row builds the
// cells, and Table makes the calls in the order the layout needs: measure the rows, then write
// header, rule and row lines from the widths found. The expected texts fix the column widths, the
// alignment, the three-space gap between columns and the counting of multi-byte names in screen
// cells.
Cells Row(const std::string& name, const std::string& size = "", const std::string& description = "") {
    Cells cells;
    cells[kListName] = name;
    cells[kListSize] = size;
    cells[kListType] = "JPEG Image";
    cells[kListDate] = "2027/1/4 3:00";
    cells[kListImage] = "640x480x16M jpeg";
    cells[kListDescription] = description;
    return cells;
}

// Filled by position, unlike Row, so the order here has to follow the values of the kList
// constants.
const Cells kHeaders = {"Name", "Size", "Type", "Date", "Image", "Description"};

struct Entry {
    ListingEntry kind;
    Cells cells;
};

std::string Table(std::vector<int> columns, const std::vector<Entry>& rows, bool utf8 = false) {
    ListingLayout layout(std::move(columns), utf8);
    // Measure all rows before writing a line: header and rule already need the final widths, and a
    // longer name measured later would shift the columns.
    for (const Entry& row : rows) layout.Measure(row.kind, row.cells);
    std::string text = layout.HeaderLine(kHeaders) + layout.RuleLine();
    for (const Entry& row : rows) text += layout.RowLine(row.kind, row.cells);
    return text;
}

TEST(FolderListing, NameOnlyPadsToTheLongestNameAndBracketsFolders) {
    const std::string text = Table({kListName}, {{ListingEntry::Parent, Row("..")},
                                                 {ListingEntry::Folder, Row("holidays")},
                                                 {ListingEntry::File, Row("a.jpg")},
                                                 {ListingEntry::Drive, Row("C:\\")}});
    // Four entries give two lines, as the parent and the drive are left out. [holidays] takes 10
    // cells with its brackets, so each line is 10 cells plus a gap of 3.
    EXPECT_EQ(text,
              "Name         \r\n"
              "----------   \r\n"
              "[holidays]   \r\n"
              "a.jpg        \r\n");
}

TEST(FolderListing, ShortNamesKeepTheStartingWidths) {
    ListingLayout layout({kListName, kListSize, kListType, kListDate, kListImage, kListDescription}, false);
    layout.Measure(ListingEntry::File, Row("a", "1", "d"));
    // The one-letter name and size leave 8 and 4 as they were; "JPEG Image" has 10 characters and
    // the date 13.
    const size_t starts[] = {8, 4, 10, 13, 16, 11};  // type and date widened by their texts
    for (int c = 0; c < kListColumns; ++c) EXPECT_EQ(layout.Width(c), starts[c]) << c;
}

TEST(FolderListing, AlignmentsAndALongDescriptionWidensTo80Only) {
    const std::string longText(120, 'd');
    const std::string text = Table({kListName, kListSize, kListDescription},
                                   {{ListingEntry::File, Row("a.jpg", "1,234", longText)},
                                    {ListingEntry::File, Row("bb.jpg", "5", "short")}});
    // As the last column, the description header is padded to 80 but gets no gap, while rule and
    // rows do end in three spaces. "Size" is right-aligned like its values: 4 letters in 5 cells.
    const std::string header = "Name        Size   Description" + std::string(80 - 11, ' ') + "\r\n";
    const std::string rule = "--------   -----   " + std::string(80, '-') + "   \r\n";
    const std::string row1 = "a.jpg      1,234   " + longText + "   \r\n";  // written whole
    const std::string row2 = "bb.jpg         5   short" + std::string(80 - 5, ' ') + "   \r\n";
    EXPECT_EQ(text, header + rule + row1 + row2);
}

TEST(FolderListing, ColumnsInTheDraggedOrder) {
    const std::string text =
        Table({kListDescription, kListSize, kListName}, {{ListingEntry::File, Row("a.jpg", "12", "note")}});
    // The description header keeps its gap when other columns follow it.
    EXPECT_EQ(text,
              "Description   Size   Name       \r\n"
              "-----------   ----   --------   \r\n"
              "note            12   a.jpg      \r\n");
}

TEST(FolderListing, WidthsCountCellsOfTheCodePage) {
    EXPECT_EQ(ListingTextWidth("abc", true), 3u);
    EXPECT_EQ(ListingTextWidth("\xe5\x90\x8d\xe7\xa7\xb0", true), 4u);  // 名称: two wide characters
    EXPECT_EQ(ListingTextWidth("\xc3\xa9t\xc3\xa9", true), 3u);         // été
    EXPECT_EQ(ListingTextWidth("\xff\xe5", true), 2u);                  // stray bytes
    EXPECT_EQ(ListingTextWidth("\xc3\xa9", false), 2u);                 // bytes elsewhere
    // Without a Measure call the name column keeps its starting 8 cells: 6 used and 2 of padding,
    // then the gap of 3, make the five spaces.
    ListingLayout layout({kListName}, true);
    Cells cells = Row("\xe5\x9b\xbe.jpg");  // 图.jpg: 6 cells
    EXPECT_EQ(layout.RowLine(ListingEntry::File, cells), "\xe5\x9b\xbe.jpg     \r\n");
}

}  // namespace
