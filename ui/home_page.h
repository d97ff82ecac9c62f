// The maker's home page, opened through the shell by the home-page command
// of the viewer and of the browser.
#pragma once

#include <windows.h>

// The address the command opens (the one place to change it).
constexpr const char kHomePageAddress[] = "https://www.example.com/pixora32/";

// Runs the shell's open verb on address; when the shell fails, shows the
// system's text for it with the caption "无法启动因特网浏览器。" and
// returns false.
bool OpenHomePage(HINSTANCE instance, HWND owner, const char* address = kHomePageAddress);
