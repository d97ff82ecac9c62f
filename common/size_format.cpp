/*
 * Picks the unit by size and prints one decimal, then swaps the separator in the finished text.
 */
#include "common/size_format.h"

#include <cstdio>
#include <cstring>

void FormatFileSizeWith(uint64_t bytes, char decimalSeparator, char* out, size_t outSize) {
    if (outSize == 0) return;
    if (bytes < 1000) {
        std::snprintf(out, outSize, "%u bytes", static_cast<unsigned>(bytes));
        return;
    }
    double value;
    const char* unit;
    // Units change at 1000 of the smaller one, not 1024: 1024000 bytes are 1000 KB and print as
    // "1.0 MB".
    if (bytes <= 1023999u) {
        value = bytes / 1024.0;
        unit = "KB";
    } else if (bytes <= 1048575999u) {
        value = bytes / 1048576.0;
        unit = "MB";
    } else {
        value = bytes / 1073741824.0;
        unit = "GB";
    }
    std::snprintf(out, outSize, "%.1f %s", value, unit);
    if (decimalSeparator && decimalSeparator != '.') {
        char* dot = std::strchr(out, '.');
        if (dot) *dot = decimalSeparator;
    }
}
