// Without a locale service the name order is the byte order with ASCII case
// folded, which is what the locale order gives for plain ASCII names apart
// from punctuation.
#include "browser/text_compare.h"

int CompareItemNames(const char* a, const char* b) { return CompareNoCase(a, b); }

std::string ItemNameKey(const char* name) {
    // CompareNoCase's order: bytes with ASCII capitals folded to small letters.
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}
