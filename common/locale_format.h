// Numbers, sizes and dates in the user's default locale. The number format
// and the decimal separator are read on first use and kept for the run.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

void FormatNumber(int value, char* out, size_t outSize);
void FormatFileSize(uint32_t bytes, char* out, size_t outSize);
// Short date, one space, time without seconds.
void FormatDateTime(const FILETIME& time, char* out, size_t outSize);
