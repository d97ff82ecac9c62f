/*
 * Holds the table of output formats and looks entries up by image kind.
 */
#include "output/convert_formats.h"

const ConvertFormat kConvertFormats[kConvertFormatCount] = {
    {kind::kBmp, "bmp", "BMP \tWindows Bitmap", "BMP (Windows bitmap)", "*.bmp"},
    {kind::kJpeg, "jpg", "JPG \tJPEG JFIF Format", "JPG (JFIF JPEG)", "*.jpg"},
    {kind::kPcx, "pcx", "PCX \tZSoft PC Paintbrush", "PCX (ZSoft PC Paintbrush)", "*.pcx"},
};

int ConvertFormatIndex(ImageKind kind) {
    for (int i = 0; i < kConvertFormatCount; ++i)
        if (kConvertFormats[i].kind == kind) return i;
    return 0;
}

bool IsConvertFormat(ImageKind kind) {
    // The lookup gives index 0 for an unknown kind too, so the entry's kind is compared again to
    // tell BMP from no match.
    return kConvertFormats[ConvertFormatIndex(kind)].kind == kind;
}

const ConvertFormat& ConvertFormatOf(ImageKind kind) { return kConvertFormats[ConvertFormatIndex(kind)]; }
