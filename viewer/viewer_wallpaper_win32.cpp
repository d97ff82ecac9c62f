#include "viewer/viewer_wallpaper.h"

#include "app/options.h"
#include "output/message_boxes.h"
#include "output/wallpaper.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_window.h"

void ViewerWallpaperCommand(HINSTANCE instance, ViewerWindow& viewer, const Options& options, int command) {
    if (options.DisableWallpaper) return;
    bool restore = command == cmd::kWallpaperRestore;
    bool tile = command == cmd::kWallpaperTiled;
    if (command == cmd::kWallpaper) {
        restore = GetKeyState(VK_MENU) < 0;
        tile = !restore && GetKeyState(VK_SHIFT) < 0;
    }
    if (restore) {
        SetWallpaper(instance, viewer.Window(), kProgramCaption, nullptr, false, 1.0, nullptr);
        return;
    }
    ImageDocument* current = viewer.CurrentDocument();
    if (!current) return;
    const double gamma = options.GammaCorrect ? options.GammaValue : 1.0;
    const RECT& units = viewer.Selection();
    PixelRect selection;
    const bool hasSelection = !IsRectEmpty(&units);
    if (hasSelection)
        selection = SelectionUnitsToPixels(units.left, units.top, units.right, units.bottom, current->NativeWidth(),
                                           current->NativeHeight());
    SetWallpaper(instance, viewer.Window(), kProgramCaption, current->FileName(), tile, gamma,
                 hasSelection ? &selection : nullptr);
}
