#include "common/options.h"

#include <cstddef>
#include <cstring>

#include "common/settings_key.h"
#include "imagelib/gfx.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

enum class Store { Binary, String };

// How one stored value maps onto the record.
struct Setting {
    const char* name;
    size_t offset;
    uint32_t width;  // bytes; for strings the field size
    Store store;
    bool load;  // false: saved with this group but loaded with the other
    bool save;  // false: loaded with this group but saved with the other
};

#define NUM(field) {#field, offsetof(Options, field), sizeof(Options::field), Store::Binary, true, true}
#define NUM_AS(name, field) {name, offsetof(Options, field), sizeof(Options::field), Store::Binary, true, true}
#define STR(field) {#field, offsetof(Options, field), sizeof(Options::field), Store::String, true, true}
#define SAVE_ONLY(field) {#field, offsetof(Options, field), sizeof(Options::field), Store::Binary, false, true}
#define LOAD_ONLY(field) {#field, offsetof(Options, field), sizeof(Options::field), Store::Binary, true, false}

// Preferences, in loading and saving order.
const Setting kGroupA[] = {
    NUM(SaveBrowserWindow), NUM(ShowImgOnly), NUM(ShowHidden), NUM(ShowDrives), NUM(UseSysIcons),
    NUM(AutoSizeColumns), NUM(CacheImgDim), NUM(RememberDir), NUM(ReadImgHdrs), NUM(ViewAll),
    NUM(HiddenDesc), NUM(AutoPrevDelay), NUM(AutoHidePreview), NUM(ConfirmDelete), NUM(NoRecycle),
    NUM(ThumbSize), NUM(ThumbBorderSize), NUM(AutoSizeWindow), NUM(AutoCenterWindow), NUM(SSAutoMode),
    NUM(SSDelayMS), NUM(SSWrap), NUM(SSReadAhead), NUM(SSSequenceMode), NUM(SSAutoFlipReady),
    NUM(AlwaysOnTop), NUM(Dither8), NUM(Dither16), NUM(Dither8Preview), NUM(Dither16Preview),
    NUM(AutoShrink), NUM(AutoZoom), NUM(StartupMode), NUM(DropMode), NUM(UseDDB), NUM(SnapToButtons),
    NUM(BlankCursor), NUM(GridLines), NUM(FullRowSelect), NUM(HiliteImageFiles), NUM(RefreshNewPlacement),
    NUM(AutoRefreshSelect), NUM(ShowFolderThumbs), NUM(ShowFileThumbs), NUM(FullScreenMode),
    NUM(DisableGIFAnim), NUM(ExitAfterDelete), NUM(DisableOpen), NUM(DisableBrowser),
    NUM_AS("DisableFileOps ", DisableFileOps), NUM(DisableWallpaper), NUM(DisablePrint),
    NUM(DisableOptions), NUM(DisableOptionsSave), NUM(ShowPrintSetup), NUM(MCOverwriteAction),
    NUM(MCOverwriteSkip), NUM(ViewerShowFullPath), NUM(BrowserShowFullPath), NUM(OemConvertDesc),
    NUM(AutoRefresh), NUM(VersionTitle), NUM(ToolTips), NUM(InfoTips), SAVE_ONLY(GammaCorrect),
    SAVE_ONLY(GammaValue), NUM(ClickRename), NUM(ClickDescribe), NUM(RenameSepChar), NUM(ViewerShowSize),
    NUM(CacheThumbnails), NUM(CompressThumbnails), NUM(ThumbnailQuality), NUM(RemoveDirectional),
    NUM(ColorProfiles), NUM(AutoOrient), STR(ImageDB),
};

