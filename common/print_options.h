// The print settings block, stored whole as one registry value (64 bytes;
// only the first 12 carry data, the rest is reserved and kept zero).
#pragma once

#include <cstdint>

struct PrintOptions {
    int32_t scale = 100;  // percent of the picture's screen size
    uint8_t printFileName = 1;
    uint8_t printDescription = 1;
    uint8_t printInfoLine = 1;
    uint8_t onePerPage = 1;
    uint8_t reserved8 = 0;
    uint8_t fitToPage = 0;
    uint8_t centreVertically = 0;  // else at the top
    uint8_t printFolder = 0;
    uint8_t reserved[52] = {};
};
static_assert(sizeof(PrintOptions) == 64, "PrintOptions is a stored layout");
