/*
 * Decides the list order in layers: item type first, then the sort method for two plain files,
 * then the name as tie-break. Less and LessByKeys share LessWith and differ only in how names are
 * compared, passed as a callable so that the comparison runs only when it decides. CompareItems
 * builds a three-way result on Less. The remaining functions turn menu commands and header clicks
 * into a SortOrder and report its state back.
 */
#include "browser/item_order.h"

#include "browser/file_item.h"
#include "browser/text_compare.h"

namespace {

int Rank(FileItemType type) {
    switch (type) {
    case FileItemType::Parent: return 0;
    case FileItemType::Folder: return 1;
    case FileItemType::File: return 2;
    case FileItemType::Drive: return 3;
    }
    return 2;
}

template <typename T>
int Three(T a, T b) {
    // Comparing instead of subtracting keeps large or unsigned values from wrapping into the wrong
    // sign.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareExtensions(const FileItem& a, const FileItem& b) {
    const size_t da = a.name.find_last_of('.');
    const size_t db = b.name.find_last_of('.');
    const bool hasA = da != std::string::npos;
    const bool hasB = db != std::string::npos;
    // Names without a dot come first and tie with each other. Otherwise the text from the last dot
    // on counts, so "a.tar.gz" compares as ".gz".
    if (!hasA || !hasB) return hasA == hasB ? 0 : (hasA ? 1 : -1);
    return CompareNoCase(a.name.c_str() + da, b.name.c_str() + db);
}

int CompareTypeNames(const FileItem& a, const FileItem& b) {
    const bool emptyA = a.typeName.empty();
    const bool emptyB = b.typeName.empty();
    // Empty type texts go last in forward order, unlike missing extensions, which go first.
    if (emptyA || emptyB) return emptyA == emptyB ? 0 : (emptyA ? 1 : -1);
    return CompareNoCase(a.typeName.c_str(), b.typeName.c_str());
}

// Both items are images or both are not (the image-first rule is applied
// before, uninverted).
int CompareImages(const FileItem& a, const FileItem& b) {
    // Testing a alone is enough, as b is on the same side.
    if (a.kind < 0) return 0;
    if (int r = Three(a.colourClass, b.colourClass)) return r;
    const uint32_t pixelsA = static_cast<uint32_t>(a.width) * static_cast<uint32_t>(a.height);
    const uint32_t pixelsB = static_cast<uint32_t>(b.width) * static_cast<uint32_t>(b.height);
    // Within a colour class the pixel count decides: 640 × 480 = 307200 goes before 800 × 600 =
    // 480000.
    return Three(pixelsA, pixelsB);
}

int CompareDescriptions(const FileItem& a, const FileItem& b) {
    // An item without a description record goes before one that has it, even if that text is
    // empty.
    if (!a.description || !b.description) return a.description ? 1 : (b.description ? -1 : 0);
    return CompareNoCase(a.description->text.c_str(), b.description->text.c_str());
}

int CompareByMethod(const FileItem& a, const FileItem& b, int32_t method) {
    switch (method) {
    case sortmethod::kExtension: return CompareExtensions(a, b);
    case sortmethod::kSize: return Three(a.size, b.size);
    case sortmethod::kType: return CompareTypeNames(a, b);
    case sortmethod::kDate: return Three(a.lastWrite, b.lastWrite);
    case sortmethod::kImage: return CompareImages(a, b);
    case sortmethod::kDescription: return CompareDescriptions(a, b);
    default: return 0;  // by name: the tie-break alone
    }
}

// names() gives the order of the two names, asked only when it decides.
template <typename Names>
bool LessWith(const FileItem& a, const FileItem& b, const SortOrder& order, Names names) {
    // The direction is not consulted here, so parent, folders and drives keep their places in a
    // reversed list.
    if (!a.IsPlainFile() || !b.IsPlainFile()) {
        if (a.type == b.type) return names() < 0;
        return Rank(a.type) < Rank(b.type);
    }
    if (order.method == sortmethod::kImage) {
        const bool imageA = a.kind >= 0;
        // Returns before the direction is applied, which keeps images in front in reverse order
        // too.
        if (imageA != (b.kind >= 0)) return imageA;
    }
    int r = CompareByMethod(a, b, order.method);
    if (r == 0) r = names();
    // Reverse flips the name tie-break as well. Testing r > 0 rather than negating r < 0 keeps
    // equal items false both ways, as a sort predicate must be.
    return order.reverse ? r > 0 : r < 0;
}

}  // namespace

bool Less(const FileItem& a, const FileItem& b, const SortOrder& order) {
    return LessWith(a, b, order, [&] { return CompareItemNames(a.name.c_str(), b.name.c_str()); });
}

bool LessByKeys(const FileItem& a, const FileItem& b, const SortOrder& order, const std::string& keyA,
                const std::string& keyB) {
    // The keys must order names as CompareItemNames does, or a list sorted this way could not be
    // searched with CompareItems.
    return LessWith(a, b, order, [&] { return keyA.compare(keyB); });
}

int CompareItems(const FileItem& a, const FileItem& b, const SortOrder& order) {
    if (Less(a, b, order)) return -1;
    // Only the names are checked for equality: when a does not go before b, equal names give 0
    // even if size or date differ.
    return CompareItemNames(a.name.c_str(), b.name.c_str()) == 0 ? 0 : 1;
}

namespace {

struct MethodCommand {
    int command;
    int32_t method;
};

constexpr MethodCommand kMethodCommands[] = {
    {sortcmd::kByName, sortmethod::kName},     {sortcmd::kBySize, sortmethod::kSize},
    {sortcmd::kByType, sortmethod::kType},     {sortcmd::kByDate, sortmethod::kDate},
    {sortcmd::kByImage, sortmethod::kImage},   {sortcmd::kByDescription, sortmethod::kDescription},
    {sortcmd::kByExtension, sortmethod::kExtension},
};

}  // namespace

bool ApplySortCommand(int command, SortOrder* order) {
    if (command == sortcmd::kForward || command == sortcmd::kReverse) {
        // Direction and method are set independently: this leaves the method alone, and the method
        // commands below leave the direction.
        order->reverse = command == sortcmd::kReverse;
        return true;
    }
    for (const MethodCommand& m : kMethodCommands) {
        if (m.command == command) {
            order->method = m.method;
            return true;
        }
    }
    return false;
}

bool SortCommandChecked(int command, const SortOrder& order) {
    if (command == sortcmd::kForward) return !order.reverse;
    if (command == sortcmd::kReverse) return order.reverse;
    for (const MethodCommand& m : kMethodCommands)
        if (m.command == command) return m.method == order.method;
    return false;
}

void ClickColumnHeader(int columnId, SortOrder* order) {
    if (order->method == columnId)
        order->reverse = !order->reverse;
    else
        order->method = columnId;
}

char HeaderMarker(int columnId, const SortOrder& order) {
    if (order.method != columnId) return ' ';
    return order.reverse ? '-' : '+';
}
