/*
 * Orders names through the Windows locale functions; comparison and key share one set of flags, so
 * that sorting by key agrees with comparing.
 */
#include <windows.h>

#include "browser/text_compare.h"

namespace {

constexpr DWORD kNameOrder = NORM_IGNORECASE | SORT_STRINGSORT;

}  // namespace

int CompareItemNames(const char* a, const char* b) {
    // CompareStringA returns 1, 2 or 3; less CSTR_EQUAL (2) that is -1, 0 or 1.
    return CompareStringA(LOCALE_USER_DEFAULT, kNameOrder, a, -1, b, -1) - CSTR_EQUAL;
}

std::string ItemNameKey(const char* name) {
    char key[1024];
    int length = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kNameOrder, name, -1, key, sizeof(key));
    if (length > 0) return std::string(key, static_cast<size_t>(length));
    // The key did not fit the buffer or failed: ask for its length first.
    length = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kNameOrder, name, -1, nullptr, 0);
    if (length <= 0) return std::string();
    std::string longer(static_cast<size_t>(length), '\0');
    if (LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kNameOrder, name, -1, &longer[0], length) != length)
        return std::string();
    return longer;
}
