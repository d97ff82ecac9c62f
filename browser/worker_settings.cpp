/*
 * Copies the options into a plain snapshot, turning integer flags into bools by testing for
 * nonzero, and decides separately whether a folder's image headers are read. Numbers are copied
 * unchecked.
 */
#include "browser/worker_settings.h"

#include "common/options.h"

WorkerSettings WorkerSettingsFrom(const Options& options, bool ownerDrawn) {
    WorkerSettings settings;
    settings.viewStyle = options.LVStyle;
    settings.useSysIcons = options.UseSysIcons != 0;
    settings.thumbWidth = options.ThumbSize[0];
    settings.thumbHeight = options.ThumbSize[1];
    settings.thumbBorderSize = options.ThumbBorderSize;
    settings.gammaCorrect = options.GammaCorrect != 0;
    settings.gammaValue = options.GammaValue;
    settings.colorProfiles = options.ColorProfiles != 0;
    // Copied raw; PreviewDither turns a 4 into 2 when the value is used.
    settings.dither8Preview = options.Dither8Preview;
    settings.dither16Preview = options.Dither16Preview;
    settings.cacheImgDim = options.CacheImgDim != 0;
    settings.showImgOnly = options.ShowImgOnly != 0;
    settings.sortMethod = options.SortMethod;
    settings.autoSizeColumns = options.AutoSizeColumns != 0;
    settings.showImageColumn = options.ShowColumns[kImageColumn] != 0;
    settings.compressThumbnails = options.CompressThumbnails != 0;
    settings.thumbnailQuality = options.ThumbnailQuality;
    settings.ownerDrawnThumbs = ownerDrawn;
    settings.autoOrient = options.AutoOrient != 0;
    return settings;
}

bool ReadHeadersOn(int readImgHdrs, char driveLetter, DriveClass drive) {
    switch (readImgHdrs) {
    case 0: return false;
    case 1: return true;
    case 2: return drive == DriveClass::Fixed;
    // Reached by 2's neighbours and strays alike, such as 3 or -1. With 3, a CD-ROM drive D gives
    // false and a drive N of class Other gives true, where setting 2 would give false. The letters
    // are compared in upper case only.
    default: return drive != DriveClass::CdRom && driveLetter != 'A' && driveLetter != 'B';
    }
}
