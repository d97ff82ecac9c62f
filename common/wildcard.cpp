#include "common/wildcard.h"

#include <cstring>

namespace {

// Matches c against the set starting after "[" at p; sets *end past "]".
// False with *end null when the set is not closed.
bool MatchSet(const char* p, char c, const char** end) {
    bool negate = *p == '!';
    if (negate) ++p;
    const unsigned char u = static_cast<unsigned char>(c);
    bool hit = false;
    const char* q = p;
    while (*q && *q != ']') {
        if (*q == '\\' && q[1]) ++q;
        unsigned char lo = static_cast<unsigned char>(*q);
        unsigned char hi = lo;
        if (q[1] == '-' && q[2] && q[2] != ']') {
            hi = static_cast<unsigned char>(q[2]);
            q += 2;
        }
        if (u >= lo && u <= hi) hit = true;
        ++q;
    }
    if (*q != ']') {
        *end = nullptr;
        return false;
    }
    *end = q + 1;
    return hit != negate;
}

// One pattern element against one name character: advances *p past it.
// Returns 1 on a match, 0 on a mismatch, -1 when the pattern is malformed.
int MatchOne(const char** p, char c, bool extended) {
    const char* q = *p;
    if (*q == '?') {
        *p = q + 1;
        return 1;
    }
    if (extended && *q == '[') {
        const char* end;
        bool hit = MatchSet(q + 1, c, &end);
        if (!end) return -1;
        *p = end;
        return hit ? 1 : 0;
    }
    if (extended && *q == '\\') {
        if (!q[1]) return -1;
        *p = q + 2;
        return q[1] == c ? 1 : 0;
    }
    *p = q + 1;
    return *q == c ? 1 : 0;
}

bool Match(const char* name, const char* pattern, bool extended) {
    const char* n = name;
    const char* p = pattern;
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*n) {
        if (*p == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (*p) {
            const char* next = p;
            int r = MatchOne(&next, *n, extended);
            if (r < 0) return false;
            if (r > 0) {
                p = next;
                ++n;
                continue;
            }
        }
        if (!starP) return false;
        p = starP;
        n = ++starN;
    }
    // Stars left over may match empty runs; anything else after them still
    // needs a character the name no longer has ("a*b" does not match "a").
    while (*p == '*') ++p;
    return *p == 0;
}

}  // namespace

bool MatchWildcard(const char* name, const char* pattern) { return Match(name, pattern, false); }

bool MatchPattern(const char* name, const char* pattern) {
    // A malformed pattern never matches, even where the name ends early.
    for (const char* p = pattern; *p; ++p) {
        if (*p == '\\') {
            if (!*++p) return false;
        } else if (*p == '[') {
            const char* close = std::strchr(p + 1, ']');
            if (!close) return false;
        }
    }
    return Match(name, pattern, true);
}
