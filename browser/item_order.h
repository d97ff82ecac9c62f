// The order of the file list: the parent entry, then folders (always by name,
// ascending), then plain files by the sort method, then drives. Also the sort
// commands and the column-header markers that show the order.
#pragma once

#include <cstdint>
#include <string>

struct FileItem;

namespace sortmethod {
constexpr int32_t kExtension = -1;
constexpr int32_t kName = 0;
constexpr int32_t kSize = 1;
constexpr int32_t kType = 2;
constexpr int32_t kDate = 3;
constexpr int32_t kImage = 4;  // images first in both directions
constexpr int32_t kDescription = 5;
}  // namespace sortmethod

struct SortOrder {
    int32_t method = sortmethod::kName;
    bool reverse = false;
};

// True when a goes before b.
bool Less(const FileItem& a, const FileItem& b, const SortOrder& order);
// Less with the names compared by their ItemNameKey keys.
bool LessByKeys(const FileItem& a, const FileItem& b, const SortOrder& order, const std::string& keyA,
                const std::string& keyB);
// -1 when Less(a, b); else 0 when the names are equal ignoring case, else 1.
// Also serves binary search over a sorted list.
int CompareItems(const FileItem& a, const FileItem& b, const SortOrder& order);

namespace sortcmd {
constexpr int kByName = 20123;  // 20123 … 20128: methods 0 … 5
constexpr int kBySize = 20124;
constexpr int kByType = 20125;
constexpr int kByDate = 20126;
constexpr int kByImage = 20127;
constexpr int kByDescription = 20128;
constexpr int kForward = 20129;
constexpr int kReverse = 20130;
constexpr int kByExtension = 20164;
}  // namespace sortcmd

// Applies a sort command; false (order unchanged) for any other command.
bool ApplySortCommand(int command, SortOrder* order);
// Whether the menu entry of a sort command is checked for order.
bool SortCommandChecked(int command, const SortOrder& order);
// A click on the details header of a column (its id is its method): the
// sort column again toggles the direction, another column keeps it.
void ClickColumnHeader(int columnId, SortOrder* order);
// The last character of a column's header text: '+' for the sort column in
// forward order, '-' in reverse, ' ' for the others (and for every column
// while sorting by extension).
char HeaderMarker(int columnId, const SortOrder& order);
