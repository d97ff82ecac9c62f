// The two text orders of the file list: the user locale's name order and a
// plain byte order that ignores ASCII case.
#pragma once

#include <string>

// Byte comparison with ASCII letters folded to one case: <0, 0 or >0.
int CompareNoCase(const char* a, const char* b);

// File names in the user locale's order, case ignored, string-sort mode
// (hyphens and apostrophes count as ordinary symbols): <0, 0 or >0.
int CompareItemNames(const char* a, const char* b);

// A key whose byte order (unsigned, as std::string compares) is
// CompareItemNames's order of the names; "" when none can be made. Making
// one costs about what one comparison does, so a sort of many names makes
// each key once instead of comparing the names again and again.
std::string ItemNameKey(const char* name);
