/*
 * Writes the text of one details-view cell into the caller's buffer, choosing the source by column
 * id: the item's own fields, the locale formats or the image description. The buffer is emptied
 * first, so a case that doesn't apply leaves an empty text.
 */
#include "browser/column_text.h"

#include <cstring>
#include <string>

#include "browser/file_item.h"
#include "imagelib/image_kind.h"

namespace {

// Needs outSize of at least 1: with 0, outSize - 1 would wrap round, and ColumnText returns before
// that. With outSize 4, "image" becomes "ima" and a NUL.
void Copy(const std::string& text, char* out, size_t outSize) {
    const size_t n = text.size() < outSize - 1 ? text.size() : outSize - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

}  // namespace

void ColumnText(FileItem& item, int columnId, const ColumnFormats& formats, char* out, size_t outSize) {
    if (outSize == 0) return;
    out[0] = 0;
    switch (columnId) {
    case column::kName:
        Copy(item.DisplayName(), out, outSize);
        break;
    case column::kSize:
        if (item.IsPlainFile()) formats.Number(item.size, out, outSize);
        break;
    case column::kType:
        if (item.type == FileItemType::Parent)
            Copy(formats.ParentFolderText(), out, outSize);
        else if (item.type == FileItemType::Drive)
            Copy(formats.DriveText(), out, outSize);
        else
            Copy(item.typeName, out, outSize);
        break;
    case column::kDate:
        if ((item.type == FileItemType::File || item.type == FileItemType::Folder) && item.lastWrite != 0)
            formats.DateTime(item.lastWrite, out, outSize);
        break;
    case column::kImage:
        // Kinds below 0 are unread or not images; an image known only by its extension (255) still
        // needs both dimensions.
        if (item.kind >= 0 && item.width > 0 && item.height > 0)
            DescribeImage(out, outSize, nullptr, item.kind, item.width, item.height,
                          static_cast<ColorClass>(item.colourClass), false, false);
        break;
    case column::kDescription:
        if (item.type != FileItemType::Drive && item.description) Copy(item.description->text, out, outSize);
        break;
    default:
        break;
    }
}

bool ColumnRightAligned(int columnId) { return columnId == column::kSize || columnId == column::kImage; }
