/*
 * Sets or restores the desktop wallpaper in steps that each need the one before: decode the file
 * to about the size needed, take its pixels or cut out the selection, write them as a BMP through
 * a staged file, then record the path in the registry and tell the system. Decoding and writing
 * run in small slices, with the dialog's messages handled between them, so Cancel can stop either;
 * the cancel flag they poll belongs to the progress dialog's module. Restoring skips straight to
 * the registry step.
 */
#include "output/wallpaper.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "common/handles.h"
#include "common/path_helpers.h"
#include "common/staged_file.h"
#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/image_document.h"
#include "resources/resource.h"
#include "ui/progress_dialog.h"

namespace {

constexpr char kDesktopKey[] = "Control Panel\\desktop";
constexpr char kNoWallpaper[] = "(none)";
constexpr char kProgressTitle[] = "Set wallpaper";
constexpr UINT kProgressDelayMs = 500;
// The decoder, the writer and the bar all count progress on this scale, so values pass between
// them unchanged.
constexpr int kFullProgress = 10000;

// Owns the progress dialog and closes it on every way out of SetWallpaper. When no dialog could be
// opened, each method does nothing and the work goes on without it.
class Progress {
public:
    Progress(HINSTANCE instance, HWND owner)
        : dialog_(OpenProgressDialog(instance, owner, kProgressTitle, kProgressDelayMs)) {
        if (dialog_) SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, kFullProgress);
    }
    ~Progress() {
        if (dialog_) DestroyWindow(dialog_);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Text(const std::string& text) {
        if (dialog_) SetDlgItemTextA(dialog_, IDC_PROGRESS_TEXT, text.c_str());
    }
    void Bar(int value) {
        if (dialog_) SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETPOS, value, 0);
    }
    void Pump() {
        if (dialog_) PumpProgressMessages(dialog_);
    }
    void EnableCancel(bool on) {
        if (dialog_) EnableWindow(GetDlgItem(dialog_, IDCANCEL), on);
    }

private:
    HWND dialog_;
};

// About a hundredth of the height, rounded: 1080 rows give 11 per step. Under 50 rows the division
// gives 0, a step that would move nothing forward, so 1 is the least.
int StepRows(int height) { return std::max(1, (height + 50) / 100); }

// The decoded picture, or its chosen part, at its own depth.
struct Picture {
    int width = 0;
    int height = 0;
    int bits = 0;
    bool bottomUp = true;
    // Points into the document's bitmap or into cut, so the document must outlive this, and a
    // copied Picture would still point at the first one's rows.
    const uint8_t* pixels = nullptr;
    RgbQuad colors[256] = {};
    int colorCount = 0;
    std::vector<uint8_t> cut;  // the selection's rows when it was cut out
};

bool TakePicture(ImageDocument& document, const PixelRect* selection, int fullWidth, int fullHeight,
                 Picture* picture) {
    gfx::DibInfo info;
    const gfx::BitmapHandle bitmap = document.MainBitmap();
    if (!bitmap || !gfx::GetDibInfo(bitmap, &info) || !info.bits) return false;
    const BitmapInfoHeader& h = info.header;
    picture->width = h.width;
    // A DIB with a negative height is stored top row first.
    picture->height = h.height < 0 ? -h.height : h.height;
    picture->bottomUp = h.height > 0;
    picture->bits = h.bitCount;
    picture->pixels = static_cast<const uint8_t*>(info.bits);
    if (h.bitCount <= 8) {
        // clrUsed 0 means a full table: 16 colours at 4 bits. A larger count is cut to the 256
        // that colors can hold.
        const int wanted = h.clrUsed ? static_cast<int>(std::min<uint32_t>(h.clrUsed, 256)) : 1 << h.bitCount;
        picture->colorCount = std::max(0, gfx::GetDibColorTable(bitmap, 0, wanted, picture->colors));
    }
    if (selection) {
        // The selection is in full-picture pixels, but the decoded picture may have another size.
        const PixelRect part =
            ScaleSelection(*selection, fullWidth, fullHeight, picture->width, picture->height);
        int w = 0, hgt = 0;
        // A part that cannot be cut out leaves the whole picture.
        if (CopyPixelRect(picture->pixels, picture->width, picture->height, picture->bottomUp, picture->bits, part,
                          &picture->cut, &w, &hgt)) {
            picture->width = w;
            picture->height = hgt;
            picture->bottomUp = true;
            picture->pixels = picture->cut.data();
        }
    }
    return true;
}

// Decodes picturePath about screen-sized; false after the message (none
// when cancelled).
bool Decode(ImageDocument& document, const char* caption, HWND owner, double gamma, const PixelRect* selection,
            Progress& progress, int* fullWidth, int* fullHeight) {
    LoadRequest request;
    request.ditherMode = 4;
    request.dither16 = 1;
    request.gamma = gamma;
    request.bottomUp = 1;
    bool complete = false;
    if (document.Identify()) {
        *fullWidth = document.NativeWidth();
        *fullHeight = document.NativeHeight();
        const BoxSize box = WallpaperBox(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), *fullWidth,
                                         *fullHeight, selection);
        request.maxWidth = box.width;
        request.maxHeight = box.height;
        if (document.BeginLoad(request)) {
            const int step = StepRows(document.Height());
            while (document.Progress() < kFullProgress && !ProgressCancelled()) {
                if (!document.ContinueLoad(step)) break;
                progress.Bar(document.Progress());
                progress.Pump();
            }
            // The loop also ends on Cancel or a failed step, so only the progress reached tells
            // whether the picture is whole.
            complete = document.Progress() >= kFullProgress;
        }
        document.EndLoad(false);
    }
    if (!complete && !ProgressCancelled()) MessageBoxA(owner, "Could not read image.", caption, MB_OK | MB_ICONWARNING);
    return complete;
}

