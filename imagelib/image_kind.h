// Format numbers, source colour classes and loader error codes, with their
// texts. The numbers are stored by the file list, the descriptions' size
// record and the thumbnail database, so they never change.
#pragma once

#include <cstddef>
#include <cstdint>

using ImageKind = int;

namespace kind {
constexpr ImageKind kNotIdentified = -2;
constexpr ImageKind kFailed = -1;
constexpr ImageKind kJpeg = 0;
constexpr ImageKind kGif = 1;
constexpr ImageKind kBmp = 2;
constexpr ImageKind kTarga = 3;
constexpr ImageKind kPcx = 4;
constexpr ImageKind kTiff = 5;
constexpr ImageKind kPhotoCd = 6;
constexpr ImageKind kPng = 7;
constexpr ImageKind kFif = 8;
constexpr ImageKind kMetafile = 9;
constexpr ImageKind kIff = 10;
constexpr ImageKind kPsd = 11;
constexpr ImageKind kPic = 12;
constexpr ImageKind kWebp = 13;
constexpr ImageKind kAdopted = 255;
}  // namespace kind

// Formats whose pages are the frames of one animation (GIF, WebP): they are
// loaded all pages at once and played, never stepped through as pages.
inline bool IsAnimationKind(ImageKind k) { return k == kind::kGif || k == kind::kWebp; }

// Colour depth of the source image (not of the decoded bitmap).
using ColorClass = uint8_t;

namespace colorclass {
constexpr ColorClass kHam6 = 12;
constexpr ColorClass kHam8 = 18;
}  // namespace colorclass

// Last error of a decoder or document; 0 is success.
using ImageError = int;

namespace imgerr {
constexpr ImageError kNone = 0;
constexpr ImageError kInvalidOperation = 1;
constexpr ImageError kInvalidOutput = 2;
constexpr ImageError kBadHeader = 3;
constexpr ImageError kReadFailure = 4;
constexpr ImageError kTruncated = 5;
constexpr ImageError kSeekFailure = 6;
constexpr ImageError kBadImageHeader = 7;
constexpr ImageError kCannotStart = 8;
constexpr ImageError kBadLines = 9;
constexpr ImageError kNoScreenDc = 10;
constexpr ImageError kNoBitmap = 11;
constexpr ImageError kNoSourceBitmap = 12;
constexpr ImageError kNoPalette = 13;
constexpr ImageError kSetBitsFailed = 14;
constexpr ImageError kTooWide = 15;
constexpr ImageError kWrongDll = 16;
constexpr ImageError kNoSuchPage = 18;
constexpr ImageError kNotImplemented = 19;
constexpr ImageError kUnknownFormat = 100;
constexpr ImageError kCannotAccess = 101;
}  // namespace imgerr

// Copies the format name ("JPEG", "GIF", … , "Unknown") into out.
void FormatName(ImageKind kind, char* out, size_t outSize);
// Colour text of a class ("2" … "256", "Hicolor", "Truecolor", "Unknown";
// "" for a code without text), with " grayscale" appended when grayscale is set.
void ColorText(ColorClass colorClass, bool grayscale, char* out, size_t outSize);
// The same for a document's current page; "Unknown" when there is no page.
struct ImagePage;
void ColorText(const ImagePage* page, char* out, size_t outSize);
// Message of an error code; "" for 0, "General failure" for unknown codes.
const char* ErrorText(ImageError code);
// Depth tag ("x16M", … ; "" for unknown codes) and kind tag (" jpeg", … ; "").
const char* DepthTag(ColorClass colorClass);
const char* KindTag(ImageKind kind);

// One-line description: optional folder (OEM to ANSI) and a backslash, the
// shell's file title and a blank, then "WxH", the depth tag and the kind tag,
// optionally in parentheses; the size part is left out when either side is 0.
void DescribeImage(char* out, size_t outSize, const char* path, ImageKind kind, int width, int height,
                   ColorClass colorClass, bool parenthesised, bool withFolder);

// True when the extension is one the program reads; shortcuts (.lnk) are
// resolved on Windows and their target tested.
bool IsImageFileName(const char* path);
