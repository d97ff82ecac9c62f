// File-name pattern matching, case sensitive.
#pragma once

// "*" any run (also empty), "?" one character, others literal. The whole
// name must be used: "a*b" does not match "a".
bool MatchWildcard(const char* name, const char* pattern);

// MatchWildcard plus "[set]", "[!set]", ranges "a-z" inside a set and "\"
// escaping the next character. A "[" without "]" or a trailing "\" never
// matches.
bool MatchPattern(const char* name, const char* pattern);