// Writes the picture to target through a temporary file: the target is
// replaced only by a complete file.
bool WriteWallpaper(const Picture& picture, const std::string& target, Progress& progress) {
    StagedFile staged(target);
    // Leftovers of a stopped write are known by this prefix.
    if (!staged.Create("QRN")) return false;
    BmpWriter writer;
    writer.SetFileName(staged.TemporaryPath().c_str());
    writer.SetSource(picture.width, picture.height, picture.bottomUp, picture.bits, picture.pixels,
                     picture.colorCount ? picture.colors : nullptr, picture.colorCount);
    if (writer.Open() != 0) {
        writer.Close();
        return false;
    }
    const int step = StepRows(picture.height);
    bool ok = true;
    while (writer.Progress() < kFullProgress && !ProgressCancelled()) {
        if (writer.Write(step) != 0) {
            ok = false;
            break;
        }
        progress.Bar(writer.Progress());
        progress.Pump();
    }
    // Cancel leaves the loop with ok still true; the progress check turns a part-written file into
    // a failure.
    ok = ok && writer.Progress() >= kFullProgress;
    // The trailer closes the file; only a good one may replace the target.
    if (writer.Close() != 0) ok = false;
    return ok && staged.Commit();
}

bool ReadString(HKEY key, const char* name, std::string* value) {
    char text[MAX_PATH * 2] = {};
    // Registry strings may lack their terminating zero; holding back one byte of the zeroed buffer
    // guarantees one. A longer value makes the query fail.
    DWORD size = sizeof(text) - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    *value = text;
    return true;
}

void WriteString(HKEY key, const char* name, const std::string& value) {
    // The stored size includes the terminating zero, as REG_SZ asks.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// Records the new wallpaper (or takes back the previous one) under the
// desktop key and tells the system.
void Register(const char* picture, std::string path, bool tile) {
    std::string tileText = tile ? "1" : "0";
    HKEY opened = nullptr;
    // Without the key nothing is remembered for a later restore, and path goes to the system as it
    // came.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        const RegistryKey owner(opened);
        const HKEY key = owner.get();
        if (picture) {
            std::string current, currentTile;
            // Setting the same file again keeps what was there before it.
            if (ReadString(key, "Wallpaper", &current) && !SameNoCase(current, path)) {
                ReadString(key, "TileWallpaper", &currentTile);
                WriteString(key, "PrevWallpaper", current);
                WriteString(key, "PrevTileWallpaper", currentTile);
            }
        } else {
            tileText = "0";
            // ReadString leaves its output alone on failure, so with no previous wallpaper stored
            // the path stays "(none)" and the tile value "0".
            ReadString(key, "PrevWallpaper", &path);
            ReadString(key, "PrevTileWallpaper", &tileText);
        }
        WriteString(key, "Wallpaper", path);
        WriteString(key, "TileWallpaper", tileText);
    }
    // SystemParametersInfoA takes a non-const pointer, hence a writable copy with its terminator.
    // The call comes after the registry writes so that the system finds the new tile value.
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, text.data(), SPIF_SENDCHANGE | SPIF_UPDATEINIFILE);
}

}  // namespace

std::string WallpaperFilePath() {
    char folder[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(folder, sizeof(folder));
    // When the buffer is too small the function returns the size it needs, so n must be checked
    // against the buffer too.
    if (n == 0 || n >= sizeof(folder)) return std::string();
    char path[kMaxPath];
    if (!JoinPath(path, sizeof(path), folder, "QRN Wallpaper.bmp")) return std::string();
    return path;
}

bool SetWallpaper(HINSTANCE instance, HWND owner, const char* caption, const char* picture, bool tile,
                  double gamma, const PixelRect* selection) {
    const HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    Progress progress(instance, owner);
    std::string path = kNoWallpaper;
    // Restoring needs no file, so it is usable from the start.
    bool usable = picture == nullptr;
    bool writeFailed = false;

    if (picture) {
        progress.Bar(0);
        progress.Text(std::string("Decoding ") + FileNamePart(picture));
        // Must stay alive until WriteWallpaper is done, since taken may point into its bitmap.
        ImageDocument document(picture);
        int fullWidth = 0, fullHeight = 0;
        if (!Decode(document, caption, owner, gamma, selection, progress, &fullWidth, &fullHeight)) {
            SetCursor(previousCursor);
            return false;
        }
        Picture taken;
        const std::string target = WallpaperFilePath();
        progress.Text("Writing BMP");
        progress.Bar(0);
        if (!target.empty() && TakePicture(document, selection, fullWidth, fullHeight, &taken) &&
            WriteWallpaper(taken, target, progress)) {
            usable = true;
            path = target;
        } else {
            // A cancelled write is silent; only a real failure gets the message box below.
            writeFailed = !ProgressCancelled();
        }
    }

    if (usable) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        // Register does not look at the cancel flag, so Cancel is disabled while it runs.
        progress.EnableCancel(false);
        progress.Text("Setting Wallpaper");
        progress.Bar(0);
        Register(picture, path, tile);
        progress.Bar(kFullProgress);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        progress.EnableCancel(true);
    }
    if (writeFailed) MessageBoxA(owner, "Could not write bitmap.", caption, MB_OK | MB_ICONWARNING);
    SetCursor(previousCursor);
    return usable;
}
