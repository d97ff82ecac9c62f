/*
 * Turns slide-show delays and gamma values into text or control positions and back, and judges the
 * rename separator, all without a window. Both gamma readers go through ReadNumber, which accepts
 * one plain decimal; they differ only in what they do outside the range, where ParseGamma refuses
 * and GammaSpinPosition clamps. Nothing is kept between calls, and a failed read leaves the
 * caller's output untouched.
 */
#include "output/options_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Must stay in ascending order, because NearestDelayPosition settles ties by it. The index is the
// slider position: 10 is 10000 ms and 11 is 15000 ms.
const uint32_t kSlideDelayChoices[kSlideDelayChoiceCount] = {
    0,     1000,  2000,   3000,   4000,   5000,   6000,   7000,   8000,   9000,   10000,  15000,   20000,   30000,
    45000, 60000, 120000, 180000, 240000, 300000, 360000, 420000, 480000, 540000, 600000, 3600000, 86400000};

int NearestDelayPosition(uint32_t ms) {
    int best = 0;
    uint64_t bestDiff = UINT64_MAX;
    for (int i = 0; i < kSlideDelayChoiceCount; ++i) {
        const uint64_t a = ms, b = kSlideDelayChoices[i];
        // The larger minus the smaller, since unsigned values would wrap below zero. For 12500
        // both 10000 and 15000 are 2500 away, and position 11 wins.
        const uint64_t diff = a > b ? a - b : b - a;
        if (diff <= bestDiff) {  // ascending table: a tie goes to the later, larger entry
            bestDiff = diff;
            best = i;
        }
    }
    return best;
}

void DelayText(uint32_t ms, char* out, size_t outSize) {
    if (outSize == 0) return;
    if (ms == 0) {
        std::snprintf(out, outSize, "(No delay)");
        return;
    }
    if (ms < 1000) {
        out[0] = 0;
        return;
    }
    struct Unit {
        uint64_t upTo;  // the largest value counted in this unit
        uint64_t ms;
        const char* name;
    };
    // The first unit whose limit isn't exceeded is taken, so the limits must ascend; the last one
    // catches everything.
    static constexpr Unit kUnits[] = {{59999, 1000, "second"},
                                      {3599999, 60000, "minute"},
                                      {86399999, 3600000, "hour"},
                                      {UINT64_MAX, 86400000, "day"}};
    const uint64_t v = ms;
    for (const Unit& unit : kUnits) {
        if (v > unit.upTo) continue;
        // Adding half a unit rounds to the nearest: 90000 ms gives (90000 + 30000) / 60000 = 2
        // minutes. The unit is chosen before rounding, so 59999 reads "(60 seconds)". In 64 bits
        // the sum can't wrap, even for the largest delay.
        const uint64_t n = (v + unit.ms / 2) / unit.ms;
        std::snprintf(out, outSize, "(%d %s%s)", static_cast<int>(n), unit.name, n == 1 ? "" : "s");
        return;
    }
}

std::string FormatGamma(double value, const std::string& separator) {
    // Rounded, not truncated: 1.15 * 100 comes out just below 115 in binary and would otherwise
    // show as 1.14.
    const long hundredths = std::lround(value * 100.0);
    char text[64];
    std::snprintf(text, sizeof(text), "%0ld%s%02ld", hundredths / 100, separator.c_str(), hundredths % 100);
    return text;
}

namespace {

// The text with the separator turned into a point, read as one number.
bool ReadNumber(const std::string& text, const std::string& separator, double* value) {
    std::string plain = text;
    // An empty separator must be kept out: it matches at every position, and each replacement
    // would lengthen the text, so the loop would never end.
    if (!separator.empty() && separator != ".") {
        for (size_t at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at + 1))
            plain.replace(at, separator.size(), ".");
    }
    const char* begin = plain.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Only plain decimals: no sign, no exponent, no hexadecimal or "inf".
    if (!*begin) return false;
    for (const char* p = begin; *p; ++p)
        if (!(std::strchr("0123456789. \t", *p))) return false;
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the number refuses the text, such as the second point in "1.2.3" or the
    // second number in "1 2".
    if (*end) return false;
    *value = number;
    return true;
}

}  // namespace

bool ParseGamma(const std::string& text, const std::string& separator, double* value) {
    double number = 0;
    if (!ReadNumber(text, separator, &number)) return false;
    // Compared in hundredths; the margin only absorbs binary rounding (0.1 * 100).
    const double hundredths = number * 100.0;
    if (hundredths < kGammaMinHundredths - 1e-6 || hundredths > kGammaMaxHundredths + 1e-6) return false;
    *value = number;
    return true;
}

// Serves text that is still being typed, so it clamps instead of refusing: "0" on the way to "0.5"
// gives 10, "5" gives 300, and "1.25" gives 125.
bool GammaSpinPosition(const std::string& text, const std::string& separator, int* hundredths) {
    double number = 0;
    if (!ReadNumber(text, separator, &number)) return false;
    const double scaled = number * 100.0;
    *hundredths = scaled <= kGammaMinHundredths   ? kGammaMinHundredths
                  : scaled >= kGammaMaxHundredths ? kGammaMaxHundredths
                                                  : static_cast<int>(std::lround(scaled));
    return true;
}

bool IsRenameSeparator(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The unsigned copy makes bytes from 0x80 up compare as large, not negative. This line also
    // stops a zero byte, which strchr below would find as the terminator of its list.
    if (u < 0x20 || u > 0x7E) return false;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return false;
    return std::strchr("\\/:*?\"<>|", c) == nullptr;
}
