// The plain-text table of a folder's contents: the shown columns in the
// shown order, each as wide as its longest text (capped), rows in list
// order. Platform-neutral; the Windows side supplies texts and writes the file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Column ids, as the file list numbers them.
enum ListingColumn { kListName = 0, kListSize, kListType, kListDate, kListImage, kListDescription, kListColumns };

enum class ListingEntry { File, Folder, Parent, Drive };

// A widest text counted in measuring; longer texts are written whole.
constexpr size_t kListingWidthCap = 80;
constexpr size_t kListingRuleCap = 255;

// How many character cells a text takes in a fixed-pitch font: bytes for a
// single- or double-byte code page (a double-byte character is two cells);
// for UTF-8 one cell per character, two for East Asian wide ones.
size_t ListingTextWidth(const std::string& text, bool utf8);

class ListingLayout {
public:
    // columns: the shown column ids in display order.
    ListingLayout(std::vector<int> columns, bool utf8);

    const std::vector<int>& Columns() const { return columns_; }
    size_t Width(int column) const { return widths_[static_cast<size_t>(column)]; }

    // Widens the columns to a row's texts (cells indexed by column id); the
    // ".." entry does not count.
    void Measure(ListingEntry entry, const std::array<std::string, kListColumns>& cells);

    // Each line ends in CR LF.
    std::string HeaderLine(const std::array<std::string, kListColumns>& headers) const;
    std::string RuleLine() const;
    // Empty for the ".." entry and drives, which are never listed.
    std::string RowLine(ListingEntry entry, const std::array<std::string, kListColumns>& cells) const;

    static bool RightAligned(int column);

private:
    std::string Pad(const std::string& text, int column, bool right) const;

    std::vector<int> columns_;
    bool utf8_;
    std::array<size_t, kListColumns> widths_;
};
