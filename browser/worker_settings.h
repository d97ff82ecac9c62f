// What the thumbnail worker reads of the options, copied when a pass starts,
// and the folder's read-headers rule. Platform-neutral.
#pragma once

#include <cstdint>

struct Options;

struct WorkerSettings {
    int viewStyle = 3;           // LVStyle; 4 is the thumbnail view
    bool useSysIcons = true;     // UseSysIcons
    int thumbWidth = 70;         // ThumbSize
    int thumbHeight = 50;
    int thumbBorderSize = 6;     // ThumbBorderSize
    bool gammaCorrect = false;   // GammaCorrect
    double gammaValue = 1.2;     // GammaValue
    bool colorProfiles = true;   // ColorProfiles
    int dither8Preview = 2;      // Dither8Preview
    int dither16Preview = 1;     // Dither16Preview
    bool cacheImgDim = false;    // CacheImgDim
    bool showImgOnly = false;    // ShowImgOnly
    int sortMethod = 0;          // SortMethod; 4 sorts by image properties
    bool autoSizeColumns = false;  // AutoSizeColumns
    bool showImageColumn = true;   // ShowColumns entry 4
    bool compressThumbnails = true;  // CompressThumbnails
    int thumbnailQuality = 65;       // ThumbnailQuality
    bool ownerDrawnThumbs = true;  // the list view draws thumbnails from FileItem::thumbnail
    bool autoOrient = true;        // AutoOrient

    bool ThumbnailView() const { return viewStyle == 4; }
    double Gamma() const { return gammaCorrect ? gammaValue : 1.0; }
    // Diffusion in place of optimized palettes + diffusion for previews.
    int PreviewDither() const { return dither8Preview == 4 ? 2 : dither8Preview; }
};

// The options' values; ownerDrawn says whether the list view draws
// thumbnails itself (a property of the control, not an option).
WorkerSettings WorkerSettingsFrom(const Options& options, bool ownerDrawn);

constexpr int kImageColumn = 4;
constexpr int kSortByImage = 4;

enum class DriveClass { Fixed, CdRom, Other };

// Whether image headers are read in a folder on this drive (upper-case
// letter), by ReadImgHdrs: 0 never, 1 always, 2 fixed drives only, else all
// but CD-ROM drives and A: and B:.
bool ReadHeadersOn(int readImgHdrs, char driveLetter, DriveClass drive);
