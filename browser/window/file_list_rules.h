// The file list's plain rules: typed names of a rename, the drawn size of a
// thumbnail, the highlight colours of image rows and the search by typed
// letters. Platform-neutral.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class TypedNameProblem {
    None,
    NoName,         // empty or starting with "."
    BadCharacter,   // one of \ / : * ? " < > |
};
TypedNameProblem CheckTypedName(const std::string& typed);

// The name a rename gives: the typed text, plus the old extension (from its
// last dot) when the old name has one and its shown title leaves it out.
std::string RenameTarget(const std::string& oldName, const std::string& oldTitle, const std::string& typed);

struct DrawnSize {
    int width = 0;
    int height = 0;
};
// A picture of width x height fitted into box x boxHeight, never enlarged,
// rounded to the nearest pixel (at least 1 each way).
DrawnSize FitPicture(int width, int height, int boxWidth, int boxHeight);

// Highlight settings (COLORREF values, 0x00BBGGRR).
struct HighlightSettings {
    int mode = 0;  // HiliteImageFiles: 0 off, 1 one colour, 2 one per image kind
    uint32_t colour = 0x00C8FFFF;   // ImageHiliteClr, screens deeper than 8 bits
    uint32_t colour8 = 0x0000FFFF;  // ImageHiliteClr8
};
// The row background of an item of that kind on a screen of that depth;
// false when the row is not highlighted (not an identified image, or off).
bool HighlightColour(int kind, const HighlightSettings& settings, int screenBits, uint32_t* colour);
// The fixed colour of an identified image kind (0 to 12).
uint32_t KindColour(int kind);

// An image whose header identified its format (kinds 0 to 12).
bool IsIdentifiedImageKind(int kind);

// The search of typed letters: the first of rows rows from start (below 0:
// from row 0) whose label begins with text (with wholeLabel: is text),
// ASCII letters of either case alike; with wrap the rows before start
// follow. -1 when none matches or text is empty.
int FindRowByLabel(int rows, int start, const std::string& text, bool wholeLabel, bool wrap,
                   const std::function<const std::string&(int row)>& label);
