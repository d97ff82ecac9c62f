// Image-sequence files (.QIS): one path per line, written quoted and ended
// by CR LF; read with the lenient line rules below.
#pragma once

#include <cstdio>

#include "common/string_list.h"

constexpr int kSequenceLineMax = 4095;

// Reads lines from an open file: a leading quote takes the text up to the
// next quote (no closing quote: ignored), otherwise the text up to the first
// blank or tab; empty paths are ignored. At most 4095 characters of a line
// are read; the rest of an over-long line is skipped.
void ReadSequenceLines(FILE* file, StringList* names);

// Writes "\"%s\"\r\n" for every name; false on a write error.
bool WriteSequenceLines(FILE* file, const StringList& names);
