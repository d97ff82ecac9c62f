/*
 * Handles the sections that follow a description and the cached image information kept in one of
 * them. LocateSection finds a section by key, and SetSection and FindSection build on it.
 * UpdateImageInfo stores the image fields as hexadecimal with a check byte derived from them and
 * the file's size and time. ReadImageInfo recomputes that byte, so a changed file can be told from
 * a current record.
 */
#include "filedata/description_record.h"

#include <cstdio>

namespace {

bool IsBlankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// [begin, end) of the first section with this key, end at the next mark.
bool LocateSection(const std::string& sections, char key, size_t* begin, size_t* end) {
    for (size_t at = sections.find(kSectionMark); at != std::string::npos;
         at = sections.find(kSectionMark, at + 1)) {
        // A mark that is the last byte has no key and matches nothing.
        if (at + 1 < sections.size() && sections[at + 1] == key) {
            *begin = at;
            const size_t next = sections.find(kSectionMark, at + 1);
            *end = next == std::string::npos ? sections.size() : next;
            return true;
        }
    }
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hexadecimal field [at, at + width) of text, or -1.
long HexField(const std::string& text, size_t at, size_t width) {
    // The fields read here have at most four digits, so the value stays within 65535. The caller
    // must make sure the range lies inside text.
    long value = 0;
    for (size_t i = at; i < at + width; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

bool DescriptionRecord::IsEmpty() const { return name.empty() || (IsBlankText(text) && IsBlankText(sections)); }

void SetSection(std::string* sections, char key, const char* payload) {
    size_t begin = 0;
    size_t end = 0;
    // The old section goes first and the new one is appended, so a replaced section moves to the
    // end: sections A, B become B, A when A is set.
    if (LocateSection(*sections, key, &begin, &end)) sections->erase(begin, end - begin);
    if (payload) {
        sections->push_back(kSectionMark);
        sections->push_back(key);
        sections->append(payload);
    }
}

bool FindSection(const std::string& sections, char key, std::string* payload) {
    size_t begin = 0;
    size_t end = 0;
    if (!LocateSection(sections, key, &begin, &end)) return false;
    // Skips the mark and the key; a section without payload gives an empty string and still counts
    // as found.
    payload->assign(sections, begin + 2, end - begin - 2);
    return true;
}

uint32_t ImageInfoSum(const CachedImageInfo& info, const FileFacts& file) {
    // Unsigned arithmetic makes a kind of -1 harmless: it becomes 0xFFFFFFFF, and the final 1
    // wraps it back to 0.
    return static_cast<uint32_t>(info.colorClass) + static_cast<uint32_t>(info.height) +
           static_cast<uint32_t>(info.width) + static_cast<uint32_t>(info.kind) + file.size + file.dosDate +
           file.dosTime + 1u;
}

uint8_t ImageInfoCheck(const CachedImageInfo& info, const FileFacts& file) {
    return static_cast<uint8_t>(ImageInfoSum(info, file) & 0xFF);
}

std::string FormatImageInfo(const CachedImageInfo& info, const FileFacts& file) {
    char text[64];
    // Kind 0, 640 by 480, colour class 8 and all file facts 0 sum to 1129 = 0x469, so the check
    // byte is 69 and the text is 1028001e00869. Kind 15 is written as 10, which makes 14
    // characters.
    std::snprintf(text, sizeof text, "%1x%04x%04x%02x%02x", static_cast<unsigned>(info.kind + 1),
                  static_cast<unsigned>(info.width), static_cast<unsigned>(info.height),
                  static_cast<unsigned>(info.colorClass), static_cast<unsigned>(ImageInfoCheck(info, file)));
    return text;
}

void UpdateImageInfo(DescriptionRecord* record, bool cacheImgDim, const CachedImageInfo& info, const FileFacts& file) {
    const bool keep = cacheImgDim && info.kind >= kImageInfoMinKind && info.kind <= kImageInfoMaxKind;
    // The temporary string lives until the end of this statement, so the pointer stays valid
    // throughout the call.
    SetSection(&record->sections, kImageInfoKey, keep ? FormatImageInfo(info, file).c_str() : nullptr);
}

ImageInfoState ReadImageInfo(const std::string& sections, const FileFacts& file, CachedImageInfo* info) {
    std::string payload;
    // The exact length check keeps the fixed offsets below inside the payload.
    if (!FindSection(sections, kImageInfoKey, &payload) || payload.size() != kImageInfoLength) {
        return ImageInfoState::Missing;
    }
    const long fields[] = {HexField(payload, 0, 1), HexField(payload, 1, 4), HexField(payload, 5, 4),
                           HexField(payload, 9, 2), HexField(payload, 11, 2)};
    for (long field : fields) {
        if (field < 0) return ImageInfoState::Missing;
    }
    CachedImageInfo parsed;
    // Undoes the + 1 of FormatImageInfo, which lets kind -1 be stored as digit 0.
    parsed.kind = static_cast<int>(fields[0]) - 1;
    parsed.width = static_cast<int>(fields[1]);
    parsed.height = static_cast<int>(fields[2]);
    parsed.colorClass = static_cast<int>(fields[3]);
    // The sum uses the parsed fields and the file's present facts, so a difference in either can
    // show up here. The caller's info is not touched in that case.
    if (ImageInfoCheck(parsed, file) != fields[4]) return ImageInfoState::Stale;
    *info = parsed;
    return ImageInfoState::Valid;
}
