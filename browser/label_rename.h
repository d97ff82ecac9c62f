// The checks of a name typed over an item's label, shared by every pane that
// renames by label editing (file list, folder tree), with the message each
// refusal gets. The check is platform-neutral; showing it is Windows only.
#pragma once

#include <string>

struct LabelRefusal {
    bool refused = false;
    // The text: built in, or when null string textId.
    const char* text = nullptr;
    unsigned textId = 0;
    // The caption: built in, or when null string captionId.
    const char* caption = nullptr;
    unsigned captionId = 0;
};

// Empty, or starting with ".": "You must enter a file name" titled "Rename";
// holding any of \ / : * ? " < > |: string 545 titled string 106.
LabelRefusal CheckTypedLabel(const std::string& text);
// A read-only item is not renamed: string 518 titled string 106.
LabelRefusal ReadOnlyRefusal();

#ifdef _WIN32
#include <windows.h>

// Shows the refusal's message box (nothing when not refused).
void ShowLabelRefusal(HINSTANCE instance, HWND owner, const LabelRefusal& refusal);
// True when text can name the item; otherwise tells the user why.
bool AcceptTypedLabel(HINSTANCE instance, HWND owner, const std::string& text);
#endif
