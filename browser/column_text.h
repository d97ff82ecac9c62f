// The texts of the details view's six columns. The column id is also the
// sort method of the column.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileItem;

namespace column {
constexpr int kName = 0;
constexpr int kSize = 1;
constexpr int kType = 2;
constexpr int kDate = 3;
constexpr int kImage = 4;
constexpr int kDescription = 5;
constexpr int kCount = 6;
}  // namespace column

// What the column texts take from the locale and the string table.
class ColumnFormats {
public:
    virtual ~ColumnFormats() = default;
    // A whole number with the user's digit grouping.
    virtual void Number(uint64_t value, char* out, size_t outSize) const = 0;
    // The short date, one space and the time without seconds, of a local file time.
    virtual void DateTime(uint64_t fileTime, char* out, size_t outSize) const = 0;
    virtual const char* ParentFolderText() const = 0;  // type column of ".."
    virtual const char* DriveText() const = 0;         // type column of a drive
};

// The text of item in column, cut to outSize; "" for an unknown column.
void ColumnText(FileItem& item, int columnId, const ColumnFormats& formats, char* out, size_t outSize);
// Whether the column's texts are right-aligned (size and image properties).
bool ColumnRightAligned(int columnId);
