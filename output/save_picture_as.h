// Save picture as: the current picture, or a rectangle of it, written as
// BMP, JPEG or PCX under a name chosen in the save dialog.
#pragma once

#include <windows.h>

#include "common/convert_options.h"

class ImageDocument;

// selection: full-image pixels, or null for the whole picture. name (260
// bytes) starts the dialog and receives the saved path. Whatever the
// result, the stored options take the format chosen, and the JPEG options
// when the JPEG dialog ended with save as default. True when saved.
bool SavePictureAs(HINSTANCE instance, HWND owner, ImageDocument* document, const RECT* selection,
                   const char* startFolder, char* name, ConvertOptions* stored);
