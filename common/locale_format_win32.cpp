/*
 * Formats numbers, sizes and dates through the user's locale, with fallbacks when a locale value
 * can't be read. Style and DecimalSeparator each query the locale once, in a static initializer,
 * and serve later calls from that result.
 */
#include "common/locale_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "common/size_format.h"

namespace {

struct NumberStyle {
    NUMBERFMTA format = {};
    char decimal[8] = ".";
    char thousand[8] = ",";
};

UINT ReadLocaleNumber(LCTYPE type, UINT fallback) {
    char text[16];
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof(text))) return fallback;
    // atoi stops at the first character that is not a digit, so "3;0" gives 3.
    return static_cast<UINT>(std::atoi(text));
}

const NumberStyle& Style() {
    static NumberStyle style = [] {
        NumberStyle s;
        // The values are whole numbers, so no decimals are added.
        s.format.NumDigits = 0;
        s.format.LeadingZero = ReadLocaleNumber(LOCALE_ILZERO, 1);
        // "3;0" style groupings: the first group size is what GetNumberFormat takes.
        s.format.Grouping = ReadLocaleNumber(LOCALE_SGROUPING, 3);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, s.decimal, sizeof(s.decimal));
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, s.thousand, sizeof(s.thousand));
        s.format.lpDecimalSep = s.decimal;
        s.format.lpThousandSep = s.thousand;
        s.format.NegativeOrder = ReadLocaleNumber(LOCALE_INEGNUMBER, 1);
        return s;
    }();
    return style;
}

char DecimalSeparator() {
    static char separator = [] {
        char text[8] = ".";
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof(text));
        // Only the first byte of the separator is used, and an empty one becomes a point.
        return text[0] ? text[0] : '.';
    }();
    return separator;
}

}  // namespace

void FormatNumber(int64_t value, char* out, size_t outSize) {
    // GetNumberFormatA takes size 0 as a request for the needed length, so it is kept out here.
    if (outSize == 0) return;
    // The longest value, the lowest int64_t, takes 20 characters and the terminator.
    char plain[24];
    std::snprintf(plain, sizeof(plain), "%" PRId64, value);
    NUMBERFMTA format = Style().format;
    // If the locale call fails, the ungrouped digits are written, cut to fit.
    if (!GetNumberFormatA(LOCALE_USER_DEFAULT, 0, plain, &format, out, static_cast<int>(outSize)))
        std::snprintf(out, outSize, "%s", plain);
}

void FormatFileSize(uint64_t bytes, char* out, size_t outSize) {
    FormatFileSizeWith(bytes, DecimalSeparator(), out, outSize);
}

void FormatDateTime(const FILETIME& time, char* out, size_t outSize) {
    if (outSize == 0) return;
    out[0] = 0;
    SYSTEMTIME st;
    // No time zone is applied, so the caller passes local time, as GetFileTimeAndSize delivers it.
    if (!FileTimeToSystemTime(&time, &st)) return;
    int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, out, static_cast<int>(outSize));
    // Without room for a time the date stands alone.
    if (n <= 0 || static_cast<size_t>(n) >= outSize) return;
    // n counts the terminator: an eight-character date gives 9, the space replaces the terminator
    // at index 8, and the time starts at index 9.
    out[n - 1] = ' ';
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, out + n, static_cast<int>(outSize - n));
}
