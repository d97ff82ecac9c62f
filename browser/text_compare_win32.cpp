#include <windows.h>

#include "browser/text_compare.h"

int CompareItemNames(const char* a, const char* b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a, -1, b, -1) - CSTR_EQUAL;
}
