// The check of a file name the user typed, with its message (caption
// "Rename") when the name cannot be used. Windows only.
#pragma once

#include <windows.h>

#include <string>

// True when text can name a file; otherwise tells the user why.
bool AcceptTypedName(HWND owner, const std::string& text);
