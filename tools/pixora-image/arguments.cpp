/*
 * Reads a number strictly: trailing characters, overflow or a value out of range fail and leave
 * the output untouched.
 */
#include "tools/pixora-image/arguments.h"

#include <cerrno>
#include <cstdlib>

bool ParseInt(const char* text, long low, long high, int* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno || *end || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}
