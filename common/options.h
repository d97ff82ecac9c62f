// Options: the one process-wide record of settings. Built with fixed
// defaults, overwritten value by value from the registry at start-up and
// written back in two groups: preferences (group A) only by the Options
// dialog's save action, layout and state (group B) at every shutdown.
// The record is copied by value: the Options dialog works on a copy and
// compares it with the current one.
#pragma once

#include <cstdint>

#include "common/convert_options.h"
#include "common/print_options.h"

class SettingsKey;

// Registry key of every setting, under HKEY_CURRENT_USER.
constexpr const char kOptionsKeyPath[] = "Software\\Tessel Works\\Pixora32";
constexpr int kOptionsPathSize = 260;
constexpr int kKindColorCount = 13;

struct Options {
    // Fields in the record's fixed order; widths as stored.
    int32_t SortMethod = 0;
    int32_t SortReverse = 0;
    int32_t ShowImgOnly = 0;
    int32_t ShowHidden = 0;
    int32_t ShowDrives = 0;
    int32_t CacheImgDim = 0;
    int32_t AutoPreview = 1;
    int32_t AutoPrevDelay = 50;
    int32_t RememberDir = 1;
    char LastFolder[kOptionsPathSize] = {};
    int32_t HiddenDesc = 1;
    int32_t OemConvertDesc = 1;
    int32_t PreviewMode = 4;
    int32_t ViewAll = 1;
    int32_t ConfirmDelete = 1;
    int32_t NoRecycle = 0;
    int32_t ReadImgHdrs = 2;
    int32_t UseSysIcons = 1;
    int32_t AutoSizeColumns = 0;
    int32_t GridLines = 1;
    int32_t FullRowSelect = 1;
    int32_t ThumbSize[2] = {70, 50};
    int32_t ThumbBorderSize = 6;
    int32_t PreviewLoc = 0;
    int32_t ShortcutsLoc = 2;
    int32_t PVHeightUTV = 200;
    int32_t PVHeightUFL = 100;
    int32_t PVHeightUSC = 200;
    int32_t TVSplitPos = 200;
    int32_t SCSplitLPos = 100;
    int32_t SCSplitPos = 100;
    int32_t ColumnWidths[6] = {100, 85, 95, 125, 120, 275};
    int32_t ColumnOrder[6] = {0, 1, 2, 3, 4, 5};
    int32_t ShowColumns[6] = {1, 1, 0, 0, 1, 1};
    int32_t LVStyle = 3;
    int32_t SCStyle = 1;
    int32_t BrowserWndSize[2] = {640, 400};
    int32_t SaveBrowserWindow = 2;
    int32_t AlwaysOnTop = 0;
    int32_t FullScreenMode = 0;
    int32_t AutoShrink = 0;
    int32_t AutoZoom = 0;
    int32_t AutoSizeWindow = 1;
    int32_t AutoCenterWindow = 1;
    int32_t SSAutoMode = 1;
    int32_t SSWrap = 1;
    int32_t SSDelayMS = 5000;
    int32_t SSReadAhead = 1;
    int32_t SSAutoFlipReady = 1;
    int32_t ViewerToolBar = 1;
    int32_t ViewerStatBar = 1;
    int32_t ViewerMenu = 1;
    int32_t BrowserToolBar = 1;
    int32_t BrowserStatBar = 1;
    int32_t BrowserMenu = 1;
    int32_t BrowserPathBox = 1;
    int32_t BrowserFolderTree = 1;
    int32_t BrowserPreview = 1;
    int32_t BrowserShortcuts = 0;
    int32_t AutoHidePreview = 0;
    int32_t Dither8 = 1;
    int32_t Dither16 = 1;
    int32_t Dither8Preview = 2;
    int32_t Dither16Preview = 1;
    int32_t StartupMode = 0;
    int32_t DropMode = 2;
    int32_t SSSequenceMode = 0;
    int32_t UseDDB = 0;
    int32_t SnapToButtons = 1;
    int32_t BlankCursor = 0;
    int32_t AutoRefresh = 0;
    int32_t AutoRefreshSelect = 0;
    int32_t RefreshNewPlacement = 1;
    int32_t ShowFolderThumbs = 1;
    int32_t ShowFileThumbs = 0;
    int32_t ExitAfterDelete = 0;
    uint8_t DisableGIFAnim = 0;
    uint8_t DisableBrowser = 0;
    uint8_t DisableOpen = 0;
    uint8_t DisableFileOps = 0;  // stored as "DisableFileOps " (trailing blank)
    uint8_t DisableWallpaper = 0;
    uint8_t DisablePrint = 0;
    uint8_t DisableOptions = 0;
    uint8_t DisableOptionsSave = 0;
    int32_t MCScrollUnison = 1;
    int32_t MCShowImages = 1;
    int32_t MCOverwriteAction = 3;
    uint8_t MCOverwriteSkip = 0;
    PrintOptions Print;      // stored as "PrintOptions"
    ConvertOptions Convert;  // stored as "ConvertOptions"
    int32_t ShowPrintSetup = 1;
    int32_t ShowOpenPreview = 1;
    int32_t OpenDefFilter = 0;
    char OpenFolder[kOptionsPathSize] = {};
    char ImageDB[kOptionsPathSize] = {};
    int32_t CacheThumbnails = 0;
    int32_t CompressThumbnails = 1;
    uint8_t ThumbnailQuality = 65;
    int32_t HiliteImageFiles = 2;
    int32_t ViewerShowFullPath = 0;
    int32_t BrowserShowFullPath = 0;
    int32_t VersionTitle = 1;
    int32_t ShellOpenAssoc = 1;
    int32_t ShellViewAssoc = 0;
    int32_t ShellPrintAssoc = 1;
    int32_t ShellBrowseAssoc = 1;
    int32_t ToolTips = 1;
    int32_t InfoTips = 1;
    uint32_t ImageHiliteClr = 0x00C8FFFF;   // COLORREF 0x00BBGGRR
    uint32_t ImageHiliteClr8 = 0x0000FFFF;  // on displays of 8 bits and less
    uint32_t KindColors[kKindColorCount] = {0x00C8EBEB, 0x00D7EBD7, 0x00FFE6E6, 0x00FFFFE6, 0x00E6E6E6,
                                            0x00E6C8BE, 0x00FFEBFF, 0x00D7DCE6, 0x00DCFFFF, 0x00D2D2D2,
                                            0x00EBEBFF, 0x00DCFFFF, 0x00E1FFE1};  // never stored
    int32_t GammaCorrect = 0;
    double GammaValue = 1.2;
    int32_t AutoOrient = 1;  // turn photos upright by the orientation their file records
    int32_t ClickRename = 1;
    int32_t ClickDescribe = 1;
    char RenameSepChar = '_';
    int32_t ViewerShowSize = 1;
    int32_t FindOptions[4] = {1, 1, 1, 1};
    int32_t RemoveDirectional = 0;
    int32_t ColorProfiles = 1;  // pictures with an embedded colour profile shown in sRGB

    // Never stored: the Options page last shown from each window.
    int32_t BrowserOptionsPage = 0;
    int32_t ViewerOptionsPage = 3;

    // Defaults; HiliteImageFiles follows the screen depth and OpenFolder the
    // current directory, both taken now.
    Options();

    // Against the registry key at keyPath under HKEY_CURRENT_USER (Windows).
    // Loads return 0 when the key cannot be opened, saves 0 when it cannot
    // be created; failures of single values are ignored.
    int LoadGroupA(const char* keyPath = kOptionsKeyPath);
    int LoadGroupB(const char* keyPath = kOptionsKeyPath);
    int SaveGroupA(const char* keyPath = kOptionsKeyPath) const;
    int SaveGroupB(const char* keyPath = kOptionsKeyPath) const;

    // The same against an open key (tests use an in-memory one).
    void LoadGroupA(SettingsKey& key);
    void LoadGroupB(SettingsKey& key);
    void SaveGroupA(SettingsKey& key) const;
    void SaveGroupB(SettingsKey& key) const;
};

// The process-wide record.
Options& AppOptions();
