// The name hash of the description and thumbnail tables: h = (h + 1) ×
// upper-case(byte) from 0 over the name's bytes taken as signed characters,
// in 32-bit unsigned arithmetic. Only ASCII letters are upper-cased, so the
// value does not depend on the locale.
#pragma once

#include <cstdint>

uint32_t NameHash(const char* name);

// ASCII-only case folding shared by the name comparisons of both tables.
char AsciiUpper(char c);
char AsciiLower(char c);
// True when the names are equal ignoring the case of ASCII letters.
bool SameNameIgnoringCase(const char* a, const char* b);
