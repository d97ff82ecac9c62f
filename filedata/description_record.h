// One item's line of a descript.ion file in memory: the item's name, its
// description text (ANSI) and its extension sections, kept as raw bytes.
// Sections sit after the text, each the byte 0x04, a one-character key and
// a payload that runs to the next 0x04 or the end of the line.
#pragma once

#include <cstdint>
#include <string>

constexpr char kSectionMark = '\x04';
// Section holding an image's kind, size and colour class.
constexpr char kImageInfoKey = 'A';
constexpr size_t kImageInfoLength = 13;
// Kinds that get an image-information section (−1 "not an image" to 15).
constexpr int kImageInfoMinKind = -1;
constexpr int kImageInfoMaxKind = 15;

struct DescriptionRecord {
    std::string name;
    std::string text;
    std::string sections;  // starts with kSectionMark, or empty

    // No name, or neither text nor sections hold anything but blanks:
    // such records are not written.
    bool IsEmpty() const;
};

// Cuts out the section with this key (from its mark to the next mark or the
// end); with a payload, appends mark, key and payload at the end. A null
// payload only removes the section.
void SetSection(std::string* sections, char key, const char* payload);
// The payload of the first section with this key.
bool FindSection(const std::string& sections, char key, std::string* payload);

// What the image-information section records.
struct CachedImageInfo {
    int kind = -2;
    int width = 0;
    int height = 0;
    int colorClass = 0;
};

// The file facts the check byte covers: size (low 32 bits) and the MS-DOS
// date and time of the last write.
struct FileFacts {
    uint32_t size = 0;
    uint16_t dosDate = 0;
    uint16_t dosTime = 0;
};

// Colour class + height + width + kind + size + date + time + 1, 32-bit
// wrap-around.
uint32_t ImageInfoSum(const CachedImageInfo& info, const FileFacts& file);
// The record's check byte: the low 8 bits of ImageInfoSum.
uint8_t ImageInfoCheck(const CachedImageInfo& info, const FileFacts& file);
// "%1x%04x%04x%02x%02x" of kind + 1, width, height, colour class and the
// check byte: 13 characters, more when a field overflows its width (such a
// record is written but never read back).
std::string FormatImageInfo(const CachedImageInfo& info, const FileFacts& file);

// Before a folder's file is written: with cacheImgDim and a kind of −1 to 15
// the record carries the image section for info (a record holding only it
// still gets its line); otherwise any image section is removed.
void UpdateImageInfo(DescriptionRecord* record, bool cacheImgDim, const CachedImageInfo& info, const FileFacts& file);

enum class ImageInfoState {
    Missing,  // no section, or not exactly 13 hexadecimal characters: ignored
    Stale,    // the check byte does not match the file any more
    Valid,
};
// Reads the image-information section of sections against the file's
// current facts; info is filled only when Valid.
ImageInfoState ReadImageInfo(const std::string& sections, const FileFacts& file, CachedImageInfo* info);
