/*
 * Works out the column widths of a text table and formats its lines, without writing them
 * anywhere. The rows have to go through Measure before the first line is made, since HeaderLine,
 * RuleLine and RowLine use the widths reached so far and a later Measure would put new lines out
 * of step with earlier ones. Widths and cells are indexed by column id, while columns_ alone holds
 * the display order.
 */
#include "filedata/folder_listing.h"

#include <algorithm>
#include <cstdint>

namespace {

// The least width of each column, by id; Measure only ever widens them. Header texts are not
// measured, so a header has just this room or that of the widest cell.
constexpr std::array<size_t, kListColumns> kStartWidths = {8, 4, 4, 8, 16, 11};
constexpr char kGap[] = "   ";
constexpr char kLineEnd[] = "\r\n";

bool IsWide(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string NameCell(ListingEntry entry, const std::string& name) {
    return entry == ListingEntry::Folder ? "[" + name + "]" : name;
}

}  // namespace

size_t ListingTextWidth(const std::string& text, bool utf8) {
    if (!utf8) return text.size();
    size_t cells = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3, 11110
        // means 4. A continuation byte in this place gives 0 and is treated as stray.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: E4 B8 AD becomes 0x4E2D, a wide character, so
            // three bytes take two cells.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // A stray byte takes one cell, as the system shows it.
            ++cells;
            // Only one byte is skipped, so a whole character right after a broken sequence is
            // still recognised.
            ++i;
            continue;
        }
        cells += IsWide(code) ? 2 : 1;
        i += length;
    }
    return cells;
}

ListingLayout::ListingLayout(std::vector<int> columns, bool utf8)
    : columns_(std::move(columns)), utf8_(utf8), widths_(kStartWidths) {
    // Any other id would index past the width and cell arrays; dropping them here lets the other
    // methods index without a check.
    columns_.erase(std::remove_if(columns_.begin(), columns_.end(),
                                  [](int c) { return c < 0 || c >= kListColumns; }),
                   columns_.end());
}

bool ListingLayout::RightAligned(int column) {
    return column == kListSize || column == kListDate || column == kListImage;
}

void ListingLayout::Measure(ListingEntry entry, const std::array<std::string, kListColumns>& cells) {
    if (entry == ListingEntry::Parent) return;
    for (int column : columns_) {
        // The cap comes before the brackets: a folder name of 100 cells counts as 80 and then 82.
        size_t width = std::min(ListingTextWidth(cells[static_cast<size_t>(column)], utf8_), kListingWidthCap);
        if (column == kListName && entry == ListingEntry::Folder) width += 2;  // the brackets
        size_t& current = widths_[static_cast<size_t>(column)];
        current = std::max(current, width);
    }
}

std::string ListingLayout::Pad(const std::string& text, int column, bool right) const {
    const size_t width = Width(column);
    const size_t used = ListingTextWidth(text, utf8_);
    // The comparison keeps the unsigned subtraction from wrapping when the text is wider than its
    // column. Such a text gets no fill and pushes the rest of its line to the right.
    const std::string fill(used < width ? width - used : 0, ' ');
    return right ? fill + text : text + fill;
}

std::string ListingLayout::HeaderLine(const std::array<std::string, kListColumns>& headers) const {
    std::string line;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int column = columns_[i];
        line += Pad(headers[static_cast<size_t>(column)], column, RightAligned(column));
        // The description header ends the line without blanks; placed
        // before other columns it keeps their gap so they stay aligned.
        if (column != kListDescription || i + 1 < columns_.size()) line += kGap;
    }
    return line + kLineEnd;
}

std::string ListingLayout::RuleLine() const {
    std::string line;
    for (int column : columns_) {
        line += std::string(std::min(Width(column), kListingRuleCap), '-');
        line += kGap;
    }
    return line + kLineEnd;
}

std::string ListingLayout::RowLine(ListingEntry entry, const std::array<std::string, kListColumns>& cells) const {
    if (entry == ListingEntry::Parent || entry == ListingEntry::Drive) return std::string();
    std::string line;
    for (int column : columns_) {
        const std::string& cell = cells[static_cast<size_t>(column)];
        // The brackets are added before padding, matching the two cells Measure counted for them:
        // pics becomes [pics], 6 cells wide.
        line += Pad(column == kListName ? NameCell(entry, cell) : cell, column, RightAligned(column));
        line += kGap;
    }
    return line + kLineEnd;
}
