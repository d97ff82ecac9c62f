// The output formats a conversion offers, in the order every list, filter
// and table shows them: BMP, JPEG, PCX.
#pragma once

#include "imagelib/image_kind.h"

struct ConvertFormat {
    ImageKind kind;
    const char* extension;   // without the dot
    const char* listText;    // the convert dialog's list: name, tab, description
    const char* filterName;  // the save dialog's file-type name
    const char* filterPattern;
};

constexpr int kConvertFormatCount = 3;
extern const ConvertFormat kConvertFormats[kConvertFormatCount];

// The table index of kind; a kind outside the table counts as index 0.
int ConvertFormatIndex(ImageKind kind);
// True for BMP, JPEG and PCX.
bool IsConvertFormat(ImageKind kind);
const ConvertFormat& ConvertFormatOf(ImageKind kind);
