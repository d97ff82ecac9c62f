/*
 * Hashes and compares names with the same ASCII case folding, so names that SameNameIgnoringCase
 * finds equal also have equal hashes.
 */
#include "filedata/name_hash.h"

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

uint32_t NameHash(const char* name) {
    uint32_t h = 0;
    for (const char* p = name; *p; ++p) {
        const auto value = static_cast<int32_t>(static_cast<signed char>(AsciiUpper(*p)));
        // AB gives 1 * 65 = 65, then 66 * 66 = 4356.
        h = (h + 1u) * static_cast<uint32_t>(value);
    }
    return h;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
    }
    // At least one name has ended here; they are equal only if both have.
    return *a == *b;
}
