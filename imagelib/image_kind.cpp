/*
 * Turns format numbers, colour classes and error codes into display text, and decides from a file
 * name whether it belongs to an image. The fixed texts come from tables or a switch as string
 * literals, which callers must not free. Texts that are built up pass through one bounded copy, so
 * a result longer than the caller's buffer is cut without notice. DescribeImage joins path parts
 * from the kindtext platform functions with the depth and kind tags, and IsImageFileName uses the
 * same layer to resolve shortcuts.
 */
#include "imagelib/image_kind.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "imagelib/image_kind_platform.h"

namespace {

// Copies text into a caller buffer, always terminated, cut to fit.
void CopyText(const char* text, char* out, size_t outSize) {
    // Must come first: for a size of 0, outSize - 1 below would wrap to a huge value.
    if (!out || outSize == 0) return;
    // One byte is kept for the terminator, so "Truecolor" in an 8-byte buffer becomes "Truecol".
    const size_t n = std::min(std::strlen(text), outSize - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

struct ClassText {
    ColorClass code;
    const char* text;
    const char* tag;
};

// Codes 1 to 8 are bit depths and their text is the number of colours: 5 gives "32". Codes such as
// 0 or 9 have no entry.
constexpr ClassText kClasses[] = {
    {1, "2", "x2"},          {2, "4", "x4"},          {3, "8", "x8"},          {4, "16", "x16"},
    {5, "32", "x32"},        {6, "64", "x64"},        {7, "128", "x128"},      {8, "256", "x256"},
    {12, "Unknown", "xHAM"}, {15, "Hicolor", "x32k"}, {16, "Hicolor", "x64k"}, {18, "Unknown", "xHAM8"},
    {24, "Truecolor", "x16M"}, {32, "Truecolor", "x16M+"},
};

// Null for a code without an entry; both callers turn that into an empty text.
const ClassText* FindClass(ColorClass code) {
    for (const ClassText& c : kClasses)
        if (c.code == code) return &c;
    return nullptr;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder part of a full path: without its trailing separator unless it
// is a drive root ("C:\") or the root itself.
std::string FolderOf(const std::string& full) {
    size_t cut = full.find_last_of("\\/");
    if (cut == std::string::npos) {
        // Without a separator only a drive can remain: "C:a.gif" gives "C:", "a.gif" gives an
        // empty folder.
        const size_t colon = full.find(':');
        return colon == std::string::npos ? std::string() : full.substr(0, colon + 1);
    }
    std::string folder = full.substr(0, cut);
    // "C:\a.gif" is cut to "C:" and "/a.gif" to nothing; both get their separator back, while
    // "C:\pics\a.gif" stays "C:\pics".
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += full[cut];
    return folder;
}

constexpr const char* kImageExtensions[] = {
    "BMP", "DIB", "RLE", "GIF", "IFF",  "LBM", "ILBM", "JPG", "JPE", "JPEG", "JIF",
    "JFIF", "PCD", "DCX", "PCX", "PIC", "PNG", "PSD",  "TGA", "TIF", "TIFF", "WMF", "WEBP",
};

// Folds ASCII letters only, independent of the locale. The loop ends with the shorter text, and
// the last comparison then holds only if both have ended, so "JPE" does not match "JPEG".
bool SameTextIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
        const char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

bool HasImageExtension(const char* path) {
    // The last dot of the whole path counts: "a.b.gif" tests "gif", while "x.gif/readme" tests
    // "gif/readme" and matches nothing.
    const char* dot = std::strrchr(path, '.');
    if (!dot) return false;
    for (const char* ext : kImageExtensions)
        if (SameTextIgnoringCase(dot + 1, ext)) return true;
    return false;
}

bool IsShortcutName(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot && SameTextIgnoringCase(dot + 1, "LNK");
}

}  // namespace

void FormatName(ImageKind kind, char* out, size_t outSize) {
    // Indexed by ImageKind, so the order must follow the kind constants; the range test below
    // keeps -2, -1 and 255 away from the array.
    static constexpr const char* kNames[] = {"JPEG", "GIF", "BMP", "Targa", "PCX",      "TIFF",
                                             "PhotoCD", "PNG", "FIF", "WMF", "IFF-ILBM", "PSD"};
    // PIC (12) has no name of its own.
    const char* name = kind >= 0 && kind <= 11 ? kNames[kind] : kind == kind::kWebp ? "WebP" : "Unknown";
    CopyText(name, out, outSize);
}

void ColorText(ColorClass colorClass, bool grayscale, char* out, size_t outSize) {
    const ClassText* c = FindClass(colorClass);
    std::string text = c ? c->text : "";
    if (grayscale) text += " grayscale";
    CopyText(text.c_str(), out, outSize);
}

const char* ErrorText(ImageError code) {
    switch (code) {
    case imgerr::kNone: return "";
    case imgerr::kInvalidOperation: return "Invalid operation";
    case imgerr::kInvalidOutput: return "Invalid output parameters";
    case imgerr::kBadHeader: return "Bad header";
    case imgerr::kReadFailure: return "I/O read failure";
    case imgerr::kTruncated: return "File truncated";
    case imgerr::kSeekFailure: return "I/O seek failure";
    case imgerr::kBadImageHeader: return "Bad or unrecognized image header";
    case imgerr::kCannotStart: return "Could not start decoding";
    case imgerr::kBadLines: return "Error reading image lines";
    case imgerr::kNoScreenDc: return "Could not get screen device context";
    case imgerr::kNoBitmap: return "Display driver could not create bitmap";
    case imgerr::kNoPalette: return "Error creating palette";
    case imgerr::kSetBitsFailed: return "Could not set bits in destination bitmap";
    case imgerr::kTooWide: return "Image too wide";
    case imgerr::kWrongDll: return "Wrong DLL version";
    case imgerr::kNoSuchPage: return "The specified page does not exist";
    case imgerr::kNotImplemented: return "Missing feature implementation";
    case imgerr::kUnknownFormat: return "Unknown format";
    case imgerr::kCannotAccess: return "Cannot access file";
    default: return "General failure";
    }
}

const char* DepthTag(ColorClass colorClass) {
    const ClassText* c = FindClass(colorClass);
    return c ? c->tag : "";
}

const char* KindTag(ImageKind kind) {
    // Each tag starts with a blank so that it can follow the depth tag directly. The table is
    // indexed by kind and must reach up to kWebp, the limit of the range test.
    static constexpr const char* kTags[] = {" jpeg", " gif", " bmp", " tga", " pcx", " tiff", " pcd",
                                            " png",  " fif", " wmf", " iff", " psd", " pic", " webp"};
    return kind >= 0 && kind <= kind::kWebp ? kTags[kind] : "";
}

// With folder and parentheses, title "a.gif" in C:\pics, a GIF of 320 by 200 and class 8 gives
// "C:\pics\a.gif (320x200x256 gif)".
void DescribeImage(char* out, size_t outSize, const char* path, ImageKind kind, int width, int height,
                   ColorClass colorClass, bool parenthesised, bool withFolder) {
    std::string text;
    if (path && *path) {
        if (withFolder) {
            // The path is made absolute before it is split, so a bare file name still shows the
            // current folder.
            const std::string folder = kindtext::FromOemCodePage(FolderOf(kindtext::FullPathName(path)));
            text += folder;
            // A drive root keeps its own backslash; never write two.
            if (folder.empty() || !IsSeparator(folder.back())) text += '\\';
        }
        text += kindtext::FileTitle(path);
        text += ' ';
    }
    if (width != 0 && height != 0) {
        // Two ints of up to 11 characters, the "x" and the terminator need 24 bytes at most.
        char size[32];
        std::snprintf(size, sizeof(size), "%dx%d", width, height);
        if (parenthesised) text += '(';
        text += size;
        text += DepthTag(colorClass);
        text += KindTag(kind);
        if (parenthesised) text += ')';
    }
    CopyText(text.c_str(), out, outSize);
}

bool IsImageFileName(const char* path) {
    if (!path) return false;
    // The name alone settles most calls; the platform is asked only for .lnk names. The target is
    // judged by its extension, so one that is itself a .lnk is refused.
    if (HasImageExtension(path)) return true;
    if (!IsShortcutName(path)) return false;
    std::string target;
    return kindtext::ResolveShortcut(path, &target) && HasImageExtension(target.c_str());
}
