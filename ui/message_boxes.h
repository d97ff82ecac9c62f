// Message boxes and texts from the string table and from system error codes.
#pragma once

#include <windows.h>

// The program's name: the caption of its own message boxes.
constexpr char kProgramCaption[] = "Pixora 32";

int MessageBoxFromString(HINSTANCE instance, HWND owner, UINT textId, const char* caption, UINT type);
int MessageBoxFromStrings(HINSTANCE instance, HWND owner, UINT textId, UINT captionId, UINT type);
// The system's text for GetLastError(); false (nothing shown) when it has none.
bool ShowLastError(HWND owner, const char* caption);
bool ShowLastErrorTitled(HINSTANCE instance, HWND owner, UINT captionId);
// As ShowLastError for the low 16 bits of code, without owner.
bool ShowErrorCode(const char* caption, DWORD code);
// Loads string id (at most 256 characters) and formats it with wvsprintfA
// into out (at least 1025 bytes, wvsprintfA's limit); out is unchanged when
// the string does not exist.
void LoadFormattedString(char* out, HINSTANCE instance, UINT id, ...);
// A box with string textId formatted with one text argument.
int MessageBoxFormatted(HINSTANCE instance, HWND owner, UINT textId, const char* argument, const char* caption,
                        UINT type);
