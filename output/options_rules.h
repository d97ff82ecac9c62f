// The value rules of the Options dialog that need no window: the slide-show
// delay choices and their words, the gamma text with the user's decimal
// separator, and the character automatic renaming puts before a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The 27 delay choices of the slide-show slider, in milliseconds.
constexpr int kSlideDelayChoiceCount = 27;
extern const uint32_t kSlideDelayChoices[kSlideDelayChoiceCount];
// The slider position for a typed delay: the nearest choice, the larger one
// of two equally near.
int NearestDelayPosition(uint32_t ms);
// "(No delay)" for 0, "" for 1 to 999 ms, else "(5 seconds)", "(1 minute)",
// "(2 hours)", "(1 day)" with the value rounded to the unit.
void DelayText(uint32_t ms, char* out, size_t outSize);

// Gamma is edited in hundredths between these two.
constexpr int kGammaMinHundredths = 10;
constexpr int kGammaMaxHundredths = 300;
// The value with two decimals and the given separator ("1,20").
std::string FormatGamma(double value, const std::string& separator);
// Reads a gamma text typed with the given separator (a point is read too).
// False when the text is not one number from end to end (blanks around it
// allowed) or lies outside 0.10 to 3.00; value is set only on success.
bool ParseGamma(const std::string& text, const std::string& separator, double* value);
// The spin position (hundredths) for a typed text, clamped to the range;
// false when the text holds no number.
bool GammaSpinPosition(const std::string& text, const std::string& separator, int* hundredths);

// Whether c may stand between a file name and its number: printable,
// neither a letter nor a digit nor one of \ / : * ? " < > |. One byte of
// a multi-byte character is refused, as is a control character.
bool IsRenameSeparator(char c);
