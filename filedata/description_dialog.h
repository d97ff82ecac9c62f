// The describe dialog: shows a file's title and its description for editing.
// Windows only.
#pragma once

#include <windows.h>

#include <string>

struct DescriptionDialogResult {
    std::string text;       // without line breaks
    bool applyToAll = false;  // "apply to all files" was ticked
};

// Modal; severalFiles shows the "apply to all files" box. False on Cancel.
bool ShowDescriptionDialog(HINSTANCE instance, HWND owner, const char* filePath, const std::string& text,
                           bool severalFiles, DescriptionDialogResult* result);
