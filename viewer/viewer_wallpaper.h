// The viewer's wallpaper commands (20264 to 20267) on its current file and
// selection.
#pragma once

#include <windows.h>

struct Options;
class ViewerWindow;

// 20264 restores with Alt held, tiles with Shift held, else centres; 20265
// centres, 20266 tiles, 20267 restores.
void ViewerWallpaperCommand(HINSTANCE instance, ViewerWindow& viewer, const Options& options, int command);
