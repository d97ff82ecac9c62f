// The shell's file list as it travels on the clipboard and in drags: a
// 20-byte drop-files header (list offset, point x, y, not-client-area flag,
// wide flag) followed by zero-terminated full paths and one more zero. The
// reader refuses any block that does not hold a complete list, since the
// block comes from another program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace filedrop {

constexpr size_t kHeaderBytes = 20;
// Longest path (in characters, without its terminator) the list may carry:
// nothing longer can be opened through the program's file functions.
constexpr size_t kMaxPathChars = 259;

// The drop effects, with the platform's values.
constexpr uint32_t kEffectNone = 0;
constexpr uint32_t kEffectCopy = 1;
constexpr uint32_t kEffectMove = 2;
constexpr uint32_t kEffectLink = 4;

// Header, each path with its zero, the final zero (narrow, point 0, 0).
std::vector<uint8_t> BuildFileList(const std::vector<std::string>& paths);

// A list as read: narrow paths, or UTF-16 paths for a wide list (the caller
// converts them to the program's code page).
struct ParsedFileList {
    bool wide = false;
    std::vector<std::string> narrow;
    std::vector<std::u16string> wideNames;
    size_t Count() const { return wide ? wideNames.size() : narrow.size(); }
};

// False for a malformed block: shorter than the header, a list offset
// inside the header or past the end, a list not closed by its final zero
// within the block, an empty name before the end, a name over kMaxPathChars.
// Bytes after the final zero are ignored (blocks are often rounded up).
bool ParseFileList(const uint8_t* data, size_t size, ParsedFileList* out);

// "Preferred DropEffect": true (move) only for a block of at least four
// bytes whose 32-bit value is exactly the move effect; anything else (a
// copy, a mixture, a short block) means copy, which loses nothing.
bool PreferredEffectIsMove(const uint8_t* data, size_t size);
// The four bytes of that format for a cut (2) or a copy (1).
std::vector<uint8_t> PreferredEffectBytes(bool move);

// The camera's picture list ("QRN-KDC210"): a 32-bit header size (8), a
// 32-bit count, then 16-byte records (name up to 13 characters and a zero
// in bytes 0-13, the 16-bit picture number at 14).
struct CameraPicture {
    std::string name;
    uint16_t number = 0;
};
// False when the header is not 8, the count does not fit the block, or a
// name is empty, not terminated inside its record or not a bare file name
// (a path separator, a drive colon, "." or "..").
bool ParseCameraList(const uint8_t* data, size_t size, std::vector<CameraPicture>* out);

// The shell's identifier-list array ("Shell IDList Array"): a 32-bit count
// n, then n + 1 32-bit offsets, the first to the folder's absolute list and
// the others to the items' lists relative to it. Each list is a chain of
// items, each starting with its 16-bit byte count (at least 2), closed by a
// zero count. Returns the n + 1 offsets, or false when any list does not lie
// complete inside the block.
bool ParseIdListArray(const uint8_t* data, size_t size, std::vector<size_t>* offsets);

}  // namespace filedrop
