/*
 * Settles what the file list accepts, draws and finds from plain values alone: whether a typed
 * name will do, how large a picture is drawn, which background an image row gets and which row
 * matches typed text. The functions keep no state and touch no window. The colour functions share
 * one table indexed by image kind, and its length also sets the range of valid kinds.
 */
#include "browser/window/file_list_rules.h"

#include <cmath>
#include <cstring>

namespace {

// Red goes in the lowest byte, as in a COLORREF: Rgb(235, 235, 200) gives 0x00C8EBEB.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// The image kind is the index, so reordering entries changes the colours of existing kinds.
constexpr uint32_t kKindColours[] = {
    Rgb(235, 235, 200),  // JPEG
    Rgb(215, 235, 215),  // GIF
    Rgb(230, 230, 255),  // BMP
    Rgb(230, 255, 255),  // TGA
    Rgb(230, 230, 230),  // PCX
    Rgb(190, 200, 230),  // TIFF
    Rgb(255, 235, 255),  // PCD
    Rgb(230, 220, 215),  // PNG
    Rgb(255, 255, 220),  // FIF
    Rgb(210, 210, 210),  // WMF
    Rgb(255, 235, 235),  // IFF
    Rgb(255, 255, 220),  // PSD
    Rgb(225, 255, 225),  // PIC
};
constexpr int kKinds = static_cast<int>(sizeof(kKindColours) / sizeof(kKindColours[0]));

}  // namespace

TypedNameProblem CheckTypedName(const std::string& typed) {
    if (typed.empty() || typed[0] == '.') return TypedNameProblem::NoName;
    if (typed.find_first_of("\\/:*?\"<>|") != std::string::npos) return TypedNameProblem::BadCharacter;
    return TypedNameProblem::None;
}

std::string RenameTarget(const std::string& oldName, const std::string& oldTitle, const std::string& typed) {
    const size_t dot = oldName.rfind('.');
    if (dot == std::string::npos) return typed;
    // "photo.jpg" titled "photo" has its dot at 5, past the title's end, so typing "beach" gives
    // "beach.jpg"; titled "photo.jpg" it gives "beach".
    const bool shown = dot < oldTitle.size() && oldTitle[dot] == '.';
    return shown ? typed : typed + oldName.substr(dot);
}

DrawnSize FitPicture(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    // The tighter side decides: 400 x 300 in 100 x 100 takes 0.25, not 0.33, and becomes 100 x 75.
    double scale = std::fmin(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    if (scale > 1.0) scale = 1.0;
    DrawnSize size;
    size.width = static_cast<int>(std::lround(width * scale));
    size.height = static_cast<int>(std::lround(height * scale));
    // 1000 x 2 in 100 x 100 would round to a height of 0.
    if (size.width < 1) size.width = 1;
    if (size.height < 1) size.height = 1;
    return size;
}

bool IsIdentifiedImageKind(int kind) { return kind >= 0 && kind < kKinds; }

uint32_t KindColour(int kind) { return IsIdentifiedImageKind(kind) ? kKindColours[kind] : 0; }

bool HighlightColour(int kind, const HighlightSettings& settings, int screenBits, uint32_t* colour) {
    if (settings.mode == 0 || !IsIdentifiedImageKind(kind)) return false;
    if (settings.mode == 2 && screenBits > 15)
        *colour = kKindColours[kind];
    else
        *colour = screenBits <= 8 ? settings.colour8 : settings.colour;
    return true;
}

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(const std::string& label, const std::string& text, bool wholeLabel) {
    // Also keeps the loop below from reading past the label's end.
    if (label.size() < text.size() || (wholeLabel && label.size() != text.size())) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (FoldAscii(label[i]) != FoldAscii(text[i])) return false;
    return true;
}

}  // namespace

int FindRowByLabel(int rows, int start, const std::string& text, bool wholeLabel, bool wrap,
                   const std::function<const std::string&(int row)>& label) {
    if (text.empty() || rows <= 0) return -1;
    if (start < 0 || start >= rows) start = 0;
    for (int row = start; row < rows; ++row)
        if (Matches(label(row), text, wholeLabel)) return row;
    if (!wrap) return -1;
    for (int row = 0; row < start; ++row)
        if (Matches(label(row), text, wholeLabel)) return row;
    return -1;
}
