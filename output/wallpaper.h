// Makes a picture (or a part of it) the desktop wallpaper, centred or tiled,
// and restores the one set before. The picture is decoded about screen-sized
// and written as "QRN Wallpaper.bmp" in the Windows folder; the desktop
// values under HKEY_CURRENT_USER "Control Panel\desktop" keep the previous
// wallpaper in "PrevWallpaper" and "PrevTileWallpaper".
#pragma once

#include <windows.h>

#include <string>

#include "output/wallpaper_rules.h"

// The wallpaper file the program writes.
std::string WallpaperFilePath();

// picture null restores the previous wallpaper ("(none)" when there is
// none). selection, when given, is in full-picture pixels. Message boxes
// carry caption. True when a wallpaper was registered; a cancelled decode
// ends silently with false.
bool SetWallpaper(HINSTANCE instance, HWND owner, const char* caption, const char* picture, bool tile,
                  double gamma, const PixelRect* selection);
