// Copies a picture to the clipboard as a packed bitmap, plus an enhanced
// metafile for metafiles and the file's path as a file list. Shared by the
// viewer and the browser. Windows only.
#pragma once

#include <windows.h>

class ImageDocument;

// Copies page of document (or the inclusive pixel rectangle region of it,
// null for the whole picture), loading it at full depth with the progress
// dialog (shown after 500 ms). A document with a file name is read afresh
// from that file. True also when the user cancelled the load (the clipboard
// is then untouched); false when there is no window or document, the file
// cannot be read, the region does not lie inside the picture, or the
// clipboard refuses it. The caller shows its own failure message.
bool CopyPictureToClipboard(HINSTANCE instance, ImageDocument* document, int page, const RECT* region, HWND window);
