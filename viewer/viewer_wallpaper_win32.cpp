/*
 * Turns the command and, for the general one, the Alt and Shift keys into a single SetWallpaper
 * call, with a null file name to restore or with the current file, its gamma and any selection in
 * pixels.
 */
#include "viewer/viewer_wallpaper.h"

#include "common/options.h"
#include "output/wallpaper.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "viewer/viewer_window.h"

void ViewerWallpaperCommand(HINSTANCE instance, ViewerWindow& viewer, const Options& options, int command) {
    if (options.DisableWallpaper) return;
    bool restore = command == IDM_WALLPAPER_RESTORE;
    bool tile = command == IDM_WALLPAPER_TILED;
    if (command == IDM_WALLPAPER) {
        // A negative state means the key is down; Alt wins when both are held.
        restore = GetKeyState(VK_MENU) < 0;
        tile = !restore && GetKeyState(VK_SHIFT) < 0;
    }
    // Handled before the document is asked for, so restoring works with an empty viewer.
    if (restore) {
        SetWallpaper(instance, viewer.Handle(), kProgramCaption, nullptr, false, 1.0, nullptr);
        return;
    }
    ImageDocument* current = viewer.CurrentDocument();
    if (!current) return;
    const double gamma = options.GammaCorrect ? options.GammaValue : 1.0;
    const UnitRect& units = viewer.Zoom().Selection();
    PixelRect selection;
    const bool hasSelection = !units.Empty();
    if (hasSelection)
        selection = SelectionUnitsToPixels(units.left, units.top, units.right, units.bottom, current->NativeWidth(),
                                           current->NativeHeight());
    SetWallpaper(instance, viewer.Handle(), kProgramCaption, current->FileName(), tile, gamma,
                 hasSelection ? &selection : nullptr);
}
