// Numbers, sizes and dates in the user's default locale. The number format
// and the decimal separator are read on first use and kept for the run.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// 64-bit, so file sizes and folder totals above 4 GB read right.
void FormatNumber(int64_t value, char* out, size_t outSize);
void FormatFileSize(uint64_t bytes, char* out, size_t outSize);
// Short date, one space, time without seconds.
void FormatDateTime(const FILETIME& time, char* out, size_t outSize);
