/*
 * Supplies the comparison that sorts the shortcut rows; each key counts only when the ones before
 * it tie.
 */
#include "browser/window/shortcut_order.h"

#include "browser/text_compare.h"

namespace shortcuts {

std::string TargetExtension(const std::string& path) {
    // A dot in a parent folder's name is no extension.
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    // In "C:\v1.2\readme" the dot at index 5 lies before the last slash at 7, so the result is
    // empty.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot);
}

bool Before(const SortKey& a, const SortKey& b) {
    if (a.targetKind != b.targetKind) return a.targetKind < b.targetKind;
    const std::string ea = TargetExtension(a.target);
    const std::string eb = TargetExtension(b.target);
    // Reached with equal kinds: "a" goes before "a.txt".
    if (ea.empty() != eb.empty()) return ea.empty();
    const int byExtension = CompareNoCase(ea.c_str(), eb.c_str());
    if (byExtension != 0) return byExtension < 0;
    return CompareItemNames(a.label.c_str(), b.label.c_str()) < 0;
}

}  // namespace shortcuts