// Layout and state, in loading and saving order. LastFolder is handled
// specially: it is written only while RememberDir is set.
const Setting kGroupB[] = {
    NUM(AutoPreview), NUM(PreviewMode), NUM(LVStyle), NUM(SCStyle), NUM(SortMethod), NUM(SortReverse),
    NUM(PreviewLoc), NUM(ShortcutsLoc), NUM(PVHeightUTV), NUM(PVHeightUFL), NUM(PVHeightUSC),
    NUM(TVSplitPos), NUM(SCSplitLPos), NUM(SCSplitPos), NUM(BrowserWndSize), NUM(BrowserToolBar),
    NUM(BrowserStatBar), NUM(BrowserMenu), NUM(BrowserPathBox), NUM(BrowserFolderTree), NUM(BrowserPreview),
    NUM(BrowserShortcuts), NUM(ViewerToolBar), NUM(ViewerStatBar), NUM(ViewerMenu), NUM(MCShowImages),
    NUM(MCScrollUnison), NUM_AS("PrintOptions", Print), NUM_AS("ConvertOptions", Convert),
    NUM(ShowOpenPreview), NUM(OpenDefFilter), NUM(ShellOpenAssoc), NUM(ShellViewAssoc), NUM(ShellPrintAssoc),
    NUM(ShellBrowseAssoc), NUM(ImageHiliteClr), NUM(ImageHiliteClr8), LOAD_ONLY(GammaCorrect),
    LOAD_ONLY(GammaValue), NUM(FindOptions), NUM(ShowColumns), NUM(ColumnWidths), NUM(ColumnOrder),
    STR(OpenFolder), STR(LastFolder),
};

#undef NUM
#undef NUM_AS
#undef STR
#undef SAVE_ONLY
#undef LOAD_ONLY

template <size_t N>
void LoadSettings(Options& options, SettingsKey& key, const Setting (&table)[N]) {
    uint8_t* base = reinterpret_cast<uint8_t*>(&options);
    uint8_t buffer[kOptionsPathSize + 1];
    for (const Setting& s : table) {
        if (!s.load) continue;
        // The size is reset to the field's width before every query; a
        // longer value fails and leaves the field as it was.
        uint32_t size = s.width;
        if (!key.Query(s.name, buffer, &size) || size > s.width) continue;
        if (s.store == Store::String) {
            // Only a string that ends inside its field is taken; a missing
            // terminator is supplied when there is room for it.
            if (std::memchr(buffer, 0, size) == nullptr) {
                if (size >= s.width) continue;
                buffer[size++] = 0;
            }
            // The string replaces the whole field: no tail of the old text
            // stays behind its end in a record that is copied by value.
            std::memset(base + s.offset, 0, s.width);
            std::memcpy(base + s.offset, buffer, size);
        } else {
            // A shorter value replaces only the first bytes.
            std::memcpy(base + s.offset, buffer, size);
        }
    }
}

template <size_t N>
void SaveSettings(const Options& options, SettingsKey& key, const Setting (&table)[N]) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&options);
    for (const Setting& s : table) {
        if (!s.save) continue;
        if (s.store == Store::String) {
            if (s.offset == offsetof(Options, LastFolder) && !options.RememberDir) continue;
            char text[kOptionsPathSize];
            std::memcpy(text, base + s.offset, sizeof(text));
            text[sizeof(text) - 1] = 0;
            key.SetString(s.name, text);
        } else {
            key.SetBinary(s.name, base + s.offset, s.width);
        }
    }
}

void CurrentFolder(char* out, size_t size) {
#ifdef _WIN32
    DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(size), out);
    if (n == 0 || n >= size) out[0] = 0;
#else
    if (!getcwd(out, size)) out[0] = 0;
#endif
}

}  // namespace

Options::Options() {
    int bits = gfx::ScreenBitsPerPixel();
    if (bits >= 25) bits = 24;
    if (bits == 15) bits = 16;
    HiliteImageFiles = bits > 8 ? 2 : 0;
    CurrentFolder(OpenFolder, sizeof(OpenFolder));
}

void Options::LoadGroupA(SettingsKey& key) { LoadSettings(*this, key, kGroupA); }
void Options::LoadGroupB(SettingsKey& key) { LoadSettings(*this, key, kGroupB); }
void Options::SaveGroupA(SettingsKey& key) const { SaveSettings(*this, key, kGroupA); }
void Options::SaveGroupB(SettingsKey& key) const { SaveSettings(*this, key, kGroupB); }

Options& AppOptions() {
    static Options options;
    return options;
}
