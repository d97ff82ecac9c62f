// Human-readable sizes: "999 bytes", "1.0 KB", "1.0 MB", "1.0 GB".
#pragma once

#include <cstddef>
#include <cstdint>

// With the given decimal separator in place of ".".
void FormatFileSizeWith(uint64_t bytes, char decimalSeparator, char* out, size_t outSize);
